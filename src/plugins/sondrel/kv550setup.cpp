/*
 * Edits a meter's setup through a form that works with two sets of values beside the meter object:
 * those read from it and those edited. saveSetup() fills both sets from the meter, displaySetup()
 * shows the edited one, and the handlers put an edited value into that set and into the meter
 * object at once. verifyStateChange() compares the sets to report a change. apply() has the meter
 * object store its setup in the instrument, while reset() puts the read values back. A refresh
 * calls saveSetup() before displaySetup(), because the form is filled from the edited set.
 */
#include "kv550setup.h"

#include "internal/setuppages.h"
#include "ui_kv550setup.h"

#include <colorimeter/icolorimeter.h>
#include <spectrane/spectralmatchcorrection.h>

namespace Sondrel {

namespace {
// The sensor whose exposure and exposure mode this page reads and sets.
constexpr auto Main = Colorimeter::PrimarySensor;
} // namespace

class KV550SetupPrivate
{
public:
    // One complete set of setup values, with the modes held as plain int so that control ids and
    // item data can be stored directly; write() casts them back to their enumerations.
    struct SetupValues
    {
        // The same codes as the data of the sync list's items: -1 none, 0 automatic, 1 manual, 2
        // NTSC, 3 PAL, 4 CINEMA.
        int syncMode = 0;
        int sensitivityMode = 0;
        // 0 while the exposure box is checked; with any other value the form shows the field for a
        // fixed exposure.
        int exposureMode = 0;
        int meterEmulation = 0;
        int sensorHeaterMode = 0;
        int userCorrectionMode = 0;
        double syncFrequency = 0.0;
        // In seconds, while the form's field works in milliseconds.
        double exposure = 0.0;
        short aperture = 0;
        short accessory = 0;
        short speed = 0;
        short average = 0;
        // An index into the corrections of the accessory above, so it means nothing without that
        // accessory.
        short matchCorrection = 0;

        // Compares the two doubles exactly, so that even the smallest edit of a frequency or an
        // exposure counts as a change. A value added to the set must be added here too, or its
        // edits go unnoticed.
        bool operator==(SetupValues const &o) const
        {
            return syncMode == o.syncMode && sensitivityMode == o.sensitivityMode
                && exposureMode == o.exposureMode && meterEmulation == o.meterEmulation
                && sensorHeaterMode == o.sensorHeaterMode
                && userCorrectionMode == o.userCorrectionMode && syncFrequency == o.syncFrequency
                && exposure == o.exposure && aperture == o.aperture && accessory == o.accessory
                && speed == o.speed && average == o.average && matchCorrection == o.matchCorrection;
        }
        bool operator!=(SetupValues const &o) const { return !(*this == o); }
    };

    QSharedPointer<Colorimeter::IColorimeter> meter;
    // The baseline that edits are compared with and that a reset returns to; only saveSetup()
    // changes it.
    SetupValues readValues;
    SetupValues editedValues;
    QString readAlias;
    QString editedAlias;

    // Asked before reading the meter or saving to it. The handlers ask only for a meter object, so
    // an edit is still taken while the meter is closed.
    bool isUsable() const { return meter && meter->isOpen(); }

