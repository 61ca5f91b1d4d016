/*
 * Turns the chosen interface, channel and model into a channel and a model name, which go either
 * straight to the held meter or, through apply(), to the registry as a new meter. A change of
 * interface lists the channels anew and runs on into channelActivated(); typed text gets there
 * through channelEdited(). That path ends in checkChannelText(), which keeps m_channelRefusal, the
 * state apply() consults before it adds a meter. In the other direction meterChanged() and the
 * held meter's opened and closed signals call updateMeter(), which writes a closed meter's models
 * and channel back into the boxes.
 */
#include "meterconnectwidget.h"
#include "../internal/typedaddress.h"
#include "connectionform.h"

#include "ui_meterconnectwidget.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <meter/ichannelscanner.h>
#include <meter/imeter.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <QCloseEvent>
#include <QSignalBlocker>

using Sondrel::Internal::interfaceTypeOf;
using Sondrel::Internal::isSerialInterface;

MeterConnectWidget::MeterConnectWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_MeterConnectWidget)
    , m_application(application)
    , m_meterManager(application->meterManager())
{
    ui->setupUi(this);

    ui->comboBoxInterface->addItem(tr("COM Port"), int(Meter::SerialFast));
    ui->comboBoxInterface->addItem(tr("Network"), int(Meter::Network));
    ui->comboBoxInterface->setCurrentIndex(0);
    ui->checkBoxAutoConnect->setChecked(m_meterManager->autoConnectEnabled());
    for (QByteArray const &model : Application::MeterManager::supportedModels()) {
        // A model name may carry more bytes after a zero byte. Only the part before it is shown,
        // while the item data keeps the whole: "AB", a zero and "1" reads "AB" in the box but is
        // handed on complete.
        int const end = model.indexOf('\0');
        ui->comboBoxModel->addItem(QString::fromLatin1(end < 0 ? model : model.left(end)), model);
    }
    ui->comboBoxModel->setCurrentIndex(ui->comboBoxModel->count() > 0 ? 0 : -1);
    // No signal is connected yet, so the first channel list has to be asked for by hand.
    interfaceActivated(ui->comboBoxInterface->currentIndex());

    connect(ui->comboBoxChannel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MeterConnectWidget::channelActivated);
    connect(ui->comboBoxChannel, &QComboBox::editTextChanged, this,
            &MeterConnectWidget::channelEdited);
    connect(ui->comboBoxInterface, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MeterConnectWidget::interfaceActivated);
    // Qt sends activated only for a choice made by the user, so updateMeter() can refill the box
    // without writing a model to the held meter.
    connect(ui->comboBoxModel, qOverload<int>(&QComboBox::activated), this,
            &MeterConnectWidget::modelActivated);
    // Whether a channel must be typed follows the model shown, however it
    // was chosen (a key press chooses without activating).
    connect(ui->comboBoxModel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MeterConnectWidget::checkChannelText);
    connect(ui->pushButtonScan, &QPushButton::clicked, this,
            &MeterConnectWidget::startScanInterface);
    connect(ui->toolButton, &QToolButton::clicked, this, &MeterConnectWidget::showRecentMeters);
    m_modelSelectionEnabled = true;
}

MeterConnectWidget::~MeterConnectWidget()
{
    delete ui;
}

bool MeterConnectWidget::canApply()
{
    return m_canApply;
}

void MeterConnectWidget::setCanApply(bool canApply)
{
    if (m_canApply == canApply)
        return;
    // Stored before the signal goes out, so a slot that calls canApply() gets the new value.
    m_canApply = canApply;
    emit canApplyChanged(canApply);
}

bool MeterConnectWidget::isModelSelectionEnabled() const
{
    return m_modelSelectionEnabled;
}

void MeterConnectWidget::setModelSelectionEnabled(bool enabled)
{
    m_modelSelectionEnabled = enabled;
    // The box may be off because updateMeter() found the meter open, and permission alone must not
    // turn it on. updateMeter() reads the flag when it next fills the box.
    ui->comboBoxModel->setEnabled(ui->comboBoxModel->isEnabled() && enabled);
}

QSharedPointer<Meter::IChannelScanner>
MeterConnectWidget::scanner(Meter::ChannelCommunicationType type) const
{
    return Sondrel::Internal::scannerOf(type);
}

Meter::ChannelCommunicationType MeterConnectWidget::currentType() const
{
    return interfaceTypeOf(ui->comboBoxInterface->currentData());
}

void MeterConnectWidget::stopScanInterface()
{
    // The scanner is picked by the interface shown now, so a caller that wants a running scan
    // stopped must call this while its interface is still selected.
    Sondrel::Internal::stopScan(scanner(currentType()));
}

void MeterConnectWidget::reset()
{
    stopScanInterface();
}

