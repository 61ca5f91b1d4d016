#pragma once

#include <QDialog>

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

// A dialog around a lamp's setup page: while the lamp is open it shows the
// page with OK, Cancel and "Disconnect"; while it is closed the connect
// page with Cancel and "Connect". Connect and Disconnect reach the lamp off
// the window's thread (Internal::LampSwitch).
class LampSetupDialog : public QDialog
{
    Q_OBJECT

public:
    LampSetupDialog(Application::IApplication *application, Application::LampSetupWidget *setup,
                    QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LampSetupDialog() override;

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
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_connectButton;
    Internal::LampSwitch *m_switch;
};

} // namespace Lumentor
