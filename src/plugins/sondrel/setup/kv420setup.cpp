/*
 * Runs a setup page for meters with two sensors by keeping two sets of values, one read from the
 * meter and one holding the user's edits. readValues() fills the page's own part of the first set,
 * showSetup() puts the edited set into the widgets, and the slots carry changes the other way,
 * into the edited set and on to the meter object. Some widgets are filled with their signals live,
 * so showing values can run those same slots. restoreValues() sends the read set back to the
 * meter. The sampling rate is held in kilohertz and converted whenever it crosses to or from the
 * meter.
 */
#include "kv420setup.h"

#include "../internal/setuppages.h"
#include "../internal/sharedsetupvalues.h"
#include "../internal/shownlists.h"
#include "kv410accessoryselection.h"
#include "ui_kv420setup.h"

#include <colorimeter/icolorimeter.h>
#include <utils/dialogs/dialogseam.h>

namespace Sondrel {

namespace {
constexpr auto Main = Colorimeter::PrimarySensor;
// The second sensor of the two-sensor meters.
constexpr auto Second = Colorimeter::SensorId(2);
} // namespace

// The page owns this through a unique_ptr to a type the header only declares, so the page's
// destructor has to be defined in this file, where the type is complete.
class KV420SetupPrivate
{
public:
    // The shared exposure is the main sensor's.
    struct SetupValues : Internal::SharedSetupValues
    {
        // Kept as int and cast to the Colorimeter enum when written: 0 is standard, 1 flicker and
        // 2 response time, as the button ids in the constructor set them.
        int colorimeterMode = 0;
        int temporalFilterMode = 0;
        // The main sensor's and the second sensor's.
        int rangeMode0 = 0, rangeMode1 = 0;
        // A range is its position in the meter's list, so a combo box index can go to setRange()
        // unchanged.
        short range0 = 0, range1 = 0;
        // 0 ticks the second sensor's range check box; another value leaves the range to the list.
        // The main sensor's counterpart is the inherited exposureMode.
        int exposureMode1 = 0;
        double exposure1 = 0.0;
        double temporalSamplingRate = 0.0; // kilohertz
        double maximumFlickerSearchFrequency = 0.0;

        // A new field has to be added here too, or an edit of that field alone would leave the two
        // sets equal. The doubles are compared exactly, which works for untouched values because
        // they are never recomputed.
        bool operator==(SetupValues const &o) const
        {
            return SharedSetupValues::operator==(o) && colorimeterMode == o.colorimeterMode
                && rangeMode0 == o.rangeMode0 && rangeMode1 == o.rangeMode1
                && exposureMode1 == o.exposureMode1 && temporalFilterMode == o.temporalFilterMode
                && exposure1 == o.exposure1 && temporalSamplingRate == o.temporalSamplingRate
                && maximumFlickerSearchFrequency == o.maximumFlickerSearchFrequency
                && range0 == o.range0 && range1 == o.range1;
        }
    };

