#pragma once

#include <utils/widgets/popupwidget.h>

class QDialogButtonBox;
class QPushButton;
class QStackedLayout;

namespace Application {
class IApplication;
class LampSetupWidget;
} // namespace Application

namespace Lumentor {

class LampConnectWidget;

namespace Internal {
class LampSwitch;
}

// The pop-up form of the lamp setup frame: the setup page while the lamp
// is open (Reset, "Disconnect"), the connect page while it is closed.
// Connect and Disconnect reach the lamp off the window's thread
// (Internal::LampSwitch).
class LampSetupPopup : public PopupWidget
{
    Q_OBJECT

public:
    LampSetupPopup(Application::IApplication *application, Application::LampSetupWidget *setup,
                   QWidget *parent = nullptr);
    ~LampSetupPopup() override;

public slots:
    void connectLamp();
    void applySetup();
    void resetSetup();

private slots:
    void lampConnectionChanged();
    void updateSetup();

private:
    Application::LampSetupWidget *m_setup;
    LampConnectWidget *m_connect;
    QDialogButtonBox *m_buttons;
    QStackedLayout *m_stack;
    QPushButton *m_reset;
    QPushButton *m_connectButton;
    Internal::LampSwitch *m_switch;
};

} // namespace Lumentor
