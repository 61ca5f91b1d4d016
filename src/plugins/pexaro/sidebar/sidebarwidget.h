#pragma once

#include <QWidget>

#include <memory>

namespace Application {
class IApplication;
}

namespace Pexaro {

class ActivityNotifierWidget;
class MeasurementTypesWidget;
class MeterWidget;
class ReferenceWidget;

namespace Internal {
class SidebarWidgetPrivate;
}

// The left-hand column of the main window: MEASUREMENTS, METERS,
// REFERENCES and COLOR PROFILES in a vertical splitter, the ACTIVITY strip
// below them and a small tool bar that shows or hides the references and
// colour-profiles panels (the two choices are remembered). Every panel
// reaches the program's managers through the services object it is given,
// which outlives the sidebar.
class SidebarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~SidebarWidget() override;

    MeasurementTypesWidget *measurementsPanel() const;
    MeterWidget *metersPanel() const;
    ReferenceWidget *referencesPanel() const;
    QWidget *colorProfilesPanel() const;
    ActivityNotifierWidget *activityPanel() const;

    void restoreSettings();
    // The keys are written by the toggles themselves.
    void saveSettings();

public slots:
    void toggleMeters();
    void toggleActivity();
    void toggleReferences();
    void toggleColorProfiles();

private:
    std::unique_ptr<Internal::SidebarWidgetPrivate> d;
};

namespace Internal {
// Builds the COLOR PROFILES panel of the sidebar.
QWidget *createColorProfilesPanel(Application::IApplication *application, QWidget *parent);
} // namespace Internal

} // namespace Pexaro
