/*
 * Shows a meter's network configuration, lets the user edit the static IPv4 address, mask and
 * router, and writes them back. updateMeter blanks the fields, reads a complete record through
 * MeterWait and hands it to displaySettings; m_readings numbers the readings so that a late result
 * is dropped. A new meter, or one that opens or closes, marks the pane stale: a visible pane
 * refreshes at once, a hidden one when next shown. Applying and restoring first check that the
 * held meter is still the displayed, open one, then write and save in a job and report the result.
 */
#include "networksettings.h"

#include "../internal/meterwait.h"
#include "ui_networksettings.h"

#include <colorimeter/icolorimeter.h>
#include <colorimeter/icolorimeterconfiguration.h>

#include <meter/imeter.h>
#include <meter/networkaddress.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <utils/dialogs/dialogseam.h>

#include <QHostAddress>
#include <QMessageBox>
#include <QPushButton>

namespace Sondrel {

class NetworkSettingsRecord
{
public:
    quint32 dhcpAddress = 0;
    quint32 dhcpMask = 0;
    quint32 dhcpRouter = 0;
    quint32 userAddress = 0;
    quint32 userMask = 0;
    quint32 userRouter = 0;
    quint32 factoryAddress = 0;
    quint32 factoryMask = 0;
    QString hardwareAddress;
    // displaySettings shows the factory label for 3, so that is what a meter without a system
    // configuration gets.
    int networkMode = 3;
};

namespace {

QString dotted(quint32 address)
{
    return QHostAddress(address).toString();
}

// A field the validator accepted, read as the decimal numbers it shows:
// QHostAddress alone would take "010" for octal eight.
quint32 typedIPv4(QLineEdit const *field)
{
    return QHostAddress(Meter::NetworkAddress::fromText(field->text()).host()).toIPv4Address();
}

// What the meter's system configuration says of its network; the record's
// defaults when it has none.
NetworkSettingsRecord readRecord(Colorimeter::IColorimeter &meter)
{
    NetworkSettingsRecord record;
    if (Colorimeter::IColorimeterSystemConfiguration *configuration = meter.systemConfiguration()) {
        record.networkMode = int(configuration->networkMode());
        record.dhcpAddress = configuration->dhcpIPv4Address();
        record.dhcpMask = configuration->dhcpSubnetMask();
        record.dhcpRouter = configuration->dhcpRouter();
        record.userAddress = configuration->staticIPv4Address();
        record.userMask = configuration->staticSubnetMask();
        record.userRouter = configuration->staticRouter();
        record.factoryAddress = configuration->factoryIPv4Address();
        record.factoryMask = configuration->factorySubnetMask();
        record.hardwareAddress = configuration->hardwareAddress();
    }
    return record;
}

// Null when the meter is no colorimeter, has no system configuration or has one that cannot be
// edited; a null meter ends the same way, since the casts pass null through. Both write jobs turn
// this into -1.
Colorimeter::IColorimeterSystemConfigurationEditor *editorOf(Meter::MeterPtr const &meter)
{
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter.data());
    return colorimeter ? dynamic_cast<Colorimeter::IColorimeterSystemConfigurationEditor *>(
               colorimeter->systemConfiguration())
                       : nullptr;
}

} // namespace

NetworkSettings::NetworkSettings(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_NetworkSettings)
    , d(new NetworkSettingsRecord)
{
    ui->setupUi(this);
    m_wait = new Internal::MeterWait(this);
    ui->labelDHCP->hide();
    ui->labelUser->hide();
    ui->labelFactory->hide();

    // An address is kept as typed: "999.1.1.1" stays, refused with its
    // reason under the field, and Apply waits for four numbers 0 to 255.
    auto *address = Utils::TypedFieldValidator::ipv4Address(this);
    for (QLineEdit *field :
         { ui->lineEditIPv4AddressUser, ui->lineEditSubnetMaskUser, ui->lineEditRouterUser })
        connect(Utils::TypedField::check(field, address), &Utils::TypedField::acceptedChanged, this,
                &NetworkSettings::updateApply);

    connect(ui->lineEditIPv4AddressUser, &QLineEdit::editingFinished, this,
            &NetworkSettings::ipv4AddressChanged);
    connect(ui->lineEditRouterUser, &QLineEdit::editingFinished, this,
            &NetworkSettings::routerChanged);
    connect(ui->lineEditSubnetMaskUser, &QLineEdit::editingFinished, this,
            &NetworkSettings::subnetMaskChanged);
    connect(ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &NetworkSettings::applyChanges);
    displaySettings();
}

NetworkSettings::~NetworkSettings()
{
    delete d;
    delete ui;
}

// Three cases: a meter just taken has its opened and closed signals connected; one being released,
// which meter() still returns, is disconnected and the pane disabled; with no meter at all the
// pane goes through an ordinary refresh.
void NetworkSettings::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    if (taken && held) {
        connect(held.data(), &Meter::IMeter::opened, this, &NetworkSettings::meterModified);
        connect(held.data(), &Meter::IMeter::closed, this, &NetworkSettings::meterModified);
    } else if (held) {
        disconnect(held.data(), nullptr, this, nullptr);
        // The outgoing meter is no longer this pane's: nothing may reach it
        // from here any more, nor what was being read of it.
        m_colorimeter = nullptr;
        // A reading started as number 4 finds 5 here when it ends, and its record is discarded.
        ++m_readings;
        setEnabled(false);
        m_stale = true;
        return;
    }
    meterModified();
}

void NetworkSettings::meterModified()
{
    m_stale = true;
    if (isVisible())
        updateMeter();
}

