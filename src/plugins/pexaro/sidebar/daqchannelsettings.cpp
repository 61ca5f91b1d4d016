/*
 * Edits one DAQ channel at a time: its measurement field, its output range and the two input and
 * output levels that scale it. displayChannel copies the logger's values into m_fieldId, m_units
 * and the controls. A choice in a combo box goes to those members at once, while the spin boxes
 * are read only in updateChannel, which writes to the logger. Prev, Next and accepting the dialog
 * all validate and store first. The fields, the logger and then the channel must be set before the
 * dialog is shown.
 */
#include "daqchannelsettings.h"
#include "ui_daqchannelsettings.h"

#include <corvane/logging/daqdatalogger.h>
#include <corvane/model/measurementdatafield.h>
#include <daq/daqrange.h>
#include <daq/idaq.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

namespace Pexaro {

DaqChannelSettings::DaqChannelSettings(QWidget *parent)
    : QDialog(parent)
{
    ::Ui::DaqChannelSettings form;
    // The form object holds only pointers and ends with the constructor. The widgets are children
    // of the dialog, so the pointers copied from it stay valid.
    form.setupUi(this);
    m_channelTitle = form.labelChannelTitle;
    m_fields = form.comboBoxField;
    m_ranges = form.comboBoxRange;
    m_lowerIn = form.doubleSpinBoxLowerIn;
    m_lowerOut = form.doubleSpinBoxLowerOut;
    m_upperIn = form.doubleSpinBoxUpperIn;
    m_upperIn->setMaximum(std::numeric_limits<double>::max());
    m_upperOut = form.doubleSpinBoxUpperOut;
    m_buttons = form.buttonBox;
    // Buttons with the action role do not accept or reject the dialog, so it stays open and
    // buttonClicked does the stepping.
    m_prev = m_buttons->addButton(tr("&Prev"), QDialogButtonBox::ActionRole);
    m_next = m_buttons->addButton(tr("&Next"), QDialogButtonBox::ActionRole);
    m_prev->setEnabled(false);
    m_next->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DaqChannelSettings::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &DaqChannelSettings::buttonClicked);

    connect(m_fields, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DaqChannelSettings::fieldChanged);
    connect(m_ranges, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DaqChannelSettings::rangeChanged);
    // A typed level stays as typed; one outside the range is refused under its box.
    Utils::TypedField::checkSpinBoxes(this);
}

DaqChannelSettings::~DaqChannelSettings() = default;

void DaqChannelSettings::setApplication(Application::IApplication *application)
{
    m_application = application;
}

Application::IApplication *DaqChannelSettings::application() const
{
    return m_application;
}

void DaqChannelSettings::setFields(QList<Application::MeasurementDataFieldPtr> const &fields)
{
    // Entry 0 is "None" and carries no data, so an index above 0 means a real field. Refilling the
    // box also runs fieldChanged, which leaves m_fieldId at -1 until a channel is loaded.
    m_fields->clear();
    m_fields->addItem(tr("None"));
    for (Application::MeasurementDataFieldPtr const &field : fields)
        if (field && field->type() == Application::NumericDataField)
            m_fields->addItem(field->name(), QVariant::fromValue(field));
}

void DaqChannelSettings::setDataLogger(QSharedPointer<Application::IDataLogger> logger)
{
    if (logger == m_logger)
        return;
    // daqDataLogger() reads m_logger, so it is stored before the ranges are looked up.
    m_logger = logger;
    m_ranges->clear();
    m_ranges->addItem(tr("None"));
    Application::DaqDataLogger *daqLogger = daqDataLogger();
    Daq::DaqPtr const daq = daqLogger ? daqLogger->daq() : Daq::DaqPtr();
    if (daq)
        for (Daq::DaqRange const &range : daq->availableRanges())
            m_ranges->addItem(range.name(), range.identifer());
    // Without a device the count is 0, which keeps Prev and Next disabled.
    m_channelCount = daq ? daq->channels() : 0;
    m_channel = 0;
}

