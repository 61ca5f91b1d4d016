/*
 * Runs the setup page of a meter with aperture, speed, sensitivity, sensor heater and emulation
 * settings on top of the shared ones. As values are shown, the edited set goes into the widgets;
 * as the user changes them, the slots put each change into the edited set and the meter object.
 * The heater is the exception: its change is also saved to the instrument at once, so for a moment
 * the meter object must carry the values as read instead of the edits. Restoring therefore has to
 * save again when the heater was changed. Parts of the page appear only if the meter reports that
 * it supports them.
 */
#include "kv550setup.h"

#include "../internal/setuppages.h"
#include "../internal/sharedsetupvalues.h"
#include "../internal/shownlists.h"
#include "ui_kv550setup.h"

#include <colorimeter/icolorimeter.h>

namespace Sondrel {

namespace {
constexpr auto KV550MainSensor = Colorimeter::PrimarySensor;
} // namespace

class KV550SetupPrivate
{
public:
    // Modes are kept as int and cast to the Colorimeter enums on writing, while aperture and speed
    // are positions in the meter's own lists.
    struct SetupValues : Internal::SharedSetupValues
    {
        int sensitivityMode = 0;
        // The value behind the list entry, not its position: the list in showMeterEmulation() is
        // not sorted by value.
        int meterEmulation = 0;
        // 0 is off, 1 on and 2 automatic, as the button ids in the constructor set them.
        int sensorHeaterMode = 0;
        short aperture = 0;
        short speed = 0;

        // Decides whether two sets count as different, so a new field belongs here as well as in
        // writeValues().
        bool operator==(SetupValues const &o) const
        {
            return SharedSetupValues::operator==(o) && sensitivityMode == o.sensitivityMode
                && meterEmulation == o.meterEmulation && sensorHeaterMode == o.sensorHeaterMode
                && aperture == o.aperture && speed == o.speed;
        }
    };

    // The heater mode in here stays as it was read even after a new one was stored in the
    // instrument; restoreValues() relies on that to notice the change.
    SetupValues readValues;
    SetupValues editedValues;