void MeterConnectWidget::closeEvent(QCloseEvent *event)
{
    // The scanner is shared by the process and does not end with the panel, so a closing panel has
    // to stop the scan itself.
    stopScanInterface();
    QWidget::closeEvent(event);
}

void MeterConnectWidget::interfaceActivated(int index)
{
    Sondrel::Internal::listInterfaceChannels(
        interfaceTypeOf(ui->comboBoxInterface->itemData(index)), ui->comboBoxChannel,
        ui->labelChannelName, ui->labelDescription, ui->comboBoxInterfaceGroup, ui->pushButtonScan);
    // Called directly because a new list need not change the current index, and then the box would
    // send no signal: the old description and refusal would stay.
    channelActivated(ui->comboBoxChannel->currentIndex());
}

// An index of 0 or more takes the channel stored with the list entry. With -1 a serial interface
// gets no channel, and a network one gets a channel made from the text, provided that
// typedAddressRefusal() has nothing against it.
void MeterConnectWidget::channelActivated(int index)
{
    Meter::ChannelCommunicationType const type = currentType();
    Meter::IChannel::ChannelPtr channel;
    if (index >= 0) {
        channel = ui->comboBoxChannel->itemData(index).value<Meter::IChannel::ChannelPtr>();
    } else if (isSerialInterface(type)) {
        ui->labelDescription->clear();
    } else if (Sondrel::Internal::typedAddressRefusal(type == Meter::Network,
                                                      ui->comboBoxChannel->currentText())
                   .isEmpty()) {
        // A text that is no address makes no channel: the held meter keeps
        // the one it has, and the check below shows why.
        channel = Meter::TcpChannel::create(ui->comboBoxChannel->currentText());
    }
    Sondrel::Internal::useChannel(channel, ui->labelDescription, meter());
    // Comes after useChannel(), because the check asks whether the held meter has a channel and
    // writes its refusal to the same description line.
    checkChannelText();
}

void MeterConnectWidget::channelEdited(QString const &)
{
    channelActivated(ui->comboBoxChannel->currentIndex());
}

bool MeterConnectWidget::isChannelAccepted() const
{
    return m_channelRefusal.isEmpty();
}

QString MeterConnectWidget::channelRefusal() const
{
    return m_channelRefusal;
}

void MeterConnectWidget::checkChannelText()
{
    // A meter that has its channel keeps it while nothing is typed; a new
    // one of a model that needs a channel must be given one.
    Meter::MeterPtr const held = meter();
    bool const needed = held
        ? !held->channel() && Sondrel::Internal::channelNeeded(held->model())
        : Sondrel::Internal::channelNeeded(ui->comboBoxModel->currentData().toByteArray());
    // This call is the one place that hands out m_channelRefusal to be changed. An empty text
    // means accepted, which is what isChannelAccepted() and the signal report.
    if (Sondrel::Internal::checkTypedAddress(m_channelRefusal, currentType() == Meter::Network,
                                             ui->comboBoxChannel->currentText(),
                                             ui->labelDescription, ui->comboBoxChannel, needed))
        emit channelAcceptedChanged(m_channelRefusal.isEmpty());
}

void MeterConnectWidget::modelActivated(int index)
{
    if (Meter::MeterPtr const held = meter())
        held->setModel(ui->comboBoxModel->itemData(index).toByteArray());
    // The index change was reported before the activation, when the held meter still had its old
    // model, so the check is repeated with the new one.
    checkChannelText();
}

void MeterConnectWidget::meterChanged(bool hasMeter)
{
    Meter::MeterPtr const held = meter();
    if (!hasMeter) {
        // The old meter is still held during this call. Its connections are cut here, or its
        // opening and closing would go on refreshing the panel.
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
    } else if (held) {
        connect(held.data(), &Meter::IMeter::opened, this, &MeterConnectWidget::updateMeter);
        connect(held.data(), &Meter::IMeter::closed, this, &MeterConnectWidget::updateMeter);
    }
    updateMeter();
    // Whether a channel must be typed depends on the meter held.
    checkChannelText();
}

