#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <memory>

namespace Application {
class IApplication;
}

namespace Calibrator {

class LampDataListWidget;

namespace Internal {
class LampDataWidgetPrivate;
}

// The sidebar's LIGHT SOURCES panel: the light-source library's records
// with Add (the add-light-source dialog) and Remove.
class LampDataWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit LampDataWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~LampDataWidget() override;

    LampDataListWidget *list() const;
    QAction *addAction() const;
    QAction *removeAction() const;

public slots:
    void addLampData();
    void canDeleteLampData(bool enable);
    bool loadSpectrumFromFile(QString const &path);
    bool loadLampDataList();
    void aboutToShowOptionsMenu();

private:
    void restoreSettings();
    void saveSettings();

    std::unique_ptr<Internal::LampDataWidgetPrivate> d;
};

} // namespace Calibrator