    // Puts a set of values and a name into the meter object (nothing reaches
    // the instrument).
    void write(SetupValues const &values, QString const &alias) const
    {
        // Dereferenced without a check: callers must have asked isUsable() first, as resetSetup()
        // and sensorHeaterModeChanged() do.
        Colorimeter::IColorimeter &m = *meter;
        m.setAlias(alias);
        m.setAperture(values.aperture);
        m.setPrimaryAccessory(values.accessory);
        m.setSyncMode(Colorimeter::SyncMode(values.syncMode));
        m.setSyncFrequency(values.syncFrequency);
        m.setSpeed(values.speed);
        m.setSensitivityMode(Colorimeter::SensitivityMode(values.sensitivityMode));
        m.setExposureMode(Colorimeter::ExposureMode(values.exposureMode), Main);
        m.setExposure(values.exposure, Main);
        m.setAverage(values.average);
        m.setSensorHeaterMode(Colorimeter::SensorHeaterMode(values.sensorHeaterMode));
        m.setMeterEmulation(Colorimeter::MeterEmulation(values.meterEmulation));
        m.setUserCorrectionMode(Colorimeter::UserCorrectionMode(values.userCorrectionMode));
        m.setMatchCorrection(values.accessory, values.matchCorrection);
    }
};

using Internal::asColorimeter;
using Internal::generalNumber;
using Internal::serialText;

// Sets up the form and connects it last, so that filling the lists here runs no handler. The page
// stays disabled until displaySetup() finds an open meter.
KV550Setup::KV550Setup(QWidget *parent)
    : Application::MeterSetupWidget(parent)
    , ui(new Ui_KV550Setup)
    , d(new KV550SetupPrivate)
{
    ui->setupUi(this);
    setEnabled(false);
    ui->labelVersion->clear();
    ui->labelVersionNumber->clear();
    // The item data is the sync mode itself. displaySetup() builds this list anew from what the
    // meter supports.
    ui->comboBoxSync->addItem(QStringLiteral("None"), -1);
    ui->comboBoxSync->addItem(QStringLiteral("Automatic"), 0);
    ui->comboBoxSync->addItem(QStringLiteral("Manual"), 1);

    // Hidden until displaySetup() finds that the meter has emulation enabled.
    ui->labelMeterEmulation->hide();
    ui->comboBoxMeterEmulation->hide();
    // The sensitivity row is hidden and also taken out of the layout; displaySetup() still sets
    // its buttons from the edited mode.
    ui->labelSensitivity->hide();
    ui->widgetSensistivity->hide();
    ui->formLayout->removeWidget(ui->labelSensitivity);
    ui->formLayout->removeWidget(ui->widgetSensistivity);

    // The ids are the mode values themselves: the handlers store the clicked id and cast it to the
    // meter's enumeration.
    ui->buttonGroupSensitivityMode->setId(ui->radioButtonSensitivityStandard, 0);
    ui->buttonGroupSensitivityMode->setId(ui->radioButtonSensitivityExtended, 1);
    ui->buttonGroupSensorHeaterMode->setId(ui->radioButtonSensorHeaterOff, 0);
    ui->buttonGroupSensorHeaterMode->setId(ui->radioButtonSensorHeaterOn, 1);
    ui->buttonGroupSensorHeaterMode->setId(ui->radioButtonSensorHeaterAuto, 2);
    ui->radioButtonSensorHeaterOn->hide();
    ui->buttonGroupCorrectionFactorMode->setExclusive(true);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonNoCorrection, -1);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonMatchCorrection, 1);

    // Qt versions that give these signals a text overload as well need the wanted one named.
    auto const doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    auto const indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBoxAperture, indexChanged, this, &KV550Setup::apertureChanged);
    connect(ui->comboBoxAccessory, indexChanged, this, &KV550Setup::accessoryChanged);
    // syncChanged() decides by the item's text, not its position, because the items offered depend
    // on the meter.
    connect(ui->comboBoxSync, indexChanged, this,
            [this](int index) { syncChanged(ui->comboBoxSync->itemText(index)); });
    connect(ui->doubleSpinBoxSyncFrequency, doubleChanged, this, &KV550Setup::syncFrequencyChanged);
    connect(ui->comboBoxMeterEmulation, indexChanged, this, &KV550Setup::meterEmulationChanged);
    // idClicked comes from the user's clicks only, so the setChecked() calls in displaySetup() do
    // not run these handlers. The toggled signal of the exposure box does fire on such calls.
    connect(ui->buttonGroupCorrectionFactorMode, &QButtonGroup::idClicked, this,
            &KV550Setup::correctionFactorModeChanged);
    connect(ui->comboBoxMatchCorrection, indexChanged, this, &KV550Setup::matchCorrectionChanged);
    connect(ui->checkBoxExposureMode, &QCheckBox::toggled, this, &KV550Setup::exposureModeToggled);
    connect(ui->doubleSpinBoxExposure, doubleChanged, this, &KV550Setup::exposureTimeChanged);
    connect(ui->spinBoxAverage, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KV550Setup::averageChanged);
    connect(ui->comboBoxAddOn, &CheckComboBox::checkedItemsChanged, this,
            &KV550Setup::addOnsChanged);
    connect(ui->buttonGroupSensorHeaterMode, &QButtonGroup::idClicked, this,
            &KV550Setup::sensorHeaterModeChanged);
    connect(ui->buttonGroupSensitivityMode, &QButtonGroup::idClicked, this,
            &KV550Setup::sensitivityModeChanged);
    connect(ui->comboBoxSpeed, indexChanged, this, &KV550Setup::speedChanged);
    // Sent on Return or when the field loses the focus, not on every key.
    connect(ui->lineEditAlias, &QLineEdit::editingFinished, this, &KV550Setup::updateAlias);
}