    SetupValues readValues;
    SetupValues editedValues;
};

using Internal::generalNumber;

KV420Setup::KV420Setup(QWidget *parent)
    : ColorimeterSetupPage(parent)
    , ui(new Ui_KV420Setup)
    , d(new KV420SetupPrivate)
{
    ui->setupUi(this);
    setShownLists(false, false);
    Internal::keepRoomWhenHidden({ ui->comboBoxRange0, ui->comboBoxRange1,
                                   ui->doubleSpinBoxSyncFrequency, ui->labelSyncFrequencyUnits,
                                   ui->comboBoxMatchCorrection });
    // The base class gets pointers to the two sets, not copies, so what it changes there is what
    // the methods below see.
    setValues(&d->readValues, &d->editedValues);
    setAliasEdit(ui->lineEditAlias);
    setEnabled(false);
    ui->labelAverageUnits->hide();
    ui->labelVersion->clear();
    ui->labelVersionNumber->clear();

    // Both the order and the data count: showSetup() selects an entry by its position, while
    // syncModeOf() returns its data.
    ui->comboBoxSync->addItem(tr("None"), -1);
    ui->comboBoxSync->addItem(tr("Automatic"), 0);
    ui->comboBoxSync->addItem(tr("Manual"), 1);
    ui->doubleSpinBoxSamplingRate->setDecimals(0);
    ui->doubleSpinBoxMaxFreqFlickerSearch->setDecimals(0);
    ui->comboBoxSamplingRate->hide();

    // idClicked hands these ids to colorimeterModeChanged(), which casts them to
    // Colorimeter::ColorimeterMode, so they must agree with that enum.
    ui->buttonGroupColorimeterMode->setId(ui->radioButtonStandard, 0);
    ui->buttonGroupColorimeterMode->setId(ui->radioButtonFlicker, 1);
    ui->buttonGroupColorimeterMode->setId(ui->radioButtonResponseTime, 2);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonNoCorrection, -1);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonMatchCorrection, 1);
    ui->buttonGroupColorimeterMode->setExclusive(true);
    ui->buttonGroupCorrectionFactorMode->setExclusive(true);

    ui->labelExposure0->hide();
    ui->doubleSpinBoxExposure0->hide();
    ui->labelExposureUnits0->hide();

    setSharedFields({ ui->comboBoxAccessory, ui->comboBoxAddOn, ui->comboBoxSync,
                      ui->doubleSpinBoxSyncFrequency, ui->labelSyncFrequencyUnits,
                      ui->doubleSpinBoxExposure0, ui->comboBoxMatchCorrection,
                      ui->spinBoxAverage });
    auto const doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    auto const indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // Connected after the lists above are filled, so filling them runs none of these slots. Later
    // on, toggled, valueChanged and currentIndexChanged also fire when code changes a widget,
    // whereas idClicked fires only for a click by the user.
    connect(ui->doubleSpinBoxSamplingRate, doubleChanged, this, &KV420Setup::samplingRateChanged);
    connect(ui->checkBoxRangeMode0, &QCheckBox::toggled, this, &KV420Setup::rangeMode0Toggled);
    connect(ui->comboBoxRange0, indexChanged, this, &KV420Setup::range0Changed);
    connect(ui->checkBoxRangeMode1, &QCheckBox::toggled, this, &KV420Setup::rangeMode1Toggled);
    connect(ui->comboBoxRange1, indexChanged, this, &KV420Setup::range1Changed);
    connect(ui->buttonGroupColorimeterMode, &QButtonGroup::idClicked, this,
            &KV420Setup::colorimeterModeChanged);
    connect(ui->buttonGroupCorrectionFactorMode, &QButtonGroup::idClicked, this,
            &KV420Setup::correctionFactorModeChanged);
    connect(ui->doubleSpinBoxMaxFreqFlickerSearch, doubleChanged, this,
            &KV420Setup::maxFrequencyFlickerSearchChanged);
}

KV420Setup::~KV420Setup()
{
    // The generated ui object is no QObject child and has to be deleted by hand; the widgets it
    // points to belong to the page.
    delete ui;
}

// Leaves the inherited members alone: accessory, sync, average, match correction and the main
// sensor's exposure are not read here, although restoreValues() writes them back.
void KV420Setup::readValues(Colorimeter::IColorimeter &meter)
{
    auto &values = d->readValues;
    values.colorimeterMode = int(meter.colorimeterMode());
    values.rangeMode0 = int(meter.rangeMode(Main));
    values.range0 = meter.currentRange(Main);
    values.rangeMode1 = int(meter.rangeMode(Second));
    values.range1 = meter.currentRange(Second);
    values.exposureMode1 = int(meter.exposureMode(Second));
    values.exposure1 = meter.exposure(Second);
    // Hertz become kilohertz, so 5000 is kept as 5.0. restoreValues() and samplingRateChanged()
    // multiply by 1000 again, and the three must change together.
    values.temporalSamplingRate = meter.temporalSamplingRate() / 1000.0;
    values.temporalFilterMode = int(meter.temporalFilterMode());
    values.maximumFlickerSearchFrequency = meter.maximumFlickerSearchFrequency();
}

