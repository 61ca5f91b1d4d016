#pragma once

#include <QWidget>

#include <memory>

namespace Application {
class IApplication;
}

namespace Calibrator {

class ActivityNotifierWidget;
class LampDataWidget;
class MeterWidget;

namespace Internal {
class SidebarWidgetPrivate;
}

// The calibration program's left column: METERS above LIGHT SOURCES in a
// splitter, then ACTIVITY and a thin tool bar. The panels reach the
// program's managers through the services object it is given, which
// outlives the sidebar.
class SidebarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~SidebarWidget() override;

    MeterWidget *metersPanel() const;
    LampDataWidget *lightSourcesPanel() const;
    ActivityNotifierWidget *activityPanel() const;
    void saveSettings();
    void restoreSettings();

public slots:
    void toggleMeters();
    void toggleActivity();

private:
    std::unique_ptr<Internal::SidebarWidgetPrivate> d;
};

} // namespace Calibrator
