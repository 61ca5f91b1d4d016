/*
 * Copies a network meter's address configuration into a record, draws that record in the form and
 * writes the user's three fields back. Being handed a meter, or that meter opening or closing,
 * leads to meterModified(), which marks the pane stale and reads the meter at once if the pane is
 * visible; otherwise showEvent() catches up. updateMeter() fills the record and displaySettings()
 * puts it into the widgets, whose validators switch the Apply button. Before writing,
 * applyChanges() and resetToFactory() check that the meter still held is the one last read and is
 * open.
 */
#include "networksettings.h"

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
    // With no configuration read, 3 makes displaySettings() mark the factory set.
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
    // toIPv4Address() yields 0 for text that is no IPv4 address, so the fields must have passed
    // their checks before this is called.
    return QHostAddress(Meter::NetworkAddress::fromText(field->text()).host()).toIPv4Address();
}

} // namespace

NetworkSettings::NetworkSettings(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_NetworkSettings)
    , d(new NetworkSettingsRecord)
{
    ui->setupUi(this);
    ui->labelDHCP->hide();
    ui->labelUser->hide();
    ui->labelFactory->hide();

    // An address is kept as typed: "999.1.1.1" stays, refused with its
    // reason under the field, and Apply waits for four numbers 0 to 255.
    auto *address = Utils::TypedFieldValidator::ipv4Address(this);
    // One validator serves the three fields; a change in whether a field's text is accepted runs
    // updateApply().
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
    // Draws the default record, so the pane starts with zero addresses and the factory marker
    // rather than the form's own texts.
    displaySettings();
}

NetworkSettings::~NetworkSettings()
{
    // Both are plain pointers owned here; the widgets that ui points to are children of the pane
    // and go with it.
    delete d;
    delete ui;
}

// On release, meter() must still return the outgoing meter, since its signals are cut here. With
// no meter held, whatever the flag, control falls through to meterModified(), which leaves the
// pane empty and disabled once it is read.
void NetworkSettings::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    if (taken && held) {
        connect(held.data(), &Meter::IMeter::opened, this, &NetworkSettings::meterModified);
        connect(held.data(), &Meter::IMeter::closed, this, &NetworkSettings::meterModified);
    } else if (held) {
        // The null signal and null slot are wildcards: every connection from this meter to the
        // pane goes, so its later opening or closing no longer triggers a reading.
        disconnect(held.data(), nullptr, this, nullptr);
        // The outgoing meter is no longer this pane's: nothing may reach it
        // from here any more.
        m_colorimeter = nullptr;
        setEnabled(false);
        m_stale = true;
        return;
    }
    meterModified();
}

void NetworkSettings::meterModified()
{
    // Set before the visibility test, so that a change arriving while the pane is hidden is
    // remembered until showEvent().
    m_stale = true;
    if (isVisible())
        updateMeter();
}

void NetworkSettings::showEvent(QShowEvent *event)
{
    // Showing the pane again without a change in between keeps the record and does not ask the
    // meter.
    if (m_stale) {
        updateMeter();
        m_stale = false;
    }
    QWidget::showEvent(event);
}

void NetworkSettings::hideEvent(QHideEvent *event)
{
    m_stale = false;
    QWidget::hideEvent(event);
}

// Starts from a fresh record, so that no address of an earlier meter survives when the new one is
// closed, absent or not a colorimeter. The cast gives null in the last two cases, and the pane is
// then drawn with defaults and disabled.
void NetworkSettings::updateMeter()
{
    Meter::MeterPtr const held = meter();
    m_colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    *d = NetworkSettingsRecord();
    bool usable = false;
    // A closed meter's configuration is not read: there is nothing to ask.
    if (m_colorimeter && held->isOpen()) {
        Colorimeter::IColorimeterSystemConfiguration *configuration
            = m_colorimeter->systemConfiguration();
        {
            usable = true;
            // A colorimeter may have no system configuration; the record then keeps its defaults.
            if (configuration) {
                d->networkMode = int(configuration->networkMode());
                d->dhcpAddress = configuration->dhcpIPv4Address();
                d->dhcpMask = configuration->dhcpSubnetMask();
                d->dhcpRouter = configuration->dhcpRouter();
                d->userAddress = configuration->staticIPv4Address();
                d->userMask = configuration->staticSubnetMask();
                d->userRouter = configuration->staticRouter();
                d->factoryAddress = configuration->factoryIPv4Address();
                d->factoryMask = configuration->factorySubnetMask();
                d->hardwareAddress = configuration->hardwareAddress();
            }
        }
    }
    displaySettings();
    setEnabled(usable);
}

// Overwrites the three user fields with the record, so text typed but not yet applied is lost
// whenever this runs.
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
    // At most one marker shows: 1 is DHCP, 2 the user set, and 3, 0 and -1 count as factory.
    // Another value, such as 4, shows none.
    ui->labelDHCP->setVisible(mode == 1);
    ui->labelUser->setVisible(mode == 2);
    ui->labelFactory->setVisible(mode == 3 || mode == 0 || mode == -1);
    // Called outright because acceptedChanged may stay silent when the new texts are accepted just
    // as the old ones were.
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
        Utils::showMessageBox(this, QMessageBox::Information, tr("Update Configuration"), success);
    else
        Utils::showMessageBox(this, QMessageBox::Critical, tr("Update Configuration"),
                              tr("There was an error updating network settings!"));
}

void NetworkSettings::applyChanges()
{
    Meter::MeterPtr const held = meter();
    // m_colorimeter is a bare pointer, so it is used only after it proves to be the meter that
    // held keeps alive.
    if (!m_colorimeter || !held || held.data() != m_colorimeter || !held->isOpen())
        return;
    // Writing needs the editor interface; the cast gives null when there is no configuration or it
    // cannot be edited, and nothing is written.
    auto *editor = dynamic_cast<Colorimeter::Internal::IColorimeterSystemConfigurationEditor *>(
        m_colorimeter->systemConfiguration());
    if (!editor)
        return;
    // A half-typed address would be written as 0.0.0.0 and cut the meter
    // off the network: Apply is off while a field refuses its text, and a
    // call all the same writes nothing.
    if (!Utils::TypedField::allAccepted(this))
        return;
    d->userAddress = typedIPv4(ui->lineEditIPv4AddressUser);
    d->userRouter = typedIPv4(ui->lineEditRouterUser);
    d->userMask = typedIPv4(ui->lineEditSubnetMaskUser);
    editor->setStaticIPv4Address(d->userAddress);
    editor->setStaticRouter(d->userRouter);
    editor->setStaticSubnetMask(d->userMask);
    // The setters come first because the save stores what they changed. Its result alone decides
    // which message appears, and it has finished before the box opens.
    report(m_colorimeter->saveSystemConfiguration(), tr("Network settings were updated."));
}

void NetworkSettings::resetToFactory()
{
    Meter::MeterPtr const held = meter();
    if (!m_colorimeter || !held || held.data() != m_colorimeter || !held->isOpen())
        return;
    auto *editor = dynamic_cast<Colorimeter::Internal::IColorimeterSystemConfigurationEditor *>(
        m_colorimeter->systemConfiguration());
    if (!editor)
        return;
    editor->setStaticIPv4Address(editor->factoryIPv4Address());
    editor->setStaticSubnetMask(editor->factorySubnetMask());
    editor->setStaticRouter(0);
    report(m_colorimeter->saveSystemConfiguration(), tr("Network settings were restored."));
    displaySettings();
}

} // namespace Sondrel