// Takes everything from the read set and leaves the edited set as it is. A field missing here
// would keep its edited value in the meter after a reset.
void KV420Setup::restoreValues(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->readValues;
    meter.setPrimaryAccessory(values.accessory);
    meter.setColorimeterMode(Colorimeter::ColorimeterMode(values.colorimeterMode));
    meter.setSyncMode(Colorimeter::SyncMode(values.syncMode));
    meter.setSyncFrequency(values.syncFrequency);
    meter.setRangeMode(Colorimeter::RangeMode(values.rangeMode0), Main);
    meter.setRange(values.range0, Main);
    meter.setExposureMode(Colorimeter::ExposureMode(values.exposureMode), Main);
    meter.setExposure(values.exposure, Main);
    meter.setRangeMode(Colorimeter::RangeMode(values.rangeMode1), Second);
    meter.setRange(values.range1, Second);
    meter.setExposureMode(Colorimeter::ExposureMode(values.exposureMode1), Second);
    meter.setExposure(values.exposure1, Second);
    meter.setUserCorrectionMode(Colorimeter::UserCorrectionMode(values.userCorrectionMode));
    meter.setMatchCorrection(values.accessory, values.matchCorrection);
    meter.setAverage(values.average);
    meter.setTemporalSamplingRate(values.temporalSamplingRate * 1000.0);
    meter.setTemporalFilterMode(Colorimeter::TemporalFilterMode(values.temporalFilterMode));
    meter.setMaximumFlickerSearchFrequency(values.maximumFlickerSearchFrequency);
}

// Two pages serve three modes. Flicker (1) and response time (2) share the temporal page, where
// the flicker search widgets show for mode 1 only; any other number gets the photometer page.
void KV420Setup::showModePage(int mode)
{
    if (mode == 1 || mode == 2) {
        ui->stackedWidgetMode->setCurrentWidget(ui->pageTemporal);
        bool const flicker = mode == 1;
        ui->labelMaxFreqFlickerSearch->setVisible(flicker);
        ui->doubleSpinBoxMaxFreqFlickerSearch->setVisible(flicker);
        ui->labelMaxFreqFlickerSearchUnits->setVisible(flicker);
    } else {
        ui->stackedWidgetMode->setCurrentWidget(ui->pagePhotometer);
    }
}

