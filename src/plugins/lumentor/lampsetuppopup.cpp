/*
 * Shows the setup page or the connect page in a pop-up, according to whether the lamp is open. The
 * lamp's opened and closed signals drive updateSetup(), while the connect button merely asks the
 * switch to toggle the lamp, so the page follows the lamp's state and not the click. Reset follows
 * the setup page in two ways: setupChanged enables or disables it, and updateSetup() shows it only
 * with an open lamp.
 */
#include "lampsetuppopup.h"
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

// The setup widget is used without a null check and becomes a child of the pop-up, which then
// deletes it.
LampSetupPopup::LampSetupPopup(Application::IApplication *application,
                               Application::LampSetupWidget *setup, QWidget *parent)
    : PopupWidget(parent)
    , m_setup(setup)
{
    m_connect = new LampConnectWidget(application, this);
    m_connect->setModelSelectionEnabled(false);
    m_setup->setParent(this);

    // The frame is made after the pages' widgets, so that the tab order
    // runs from the page to the buttons.
    ::Ui::LampSetupFrame frame;
    frame.setupUi(this);
    m_buttons = frame.buttons;
    m_reset = m_buttons->addButton(QDialogButtonBox::Reset);
    m_connectButton = m_buttons->addButton(QDialogButtonBox::Close);
    // Reset starts disabled and waits for the first setupChanged(true) from the page.
    m_reset->setEnabled(false);

    m_stack = frame.stack;
    m_stack->setSizeConstraint(QLayout::SetMinimumSize);
    m_stack->addWidget(m_setup);
    m_stack->addWidget(m_connect);
    // Both pages start with an ignored policy, which the stacked layout counts as zero size;
    // updateSetup() gives only the current page a real one.
    m_setup->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_connect->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    connect(m_reset, &QPushButton::clicked, this, &LampSetupPopup::resetSetup);
    connect(m_connectButton, &QPushButton::clicked, this, &LampSetupPopup::connectLamp);
    connect(m_setup, &Application::LampSetupWidget::setupChanged, m_reset,
            &QPushButton::setEnabled);

    Lamp::LampPtr const lamp = m_setup->lamp();
    m_connect->setLamp(lamp);
    if (lamp) {
        connect(lamp.data(), &Lamp::ILamp::opened, this, &LampSetupPopup::lampConnectionChanged);
        connect(lamp.data(), &Lamp::ILamp::closed, this, &LampSetupPopup::lampConnectionChanged);
    }

    m_switch = new Internal::LampSwitch(m_connectButton, frame.labelLampWaiting, this);
    updateSetup();
}

LampSetupPopup::~LampSetupPopup() = default;

void LampSetupPopup::connectLamp()
{
    if (Lamp::LampPtr const lamp = m_setup ? m_setup->lamp() : Lamp::LampPtr())
        m_switch->toggle(lamp);
}

// No button connected here leads to this slot, and it leaves the pop-up open; a caller has to
// invoke it.
void LampSetupPopup::applySetup()
{
    m_setup->apply();
}

void LampSetupPopup::resetSetup()
{
    m_setup->reset();
}

void LampSetupPopup::lampConnectionChanged()
{
    updateSetup();
    adjustSize();
}

// Without a lamp nothing changes: the page, the buttons and the ignored size policies stay as the
// constructor set them.
void LampSetupPopup::updateSetup()
{
    Lamp::LampPtr const lamp = m_setup ? m_setup->lamp() : Lamp::LampPtr();
    if (!lamp)
        return;
    // The page being left must be ignored before the switch, because currentWidget() names the
    // other page afterwards.
    m_stack->currentWidget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (lamp->isOpen()) {
        m_stack->setCurrentWidget(m_setup);
        m_reset->show();
        m_connectButton->setText(tr("Disconnect"));
    } else {
        m_stack->setCurrentWidget(m_connect);
        m_reset->hide();
        m_connectButton->setText(tr("Connect"));
    }
    m_stack->currentWidget()->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

} // namespace Lumentor