void MeterConnectWidget::updateMeter()
{
    // Emptied and disabled first, so that the early return for an open meter leaves a box in which
    // no model can be picked.
    ui->comboBoxModel->clear();
    ui->comboBoxModel->setEnabled(false);
    Meter::MeterPtr const held = meter();
    QList<QByteArray> models;
    QByteArray current;
    if (held) {
        if (held->isOpen())
            return;
        Meter::IChannel::ChannelPtr const channel = held->channel();
        if (channel && channel->type() == Meter::Network)
            ui->comboBoxInterface->setCurrentIndex(
                ui->comboBoxInterface->findData(int(Meter::Network)));
        // Must follow the switch to the network interface: that switch runs interfaceActivated(),
        // which lists the channels anew and would undo what is shown here.
        if (channel)
            showHeldChannel(channel);
        models = held->availableModels();
        current = held->model();
    } else {
        models = m_meterManager->availableModels();
    }
    for (QByteArray const &model : models) {
        int const end = model.indexOf('\0');
        ui->comboBoxModel->addItem(QString::fromLatin1(end < 0 ? model : model.left(end)), model);
        // The whole byte strings are compared, not the shown texts, so two models that both read
        // "AB" are still told apart. The entry just added is the last, hence count() - 1.
        if (held && model == current)
            ui->comboBoxModel->setCurrentIndex(ui->comboBoxModel->count() - 1);
    }
    if (ui->comboBoxModel->count() > 0)
        ui->comboBoxModel->setEnabled(m_modelSelectionEnabled);
}

void MeterConnectWidget::showHeldChannel(Meter::IChannel::ChannelPtr const &channel)
{
    // Without the blocker, showing the channel would run channelActivated() as if the user had
    // picked it, and the meter could be given another channel in place of its own.
    QSignalBlocker const blocker(ui->comboBoxChannel);
    int const listed = ui->comboBoxChannel->findText(channel->channelName());
    if (listed >= 0)
        ui->comboBoxChannel->setCurrentIndex(listed);
    else if (ui->comboBoxChannel->isEditable())
        ui->comboBoxChannel->setEditText(channel->channelName());
    // Set by hand, since the blocked signals keep channelActivated() from doing it.
    ui->labelDescription->setText(channel->description());
}

void MeterConnectWidget::startScanInterface()
{
    int const group = ui->comboBoxInterfaceGroup->currentIndex();
    Meter::ChannelCommunicationType const type = currentType();
    QSharedPointer<Meter::IChannelScanner> const channelScanner = scanner(type);
    // Nothing is started when the interface has no scanner or prepareScan() declines.
    if (!channelScanner
        || !Sondrel::Internal::prepareScan(channelScanner, this, &MeterConnectWidget::channelFound,
                                           &MeterConnectWidget::scanStateChanged,
                                           ui->comboBoxChannel, ui->labelDescription))
        return;
    // Only a network scan is started here, over the entry chosen in the group box.
    if (type == Meter::Network)
        channelScanner->start(ui->comboBoxInterfaceGroup->itemText(group));
}

void MeterConnectWidget::channelFound(Meter::IChannel::ChannelPtr channel)
{
    Sondrel::Internal::addFoundChannel(ui->comboBoxChannel, channel);
}

void MeterConnectWidget::scanStateChanged()
{
    // sender() names the scanner only while a signal is being delivered, so this slot must not be
    // called directly.
    Sondrel::Internal::showScanState(sender(), this, ui->pushButtonScan, ui->comboBoxInterface,
                                     ui->comboBoxInterfaceGroup);
}

void MeterConnectWidget::showRecentMeters()
{
    Sondrel::Internal::showRecentMetersPopup(
        this, m_application, ui->toolButton,
        [this](Application::MeterInfo const &info) { setMeterInfo(info); });
}

void MeterConnectWidget::setMeterInfo(Application::MeterInfo info)
{
    // The interface goes first, because changing it lists the channels anew; an address entered
    // before that could be lost. A value that findData() does not find gives -1, which leaves the
    // box without a current entry.
    ui->comboBoxInterface->setCurrentIndex(ui->comboBoxInterface->findData(info.channelType()));
    ui->comboBoxModel->setCurrentIndex(ui->comboBoxModel->findData(info.model()));
    // The new text is reported by editTextChanged, so channelEdited() treats the remembered
    // address like a typed one.
    ui->comboBoxChannel->setEditText(info.connection());
}

void MeterConnectWidget::apply()
{
    Meter::ChannelCommunicationType const type = currentType();
    stopScanInterface();
    // The host's button is off while the address is refused; a call all the
    // same adds nothing, and the description line still says why.
    checkChannelText();
    if (!isChannelAccepted())
        return;
    int const model = ui->comboBoxModel->currentIndex();
    // Stored before addMeter(), whose third argument reads the setting back: the box ticked now
    // already counts for this meter.
    m_meterManager->enableAutoConnect(ui->checkBoxAutoConnect->isChecked());
    // With no model chosen the index is -1 and the registry gets an empty name.
    QByteArray const modelName
        = model >= 0 ? ui->comboBoxModel->itemData(model).toByteArray() : QByteArray();
    m_meterManager->addMeter(modelName,
                             Sondrel::Internal::newMeterChannel(type, ui->comboBoxChannel),
                             m_meterManager->autoConnectEnabled(), true);
}