// The page's hold on the meter is dropped first. The Ui object is deleted by hand; the widgets it
// points to are children of the page and go with it.
KV550Setup::~KV550Setup()
{
    d->meter.clear();
    delete ui;
}

// The handlers have already put the edits into the meter object, so saving is all that is left.
// The result is true even with no open meter, when nothing is saved.
bool KV550Setup::apply()
{
    if (d->isUsable())
        d->meter->saveSetup();
    return true;
}

bool KV550Setup::reset()
{
    resetSetup();
    return true;
}

// Takes up or lets go of the meter, then refreshes the page. With no usable meter saveSetup()
// leaves both sets as they were and displaySetup() only disables the page.
void KV550Setup::meterChanged(bool attached)
{
    Meter::MeterPtr const held = meter();
    if (attached) {
        d->meter = asColorimeter(held);
        if (held) {
            // A meter may be attached before it is open, so the page refreshes again when it
            // opens, and is disabled when it closes.
            connect(held.data(), &Meter::IMeter::opened, this, &KV550Setup::updateMeter);
            connect(held.data(), &Meter::IMeter::closed, this, &KV550Setup::updateMeter);
        }
    } else {
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        d->meter.clear();
    }
    saveSetup();
    displaySetup();
}

void KV550Setup::updateMeter()
{
    saveSetup();
    displaySetup();
}

// Reads the meter object again at each showing, so that values set elsewhere in the meantime
// appear.
void KV550Setup::showEvent(QShowEvent *event)
{
    Application::MeterSetupWidget::showEvent(event);
    saveSetup();
    displaySetup();
}

void KV550Setup::hideEvent(QHideEvent *event)
{
    Application::MeterSetupWidget::hideEvent(event);
}

// Reads the meter object into the read set and copies that to the edited set, so that nothing
// counts as changed afterwards. Without an open meter both sets keep their values.
void KV550Setup::saveSetup()
{
    if (!d->isUsable())
        return;
    Colorimeter::IColorimeter &meter = *d->meter;
    auto &values = d->readValues;
    d->readAlias = meter.alias();
    values.syncMode = int(meter.syncMode());
    values.sensitivityMode = int(meter.sensitivityMode());
    values.exposureMode = int(meter.exposureMode(Main));
    values.meterEmulation = int(meter.meterEmulation());
    values.sensorHeaterMode = int(meter.sensorHeaterMode());
    values.userCorrectionMode = int(meter.userCorrectionMode());
    values.syncFrequency = meter.syncFrequency();
    values.exposure = meter.exposure(Main);
    values.aperture = meter.currentAperture();
    values.accessory = meter.currentPrimaryAccessory();
    values.speed = meter.currentSpeed();
    values.average = meter.average();
    // Must come after the accessory is read, as the correction is asked for by accessory.
    values.matchCorrection = meter.currentMatchCorrection(values.accessory);
    d->editedValues = d->readValues;
    d->editedAlias = d->readAlias;
}

// Makes the read values current again in the edited set, the meter object and the form. Without an
// open meter only the edited set and name go back.
void KV550Setup::resetSetup()
{
    // Both heater values are taken before the copy below makes them equal. The heater is the one
    // edit already stored in the instrument: if 0 was read and 2 chosen, the instrument holds 2,
    // and writing 0 to the meter object must be followed by a save. The other edits wait for
    // apply(), so for them the write alone is enough.
    int const readHeater = d->readValues.sensorHeaterMode;
    int const editedHeater = d->editedValues.sensorHeaterMode;
    d->editedValues = d->readValues;
    d->editedAlias = d->readAlias;
    if (d->isUsable()) {
        d->write(d->readValues, d->readAlias);
        if (readHeater != editedHeater)
            d->meter->saveSetup();
    }
    displaySetup();
}

void KV550Setup::loadSetup() { }