QSharedPointer<Application::IDataLogger> DaqChannelSettings::dataLogger() const
{
    return m_logger;
}

Application::DaqDataLogger *DaqChannelSettings::daqDataLogger() const
{
    return qobject_cast<Application::DaqDataLogger *>(m_logger.data());
}

void DaqChannelSettings::setCurrentChannel(int channel)
{
    m_channel = channel;
}

int DaqChannelSettings::currentChannel() const
{
    return m_channel;
}

void DaqChannelSettings::showEvent(QShowEvent *event)
{
    // Loading waits until the dialog is shown, when the setters have supplied the fields, the
    // ranges and the channel.
    displayChannel();
    QDialog::showEvent(event);
}

void DaqChannelSettings::displayChannel()
{
    // With four channels, channel 0 allows only Next and channel 3 only Prev.
    m_prev->setEnabled(m_channelCount >= 1 && m_channel > 0);
    m_next->setEnabled(m_channelCount >= 1 && m_channel + 1 < m_channelCount);
    m_channelTitle->setText(QStringLiteral("%1").arg(m_channel + 1));
    Application::DaqDataLogger *logger = daqDataLogger();
    if (logger) {
        m_fieldId = logger->fieldId(m_channel);
        m_units = logger->units(m_channel);
    }
    {
        // m_fieldId has just been read from the logger; the blocker keeps fieldChanged from
        // writing it while the box is brought into line.
        QSignalBlocker blocker(m_fields);
        if (m_fieldId < 0) {
            m_fields->setCurrentIndex(0);
        } else {
            for (int i = 1; i < m_fields->count(); ++i) {
                auto const field
                    = m_fields->itemData(i).value<Application::MeasurementDataFieldPtr>();
                if (field && field->id() == m_fieldId) {
                    m_fields->setCurrentIndex(i);
                    break;
                }
            }
        }
    }
    // The range is selected before the levels are filled in, and its signal is left on:
    // rangeChanged gives the output boxes their new limits, and setValue would clamp a level to
    // the limits of the channel shown before.
    if (m_units.rangeId() < 0) {
        m_ranges->setCurrentIndex(0);
    } else {
        for (int i = 1; i < m_ranges->count(); ++i)
            if (m_ranges->itemData(i).toInt() == m_units.rangeId()) {
                m_ranges->setCurrentIndex(i);
                break;
            }
    }
    for (QDoubleSpinBox *box : { m_lowerIn, m_lowerOut, m_upperIn, m_upperOut })
        box->blockSignals(true);
    m_lowerIn->setValue(m_units.lowerLevel());
    m_lowerOut->setValue(m_units.lowerUnits());
    m_upperIn->setValue(m_units.upperLevel());
    m_upperOut->setValue(m_units.upperUnits());
    for (QDoubleSpinBox *box : { m_lowerIn, m_lowerOut, m_upperIn, m_upperOut })
        box->blockSignals(false);
    // This comes after the range selection because rangeChanged also switches the boxes on or off;
    // here the presence of a DAQ logger has the last word.
    bool const enabled = logger != nullptr;
    m_fields->setEnabled(enabled);
    for (QDoubleSpinBox *box : { m_lowerIn, m_lowerOut, m_upperIn, m_upperOut })
        box->setEnabled(enabled);
    updateRangeLimits();
}

void DaqChannelSettings::fieldChanged(int index)
{
    auto const field = m_fields->itemData(index).value<Application::MeasurementDataFieldPtr>();
    // Both "None" and the index -1 of an emptied box give the id -1, for no field.
    m_fieldId = index > 0 && field ? field->id() : -1;
}

void DaqChannelSettings::rangeChanged(int index)
{
    // Clearing the box reports index -1, which like "None" is no real range. "None" leaves the
    // range id in m_units as it was, but validateSettings refuses "None" on a device that has
    // ranges, so the two are not stored together.
    bool const real = index > 0 && index < m_ranges->count();
    if (real) {
        m_units.setRangeId(m_ranges->itemData(index).toInt());
        updateRangeLimits();
    }
    // A device without output ranges writes its values as they are; its
    // channels are set up with "None".
    bool const enabled = real || (!hasRanges() && daqDataLogger());
    for (QDoubleSpinBox *box : { m_lowerIn, m_lowerOut, m_upperIn, m_upperOut })
        box->setEnabled(enabled);
}