    // Puts a set of values and a name into the meter object (nothing reaches
    // the instrument).
    static void write(Colorimeter::IColorimeter &m, SetupValues const &values, QString const &alias)
    {
        m.setAlias(alias);
        writeValues(m, values);
    }
    // Kept apart from write() because restoreValues() sends the values without a name. Both are
    // static and work only on what they are given, so the job in sensorHeaterModeChanged() can
    // call them with its own copies.
    static void writeValues(Colorimeter::IColorimeter &m, SetupValues const &values)
    {
        m.setAperture(values.aperture);
        m.setPrimaryAccessory(values.accessory);
        m.setSyncMode(Colorimeter::SyncMode(values.syncMode));
        m.setSyncFrequency(values.syncFrequency);
        m.setSpeed(values.speed);
        m.setSensitivityMode(Colorimeter::SensitivityMode(values.sensitivityMode));
        m.setExposureMode(Colorimeter::ExposureMode(values.exposureMode), KV550MainSensor);
        m.setExposure(values.exposure, KV550MainSensor);
        m.setAverage(values.average);
        m.setSensorHeaterMode(Colorimeter::SensorHeaterMode(values.sensorHeaterMode));
        m.setMeterEmulation(Colorimeter::MeterEmulation(values.meterEmulation));
        m.setUserCorrectionMode(Colorimeter::UserCorrectionMode(values.userCorrectionMode));
        m.setMatchCorrection(values.accessory, values.matchCorrection);
    }
};

using Internal::generalNumber;

KV550Setup::KV550Setup(QWidget *parent)
    : ColorimeterSetupPage(parent)
    , ui(new Ui_KV550Setup)
    , d(new KV550SetupPrivate)
{
    ui->setupUi(this);
    setShownLists(true, false);
    Internal::keepRoomWhenHidden({ ui->doubleSpinBoxExposure, ui->labelExposureUnits,
                                   ui->doubleSpinBoxSyncFrequency, ui->labelSyncFrequencyUnits });
    setValues(&d->readValues, &d->editedValues);
    setAliasEdit(ui->lineEditAlias);
    setEnabled(false);
    ui->labelVersion->clear();
    ui->labelVersionNumber->clear();
    ui->comboBoxSync->addItem(QStringLiteral("None"), -1);
    ui->comboBoxSync->addItem(QStringLiteral("Automatic"), 0);
    ui->comboBoxSync->addItem(QStringLiteral("Manual"), 1);

    // Hidden until showMeterEmulation() finds that the meter has emulation enabled.
    ui->labelMeterEmulation->hide();
    ui->comboBoxMeterEmulation->hide();
    ui->labelSensitivity->hide();
    ui->widgetSensistivity->hide();
    // Taking the two widgets out of the layout does not delete them, so the pointers in ui stay
    // valid.
    ui->formLayout->removeWidget(ui->labelSensitivity);
    ui->formLayout->removeWidget(ui->widgetSensistivity);

    ui->buttonGroupSensitivityMode->setId(ui->radioButtonSensitivityStandard, 0);
    ui->buttonGroupSensitivityMode->setId(ui->radioButtonSensitivityExtended, 1);
    ui->buttonGroupSensorHeaterMode->setId(ui->radioButtonSensorHeaterOff, 0);
    ui->buttonGroupSensorHeaterMode->setId(ui->radioButtonSensorHeaterOn, 1);
    ui->buttonGroupSensorHeaterMode->setId(ui->radioButtonSensorHeaterAuto, 2);
    // "On" is not offered as a choice, but its id stays assigned, and showSensorHeater() shows a
    // stored mode 1 as automatic.
    ui->radioButtonSensorHeaterOn->hide();
    ui->buttonGroupCorrectionFactorMode->setExclusive(true);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonNoCorrection, -1);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonMatchCorrection, 1);

    setSharedFields({ ui->comboBoxAccessory, ui->comboBoxAddOn, ui->comboBoxSync,
                      ui->doubleSpinBoxSyncFrequency, ui->labelSyncFrequencyUnits,
                      ui->doubleSpinBoxExposure, ui->comboBoxMatchCorrection, ui->spinBoxAverage });
    auto const indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBoxAperture, indexChanged, this, &KV550Setup::apertureChanged);
    connect(ui->comboBoxMeterEmulation, indexChanged, this, &KV550Setup::meterEmulationChanged);
    connect(ui->buttonGroupCorrectionFactorMode, &QButtonGroup::idClicked, this,
            &KV550Setup::correctionFactorModeChanged);
    connect(ui->checkBoxExposureMode, &QCheckBox::toggled, this, &KV550Setup::exposureModeToggled);
    connect(ui->buttonGroupSensorHeaterMode, &QButtonGroup::idClicked, this,
            &KV550Setup::sensorHeaterModeChanged);
    connect(ui->buttonGroupSensitivityMode, &QButtonGroup::idClicked, this,
            &KV550Setup::sensitivityModeChanged);
    connect(ui->comboBoxSpeed, indexChanged, this, &KV550Setup::speedChanged);
}

KV550Setup::~KV550Setup()
{
    // The generated ui object has no QObject parent that would delete it; its widgets are children
    // of the page.
    delete ui;
}

// Reads only what this page adds to the shared values; the inherited members are left as they are.
void KV550Setup::readValues(Colorimeter::IColorimeter &meter)
{
    auto &values = d->readValues;
    values.sensitivityMode = int(meter.sensitivityMode());
    values.meterEmulation = int(meter.meterEmulation());
    values.sensorHeaterMode = int(meter.sensorHeaterMode());
    values.aperture = meter.currentAperture();
    values.speed = meter.currentSpeed();
}

void KV550Setup::restoreValues(Colorimeter::IColorimeter &meter)
{
    // The meter object must hold the read values before saveSetup() runs below, since that call
    // stores what the object holds. The comparison after it needs the edited set still unchanged
    // at this point.
    KV550SetupPrivate::writeValues(meter, d->readValues);
    // The heater went into the instrument when it was changed: it goes back
    // there too, off the window's thread.
    if (d->readValues.sensorHeaterMode != d->editedValues.sensorHeaterMode)
        runWithMeter([](Colorimeter::IColorimeter &held) { return held.saveSetup(); }, [](bool) {});
}