// Fills the form from the edited set, taking names, limits and available features from the meter.
// Most controls are blocked while they are filled, since their signals would otherwise store
// passing values as edits.
void KV550Setup::displaySetup()
{
    if (!d->isUsable()) {
        setEnabled(false);
        return;
    }
    Colorimeter::IColorimeter &meter = *d->meter;
    auto const &values = d->editedValues;

    QString const version = meter.version(0);
    ui->labelVersionNumber->setText(version);
    ui->labelVersion->setText(version.isEmpty() ? QString() : tr("Version:"));
    // The serial number shows in the field while the name is empty.
    ui->lineEditAlias->setPlaceholderText(serialText(meter.serialNumber()));
    ui->lineEditAlias->setText(d->editedAlias);

    {
        // Adding the first item to an empty list selects it; unblocked, apertureChanged(0) would
        // overwrite the edited aperture before it is shown.
        QSignalBlocker blocker(ui->comboBoxAperture);
        ui->comboBoxAperture->clear();
        short const count = meter.apertureCount();
        for (short i = 0; i < count; ++i)
            ui->comboBoxAperture->addItem(meter.apertureName(i));
        // An index past the list shows as no selection: with 3 apertures, 2 selects the last and 3
        // gives -1. The edited value itself is left alone.
        ui->comboBoxAperture->setCurrentIndex(values.aperture < count ? values.aperture : -1);
        ui->comboBoxAperture->setEnabled(count > 0);
    }
    {
        QSignalBlocker blocker(ui->comboBoxAccessory);
        ui->comboBoxAccessory->clear();
        short const count = meter.primaryAccessoryCount();
        for (short i = 0; i < count; ++i)
            ui->comboBoxAccessory->addItem(meter.primaryAccessoryName(i));
        ui->comboBoxAccessory->setCurrentIndex(values.accessory < count ? values.accessory : -1);
        ui->comboBoxAccessory->setEnabled(count > 0);
    }
    Internal::fillAddOns(ui->comboBoxAddOn, ui->labelAddOns, meter);

    {
        QSignalBlocker blocker(ui->comboBoxSync);
        ui->comboBoxSync->clear();
        ui->comboBoxSync->addItem(QStringLiteral("None"), -1);
        if (meter.supportsAutoSync())
            ui->comboBoxSync->addItem(QStringLiteral("Automatic"), 0);
        ui->comboBoxSync->addItem(QStringLiteral("Manual"), 1);
        // These three are offered only if the version check passes. PAL (3) stands before NTSC
        // (2), so an item's position is not its mode, and the mode is looked up by data below.
        if (meter.checkVersion(1, 34, 0)) {
            ui->comboBoxSync->addItem(QStringLiteral("PAL"), 3);
            ui->comboBoxSync->addItem(QStringLiteral("NTSC"), 2);
            ui->comboBoxSync->addItem(QStringLiteral("CINEMA"), 4);
        }
        if (values.syncMode == -1) {
            ui->comboBoxSync->setCurrentIndex(0);
        } else if (values.syncMode >= 0 && values.syncMode <= 4) {
            // Without automatic sync the list runs None, Manual, PAL, NTSC, CINEMA, and mode 3 is
            // found at index 2. A mode with no item gives -1, and the selection stays on None, the
            // first item added.
            int const index = ui->comboBoxSync->findData(values.syncMode);
            if (index >= 0)
                ui->comboBoxSync->setCurrentIndex(index);
        }
        // Only manual sync uses a typed frequency; syncChanged() switches the same controls when
        // the user picks a mode.
        bool const manual = values.syncMode == 1;
        ui->doubleSpinBoxSyncFrequency->setEnabled(manual);
        ui->doubleSpinBoxSyncFrequency->setVisible(manual);
        ui->labelSyncFrequencyUnits->setVisible(manual);
    }
    {
        // setRange() moves a value outside the new limits to the nearest one and signals it;
        // unblocked, that would replace the edited frequency.
        QSignalBlocker blocker(ui->doubleSpinBoxSyncFrequency);
        ui->doubleSpinBoxSyncFrequency->setRange(meter.minimumSyncFrequency(),
                                                 meter.maximumSyncFrequency());
        ui->doubleSpinBoxSyncFrequency->setToolTip(
            tr("Range: %1 to %2 Hz.")
                .arg(generalNumber(meter.minimumSyncFrequency()),
                     generalNumber(meter.maximumSyncFrequency())));
        ui->doubleSpinBoxSyncFrequency->setValue(values.syncFrequency);
    }

    // Any mode other than 1 shows as standard, without changing the edited value.
    if (values.sensitivityMode == 1)
        ui->radioButtonSensitivityExtended->setChecked(true);
    else
        ui->radioButtonSensitivityStandard->setChecked(true);

    {
        QSignalBlocker blocker(ui->comboBoxSpeed);
        ui->comboBoxSpeed->clear();
        short const count = meter.speedCount();
        for (short i = 0; i < count; ++i)
            ui->comboBoxSpeed->addItem(meter.speedName(i));
        ui->comboBoxSpeed->setCurrentIndex(values.speed < count ? values.speed : -1);
        ui->comboBoxSpeed->setEnabled(count > 0);
    }

    // Not blocked: a change of the box runs its handler.
    ui->checkBoxExposureMode->setChecked(values.exposureMode == 0);
    // Taken after the box is set, because its handler stores 0 or 1 in the edited set when the box
    // flips.
    bool const fixed = d->editedValues.exposureMode != 0;
    ui->doubleSpinBoxExposure->setVisible(fixed);
    ui->labelExposureUnits->setVisible(fixed);
    {
        QSignalBlocker blocker(ui->doubleSpinBoxExposure);
        // The meter counts in seconds and the field in milliseconds, so a limit of 0.005 shows as
        // 5.
        double const minimum = meter.minimumExposure(Main) * 1000.0;
        double const maximum = meter.maximumExposure(Main) * 1000.0;
        ui->doubleSpinBoxExposure->setRange(minimum, maximum);
        ui->doubleSpinBoxExposure->setToolTip(
            tr("Exposure: %1 to %2 msecs.").arg(generalNumber(minimum), generalNumber(maximum)));
        // Still blocked here: the field rounds to its decimals, and the rounded value must not
        // come back as an edit.
        ui->doubleSpinBoxExposure->setValue(d->editedValues.exposure * 1000.0);
    }

    updateUserCorrection(d->editedValues.accessory);

    Internal::fillAverage(ui->spinBoxAverage, meter, d->editedValues.average,
                          tr("Range: %1 to %2 exposures"));
    ui->labelAverageUnits->setText(d->editedValues.average > 1 ? QStringLiteral("measurements.")
                                                               : QStringLiteral("measurement."));

    // Modes 1 and 2 both show as automatic, since the button for 1 is kept hidden. A mode of 1
    // stays in the edited set until the user clicks a button.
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

    {
        QSignalBlocker blocker(ui->comboBoxMeterEmulation);
        ui->comboBoxMeterEmulation->clear();
        // The values are listed in display order, so each item carries its own as data.
        for (int value : { -1, 5, 3, 4, 1, 0, 2 })
            ui->comboBoxMeterEmulation->addItem(
                meter.meterEmulationDescription(Colorimeter::MeterEmulation(value)), value);
        bool const emulation = meter.meterEmulationEnabled();
        ui->labelMeterEmulation->setVisible(emulation);
        ui->comboBoxMeterEmulation->setVisible(emulation);
        if (emulation) {
            int const index = ui->comboBoxMeterEmulation->findData(d->editedValues.meterEmulation);
            // A value that is not in the list shows as the first item, the one for -1.
            ui->comboBoxMeterEmulation->setCurrentIndex(index >= 0 ? index : 0);
        }
    }

    // Compared again at the end, as the exposure box's handler may have changed the edited set on
    // the way.
    verifyStateChange();
    setEnabled(true);
}

