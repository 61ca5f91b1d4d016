#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace Application {
class CaptureSettings;
class IApplication;
class MeterManager;
} // namespace Application

namespace Sondrel {

class MeterListWidget;

// The METERS panel: the meter list with the commands to add and remove
// meters (and, where the program has it, to link them), and the capture
// timer with its settings shown while it is on. Each program gives the
// panel its own list, settings strip and timer icon.
class MeterWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    struct Parts
    {
        std::function<MeterListWidget *(Application::IApplication *, QWidget *)> meterList;
        std::function<QWidget *(Application::IApplication *, QWidget *)> timedReadings;
        QString timerIcon;
        // Whether the panel places the host's "Varnelle.Meter.Link" command.
        bool linkCommand = false;
    };

    MeterWidget(Application::IApplication *application, Parts const &parts, QWidget *parent);
    ~MeterWidget() override;

    MeterListWidget *meterList() const;
    QWidget *timedReadings() const;
    QAction *timerAction() const;

private slots:
    void addMeter();
    void toggleTimer();
    void toggleLink();
    void linkMetersChanged();
    void timerChanged();
    void meterReadChanged();

private:
    Application::IApplication *m_application;
    QPointer<Application::MeterManager> m_meterManager;
    // The registry's capture settings: the timer and the linked meters.
    QPointer<Application::CaptureSettings> m_captureSettings;
    QAction *m_timerAction;
    QPointer<QAction> m_linkAction;
    QPointer<QAction> m_addAction;
    QPointer<QAction> m_removeAction;
    QWidget *m_timedReadings;
    MeterListWidget *m_meterList;
    QVBoxLayout *m_layout;
};

} // namespace Sondrel
