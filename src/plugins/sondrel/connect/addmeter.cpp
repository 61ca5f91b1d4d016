/*
 * Drives the form from which one meter is added to a registry. A change of interface refills the
 * channel list and then runs channelActivated(), which turns the chosen entry or the typed text
 * into a channel, hands it to a held meter and ends in checkChannelText(). That check leaves its
 * verdict in m_channelRefusal, which together with m_modelChosen decides whether the panel can
 * apply. One button starts and stops a scan, through helpers that live in connectionform. apply()
 * stops the scan, checks again and settles the channel afresh from what the form shows at that
 * moment.
 */
#include "addmeter.h"
#include "../internal/typedaddress.h"
#include "connectionform.h"

#include "ui_meterconnectwidget.h"

#include <corvane/devices/metermanager.h>

#include <meter/ichannelscanner.h>
#include <meter/imeter.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <QCloseEvent>

namespace {

// The interface items carry the communication kind; anything unreadable
// counts as the fast serial port.
Meter::ChannelCommunicationType kindOf(QVariant const &data)
{
    bool ok = false;
    // An integer that converts is cast as it stands, without a test against the known kinds, so a
    // scanner looked up by the result may be null.
    int const value = data.toInt(&ok);
    return ok ? Meter::ChannelCommunicationType(value) : Meter::SerialFast;
}

bool isSerial(Meter::ChannelCommunicationType kind)
{
    return kind == Meter::SerialFast || kind == Meter::Serial;
}

} // namespace