// Fills the match correction list for one accessory and sets the buttons of the user calibration.
// It runs from displaySetup() and again when the accessory changes, because each accessory's
// corrections are listed separately.
void KV550Setup::updateUserCorrection(int accessory)
{
    if (!d->meter)
        return;
    Colorimeter::IColorimeter &meter = *d->meter;
    // If the version check fails, the whole user calibration row is hidden and the correction list
    // is not read.
    if (!meter.checkVersion(1, 40, 0)) {
        ui->labelUserCalibrationMode->hide();
        ui->radioButtonNoCorrection->hide();
        ui->radioButtonMatchCorrection->hide();
        ui->comboBoxMatchCorrection->hide();
        return;
    }
    // No accessory is selected, so there is no list to show.
    if (accessory < 0) {
        ui->comboBoxMatchCorrection->hide();
        return;
    }
    auto const index = short(accessory);
    short const count = meter.matchCorrectionCount(index);
    {
        QSignalBlocker blocker(ui->comboBoxMatchCorrection);
        ui->comboBoxMatchCorrection->clear();
        for (short i = 0; i < count; ++i) {
            // A null correction still gets an item, with an empty name, so that an item's position
            // stays the correction's index, which matchCorrectionChanged() passes on.
            QSharedPointer<Spectrane::SpectralMatchCorrection> const correction
                = meter.spectralMatchCorrection(index, i);
            ui->comboBoxMatchCorrection->addItem(correction ? correction->name() : QString());
        }
        // Asked of the meter object rather than the edited set, whose correction may belong to the
        // accessory selected before.
        short const current = meter.currentMatchCorrection(index);
        ui->comboBoxMatchCorrection->setCurrentIndex(current < count ? current : -1);
    }
    int const mode = d->editedValues.userCorrectionMode;
    // The list can be used only with match correction chosen and at least one correction to pick.
    ui->comboBoxMatchCorrection->setEnabled(count > 0 && mode == 1);
    // Both -1 and 0 show as no correction. A mode without a button clears the group through a
    // helper, since Qt does not let the checked button of an exclusive group be unchecked
    // directly.
    if (mode == -1 || mode == 0)
        ui->radioButtonNoCorrection->setChecked(true);
    else if (mode == 1)
        ui->radioButtonMatchCorrection->setChecked(true);
    else
        Internal::uncheckAll(ui->buttonGroupCorrectionFactorMode);
    ui->labelUserCalibrationMode->show();
    ui->radioButtonNoCorrection->show();
    ui->radioButtonMatchCorrection->show();
    ui->comboBoxMatchCorrection->show();
}

