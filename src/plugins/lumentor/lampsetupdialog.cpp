/*
 * Shows one of two stacked pages in a dialog, chosen by whether the setup page's lamp is open. The
 * lamp's opened and closed signals lead through lampConnectionChanged() to updateSetup(), which
 * swaps the page, the OK button and the connect button's text. A click on the connect button only
 * asks the switch to toggle the lamp; the page changes when the lamp reports its new state.
 */
#include "lampsetupdialog.h"
#include "ui_lampsetupframe.h"

#include "internal/lampswitch.h"
#include "lampconnectwidget.h"

#include <corvane/devices/lampsetupwidget.h>
#include <lamp/ilamp.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

namespace Lumentor {

// The setup widget must not be null, as it is used at once; the dialog becomes its parent and so
// deletes it.
LampSetupDialog::LampSetupDialog(Application::IApplication *application,
                                 Application::LampSetupWidget *setup, QWidget *parent,
                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_setup(setup)
{
    m_connect = new LampConnectWidget(application, this);
    // The page keeps this flag, so its later refreshes leave the model list disabled too.
    m_connect->setModelSelectionEnabled(false);
    m_setup->setParent(this);

    // The frame is made after the pages' widgets, so that the tab order
    // runs from the page to the buttons.
    ::Ui::LampSetupFrame frame;
    frame.setupUi(this);
    m_buttons = frame.buttons;
    m_ok = m_buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    m_connectButton = m_buttons->addButton(QDialogButtonBox::Close);

    m_stack = frame.stack;
    m_stack->addWidget(m_setup);
    m_stack->addWidget(m_connect);
    // A stacked layout takes its size hint from all its pages but counts an ignored policy as
    // zero, so the hidden page does not hold the dialog large.
    m_setup->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_connect->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    connect(m_ok, &QPushButton::clicked, this, &LampSetupDialog::applySetup);
    connect(m_cancel, &QPushButton::clicked, this, &LampSetupDialog::resetSetup);
    connect(m_connectButton, &QPushButton::clicked, this, &LampSetupDialog::connectLamp);

    Lamp::LampPtr const lamp = m_setup->lamp();
    m_connect->setLamp(lamp);
    if (lamp) {
        connect(lamp.data(), &Lamp::ILamp::opened, this, &LampSetupDialog::lampConnectionChanged);
        connect(lamp.data(), &Lamp::ILamp::closed, this, &LampSetupDialog::lampConnectionChanged);
    }

    m_switch = new Internal::LampSwitch(m_connectButton, frame.labelLampWaiting, this);
    updateSetup();
}

LampSetupDialog::~LampSetupDialog() = default;

void LampSetupDialog::connectLamp()
{
    if (Lamp::LampPtr const lamp = m_setup ? m_setup->lamp() : Lamp::LampPtr())
        m_switch->toggle(lamp);
}

void LampSetupDialog::applySetup()
{
    m_setup->apply();
    accept();
}

// The setup page is reset only while it is shown; with the connect page in front, Cancel just
// closes the dialog.
void LampSetupDialog::resetSetup()
{
    if (m_stack->currentWidget() == m_setup)
        m_setup->reset();
    reject();
}

void LampSetupDialog::lampConnectionChanged()
{
    // The pages' size policies must be switched before adjustSize(), which works from the
    // resulting size hint.
    updateSetup();
    adjustSize();
}

void LampSetupDialog::updateSetup()
{
    Lamp::LampPtr const lamp = m_setup ? m_setup->lamp() : Lamp::LampPtr();
    if (!lamp)
        return;
    // This must precede the switch, while currentWidget() is still the page being left; the last
    // line then gives the new page its size back.
    m_stack->currentWidget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (lamp->isOpen()) {
        m_stack->setCurrentWidget(m_setup);
        m_ok->show();
        m_connectButton->setText(tr("Disconnect"));
    } else {
        m_stack->setCurrentWidget(m_connect);
        m_ok->hide();
        m_connectButton->setText(tr("Connect"));
    }
    m_stack->currentWidget()->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

} // namespace Lumentor