bool DaqChannelSettings::hasRanges() const
{
    // "None" is always the first entry, so a single entry means that the device offers no ranges.
    return m_ranges->count() > 1;
}

void DaqChannelSettings::updateRangeLimits()
{
    if (m_channel < 0)
        return;
    int const id = m_ranges->currentData().isValid() ? m_ranges->currentData().toInt() : 0;
    Application::DaqDataLogger *logger = daqDataLogger();
    Daq::DaqPtr const daq = logger ? logger->daq() : Daq::DaqPtr();
    if (!daq)
        return;
    for (Daq::DaqRange const &range : daq->availableRanges())
        if (range.identifer() == id) {
            // Only the output boxes follow the range. setRange also clamps what they hold: a level
            // of 10 becomes 5 under a range of 0 to 5. When no range has the id, the limits stay
            // as they were.
            for (QDoubleSpinBox *box : { m_lowerOut, m_upperOut })
                box->setRange(range.lowerRange(), range.upperRange());
            return;
        }
}

void DaqChannelSettings::updateUnits() { }

// Checks run in order and only the first failure is named. Each upper level must be strictly above
// its lower one, so input 0 to 100 with output 0 to 10 passes, while 5 to 5 fails on either side.
// "None" is accepted as the range only when the device has no ranges.
bool DaqChannelSettings::validateSettings(bool showMessage)
{
    // A level typed outside its range stays refused under its box: the
    // box still holds the level before it, which is not what is shown.
    QString message;
    if (!Utils::TypedField::allAccepted(this))
        message = Utils::TypedField::firstRefusal(this);
    else if (m_fields->currentIndex() <= 0)
        message = tr("Field selection is required.");
    else if (m_ranges->currentIndex() <= 0 && hasRanges())
        message = tr("Range selection is required.");
    else if (!(m_upperIn->value() > m_lowerIn->value()
               && m_upperOut->value() > m_lowerOut->value()))
        message = tr("Invalid Input/Out level selection.");
    if (message.isEmpty())
        return true;
    if (showMessage)
        Utils::tell(this, QMessageBox::Information, tr("Channel Settings"), message);
    return false;
}

void DaqChannelSettings::updateChannel()
{
    // In m_units the levels are the input side and the units the output side. The range id is
    // already there, set by displayChannel or rangeChanged.
    m_units.setLowerLevel(m_lowerIn->value());
    m_units.setUpperLevel(m_upperIn->value());
    m_units.setLowerUnits(m_lowerOut->value());
    m_units.setUpperUnits(m_upperOut->value());
    if (Application::DaqDataLogger *logger = daqDataLogger()) {
        logger->setUnits(m_channel, m_units);
        logger->setFieldId(m_channel, m_fieldId);
    }
}

void DaqChannelSettings::buttonClicked(QAbstractButton *button)
{
    int step = 0;
    if (button == m_prev)
        step = -1;
    else if (button == m_next)
        step = 1;
    // The signal comes for every button of the box; those other than Prev and Next have step 0 and
    // are left to accept and reject.
    if (step == 0 || !validateSettings(true))
        return;
    int const target = m_channel + step;
    if (target < 0 || target >= m_channelCount)
        return;
    // The channel is stored before m_channel moves, as updateChannel writes to the current one.
    // Cancelling later does not take back what was stored here.
    updateChannel();
    m_channel = target;
    displayChannel();
}

void DaqChannelSettings::accept()
{
    // Invalid settings are named and the dialog stays open, so that no
    // edit is dropped unseen.
    if (!validateSettings(true))
        return;
    // Reached only with valid settings, so the logger has the shown channel's values before the
    // dialog reports that it was accepted.
    updateChannel();
    QDialog::accept();
}

} // namespace Pexaro