AddMeter::AddMeter(Application::MeterManager *registry, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , ui(new Ui_MeterConnectWidget)
    , m_registry(registry)
{
    ui->setupUi(this);
    ui->labelDescription->setText(QString());

    ui->comboBoxInterface->addItem(tr("COM Port"), int(Meter::SerialFast));
    ui->comboBoxInterface->addItem(tr("Network"), int(Meter::Network));
    ui->comboBoxInterface->setCurrentIndex(0);
    ui->checkBoxAutoConnect->setChecked(m_registry && m_registry->autoConnectEnabled());
    // A model entry may carry more bytes after a NUL. With "A\0B", end is 1: the list shows "A",
    // while the item data keeps all three bytes, which apply() later passes to the registry.
    // Without a NUL, end is -1 and the whole entry is shown.
    for (QByteArray const &model : Application::MeterManager::supportedModels()) {
        int const end = model.indexOf('\0');
        ui->comboBoxModel->addItem(QString::fromLatin1(end < 0 ? model : model.left(end)), model);
    }
    // Setting an index in code does not emit activated(), so the first filling of the channel list
    // is run by hand. The models must be listed before it, because the check it ends in reads the
    // chosen model.
    interfaceActivated(ui->comboBoxInterface->currentIndex());
    setCanApply(ui->comboBoxInterface->currentIndex() >= 0 && m_channelRefusal.isEmpty());

    connect(ui->comboBoxChannel, qOverload<int>(&QComboBox::activated), this,
            &AddMeter::channelActivated);
    connect(ui->comboBoxChannel, &QComboBox::editTextChanged, this, &AddMeter::channelEdited);
    connect(ui->comboBoxInterface, qOverload<int>(&QComboBox::activated), this,
            &AddMeter::interfaceActivated);
    connect(ui->comboBoxModel, qOverload<int>(&QComboBox::activated), this,
            &AddMeter::modelActivated);
    // Whether a channel must be typed follows the model shown, however it
    // was chosen (a key press chooses without activating).
    connect(ui->comboBoxModel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AddMeter::checkChannelText);
    connect(ui->pushButtonScan, &QPushButton::clicked, this, &AddMeter::scanInterface);
}

AddMeter::~AddMeter()
{
    // Frees only the struct of pointers; the widgets are children of the panel and go with it.
    delete ui;
}

bool AddMeter::canApply()
{
    return m_canApply;
}

void AddMeter::setCanApply(bool value)
{
    // Only a real change is signalled, so the check can run on every edit without repeating
    // canApplyChanged().
    if (m_canApply == value)
        return;
    m_canApply = value;
    emit canApplyChanged(value);
}

QSharedPointer<Meter::IChannelScanner> AddMeter::scanner(Meter::ChannelCommunicationType kind) const
{
    return Sondrel::Internal::scannerOf(kind);
}

Meter::ChannelCommunicationType AddMeter::currentKind() const
{
    return kindOf(ui->comboBoxInterface->currentData());
}

void AddMeter::stopScanInterface()
{
    // Finds the scanner by the interface now chosen. This is the one that runs, because
    // showScanState() keeps the interface list disabled during a scan.
    Sondrel::Internal::stopScan(scanner(currentKind()));
}

void AddMeter::reset()
{
    stopScanInterface();
}

void AddMeter::closeEvent(QCloseEvent *event)
{
    // The panel does not own the scanner, so closing the panel would not by itself end a scan.
    stopScanInterface();
    QWidget::closeEvent(event);
}

void AddMeter::interfaceActivated(int)
{
    Sondrel::Internal::clearChannels(ui->comboBoxChannel, ui->labelDescription);
    ui->comboBoxInterfaceGroup->clear();
    Meter::ChannelCommunicationType const kind = currentKind();
    if (isSerial(kind)) {
        ui->labelChannelName->setText(tr("Channel Name:"));
        Sondrel::Internal::addSerialChannels(ui->comboBoxChannel, kind == Meter::SerialFast);
        ui->pushButtonScan->hide();
        ui->comboBoxInterfaceGroup->hide();
    } else {
        ui->labelChannelName->setText(tr("Channel Address:"));
        if (QSharedPointer<Meter::IChannelScanner> const kindScanner = scanner(kind)) {
            ui->comboBoxInterfaceGroup->addItems(kindScanner->groups());
            ui->comboBoxInterfaceGroup->setEnabled(ui->comboBoxInterfaceGroup->count() > 0);
            ui->pushButtonScan->show();
        }
        ui->comboBoxInterfaceGroup->show();
    }
    // The refilled list has a new current entry, or none (index -1). Running the slot by hand
    // brings the description, the held meter and the refusal in line with it.
    channelActivated(ui->comboBoxChannel->currentIndex());
}

void AddMeter::channelActivated(int index)
{
    Meter::IChannel::ChannelPtr channel;
    // Without a current entry the typed text counts. A serial name only has to be non-empty, while
    // a network address must first pass typedAddressRefusal(). Otherwise the channel stays null
    // and useChannel() leaves the held meter as it is.
    if (index < 0) {
        ui->labelDescription->clear();
        Meter::ChannelCommunicationType const kind = currentKind();
        QString const text = ui->comboBoxChannel->currentText();
        if (isSerial(kind)) {
            if (!text.isEmpty())
                channel = Meter::SerialChannel::create(text, kind == Meter::SerialFast);
        } else if (Sondrel::Internal::typedAddressRefusal(true, text).isEmpty()) {
            channel = Meter::TcpChannel::create(text);
        }
    } else {
        channel = ui->comboBoxChannel->itemData(index).value<Meter::IChannel::ChannelPtr>();
    }
    // The description is written before the check, because the check is given the same label and
    // its message has to come last.
    Sondrel::Internal::useChannel(channel, ui->labelDescription, meter());
    checkChannelText();
}

void AddMeter::channelEdited(QString const &)
{
    channelActivated(ui->comboBoxChannel->currentIndex());
}

void AddMeter::checkChannelText()
{
    Sondrel::Internal::checkTypedAddress(
        m_channelRefusal, !isSerial(currentKind()), ui->comboBoxChannel->currentText(),
        ui->labelDescription, ui->comboBoxChannel,
        Sondrel::Internal::channelNeeded(ui->comboBoxModel->currentData().toByteArray()));
    // Must follow the check, which has just renewed the refusal; both the model and the channel
    // have to be in order.
    setCanApply(m_modelChosen && m_channelRefusal.isEmpty());
}

void AddMeter::modelActivated(int index)
{
    // Set before the check, which reads the flag; an index of -1 means that no model is chosen.
    m_modelChosen = index >= 0;
    // Whether the model needs a port or an address at all.
    checkChannelText();
}

void AddMeter::scanInterface()
{
    int const group = ui->comboBoxInterfaceGroup->currentIndex();
    Meter::ChannelCommunicationType const kind = currentKind();
    QSharedPointer<Meter::IChannelScanner> const kindScanner = scanner(kind);
    // False means that a scan was running and this press stopped it, so no new one starts.
    if (!Sondrel::Internal::prepareScan(kindScanner, this, &AddMeter::channelFound,
                                        &AddMeter::scanStateChanged, ui->comboBoxChannel,
                                        ui->labelDescription))
        return;
    // The fast serial ports are listed at once without starting the scanner. For another kind the
    // scanner is started with the chosen group, and its finds come in through channelFound().
    if (kind == Meter::SerialFast)
        Sondrel::Internal::addSerialChannels(ui->comboBoxChannel, true);
    else if (kindScanner)
        kindScanner->start(ui->comboBoxInterfaceGroup->itemText(group));
}

void AddMeter::channelFound(Meter::IChannel::ChannelPtr channel)
{
    Sondrel::Internal::addFoundChannel(ui->comboBoxChannel, channel);
}

void AddMeter::scanStateChanged()
{
    // sender() is set only while a signal is being delivered to this slot; in a direct call it is
    // null and nothing changes.
    Sondrel::Internal::showScanState(sender(), this, ui->pushButtonScan, ui->comboBoxInterface,
                                     ui->comboBoxInterfaceGroup);
}

void AddMeter::apply()
{
    Meter::ChannelCommunicationType const kind = currentKind();
    stopScanInterface();
    // The panel cannot apply while the address is refused; a call all the
    // same adds nothing, and the description line still says why.
    checkChannelText();
    if (!m_channelRefusal.isEmpty())
        return;
    // An editable list keeps its index while its text is edited. If entry 0 reads "COM3" and the
    // user changes it to "COM4", the index is still 0 but the texts differ, so it becomes -1 and a
    // channel is made for "COM4".
    int index = ui->comboBoxChannel->currentIndex();
    QString const text = ui->comboBoxChannel->currentText();
    // An edited entry counts as typed: its text, not the listed channel.
    if (index >= 0 && ui->comboBoxChannel->itemText(index) != text)
        index = -1;
    int const model = ui->comboBoxModel->currentIndex();
    if (!m_registry)
        return;
    // Stored first, because the value passed to addMeter() below is read back from the registry.
    m_registry->enableAutoConnect(ui->checkBoxAutoConnect->isChecked());
    QByteArray const modelName
        = model >= 0 ? ui->comboBoxModel->itemData(model).toByteArray() : QByteArray();

    // Stays null for a serial interface with neither a listed entry nor a text; addMeter() is then
    // called with a null channel.
    Meter::IChannel::ChannelPtr channel;
    if (isSerial(kind)) {
        if (index >= 0)
            channel = ui->comboBoxChannel->itemData(index).value<Meter::IChannel::ChannelPtr>();
        else if (!text.isEmpty())
            channel = Meter::SerialChannel::create(text, kind == Meter::SerialFast);
    } else if (index < 0) {
        channel = Meter::TcpChannel::create(text);
    } else {
        // A channel of its own for the address: a scanned one may already
        // serve another meter.
        channel = Meter::IChannel::ChannelPtr(new Meter::TcpChannel(text));
    }
    m_registry->addMeter(modelName, channel, m_registry->autoConnectEnabled(), true);
}
