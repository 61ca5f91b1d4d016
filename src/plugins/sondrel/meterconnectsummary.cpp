/*
 * Turns the user's choice of interface, channel and model into settings for the held meter, or
 * into a new meter when none is held. An interface pick refills the channel list and passes on to
 * channelActivated(), which makes a channel from the list entry or the typed text and ends in
 * checkChannelText(), the gate for creating a meter. In the other direction updateMeter() redraws
 * the panel from the held meter, and showing its channel must not hand one back to it. Scans add
 * to the channel list, and a recent meter is replayed through the same handlers as a pick.
 */
#include "meterconnectsummary.h"
#include "internal/connectionform.h"
#include "internal/typedaddress.h"

#include "ui_meterconnectsummary.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <meter/ichannelscanner.h>
#include <meter/imeter.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <QSignalBlocker>

namespace Sondrel {

namespace {

// Model names may carry a NUL tail: the bytes "KV-610\0\0" become "KV-610". Without a NUL
// indexOf() gives -1 and the whole array is converted.
QString meterConnectSummaryTextOf(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

MeterConnectSummary::MeterConnectSummary(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_MeterConnectSummary)
    , m_application(application)
    , m_meterManager(m_application->meterManager())
{
    ui->setupUi(this);
    ui->labelTitle->clear();
    // Each entry carries its channel type as an int; currentType(), showHeldChannel() and
    // setMeterInfo() work from that data, so the visible text can be translated freely.
    ui->comboBoxInterface->addItem(tr("COM Port"), int(Meter::SerialFast));
    ui->comboBoxInterface->addItem(tr("Network"), int(Meter::Network));
    ui->comboBoxInterface->setCurrentIndex(0);
    connect(ui->comboBoxChannel, qOverload<int>(&QComboBox::activated), this,
            &MeterConnectSummary::channelActivated);
    connect(ui->comboBoxChannel, &QComboBox::editTextChanged, this,
            &MeterConnectSummary::channelEdited);
    connect(ui->comboBoxInterface, qOverload<int>(&QComboBox::activated), this,
            &MeterConnectSummary::interfaceActivated);
    connect(ui->comboBoxModel, qOverload<int>(&QComboBox::activated), this,
            &MeterConnectSummary::modelActivated);
    // Whether a channel must be typed follows the model shown, however it
    // was chosen (a key press chooses without activating).
    connect(ui->comboBoxModel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MeterConnectSummary::checkChannelText);
    connect(ui->pushButtonCreate, &QPushButton::clicked, this, &MeterConnectSummary::createMeter);
    connect(ui->pushButtonScan, &QPushButton::clicked, this, &MeterConnectSummary::scanInterface);
    // setCurrentIndex() does not emit activated(), so the handler is called by hand to fill the
    // channel list for the first interface.
    interfaceActivated(ui->comboBoxInterface->currentIndex());
    connect(ui->toolButton, &QToolButton::clicked, this, &MeterConnectSummary::showRecentMeters);
    updateMeter();
}

MeterConnectSummary::~MeterConnectSummary()
{
    // Frees only the form object; the widgets it set up are children of this panel and go with it.
    delete ui;
}

QSharedPointer<Meter::IChannelScanner>
MeterConnectSummary::scanner(Meter::ChannelCommunicationType type) const
{
    return Internal::scannerOf(type);
}

Meter::ChannelCommunicationType MeterConnectSummary::currentType() const
{
    return Internal::interfaceTypeOf(ui->comboBoxInterface->currentData());
}

void MeterConnectSummary::stopScanInterface()
{
    // The scanner is looked up from the interface selected at this moment, so this must run before
    // the selection changes.
    Internal::stopScan(scanner(currentType()));
}

void MeterConnectSummary::showEvent(QShowEvent *event)
{
    if (m_refreshOnShow) {
        updateMeter();
        m_refreshOnShow = false;
    }
    QWidget::showEvent(event);
}

void MeterConnectSummary::hideEvent(QHideEvent *event)
{
    m_refreshOnShow = false;
    stopScanInterface();
    QWidget::hideEvent(event);
}

void MeterConnectSummary::meterChanged(bool hasMeter)
{
    // While the meter is being taken away meter() may still return it. Its signals are cut first,
    // and the panel is then redrawn with an explicit null, because updateMeter() without an
    // argument would ask meter() again.
    Meter::MeterPtr const held = meter();
    if (!hasMeter) {
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        updateMeter(Meter::MeterPtr());
        return;
    }
    if (held) {
        connect(held.data(), &Meter::IMeter::opened, this,
                qOverload<>(&MeterConnectSummary::updateMeter));
        connect(held.data(), &Meter::IMeter::closed, this,
                qOverload<>(&MeterConnectSummary::updateMeter));
    }
    updateMeter(held);
}

void MeterConnectSummary::updateMeter()
{
    updateMeter(meter());
}

void MeterConnectSummary::showModel(QByteArray const &model)
{
    ui->labelTitle->setText(meterConnectSummaryTextOf(model));
    ui->labelIcon->setPixmap(m_meterManager->createMeterImage(model, QSize(200, 200)));
}

void MeterConnectSummary::updateMeter(Meter::MeterPtr held)
{
    ui->comboBoxModel->clear();
    ui->comboBoxModel->setEnabled(false);
    ui->pushButtonCreate->setVisible(!held);
    if (!held) {
        // The entry shows the readable name and keeps the raw bytes as data. Inserting the first
        // entry makes it current, which fires currentIndexChanged and so runs checkChannelText();
        // this branch need not call it.
        for (QByteArray const &model : m_meterManager->availableModels())
            ui->comboBoxModel->addItem(meterConnectSummaryTextOf(model), model);
        ui->comboBoxModel->setEnabled(ui->comboBoxModel->count() > 0);
        showModel(ui->comboBoxModel->currentText().toLatin1());
        return;
    }
    showModel(held->model());
    // An open meter keeps the model list empty and disabled, so its model cannot be changed from
    // here.
    if (held->isOpen())
        return;
    QByteArray const current = held->model();
    for (QByteArray const &model : held->availableModels()) {
        ui->comboBoxModel->addItem(meterConnectSummaryTextOf(model), model);
        // Raw bytes are compared, NUL tail included. Selecting in code does not emit activated(),
        // so the meter is not given its own model again.
        if (model == current)
            ui->comboBoxModel->setCurrentIndex(ui->comboBoxModel->count() - 1);
    }
    ui->comboBoxModel->setEnabled(ui->comboBoxModel->count() > 0);
    // A closed meter shows the channel Connect will use: it showed the
    // first serial port's interface and an empty channel asking for a port.
    if (Meter::IChannel::ChannelPtr const channel = held->channel())
        showHeldChannel(channel);
    // showHeldChannel() silences the channel box, so its new text has not been checked yet.
    checkChannelText();
}

void MeterConnectSummary::showHeldChannel(Meter::IChannel::ChannelPtr const &channel)
{
    // The interface box offers two entries, so a channel that is not a network one is shown under
    // the serial entry.
    Meter::ChannelCommunicationType const type
        = channel->type() == Meter::Network ? Meter::Network : Meter::SerialFast;
    // Changing the box would emit editTextChanged, and channelEdited() would then pass a channel
    // to the meter whose channel is merely being displayed.
    QSignalBlocker const channels(ui->comboBoxChannel);
    int const interface = ui->comboBoxInterface->findData(int(type));
    if (interface >= 0 && interface != ui->comboBoxInterface->currentIndex()) {
        QSignalBlocker const interfaces(ui->comboBoxInterface);
        ui->comboBoxInterface->setCurrentIndex(interface);
        // The list is filled directly because interfaceActivated() would go on to
        // channelActivated() and touch the meter.
        Internal::listInterfaceChannels(type, ui->comboBoxChannel, ui->labelChannelName,
                                        ui->labelDescription, ui->comboBoxInterfaceGroup,
                                        ui->pushButtonScan);
    }
    // A channel missing from the list, say "COM7", gives -1: the selection is cleared and the name
    // is put in as typed text instead.
    int const listed = ui->comboBoxChannel->findText(channel->channelName());
    ui->comboBoxChannel->setCurrentIndex(listed);
    if (listed < 0)
        ui->comboBoxChannel->setEditText(channel->channelName());
    ui->labelDescription->setText(channel->description());
}

void MeterConnectSummary::modelActivated(int index)
{
    QByteArray const model = ui->comboBoxModel->itemData(index).toByteArray();
    ui->labelIcon->setPixmap(m_meterManager->createMeterImage(model, QSize(200, 200)));
    ui->labelTitle->setText(meterConnectSummaryTextOf(model));
    if (Meter::MeterPtr const held = meter())
        held->setModel(model);
    checkChannelText();
}

void MeterConnectSummary::interfaceActivated(int index)
{
    Internal::listInterfaceChannels(
        Internal::interfaceTypeOf(ui->comboBoxInterface->itemData(index)), ui->comboBoxChannel,
        ui->labelChannelName, ui->labelDescription, ui->comboBoxInterfaceGroup, ui->pushButtonScan);
    // The refilled list has its own current entry, or -1 when it has none, and that becomes the
    // channel in use.
    channelActivated(ui->comboBoxChannel->currentIndex());
}

void MeterConnectSummary::channelActivated(int index)
{
    Meter::ChannelCommunicationType const type = currentType();
    Meter::IChannel::ChannelPtr channel;
    // A listed entry already holds its channel object. An index of -1 means the text has to be
    // turned into one; empty serial text or a refused network address leaves the pointer null.
    if (index >= 0) {
        channel = ui->comboBoxChannel->itemData(index).value<Meter::IChannel::ChannelPtr>();
    } else {
        ui->labelDescription->clear();
        QString const text = ui->comboBoxChannel->currentText();
        if (Internal::isSerialInterface(type))
            channel = text.isEmpty()
                ? Meter::IChannel::ChannelPtr()
                : Meter::SerialChannel::create(text, type == Meter::SerialFast);
        else if (Sondrel::Internal::typedAddressRefusal(type == Meter::Network, text).isEmpty())
            channel = Meter::TcpChannel::create(text);
    }
    Internal::useChannel(channel, ui->labelDescription, meter());
    // Both helpers are given the description line, so the check comes last and has the final word
    // there.
    checkChannelText();
}

void MeterConnectSummary::channelEdited(QString const &)
{
    channelActivated(ui->comboBoxChannel->currentIndex());
}

void MeterConnectSummary::checkChannelText()
{
    // The refusal text is the result: empty means the channel is acceptable. The model matters
    // because channelNeeded() decides from it whether the channel may be left blank; with no model
    // selected it gets an empty array.
    Sondrel::Internal::checkTypedAddress(
        m_channelRefusal, currentType() == Meter::Network, ui->comboBoxChannel->currentText(),
        ui->labelDescription, ui->comboBoxChannel,
        Sondrel::Internal::channelNeeded(ui->comboBoxModel->currentData().toByteArray()));
    ui->pushButtonCreate->setEnabled(m_channelRefusal.isEmpty());
}

void MeterConnectSummary::createMeter()
{
    // The button is off while the address is refused; a call all the same
    // adds nothing, and the description line still says why.
    checkChannelText();
    if (!m_channelRefusal.isEmpty())
        return;
    int const model = ui->comboBoxModel->currentIndex();
    // The raw item data is used, not the shown text, so bytes after a NUL are kept. With no model
    // selected the name is empty.
    QByteArray const modelName
        = model >= 0 ? ui->comboBoxModel->itemData(model).toByteArray() : QByteArray();
    m_meterManager->addMeter(modelName,
                             Internal::newMeterChannel(currentType(), ui->comboBoxChannel),
                             m_meterManager->autoConnectEnabled(), true);
}

void MeterConnectSummary::scanInterface()
{
    int const group = ui->comboBoxInterfaceGroup->currentIndex();
    Meter::ChannelCommunicationType const type = currentType();
    QSharedPointer<Meter::IChannelScanner> const channelScanner = scanner(type);
    // The order matters: prepareScan() is reached only with a scanner in hand, and its refusal
    // ends the scan before anything starts.
    if (!channelScanner
        || !Internal::prepareScan(channelScanner, this, &MeterConnectSummary::channelFound,
                                  &MeterConnectSummary::scanStateChanged, ui->comboBoxChannel,
                                  ui->labelDescription))
        return;
    // A network scan runs in the scanner for the chosen group and reports through the slots given
    // above; serial ports are listed here directly, without start().
    if (type == Meter::Network)
        channelScanner->start(ui->comboBoxInterfaceGroup->itemText(group));
    else
        Internal::addSerialChannels(ui->comboBoxChannel, type == Meter::SerialFast);
}

void MeterConnectSummary::channelFound(Meter::IChannel::ChannelPtr channel)
{
    Internal::addFoundChannel(ui->comboBoxChannel, channel);
}

void MeterConnectSummary::scanStateChanged()
{
    // sender() is valid only while a signal is being delivered, so this slot must not be called
    // directly.
    Internal::showScanState(sender(), this, ui->pushButtonScan, ui->comboBoxInterface,
                            ui->comboBoxInterfaceGroup);
}

void MeterConnectSummary::showRecentMeters()
{
    Internal::showRecentMetersPopup(
        this, m_application, ui->toolButton,
        [this](Application::MeterInfo const &info) { setMeterInfo(info); });
}

void MeterConnectSummary::setMeterInfo(Application::MeterInfo info)
{
    // Picked as the user picks them: the channel's title and Scan follow
    // the interface, the heading and picture the model (a recent KV-610
    // kept the KV-410's).
    int const interface = ui->comboBoxInterface->findData(info.channelType());
    // The index is set before the handler runs because channelActivated() reads the type back from
    // the box. An interface or model that is not listed gives -1 and leaves the present choice
    // alone.
    if (interface >= 0) {
        ui->comboBoxInterface->setCurrentIndex(interface);
        interfaceActivated(interface);
    }
    int const model = ui->comboBoxModel->findData(info.model());
    if (model >= 0) {
        ui->comboBoxModel->setCurrentIndex(model);
        modelActivated(model);
    }
    // Comes last because interfaceActivated() refills the channel box and would replace the text.
    ui->comboBoxChannel->setEditText(info.connection());
}

} // namespace Sondrel