void KV550Setup::showSetup(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;

    Internal::showVersionAndSerial(ui->labelVersion, ui->labelVersionNumber, ui->lineEditAlias,
                                   meter, tr("Version:"), editedAlias());

    Internal::fillNamedList(
        ui->comboBoxAperture, meter.apertureCount(),
        [&meter](short i) { return meter.apertureName(i); }, values.aperture);
    Internal::fillAccessories(ui->comboBoxAccessory, ui->comboBoxAddOn, ui->labelAddOns, meter,
                              values.accessory);

    showSyncModes(meter);
    showSyncFrequency(tr("Range: %1 to %2 Hz."));

    // Any value other than 1 is shown as standard. Checking a radio button from code does not emit
    // idClicked, so sensitivityModeChanged() is not run by this.
    if (values.sensitivityMode == 1)
        ui->radioButtonSensitivityExtended->setChecked(true);
    else
        ui->radioButtonSensitivityStandard->setChecked(true);

    Internal::fillNamedList(
        ui->comboBoxSpeed, meter.speedCount(), [&meter](short i) { return meter.speedName(i); },
        values.speed);
    // A meter without speeds (every colorimeter) offers no choice of one: no
    // empty, disabled box is shown for it.
    ui->labelSpeed->setVisible(meter.speedCount() > 0);
    ui->comboBoxSpeed->setVisible(meter.speedCount() > 0);

    showExposure(meter);

    updateUserCorrection(d->editedValues.accessory);

    Internal::fillAverage(ui->spinBoxAverage, meter, d->editedValues.average,
                          tr("Range: %1 to %2 exposures"));
    showAverageUnits(d->editedValues.average);

    showSensorHeater(meter);
    showMeterEmulation(meter);
}

// Rebuilds the list from what the meter supports and selects the edited mode by its data, because
// positions vary: NTSC is entry 4 when "Automatic" is offered and entry 3 when it is not. The
// blocker keeps the clearing and refilling from being taken for edits.
void KV550Setup::showSyncModes(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;
    QSignalBlocker blocker(ui->comboBoxSync);
    ui->comboBoxSync->clear();
    ui->comboBoxSync->addItem(QStringLiteral("None"), -1);
    if (meter.supportsAutoSync())
        ui->comboBoxSync->addItem(QStringLiteral("Automatic"), 0);
    ui->comboBoxSync->addItem(QStringLiteral("Manual"), 1);
    if (meter.checkVersion(1, 34, 0)) {
        ui->comboBoxSync->addItem(QStringLiteral("PAL"), 3);
        ui->comboBoxSync->addItem(QStringLiteral("NTSC"), 2);
        ui->comboBoxSync->addItem(QStringLiteral("CINEMA"), 4);
    }
    if (values.syncMode == -1) {
        ui->comboBoxSync->setCurrentIndex(0);
    } else if (values.syncMode >= 0 && values.syncMode <= 4) {
        // If the meter does not offer the edited mode, the list stays on "None", the entry that
        // became current when the first item was added, and the edited value is not changed.
        int const index = ui->comboBoxSync->findData(values.syncMode);
        if (index >= 0)
            ui->comboBoxSync->setCurrentIndex(index);
    }
}

void KV550Setup::showExposure(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;
    // Not blocked: a change of the box runs its handler.
    ui->checkBoxExposureMode->setChecked(values.exposureMode == 0);
    // Read after the check box was set, since exposureModeToggled() may just have rewritten the
    // mode.
    bool const fixed = d->editedValues.exposureMode != 0;
    ui->doubleSpinBoxExposure->setVisible(fixed);
    ui->labelExposureUnits->setVisible(fixed);
    {
        // setRange() can move the old value into the new limits and would then report it as an
        // edit. The factor 1000 turns seconds into the milliseconds of the box: an exposure of
        // 0.05 is shown as 50. The range is set before the value, which would otherwise be clamped
        // to the old limits.
        QSignalBlocker blocker(ui->doubleSpinBoxExposure);
        double const minimum = meter.minimumExposure(KV550MainSensor) * 1000.0;
        double const maximum = meter.maximumExposure(KV550MainSensor) * 1000.0;
        ui->doubleSpinBoxExposure->setRange(minimum, maximum);
        ui->doubleSpinBoxExposure->setToolTip(
            tr("Exposure: %1 to %2 msecs.").arg(generalNumber(minimum), generalNumber(maximum)));
        ui->doubleSpinBoxExposure->setValue(d->editedValues.exposure * 1000.0);
    }
}