// The changed state is computed from the two sets each time, so an edit that is taken back by hand
// clears it again.
void KV550Setup::verifyStateChange()
{
    setSetupChanged(d->editedValues != d->readValues || d->editedAlias != d->readAlias);
}

void KV550Setup::apertureChanged(int index)
{
    // A list with nothing selected reports -1, which is no aperture to set.
    if (index < 0 || !d->meter)
        return;
    d->editedValues.aperture = short(index);
    d->meter->setAperture(short(index));
    verifyStateChange();
}

void KV550Setup::accessoryChanged(int index)
{
    if (index < 0 || !d->meter)
        return;
    d->editedValues.accessory = short(index);
    d->meter->setPrimaryAccessory(short(index));
    // Follows the change in the meter object, so that the list shows the new accessory's
    // corrections.
    updateUserCorrection(index);
    verifyStateChange();
}

void KV550Setup::syncChanged(QString const &text)
{
    if (!d->meter)
        return;
    // Stays -1 for "None" and for any text not matched below, including the empty text of a
    // cleared selection. The words must match the untranslated item texts in displaySetup().
    int value = -1;
    if (text == QLatin1String("Manual"))
        value = 1;
    else if (text == QLatin1String("Automatic"))
        value = 0;
    else if (text == QLatin1String("PAL"))
        value = 3;
    else if (text == QLatin1String("NTSC"))
        value = 2;
    else if (text == QLatin1String("CINEMA"))
        value = 4;
    d->editedValues.syncMode = value;
    d->meter->setSyncMode(Colorimeter::SyncMode(value));
    bool const manual = value == 1;
    ui->doubleSpinBoxSyncFrequency->setEnabled(manual);
    ui->doubleSpinBoxSyncFrequency->setVisible(manual);
    ui->labelSyncFrequencyUnits->setVisible(manual);
    verifyStateChange();
}

void KV550Setup::syncFrequencyChanged(double frequency)
{
    if (!d->meter)
        return;
    d->editedValues.syncFrequency = frequency;
    d->meter->setSyncFrequency(frequency);
    verifyStateChange();
}

void KV550Setup::exposureModeToggled(bool checked)
{
    if (!d->meter)
        return;
    // A checked box means mode 0; unchecking it gives mode 1 and brings up the exposure field.
    int const mode = checked ? 0 : 1;
    d->editedValues.exposureMode = mode;
    d->meter->setExposureMode(Colorimeter::ExposureMode(mode), Main);
    ui->doubleSpinBoxExposure->setVisible(mode == 1);
    ui->labelExposureUnits->setVisible(mode == 1);
    verifyStateChange();
}

