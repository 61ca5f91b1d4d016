#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <memory>

class QAction;

namespace Application {
class IApplication;
} // namespace Application

namespace Calibrator {

class LampListWidget;

namespace Internal {
class LampsWidgetPrivate;
} // namespace Internal

// The LAMPS panel: the lamp list with Add (a lamp's reference record for
// the light-source library) and Remove.
class LampsWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit LampsWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~LampsWidget() override;

    LampListWidget *list() const;
    QAction *addAction() const;
    QAction *removeAction() const;

public slots:
    void addLamp();
    void canDeleteLamp(bool enable);
    bool loadSpectrumFromFile(QString const &path);
    bool loadLamp();
    void aboutToShowOptionsMenu();

private:
    void restoreSettings();
    void saveSettings();

    std::unique_ptr<Internal::LampsWidgetPrivate> d;
};

} // namespace Calibrator