void NetworkSettings::showEvent(QShowEvent *event)
{
    if (m_stale) {
        updateMeter();
        m_stale = false;
    }
    QWidget::showEvent(event);
}

void NetworkSettings::hideEvent(QHideEvent *event)
{
    // meterModified refreshes a visible pane but leaves the flag set; clearing it here spares the
    // next show a second reading of an unchanged meter.
    m_stale = false;
    QWidget::hideEvent(event);
}

void NetworkSettings::updateMeter()
{
    Meter::MeterPtr const held = meter();
    m_colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    *d = NetworkSettingsRecord();
    // Counted before the early return below, so that closing the meter also voids a reading still
    // under way.
    ++m_readings;
    displaySettings();
    // A closed meter's configuration is not read: there is nothing to ask.
    if (!m_colorimeter || !held->isOpen()) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Read off the window's thread; the pane says meanwhile whom it waits
    // for.
    int const reading = m_readings;
    m_wait->run(
        held,
        [held] { return readRecord(*qobject_cast<Colorimeter::IColorimeter *>(held.data())); },
        [this, reading](NetworkSettingsRecord const &record) {
            if (reading != m_readings)
                return;
            *d = record;
            displaySettings();
        });
}

// Replaces whatever was typed in the user fields with the record's values. At most one of the
// three labels shows: DHCP for mode 1, user for 2, factory for 3, 0 or -1, and none for a mode
// such as 4.
void NetworkSettings::displaySettings()
{
    ui->labelIPv4AddressDHCPValue->setText(dotted(d->dhcpAddress));
    ui->labelSubnetMaskDHCPValue->setText(dotted(d->dhcpMask));
    ui->labelRouterDHCPValue->setText(dotted(d->dhcpRouter));
    ui->lineEditIPv4AddressUser->setText(dotted(d->userAddress));
    ui->lineEditSubnetMaskUser->setText(dotted(d->userMask));
    ui->lineEditRouterUser->setText(dotted(d->userRouter));
    ui->labelIPv4AddressFactoryValue->setText(dotted(d->factoryAddress));
    ui->labelSubnetMaskFactoryValue->setText(dotted(d->factoryMask));
    ui->labelMACAddressFactoryValue->setText(d->hardwareAddress);
    int const mode = d->networkMode;
    ui->labelDHCP->setVisible(mode == 1);
    ui->labelUser->setVisible(mode == 2);
    ui->labelFactory->setVisible(mode == 3 || mode == 0 || mode == -1);
    // Sets Apply outright, since a field need not signal acceptedChanged when its new text is as
    // acceptable as the old.
    updateApply();
}

void NetworkSettings::updateApply()
{
    ui->buttonBox->button(QDialogButtonBox::Apply)
        ->setEnabled(Utils::TypedField::allAccepted(this));
}

void NetworkSettings::ipv4AddressChanged() { }

void NetworkSettings::routerChanged() { }

void NetworkSettings::subnetMaskChanged() { }

void NetworkSettings::report(bool saved, QString const &success)
{
    if (saved)
        Utils::tell(this, QMessageBox::Information, tr("Update Configuration"), success);
    else
        Utils::tell(this, QMessageBox::Critical, tr("Update Configuration"),
                    tr("There was an error updating network settings!"));
}

void NetworkSettings::applyChanges()
{
    Meter::MeterPtr const held = meter();
    if (!m_colorimeter || !held || held.data() != m_colorimeter || !held->isOpen())
        return;
    // A half-typed address would be written as 0.0.0.0 and cut the meter
    // off the network: Apply is off while a field refuses its text, and a
    // call all the same writes nothing.
    if (!Utils::TypedField::allAccepted(this))
        return;
    d->userAddress = typedIPv4(ui->lineEditIPv4AddressUser);
    d->userRouter = typedIPv4(ui->lineEditRouterUser);
    d->userMask = typedIPv4(ui->lineEditSubnetMaskUser);
    // The job carries these copies by value because updateMeter may reset d on the window's thread
    // while it runs.
    quint32 const address = d->userAddress;
    quint32 const router = d->userRouter;
    quint32 const mask = d->userMask;
    // The job returns -1 when the meter offers no editor, which ends without a message, 0 when
    // saving failed and 1 when it succeeded. Saving comes last, once all three values are set.
    m_wait->run(
        held,
        [held, address, router, mask] {
            auto *editor = editorOf(held);
            if (!editor)
                return -1;
            editor->setStaticIPv4Address(address);
            editor->setStaticRouter(router);
            editor->setStaticSubnetMask(mask);
            return qobject_cast<Colorimeter::IColorimeter *>(held.data())->saveSystemConfiguration()
                ? 1
                : 0;
        },
        [this](int saved) {
            if (saved >= 0)
                report(saved == 1, tr("Network settings were updated."));
        });
}

void NetworkSettings::resetToFactory()
{
    Meter::MeterPtr const held = meter();
    if (!m_colorimeter || !held || held.data() != m_colorimeter || !held->isOpen())
        return;
    m_wait->run(
        held,
        [held] {
            auto *editor = editorOf(held);
            if (!editor)
                return -1;
            editor->setStaticIPv4Address(editor->factoryIPv4Address());
            editor->setStaticSubnetMask(editor->factorySubnetMask());
            editor->setStaticRouter(0);
            return qobject_cast<Colorimeter::IColorimeter *>(held.data())->saveSystemConfiguration()
                ? 1
                : 0;
        },
        [this](int saved) {
            if (saved < 0)
                return;
            report(saved == 1, tr("Network settings were restored."));
            // Read again whether or not the save succeeded, so that the fields show what the meter
            // now reports.
            updateMeter();
        });
}

} // namespace Sondrel