void KV550Setup::exposureTimeChanged(double milliseconds)
{
    if (!d->meter)
        return;
    // Milliseconds to seconds: 250 in the field is stored as 0.25.
    d->editedValues.exposure = milliseconds / 1000.0;
    d->meter->setExposure(milliseconds / 1000.0, Main);
    verifyStateChange();
}

void KV550Setup::matchCorrectionChanged(int index)
{
    if (!d->meter)
        return;
    // The correction is set for the accessory the meter object has now, and the edited set takes
    // the same accessory, so that a later write() sets the pair together.
    short const accessory = d->meter->currentPrimaryAccessory();
    d->editedValues.accessory = accessory;
    d->editedValues.matchCorrection = short(index);
    d->meter->setMatchCorrection(accessory, short(index));
    verifyStateChange();
}

void KV550Setup::averageChanged(int average)
{
    if (!d->meter)
        return;
    d->editedValues.average = short(average);
    d->meter->setAverage(short(average));
    ui->labelAverageUnits->setText(average >= 2 ? QStringLiteral("measurements.")
                                                : QStringLiteral("measurement."));
    verifyStateChange();
}

void KV550Setup::meterEmulationChanged(int index)
{
    if (index < 0 || !d->meter)
        return;
    // The value comes from the item's data, not its position: the second item, index 1, stands for
    // 5.
    int const value = ui->comboBoxMeterEmulation->itemData(index).toInt();
    d->editedValues.meterEmulation = value;
    d->meter->setMeterEmulation(Colorimeter::MeterEmulation(value));
    verifyStateChange();
}

void KV550Setup::correctionFactorModeChanged(int id)
{
    if (!d->meter)
        return;
    d->editedValues.userCorrectionMode = id;
    d->meter->setUserCorrectionMode(Colorimeter::UserCorrectionMode(id));
    verifyStateChange();
    // Shows the form again, since the chosen mode decides whether the correction list is enabled.
    displaySetup();
}

void KV550Setup::sensorHeaterModeChanged(int id)
{
    if (!d->meter)
        return;
    // Kept to tell a real change from a click on the button already chosen, which must not save to
    // the instrument again.
    int const before = d->editedValues.sensorHeaterMode;
    d->editedValues.sensorHeaterMode = id;
    d->meter->setSensorHeaterMode(Colorimeter::SensorHeaterMode(id));
    if (id != before && d->isUsable()) {
        // The heater is stored in the instrument at once, and only the
        // heater: the other edits wait for Apply. The instrument is given
        // the values it holds with the new heater, and the meter object
        // then gets the edits back.
        KV550SetupPrivate::SetupValues stored = d->readValues;
        // If the average was read as 1 and edited to 5, the instrument is saved with 1 and the new
        // heater, and the meter object then returns to 5. The read set keeps the old heater, so
        // the change is still reported and reset() can undo it.
        stored.sensorHeaterMode = id;
        d->write(stored, d->readAlias);
        d->meter->saveSetup();
        d->write(d->editedValues, d->editedAlias);
    }
    verifyStateChange();
}

void KV550Setup::sensitivityModeChanged(int id)
{
    if (!d->meter)
        return;
    d->editedValues.sensitivityMode = id;
    d->meter->setSensitivityMode(Colorimeter::SensitivityMode(id));
    verifyStateChange();
}

void KV550Setup::speedChanged(int index)
{
    if (!d->meter)
        return;
    d->editedValues.speed = short(index);
    d->meter->setSpeed(short(index));
    verifyStateChange();
}

// Add-ons belong to neither set of values: they go straight to the meter object and play no part
// in verifyStateChange().
void KV550Setup::addOnsChanged(QStringList items)
{
    if (d->meter)
        d->meter->setSelectedAddonAccessories(items);
}

void KV550Setup::updateAlias()
{
    if (!d->meter)
        return;
    // An emptied field gives an empty name, and the serial number shows in its place.
    d->editedAlias = ui->lineEditAlias->text();
    d->meter->setAlias(d->editedAlias);
}

} // namespace Sondrel
