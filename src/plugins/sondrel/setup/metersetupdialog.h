#pragma once

#include <utils/widgets/popupwidget.h>

#include <QDialog>

class MeterConnectWidget;
class QDialogButtonBox;
class QPushButton;
class QStackedLayout;

namespace Application {
class IApplication;
class MeterSetupWidget;
} // namespace Application

namespace Utils {
class FloatingReason;
}

namespace Sondrel {

// A meter's setup page together with the way to connect it: the setup page
// while the meter is open, the meter plug-in's connect form while it is
// closed. "Connect"/"Disconnect" runs the connection in the background; the
// page changes when the meter reports it opened or closed. One that cannot
// start (another activity runs) says why beside the button. While the page
// only waits for its meter to answer, Cancel and Escape close the dialog at
// once; while it stores the setup they wait for the store.
class MeterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    MeterSetupDialog(Application::IApplication *application,
                     Application::MeterSetupWidget *setupWidget, QWidget *parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~MeterSetupDialog() override;

    // Shows or hides the connect button.
    void setAllowConnectivity(bool allow);

public slots:
    void connectMeter();
    void applySetup();
    void resetSetup();
    void reject() override;

protected:
    // The page often shows its meter's answer as the dialog opens: the
    // dialog keeps its size until the window system has shown it.
    void showEvent(QShowEvent *event) override;

private slots:
    void meterConnectionChanged();
    void updateSetup();

private:
    Application::IApplication *m_application;
    Application::MeterSetupWidget *m_setupWidget;
    MeterConnectWidget *m_connectWidget;
    QDialogButtonBox *m_buttons;
    QStackedLayout *m_pages;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_connect;
    // Why the last Connect or Disconnect was not started.
    Utils::FloatingReason *m_refusal;
};

// The light form of the setup dialog, opened from the meter list: Reset and
// the connect button, closing when the user clicks elsewhere. It deletes
// itself when closed.
class MeterSetupPopup : public PopupWidget
{
    Q_OBJECT

public:
    MeterSetupPopup(Application::IApplication *application,
                    Application::MeterSetupWidget *setupWidget, QWidget *parent = nullptr);
    ~MeterSetupPopup() override;

public slots:
    void connectMeter();
    void applySetup();
    void resetSetup();

private slots:
    void meterConnectionChanged();
    void updateSetup();

private:
    Application::IApplication *m_application;
    Application::MeterSetupWidget *m_setupWidget;
    MeterConnectWidget *m_connectWidget;
    QDialogButtonBox *m_buttons;
    QStackedLayout *m_pages;
    QPushButton *m_reset;
    QPushButton *m_connect;
    // Why the last Connect or Disconnect was not started.
    Utils::FloatingReason *m_refusal;
};

} // namespace Sondrel