void KV420Setup::showSetup(Colorimeter::IColorimeter &meter)
{
    // A reference and not a copy, because the setChecked() calls below can run slots that write to
    // the edited set, and the lines after them must see the result.
    auto const &values = d->editedValues;
    int const mode = values.colorimeterMode;

    Internal::showVersionAndSerial(ui->labelVersion, ui->labelVersionNumber, ui->lineEditAlias,
                                   meter, tr("Version:"), editedAlias());

    Internal::checkMeasuringMode(ui->radioButtonStandard, ui->radioButtonFlicker,
                                 ui->radioButtonResponseTime, mode);
    showModePage(mode == 1 || mode == 2 ? mode : 0);

    Internal::fillAccessories(ui->comboBoxAccessory, ui->comboBoxAddOn, ui->labelAddOnNA, meter,
                              values.accessory);

    // With its signals connected: a stored mode the list has no item for
    // selects "None", and the meter then gets -1.
    int const position = values.syncMode == 0 ? 1 : values.syncMode == 1 ? 2 : 0;
    // The positions follow the order in the constructor: sync mode 1 is "Manual" at position 2,
    // sync mode 0 is "Automatic" at position 1.
    ui->comboBoxSync->setCurrentIndex(position);
    showSyncFrequency(tr("Range: %1 to %2 Hz."));

    // If this changes the box, rangeMode0Toggled() runs, writes the exposure mode to the meter and
    // shows or hides the list. If the box already had this state, nothing is emitted, so the lines
    // below have to set the list's state themselves.
    ui->checkBoxRangeMode0->setChecked(values.exposureMode == 0);
    short const ranges0 = meter.rangeCount(Main);
    Internal::fillNamedList(
        ui->comboBoxRange0, ranges0, [&meter](short i) { return meter.rangeName(i, Main); },
        values.range0);
    ui->comboBoxRange0->setEnabled(ranges0 > 0 && values.exposureMode != 0);
    ui->comboBoxRange0->setVisible(values.exposureMode != 0);

    ui->checkBoxRangeMode1->setChecked(values.exposureMode1 == 0);
    short const ranges1 = meter.rangeCount(Second);
    Internal::fillNamedList(
        ui->comboBoxRange1, ranges1, [&meter](short i) { return meter.rangeName(i, Second); },
        values.range1);
    // In response-time mode one range is enough to enable the list. In the other modes
    // exposureMode1 must also differ from 0, and it decides there whether the list is visible.
    if (mode == 2) {
        ui->comboBoxRange1->setEnabled(ranges1 >= 1);
    } else {
        ui->comboBoxRange1->setEnabled(ranges1 > 0 && values.exposureMode1 != 0);
        ui->comboBoxRange1->setVisible(values.exposureMode1 != 0);
    }

    updateUserCorrection(d->editedValues.accessory);
    Internal::fillAverage(ui->spinBoxAverage, meter, d->editedValues.average,
                          tr("Range: %1 to %2 exposures"));

    {
        // Without the blocker, setRange() and setValue() could run samplingRateChanged() and
        // replace the edited rate by what the box can show. The box has no decimals, so a rate of
        // 2.5 kHz is displayed as a whole number while the edited set keeps 2.5. The range has to
        // come first because setValue() clamps to it.
        QSignalBlocker blocker(ui->doubleSpinBoxSamplingRate);
        double const minimum = meter.minimumTemporalSamplingRate() / 1000.0;
        double const maximum = meter.maximumTemporalSamplingRate() / 1000.0;
        ui->doubleSpinBoxSamplingRate->setRange(minimum, maximum);
        ui->doubleSpinBoxSamplingRate->setToolTip(
            tr("Range: %1 to %2 KHz.").arg(generalNumber(minimum), generalNumber(maximum)));
        ui->doubleSpinBoxSamplingRate->setValue(d->editedValues.temporalSamplingRate);
    }
    Internal::fillFlickerSearch(ui->doubleSpinBoxMaxFreqFlickerSearch, meter,
                                d->editedValues.maximumFlickerSearchFrequency,
                                tr("Range: %1 to %2 Hz."));
}

// Fills the match corrections of one accessory and fits the list to the edited mode. It does
// nothing for a negative accessory or without a meter. In mode 1 with no corrections to offer, the
// list stays visible but disabled; in other modes it is hidden.
void KV420Setup::updateUserCorrection(int accessory)
{
    if (accessory < 0 || !colorimeter())
        return;
    Colorimeter::IColorimeter &meter = *colorimeter();
    int const mode = d->editedValues.userCorrectionMode;
    Internal::checkMatchMode(ui->buttonGroupCorrectionFactorMode, ui->radioButtonNoCorrection,
                             ui->radioButtonMatchCorrection, mode);

    // The current entry is asked from the meter for this accessory and not taken from the edited
    // set.
    short const count = Internal::fillMatchCorrections(
        ui->comboBoxMatchCorrection, shownLists().matchCorrections(short(accessory)),
        meter.currentMatchCorrection(short(accessory)), false);
    ui->comboBoxMatchCorrection->setEnabled(count > 0 && mode == 1);
    ui->comboBoxMatchCorrection->setVisible(mode == 1);
}

// Looks the shown text up in the list and answers its data, which makes the result independent of
// the language. A text that is not in the list gives -1, the same as "None".
int KV420Setup::syncModeOf(QString const &text) const
{
    int const index = ui->comboBoxSync->findText(text);
    QVariant const data = index >= 0 ? ui->comboBoxSync->itemData(index) : QVariant();
    return data.isValid() ? data.toInt() : -1;
}

