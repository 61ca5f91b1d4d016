#include "metersetupdialog.h"
#include "ui_metersetupframe.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/connectactivity.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/shell/iapplication.h>
#include <meter/imeter.h>
#include <sondrel/connect/meterconnectwidget.h>
#include <utils/fields/floatingreason.h>
#include <utils/fields/typedfield.h>
#include <utils/widgets/sizeholduntilexposed.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

namespace Sondrel {

namespace {

// Shared by the dialog and the pop-up. The activity manager runs one
// activity at a time and refuses another meanwhile (a capture, a meter
// opening): the refusal is said beside the button that was pressed, so
// that its click is not lost without a word.
void meterSetupStartConnection(Application::IApplication *application,
                               MeterConnectWidget *connectWidget, Meter::MeterPtr const &meter,
                               QPushButton *button, Utils::FloatingReason *refusal)
{
    refusal->setSaid(false);
    if (!meter)
        return;
    connectWidget->stopScanInterface();
    Application::ActivityManager *activities
        = application ? application->activityManager() : nullptr;
    if (!activities)
        return;
    Application::Activity *running = activities->runningActivity();
    QString const runningName = running ? running->toString() : QString();
    if (activities->addActivity(new Application::ConnectActivity(meter, !meter->isOpen())))
        return;
    refusal->setReason(QCoreApplication::translate("Sondrel::MeterSetupDialog",
                                                   "%1 was not started: \"%2\" is still running.")
                           .arg(button->text().remove(QLatin1Char('&')), runningName));
    refusal->setSaid(true);
}

// The reason a connection was not started, floating beside the button
// (drawn as every refusal is) so that it moves nothing.
Utils::FloatingReason *meterSetupRefusal(QPushButton *button, QObject *owner)
{
    QLabel *line = Utils::FloatingReason::newLine();
    line->setObjectName(QStringLiteral("connectionRefusal"));
    return new Utils::FloatingReason(button, line, owner);
}

// The window takes the size of the page that shows.
void meterSetupShowPage(QStackedLayout *pages, int index)
{
    if (QWidget *current = pages->currentWidget())
        current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pages->setCurrentIndex(index);
    pages->currentWidget()->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

} // namespace

MeterSetupDialog::MeterSetupDialog(Application::IApplication *application,
                                   Application::MeterSetupWidget *setupWidget, QWidget *parent,
                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_application(application)
    , m_setupWidget(setupWidget)
{
    m_connectWidget = new MeterConnectWidget(application, this);
    m_connectWidget->setModelSelectionEnabled(false);
    m_setupWidget->setParent(this);

    // The frame is made after the pages' widgets, so that the tab order
    // runs from the page to the buttons.
    ::Ui::MeterSetupFrame frame;
    frame.setupUi(this);
    m_buttons = frame.buttons;
    m_ok = m_buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    m_connect = m_buttons->addButton(QDialogButtonBox::Close);
    m_refusal = meterSetupRefusal(m_connect, this);

    m_pages = frame.pages;
    m_pages->addWidget(m_setupWidget);
    m_pages->addWidget(m_connectWidget);
    m_setupWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_connectWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    connect(m_ok, &QPushButton::clicked, this, &MeterSetupDialog::applySetup);
    connect(m_cancel, &QPushButton::clicked, this, &MeterSetupDialog::resetSetup);
    connect(m_connect, &QPushButton::clicked, this, &MeterSetupDialog::connectMeter);
    connect(m_connectWidget, &MeterConnectWidget::channelAcceptedChanged, this,
            &MeterSetupDialog::updateSetup);
    // While the page waits for its meter its buttons wait too; a setup
    // stored closes the dialog, one the meter refused leaves it open with
    // the reason.
    connect(m_setupWidget, &Application::MeterSetupWidget::waitingChanged, this,
            &MeterSetupDialog::updateSetup);
    connect(m_setupWidget, &Application::MeterSetupWidget::applyEnded, this, [this](bool stored) {
        if (stored)
            accept();
    });
    // OK stores the setup in the meter: not while a field refuses its text.
    for (Utils::TypedField *field : m_setupWidget->findChildren<Utils::TypedField *>())
        connect(field, &Utils::TypedField::acceptedChanged, m_ok,
                [this] { m_ok->setEnabled(Utils::TypedField::allAccepted(m_setupWidget)); });

    Meter::MeterPtr const meter = m_setupWidget->meter();
    m_connectWidget->setMeter(meter);
    if (meter) {
        connect(meter.data(), &Meter::IMeter::opened, this,
                &MeterSetupDialog::meterConnectionChanged);
        connect(meter.data(), &Meter::IMeter::closed, this,
                &MeterSetupDialog::meterConnectionChanged);
    }

    updateSetup();
}

MeterSetupDialog::~MeterSetupDialog() = default;

void MeterSetupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Utils::SizeHoldUntilExposed::hold(this);
}

void MeterSetupDialog::setAllowConnectivity(bool allow)
{
    m_connect->setVisible(allow);
}

void MeterSetupDialog::updateSetup()
{
    Meter::MeterPtr const meter = m_setupWidget->meter();
    if (!meter)
        return;
    bool const open = meter->isOpen();
    bool const waiting = m_setupWidget->isWaiting();
    meterSetupShowPage(m_pages, open ? 0 : 1);
    m_ok->setVisible(open);
    m_ok->setEnabled(!waiting && Utils::TypedField::allAccepted(m_setupWidget));
    // A dialog that only waits for its meter's answer is left at once; one
    // that stores the setup waits for the store's end.
    m_cancel->setEnabled(!waiting || !m_setupWidget->isApplying());
    m_connect->setText(open ? tr("Disconnect") : tr("Connect"));
    // Connect stays off while the typed address is no address: the meter
    // still holds its previous channel, which is not what the user sees.
    m_connect->setEnabled(!waiting && (open || m_connectWidget->isChannelAccepted()));
}

void MeterSetupDialog::meterConnectionChanged()
{
    m_refusal->setSaid(false);
    updateSetup();
    adjustSize();
}

void MeterSetupDialog::connectMeter()
{
    meterSetupStartConnection(m_application, m_connectWidget, m_setupWidget->meter(), m_connect,
                              m_refusal);
}

void MeterSetupDialog::applySetup()
{
    if (m_setupWidget->isWaiting() || !Utils::TypedField::allAccepted(m_setupWidget))
        return;
    m_setupWidget->apply();
    // A page that stores the setup off the window's thread ends with
    // applyEnded().
    if (!m_setupWidget->isApplying())
        accept();
}

void MeterSetupDialog::resetSetup()
{
    reject();
}

void MeterSetupDialog::reject()
{
    if (m_setupWidget->isWaiting()) {
        // The page stores the setup in its meter (it says so): Cancel, Esc
        // and the window's close wait with it.
        if (m_setupWidget->isApplying())
            return;
        // It only waits for the meter to answer (a meter that stopped
        // answering kept the dialog up with Cancel off): the dialog goes,
        // and the answer, when it comes, goes nowhere. Nothing was edited
        // meanwhile, so nothing is put back.
        QDialog::reject();
        return;
    }
    // Cancel, Esc and the window's close alike drop what the page holds.
    if (m_pages->currentWidget() == m_setupWidget)
        m_setupWidget->reset();
    QDialog::reject();
}

MeterSetupPopup::MeterSetupPopup(Application::IApplication *application,
                                 Application::MeterSetupWidget *setupWidget, QWidget *parent)
    : PopupWidget(parent)
    , m_application(application)
    , m_setupWidget(setupWidget)
{
    m_connectWidget = new MeterConnectWidget(application, this);
    m_connectWidget->setModelSelectionEnabled(false);
    m_setupWidget->setParent(this);

    ::Ui::MeterSetupFrame frame;
    frame.setupUi(this);
    m_buttons = frame.buttons;
    m_reset = m_buttons->addButton(QDialogButtonBox::Reset);
    m_reset->setEnabled(false);
    m_connect = m_buttons->addButton(QDialogButtonBox::Close);
    m_refusal = meterSetupRefusal(m_connect, this);

    m_pages = frame.pages;
    m_pages->setSizeConstraint(QLayout::SetMinimumSize);
    m_pages->addWidget(m_setupWidget);
    m_pages->addWidget(m_connectWidget);
    m_setupWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_connectWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    connect(m_reset, &QPushButton::clicked, this, &MeterSetupPopup::resetSetup);
    connect(m_connect, &QPushButton::clicked, this, &MeterSetupPopup::connectMeter);
    connect(m_connectWidget, &MeterConnectWidget::channelAcceptedChanged, this,
            &MeterSetupPopup::updateSetup);
    connect(m_setupWidget, &Application::MeterSetupWidget::setupChanged, this,
            &MeterSetupPopup::updateSetup);
    connect(m_setupWidget, &Application::MeterSetupWidget::waitingChanged, this,
            &MeterSetupPopup::updateSetup);

    Meter::MeterPtr const meter = m_setupWidget->meter();
    m_connectWidget->setMeter(meter);
    if (meter) {
        connect(meter.data(), &Meter::IMeter::opened, this,
                &MeterSetupPopup::meterConnectionChanged);
        connect(meter.data(), &Meter::IMeter::closed, this,
                &MeterSetupPopup::meterConnectionChanged);
    }

    updateSetup();
}

MeterSetupPopup::~MeterSetupPopup() = default;

void MeterSetupPopup::updateSetup()
{
    Meter::MeterPtr const meter = m_setupWidget->meter();
    if (!meter)
        return;
    bool const open = meter->isOpen();
    bool const waiting = m_setupWidget->isWaiting();
    meterSetupShowPage(m_pages, open ? 0 : 1);
    m_reset->setVisible(open);
    m_reset->setEnabled(!waiting && m_setupWidget->hasSetupChanged());
    m_connect->setText(open ? tr("Disconnect") : tr("Connect"));
    // Connect stays off while the typed address is no address: the meter
    // still holds its previous channel, which is not what the user sees.
    m_connect->setEnabled(!waiting && (open || m_connectWidget->isChannelAccepted()));
}

void MeterSetupPopup::meterConnectionChanged()
{
    m_refusal->setSaid(false);
    updateSetup();
    adjustSize();
}

void MeterSetupPopup::connectMeter()
{
    meterSetupStartConnection(m_application, m_connectWidget, m_setupWidget->meter(), m_connect,
                              m_refusal);
}

void MeterSetupPopup::applySetup()
{
    m_setupWidget->apply();
}

void MeterSetupPopup::resetSetup()
{
    if (!m_setupWidget->isWaiting())
        m_setupWidget->reset();
}

} // namespace Sondrel