void KV550Setup::showSensorHeater(Colorimeter::IColorimeter &meter)
{
    // Modes 1 and 2 both check the automatic button. With a stored mode of 1, a click on that
    // button still sends id 2, which counts as a change and is saved.
    int const heater = d->editedValues.sensorHeaterMode;
    if (heater == 1 || heater == 2)
        ui->radioButtonSensorHeaterAuto->setChecked(true);
    else
        ui->radioButtonSensorHeaterOff->setChecked(true);
    bool const heaterShown = meter.sensorHeaterEnabled();
    ui->labelSensorHeater->setVisible(heaterShown);
    ui->radioButtonSensorHeaterOff->setVisible(heaterShown);
    ui->radioButtonSensorHeaterAuto->setVisible(heaterShown);
    ui->radioButtonSensorHeaterOn->hide();
}

void KV550Setup::showMeterEmulation(Colorimeter::IColorimeter &meter)
{
    // Filling an empty list makes its first entry current; unblocked, that would run
    // meterEmulationChanged() and overwrite the edited emulation with -1.
    QSignalBlocker blocker(ui->comboBoxMeterEmulation);
    ui->comboBoxMeterEmulation->clear();
    for (int value : { -1, 5, 3, 4, 1, 0, 2 })
        ui->comboBoxMeterEmulation->addItem(
            meter.meterEmulationDescription(Colorimeter::MeterEmulation(value)), value);
    bool const emulation = meter.meterEmulationEnabled();
    ui->labelMeterEmulation->setVisible(emulation);
    ui->comboBoxMeterEmulation->setVisible(emulation);
    if (emulation) {
        // Searches by value: emulation 3 is found at position 2. A value that is not in the list
        // selects the first entry, -1.
        int const index = ui->comboBoxMeterEmulation->findData(d->editedValues.meterEmulation);
        ui->comboBoxMeterEmulation->setCurrentIndex(index >= 0 ? index : 0);
    }
}

// Works in three stages. If checkVersion(1, 40, 0) answers false, the whole correction part is
// hidden. With a negative accessory only the list is hidden. Otherwise the list is filled and
// everything is shown again, which undoes what an earlier call has hidden.
void KV550Setup::updateUserCorrection(int accessory)
{
    if (!colorimeter())
        return;
    Colorimeter::IColorimeter &meter = *colorimeter();
    if (!meter.checkVersion(1, 40, 0)) {
        ui->labelUserCalibrationMode->hide();
        ui->radioButtonNoCorrection->hide();
        ui->radioButtonMatchCorrection->hide();
        ui->comboBoxMatchCorrection->hide();
        return;
    }
    if (accessory < 0) {
        ui->comboBoxMatchCorrection->hide();
        return;
    }
    short const count = Internal::fillMatchCorrections(
        ui->comboBoxMatchCorrection, shownLists().matchCorrections(short(accessory)),
        meter.currentMatchCorrection(short(accessory)), true);
    int const mode = d->editedValues.userCorrectionMode;
    // The list stays visible in every mode here and is only disabled, when the mode is not 1 or
    // there is nothing to choose.
    ui->comboBoxMatchCorrection->setEnabled(count > 0 && mode == 1);
    Internal::checkMatchMode(ui->buttonGroupCorrectionFactorMode, ui->radioButtonNoCorrection,
                             ui->radioButtonMatchCorrection, mode);
    ui->labelUserCalibrationMode->show();
    ui->radioButtonNoCorrection->show();
    ui->radioButtonMatchCorrection->show();
    ui->comboBoxMatchCorrection->show();
}

void KV550Setup::apertureChanged(int index)
{
    // Index -1 means that the list has no current entry, as after clearing it, and is no aperture.
    if (index < 0 || !colorimeter())
        return;
    d->editedValues.aperture = short(index);
    colorimeter()->setAperture(short(index));
    verifyStateChange();
}