// The box switches the main sensor's exposure mode, 0 when ticked and 1 when not; rangeMode0 keeps
// the value that was read. Runs for clicks and also when showSetup() changes the box.
void KV420Setup::rangeMode0Toggled(bool checked)
{
    if (!colorimeter())
        return;
    int const mode = checked ? 0 : 1;
    d->editedValues.exposureMode = mode;
    colorimeter()->setExposureMode(Colorimeter::ExposureMode(mode), Main);
    ui->comboBoxRange0->setEnabled(!checked);
    ui->comboBoxRange0->setVisible(!checked);
    verifyStateChange();
}

void KV420Setup::rangeMode1Toggled(bool checked)
{
    if (!colorimeter())
        return;
    int const mode = checked ? 0 : 1;
    d->editedValues.exposureMode1 = mode;
    colorimeter()->setExposureMode(Colorimeter::ExposureMode(mode), Second);
    ui->comboBoxRange1->setEnabled(!checked);
    ui->comboBoxRange1->setVisible(!checked);
    verifyStateChange();
}

// A combo box reports index -1 when it is emptied, and that must not reach the meter as a range.
void KV420Setup::range0Changed(int index)
{
    if (index < 0 || !colorimeter())
        return;
    d->editedValues.range0 = short(index);
    colorimeter()->setRange(short(index), Main);
}

void KV420Setup::range1Changed(int index)
{
    if (index < 0 || !colorimeter())
        return;
    d->editedValues.range1 = short(index);
    colorimeter()->setRange(short(index), Second);
}

// The box counts in kilohertz and the meter in hertz: 4 is kept as 4.0 and sent as 4000.
void KV420Setup::samplingRateChanged(double kilohertz)
{
    if (!colorimeter())
        return;
    d->editedValues.temporalSamplingRate = kilohertz;
    colorimeter()->setTemporalSamplingRate(kilohertz * 1000.0);
    verifyStateChange();
}

// Hands the field and the matching setter to editNumber(); the frequency is passed on without a
// change of unit.
void KV420Setup::maxFrequencyFlickerSearchChanged(double frequency)
{
    editNumber(d->editedValues.maximumFlickerSearchFrequency, frequency,
               &Colorimeter::IColorimeter::setMaximumFlickerSearchFrequency);
}

void KV420Setup::temporalFilterModeToggled(bool checked)
{
    if (!colorimeter())
        return;
    int const mode = checked ? 0 : -1;
    d->editedValues.temporalFilterMode = mode;
    colorimeter()->setTemporalFilterMode(Colorimeter::TemporalFilterMode(mode));
    verifyStateChange();
}

// The edited set and the meter both hold the new mode before displaySetup() is called, so whatever
// is asked from the meter then is answered for that mode.
void KV420Setup::colorimeterModeChanged(int id)
{
    if (!colorimeter())
        return;
    d->editedValues.colorimeterMode = id;
    if (id == -1 || id == 0 || id == 1 || id == 2)
        showModePage(id == -1 ? 0 : id);
    colorimeter()->setColorimeterMode(Colorimeter::ColorimeterMode(id));
    displaySetup();
    verifyStateChange();
}

// updateUserCorrection() reads the mode from the edited set, so the assignment has to come before
// that call.
void KV420Setup::correctionFactorModeChanged(int id)
{
    if (!colorimeter())
        return;
    d->editedValues.userCorrectionMode = id;
    colorimeter()->setUserCorrectionMode(Colorimeter::UserCorrectionMode(id));
    verifyStateChange();
    updateUserCorrection(d->editedValues.accessory);
}

void KV420Setup::selectAccessory()
{
    // A new dialog is made on each call, with the page as its parent, and it blocks only the
    // window it belongs to.
    auto *dialog = new KV410AccessorySelection(this, Qt::Sheet);
    dialog->setWindowModality(Qt::WindowModal);
    Utils::dialogSeam().openDialog(dialog);
}

} // namespace Sondrel