void KV550Setup::exposureModeToggled(bool checked)
{
    if (!colorimeter())
        return;
    // A ticked box means mode 0 and hides the exposure field; clearing it gives mode 1 and shows
    // the field. The edited exposure itself is kept, so it is still there when the box is cleared
    // again.
    int const mode = checked ? 0 : 1;
    d->editedValues.exposureMode = mode;
    colorimeter()->setExposureMode(Colorimeter::ExposureMode(mode), KV550MainSensor);
    ui->doubleSpinBoxExposure->setVisible(mode == 1);
    ui->labelExposureUnits->setVisible(mode == 1);
    verifyStateChange();
}

void KV550Setup::showAverageUnits(short average)
{
    // The singular is used for 1 and anything below, the plural from 2 on.
    ui->labelAverageUnits->setText(average >= 2 ? QStringLiteral("measurements.")
                                                : QStringLiteral("measurement."));
}

void KV550Setup::meterEmulationChanged(int index)
{
    if (index < 0 || !colorimeter())
        return;
    // The position has to be translated through the item data: entry 1 stands for emulation 5.
    int const value = ui->comboBoxMeterEmulation->itemData(index).toInt();
    d->editedValues.meterEmulation = value;
    colorimeter()->setMeterEmulation(Colorimeter::MeterEmulation(value));
    verifyStateChange();
}

void KV550Setup::correctionFactorModeChanged(int id)
{
    if (!colorimeter())
        return;
    // Set before displaySetup() is called, because updateUserCorrection() takes the mode from the
    // edited set.
    d->editedValues.userCorrectionMode = id;
    colorimeter()->setUserCorrectionMode(Colorimeter::UserCorrectionMode(id));
    verifyStateChange();
    displaySetup();
}

void KV550Setup::sensorHeaterModeChanged(int id)
{
    if (!colorimeter())
        return;
    int const before = d->editedValues.sensorHeaterMode;
    d->editedValues.sensorHeaterMode = id;
    colorimeter()->setSensorHeaterMode(Colorimeter::SensorHeaterMode(id));
    // Choosing the mode that is already set saves nothing. When isUsable() answers false, the
    // change stays in the edited set and the meter object.
    if (id != before && isUsable()) {
        // The heater is stored in the instrument at once, and only the
        // heater: the other edits wait for Apply. The instrument is given
        // the values it holds with the new heater, and the meter object
        // then gets the edits back.
        KV550SetupPrivate::SetupValues stored = d->readValues;
        // Only this local copy gets the new mode. With an average of 1 as read and 3 as edited,
        // the instrument is given 1 together with the new heater mode, and the meter object
        // returns to 3.
        stored.sensorHeaterMode = id;
        KV550SetupPrivate::SetupValues const edited = d->editedValues;
        QString const storedAlias = readAlias();
        QString const editedName = editedAlias();
        // Off the window's thread; the page says meanwhile that it waits.
        runWithMeter(
            [stored, edited, storedAlias, editedName](Colorimeter::IColorimeter &meter) {
                KV550SetupPrivate::write(meter, stored, storedAlias);
                // The result is held back until the edits are in the meter object again, so they
                // return there also when saving answers false.
                bool const heaterStored = meter.saveSetup();
                KV550SetupPrivate::write(meter, edited, editedName);
                return heaterStored;
            },
            [this](bool heaterStored) {
                // A failed save is reported to the user, but the chosen heater mode stays in the
                // edited set.
                if (!heaterStored)
                    showSaveFailure();
            });
    }
    verifyStateChange();
}

void KV550Setup::sensitivityModeChanged(int id)
{
    if (!colorimeter())
        return;
    // Unlike the heater, this reaches only the edited set and the meter object; nothing is saved
    // to the instrument here.
    d->editedValues.sensitivityMode = id;
    colorimeter()->setSensitivityMode(Colorimeter::SensitivityMode(id));
    verifyStateChange();
}

void KV550Setup::speedChanged(int index)
{
    if (!colorimeter())
        return;
    d->editedValues.speed = short(index);
    colorimeter()->setSpeed(short(index));
    verifyStateChange();
}

} // namespace Sondrel
