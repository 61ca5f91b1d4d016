/*
 * Shows and edits a colorimeter's measuring mode, sync, range, exposure, averaging and
 * corrections, sending edits to the meter as they are made. Two sets of values drive it:
 * readValues() records what the meter held, restoreValues() writes that record back, and the slots
 * change the edited set together with the meter. showSetup() draws the edited set in steps whose
 * order matters, since later ones settle what earlier ones enabled. Fields common to other setup
 * pages are handed to the base page, which works on the same two sets.
 */
#include "kv410setup.h"

#include "../internal/setuppages.h"
#include "../internal/sharedsetupvalues.h"
#include "../internal/shownlists.h"
#include "kv410accessoryselection.h"
#include "ui_kv410setup.h"

#include <colorimeter/icolorimeter.h>
#include <spectrane/corrections/rmatrix.h>
#include <utils/dialogs/dialogseam.h>

#include <QFontMetrics>

namespace Sondrel {

// Keeps the two sets apart: restoreValues() takes only the read set, while the show and update
// functions draw from the edited one.
class KV410SetupPrivate
{
public:
    // Extends the shared values, which already hold the accessory, sync, exposure, user
    // correction, match correction and average.
    struct SetupValues : Internal::SharedSetupValues
    {
        // 0 is standard, 1 flicker and 2 response time, the same numbers as the ids of the radio
        // buttons. Modes 1 and 2 are the temporal ones, in which sync, average and corrections are
        // locked.
        int colorimeterMode = 0;
        int rangeMode = 0;
        // In the meter's own unit; the field shows it times 1000, as milliseconds.
        double maximumAdaptiveExposure = 0.0;
        double maximumFlickerSearchFrequency = 0.0;
        double temporalSamplingRate = 0.0;
        short range = 0;
        // Position in the accessory's list of matrices, and so also the row in the combo box.
        short matrixCorrection = 0;

        // The shared part must be compared too, or a changed accessory or exposure would go
        // unnoticed. The doubles are compared exactly, so the smallest edit makes the sets differ.
        bool operator==(SetupValues const &o) const
        {
            return SharedSetupValues::operator==(o) && colorimeterMode == o.colorimeterMode
                && rangeMode == o.rangeMode && maximumAdaptiveExposure == o.maximumAdaptiveExposure
                && maximumFlickerSearchFrequency == o.maximumFlickerSearchFrequency
                && temporalSamplingRate == o.temporalSamplingRate && range == o.range
                && matrixCorrection == o.matrixCorrection;
        }
    };

    SetupValues readValues;
    SetupValues editedValues;
};

using Internal::generalNumber;

KV410Setup::KV410Setup(QWidget *parent)
    : ColorimeterSetupPage(parent)
    , ui(new Ui_KV410Setup)
    , d(new KV410SetupPrivate)
{
    ui->setupUi(this);
    setShownLists(false, true);
    // These widgets come and go with the mode, the range and the correction choice; keeping their
    // room stops the layout from jumping.
    Internal::keepRoomWhenHidden({ ui->comboBoxRange, ui->doubleSpinBoxExposure,
                                   ui->labelMaxAutoExposure, ui->doubleSpinBoxMaxAutoExposure,
                                   ui->labelMaxAutoExposureUnits, ui->doubleSpinBoxSyncFrequency,
                                   ui->labelSyncFrequencyUnits, ui->comboBoxMatrixCorrection,
                                   ui->comboBoxMatchCorrection });
    // The base page gets pointers into d, so d has to exist before this and stay at the same place
    // while the page is in use.
    setValues(&d->readValues, &d->editedValues);
    setAliasEdit(ui->lineEditAlias);
    // No meter is held yet, so there is nothing to edit.
    setEnabled(false);

    QFont font = ui->labelMatrixVersion->font();
    font.setPointSize(10);
    ui->labelMatrixVersion->setFont(font);
    ui->labelMatrixVersion->hide();
    ui->labelAverageUnits->hide();
    ui->labelVersion->clear();
    ui->labelVersionNumber->clear();

    ui->comboBoxSync->addItem(tr("None"), -1);
    ui->comboBoxSync->addItem(tr("Automatic"), 0);
    ui->comboBoxSync->addItem(tr("Manual"), 1);
    ui->comboBoxSamplingRate->hide();
    // Both frequencies are shown as whole numbers; a rate of 100.4 appears as 100.
    ui->doubleSpinBoxSamplingRate->setDecimals(0);
    ui->doubleSpinBoxMaxFreqFlickerSearch->setDecimals(0);

    // The ids are the mode numbers themselves: colorimeterModeChanged() casts the clicked id
    // straight to ColorimeterMode.
    ui->buttonGroupColorimeterMode->setId(ui->radioButtonStandard, 0);
    ui->buttonGroupColorimeterMode->setId(ui->radioButtonFlicker, 1);
    ui->buttonGroupColorimeterMode->setId(ui->radioButtonResponseTime, 2);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonNoCorrection, -1);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonMatrixCorrection, 0);
    ui->buttonGroupCorrectionFactorMode->setId(ui->radioButtonMatchCorrection, 1);
    ui->buttonGroupColorimeterMode->setExclusive(true);
    ui->buttonGroupCorrectionFactorMode->setExclusive(true);

    setSharedFields({ ui->comboBoxAccessory, ui->comboBoxAddOn, ui->comboBoxSync,
                      ui->doubleSpinBoxSyncFrequency, ui->labelSyncFrequencyUnits,
                      ui->doubleSpinBoxExposure, ui->comboBoxMatchCorrection, ui->spinBoxAverage });
    // These signals may be overloaded, depending on the Qt version, so the wanted signature is
    // named.
    auto const doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    auto const indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // Connected after the widgets are prepared, so that setting decimals above does not reach
    // these slots.
    connect(ui->doubleSpinBoxSamplingRate, doubleChanged, this, &KV410Setup::samplingRateChanged);
    connect(ui->doubleSpinBoxMaxFreqFlickerSearch, doubleChanged, this,
            &KV410Setup::maxFrequencyFlickerSearchChanged);
    connect(ui->checkBoxRangeMode, &QCheckBox::toggled, this, &KV410Setup::rangeModeToggled);
    connect(ui->comboBoxRange, indexChanged, this, &KV410Setup::rangeChanged);
    connect(ui->doubleSpinBoxMaxAutoExposure, doubleChanged, this,
            &KV410Setup::maxAutoExposureTimeChanged);
    connect(ui->comboBoxMatrixCorrection, indexChanged, this, &KV410Setup::matrixCorrectionChanged);
    // idClicked comes from a user's click and not from setChecked(), so drawing the page does not
    // run the mode slots again.
    connect(ui->buttonGroupColorimeterMode, &QButtonGroup::idClicked, this,
            &KV410Setup::colorimeterModeChanged);
    connect(ui->buttonGroupCorrectionFactorMode, &QButtonGroup::idClicked, this,
            &KV410Setup::correctionFactorModeChanged);
}

KV410Setup::~KV410Setup()
{
    delete ui;
}

// Reads only the values this page adds. The shared ones must already be in the read set, because
// the matrix is asked for by values.accessory.
void KV410Setup::readValues(Colorimeter::IColorimeter &meter)
{
    auto &values = d->readValues;
    values.colorimeterMode = int(meter.colorimeterMode());
    values.rangeMode = int(meter.rangeMode(Colorimeter::PrimarySensor));
    values.range = meter.currentRange(Colorimeter::PrimarySensor);
    values.maximumAdaptiveExposure = meter.maximumAdaptiveExposure(Colorimeter::PrimarySensor);
    values.matrixCorrection = meter.currentMatrixCorrection(values.accessory);
    values.temporalSamplingRate = meter.temporalSamplingRate();
    values.maximumFlickerSearchFrequency = meter.maximumFlickerSearchFrequency();
}

// Writes the read set back, shared values included, and so undoes on the meter what the slots sent
// since. The edited set and the widgets are left as they are.
void KV410Setup::restoreValues(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->readValues;
    meter.setPrimaryAccessory(values.accessory);
    meter.setColorimeterMode(Colorimeter::ColorimeterMode(values.colorimeterMode));
    meter.setSyncMode(Colorimeter::SyncMode(values.syncMode));
    meter.setSyncFrequency(values.syncFrequency);
    meter.setRangeMode(Colorimeter::RangeMode(values.rangeMode), Colorimeter::PrimarySensor);
    meter.setRange(values.range, Colorimeter::PrimarySensor);
    meter.setExposureMode(Colorimeter::ExposureMode(values.exposureMode),
                          Colorimeter::PrimarySensor);
    // Exposures go back as they were read, without the factor of 1000 that the fields use.
    meter.setExposure(values.exposure, Colorimeter::PrimarySensor);
    meter.setMaximumAdaptiveExposure(values.maximumAdaptiveExposure, Colorimeter::PrimarySensor);
    meter.setUserCorrectionMode(Colorimeter::UserCorrectionMode(values.userCorrectionMode));
    meter.setMatrixCorrection(values.accessory, values.matrixCorrection);
    meter.setMatchCorrection(values.accessory, values.matchCorrection);
    meter.setAverage(values.average);
    meter.setTemporalSamplingRate(values.temporalSamplingRate);
    meter.setMaximumFlickerSearchFrequency(values.maximumFlickerSearchFrequency);
}

// Draws the edited set, with limits, names and lists taken from the meter. Filling some of the
// lists changes their selection and so runs the slots, which write to the meter; this is not a
// purely passive redraw.
void KV410Setup::showSetup(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;
    int const mode = values.colorimeterMode;

    Internal::showVersionAndSerial(ui->labelVersion, ui->labelVersionNumber, ui->lineEditAlias,
                                   meter, tr("Version:"), editedAlias());

    Internal::checkMeasuringMode(ui->radioButtonStandard, ui->radioButtonFlicker,
                                 ui->radioButtonResponseTime, mode);

    Internal::fillAccessories(ui->comboBoxAccessory, ui->comboBoxAddOn, ui->labelAddOns, meter,
                              values.accessory);
    showSync(meter);
    showRanges(meter);
    // Follows showRanges() because the exposure fields depend on the range and on the exposure
    // mode.
    updateExposure();
    updateUserCorrection(values.accessory);

    Internal::fillAverage(ui->spinBoxAverage, meter, values.average,
                          tr("Range: %1 to %2 exposures"));
    // Must come after updateUserCorrection(), which enables the sampling rate in both temporal
    // modes; this step disables it again in mode 2. It also has to follow fillAverage(), so that
    // the average stays locked in modes 1 and 2.
    showTemporalSettings(meter);
}

void KV410Setup::showSync(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;
    {
        // Clearing and refilling would otherwise report passing selections as if the user had made
        // them.
        QSignalBlocker blocker(ui->comboBoxSync);
        ui->comboBoxSync->clear();
        ui->comboBoxSync->addItem(QStringLiteral("None"), -1);
        ui->comboBoxSync->addItem(QStringLiteral("Automatic"), 0);
        ui->comboBoxSync->addItem(QStringLiteral("Manual"));
        // The three video entries are offered only if the meter passes this version check, so the
        // list has either three or six rows.
        if (meter.checkVersion(1, 32, 0)) {
            ui->comboBoxSync->addItem(QStringLiteral("PAL"), 3);
            ui->comboBoxSync->addItem(QStringLiteral("NTSC"), 2);
            ui->comboBoxSync->addItem(QStringLiteral("CINEMA"), 4);
        }
        // Rows do not follow the mode numbers: PAL is mode 3 but stands in row 3 before NTSC,
        // which is mode 2 in row 4. Mode 2 therefore reads positions[3], which is 4. A mode
        // outside -1 to 4 falls back to row 0, "None".
        static int const positions[] = { 0, 1, 2, 4, 3, 5 }; // for -1 .. 4
        int position = 0;
        if (values.syncMode >= -1 && values.syncMode <= 4)
            position = positions[values.syncMode + 1];
        // A video mode on a meter with the short list finds no row: position 4 is not below a
        // count of 3, so nothing is selected.
        ui->comboBoxSync->setCurrentIndex(position < ui->comboBoxSync->count() ? position : -1);
    }
    showSyncFrequency(tr("Range: %1 to %2 Hz."));
    int const mode = values.colorimeterMode;
    // Comes after showSyncFrequency() so that the lock of the temporal modes has the last word. In
    // the other modes the frequency field stays as that call left it.
    if (mode == 1 || mode == 2) {
        ui->doubleSpinBoxSyncFrequency->setEnabled(false);
        ui->comboBoxSync->setEnabled(false);
    } else {
        ui->comboBoxSync->setEnabled(true);
    }
}

void KV410Setup::showRanges(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;
    int const mode = values.colorimeterMode;
    // The box stands for automatic exposure, mode 0, and not for rangeMode. If its state changes
    // here, rangeModeToggled() runs and also shows or hides the range list, so the list's final
    // state is set further down.
    ui->checkBoxRangeMode->setChecked(values.exposureMode == 0);
    ui->checkBoxRangeMode->setVisible(mode != 2);
    short const ranges = meter.rangeCount(Colorimeter::PrimarySensor);
    Internal::fillNamedList(
        ui->comboBoxRange, ranges,
        [&meter](short i) { return meter.rangeName(i, Colorimeter::PrimarySensor); }, values.range);
    // Response time has no automatic box, so the range list shows whenever the meter has a range
    // at all. In the other modes it shows only with manual exposure.
    if (mode == 2) {
        ui->comboBoxRange->setVisible(ranges >= 1);
        ui->comboBoxRange->setEnabled(ranges >= 1);
    } else {
        ui->comboBoxRange->setEnabled(ranges > 0 && values.exposureMode != 0);
        ui->comboBoxRange->setVisible(values.exposureMode != 0);
    }
}

void KV410Setup::showTemporalSettings(Colorimeter::IColorimeter &meter)
{
    auto const &values = d->editedValues;
    {
        // Blocked because the field rounds to whole numbers and clamps to its range: without this,
        // merely showing 100.4 would write 100 into the edited set and the meter.
        QSignalBlocker blocker(ui->doubleSpinBoxSamplingRate);
        double const minimum = meter.minimumTemporalSamplingRate();
        double const maximum = meter.maximumTemporalSamplingRate();
        // The range is set before the value, which would otherwise be clamped to the limits left
        // from before.
        ui->doubleSpinBoxSamplingRate->setRange(minimum, maximum);
        ui->doubleSpinBoxSamplingRate->setToolTip(
            tr("Range: %1 to %2 Hz.").arg(generalNumber(minimum), generalNumber(maximum)));
        ui->doubleSpinBoxSamplingRate->setValue(values.temporalSamplingRate);
    }
    Internal::fillFlickerSearch(ui->doubleSpinBoxMaxFreqFlickerSearch, meter,
                                values.maximumFlickerSearchFrequency, tr("Range: %1 to %2 Hz."));

    // The sampling rate and flicker search can be edited in flicker mode only. The average is
    // locked in both temporal modes; in standard mode it stays as fillAverage() left it.
    int const mode = values.colorimeterMode;
    if (mode == 1) {
        ui->spinBoxAverage->setEnabled(false);
        ui->doubleSpinBoxSamplingRate->setEnabled(true);
        ui->doubleSpinBoxMaxFreqFlickerSearch->setEnabled(true);
    } else if (mode == 2) {
        ui->spinBoxAverage->setEnabled(false);
        ui->doubleSpinBoxSamplingRate->setEnabled(false);
        ui->doubleSpinBoxMaxFreqFlickerSearch->setEnabled(false);
    } else {
        ui->doubleSpinBoxSamplingRate->setEnabled(false);
        ui->doubleSpinBoxMaxFreqFlickerSearch->setEnabled(false);
    }
}

// Draws the exposure row from the edited range, exposure mode and measuring mode. It is run on its
// own when the range or the automatic box changes, hence its own check for a meter.
void KV410Setup::updateExposure()
{
    if (!colorimeter())
        return;
    Colorimeter::IColorimeter &meter = *colorimeter();
    auto const &values = d->editedValues;
    bool const limit = meter.supportsMaximumAdaptiveExposure();
    // The exposure can be set by hand in the highest range only; in a lower range the page shows
    // the minimum exposure as fixed text instead.
    bool const topRange = values.range == meter.maximumRangeIndex(Colorimeter::PrimarySensor);
    // The meter's limits are scaled to the milliseconds of the fields, so 0.005 becomes 5.
    double const minimum = meter.minimumExposure(Colorimeter::PrimarySensor) * 1000.0;
    double const maximum = meter.maximumExposure(Colorimeter::PrimarySensor) * 1000.0;

    ui->doubleSpinBoxExposure->setEnabled(topRange);
    // The units' line is as wide as the widest text it takes: the row, and
    // the dialog around the page, keep their width when Auto is unticked.
    QFontMetrics const metrics(ui->labelExposureUnits->font());
    int widest = 0;
    for (QString const &text : { QStringLiteral("Auto"), QStringLiteral("msecs."),
                                 QStringLiteral("%1 msecs.").arg(generalNumber(minimum)) })
        widest = qMax(widest, metrics.horizontalAdvance(text));
    ui->labelExposureUnits->setMinimumWidth(widest + 2 * ui->labelExposureUnits->margin() + 2);
    // The temporal modes count as automatic whatever the exposure mode says.
    bool const automatic
        = values.colorimeterMode == 1 || values.colorimeterMode == 2 || values.exposureMode == 0;
    if (automatic) {
        ui->labelExposureUnits->setText(QStringLiteral("Auto"));
        ui->doubleSpinBoxExposure->hide();
        // The limit for automatic exposure is offered only in standard mode and only by a meter
        // that supports one.
        bool const showLimit = limit && values.colorimeterMode == 0;
        ui->labelMaxAutoExposure->setVisible(showLimit);
        ui->doubleSpinBoxMaxAutoExposure->setVisible(showLimit);
        ui->labelMaxAutoExposureUnits->setVisible(showLimit);
    } else {
        ui->doubleSpinBoxExposure->setVisible(topRange);
        // In a lower range the spin box is hidden, so this label has to carry the number itself,
        // for example "5 msecs.".
        ui->labelExposureUnits->setText(
            topRange ? QStringLiteral("msecs.")
                     : QStringLiteral("%1 msecs.").arg(generalNumber(minimum)));
        ui->labelMaxAutoExposure->hide();
        ui->doubleSpinBoxMaxAutoExposure->hide();
        ui->labelMaxAutoExposureUnits->hide();
    }
    {
        // Setting the range may clamp the old value and emit a change; blocked, the edited
        // exposure stays as it was and is then shown times 1000.
        QSignalBlocker blocker(ui->doubleSpinBoxExposure);
        ui->doubleSpinBoxExposure->setRange(minimum, maximum);
        ui->doubleSpinBoxExposure->setToolTip(
            tr("Exposure: %1 to %2 msecs.").arg(generalNumber(minimum), generalNumber(maximum)));
        ui->doubleSpinBoxExposure->setValue(values.exposure * 1000.0);
    }
    if (limit) {
        QSignalBlocker blocker(ui->doubleSpinBoxMaxAutoExposure);
        ui->doubleSpinBoxMaxAutoExposure->setRange(minimum, maximum);
        ui->doubleSpinBoxMaxAutoExposure->setToolTip(
            tr("Max. Auto Exposure: %1 to %2 msecs.")
                .arg(generalNumber(minimum), generalNumber(maximum)));
        ui->doubleSpinBoxMaxAutoExposure->setValue(values.maximumAdaptiveExposure * 1000.0);
    }
}

// Refills both correction lists for the given accessory and then sets which one is visible. A
// negative accessory means there is none, so both lists are hidden and nothing is asked of the
// meter.
void KV410Setup::updateUserCorrection(int accessory)
{
    if (!colorimeter())
        return;
    Colorimeter::IColorimeter &meter = *colorimeter();
    ui->labelMatrixVersion->hide();
    if (accessory < 0) {
        ui->comboBoxMatrixCorrection->hide();
        ui->comboBoxMatchCorrection->hide();
        return;
    }
    auto const index = short(accessory);
    // Refilled with their change signals connected: the meter's selection
    // and the edited index follow the list's final selection.
    short const currentMatch = meter.currentMatchCorrection(index);
    short const matrices = fillMatrixCorrections(meter, index);
    short const matches = Internal::fillMatchCorrections(
        ui->comboBoxMatchCorrection, shownLists().matchCorrections(index), currentMatch, false);
    showCorrectionMode(matrices, matches);
}

// Fills the matrix list, selects the meter's current matrix and returns the number of rows, which
// showCorrectionMode() needs to decide whether the list can be used.
short KV410Setup::fillMatrixCorrections(Colorimeter::IColorimeter &meter, short index)
{
    // Read before the list is touched, because refilling it runs matrixCorrectionChanged() and so
    // changes the meter's selection. If the meter holds 2, adding the first row sends 0, and
    // selecting row 2 then sends 2 again.
    short const currentMatrix = meter.currentMatrixCorrection(index);
    ui->comboBoxMatrixCorrection->clear();
    QList<QSharedPointer<Spectrane::RMatrix>> const held = shownLists().matrixCorrections(index);
    auto const matrices = short(held.size());
    for (short i = 0; i < matrices; ++i) {
        QSharedPointer<Spectrane::RMatrix> const &matrix = held.at(i);
        // A missing matrix still gets a row, with an empty name, so that row numbers remain the
        // meter's indexes.
        ui->comboBoxMatrixCorrection->addItem(matrix ? matrix->name() : QString());
        if (i == currentMatrix) {
            ui->comboBoxMatrixCorrection->setCurrentIndex(i);
            if (matrix)
                ui->labelMatrixVersion->setVisible(matrix->version()
                                                   != meter.supportedMatrixVersion());
        }
    }
    return matrices;
}

// Sets the visibility and enabled state of the correction widgets from the user correction mode:
// -1 is none, 0 matrix, 1 match. The counts keep an empty list disabled even while it is shown.
void KV410Setup::showCorrectionMode(short matrices, short matches)
{
    int const mode = d->editedValues.userCorrectionMode;
    ui->comboBoxMatrixCorrection->setVisible(mode == 0);
    ui->comboBoxMatrixCorrection->setEnabled(mode == 0 && matrices >= 1);
    ui->comboBoxMatchCorrection->setVisible(mode == 1);
    ui->comboBoxMatchCorrection->setEnabled(mode == 1 && matches >= 1);
    switch (mode) {
    case -1:
        ui->radioButtonNoCorrection->setChecked(true);
        // Filling the matrix list may have shown the version label, whatever the mode, so it is
        // hidden again where no matrix applies.
        ui->labelMatrixVersion->hide();
        break;
    case 0:
        ui->radioButtonMatrixCorrection->setChecked(true);
        break;
    case 1:
        ui->radioButtonMatchCorrection->setChecked(true);
        ui->labelMatrixVersion->hide();
        break;
    default:
        // An unknown mode leaves no button checked, so that the page does not claim a choice the
        // meter did not report.
        Internal::uncheckAll(ui->buttonGroupCorrectionFactorMode);
        break;
    }

    int const measuringMode = d->editedValues.colorimeterMode;
    bool const temporal = measuringMode == 1 || measuringMode == 2;
    // Placed after the choice by correction mode so that it overrides it: in flicker and response
    // time the correction stays visible but cannot be changed.
    if (temporal) {
        ui->comboBoxMatrixCorrection->setEnabled(false);
        ui->comboBoxMatchCorrection->setEnabled(false);
    }
    ui->radioButtonNoCorrection->setEnabled(!temporal);
    ui->radioButtonMatrixCorrection->setEnabled(!temporal);
    ui->radioButtonMatchCorrection->setEnabled(!temporal);
    ui->doubleSpinBoxSamplingRate->setEnabled(temporal);
}

// Ticked means exposure mode 0, automatic; unticked means 1, manual. The range list is of use only
// in manual mode, and the exposure row is redrawn because it switches between "Auto" and a value.
void KV410Setup::rangeModeToggled(bool checked)
{
    if (!colorimeter())
        return;
    int const mode = checked ? 0 : 1;
    d->editedValues.exposureMode = mode;
    colorimeter()->setExposureMode(Colorimeter::ExposureMode(mode), Colorimeter::PrimarySensor);
    ui->comboBoxRange->setEnabled(!checked);
    ui->comboBoxRange->setVisible(!checked);
    updateExposure();
    verifyStateChange();
}

void KV410Setup::rangeChanged(int index)
{
    // A combo box reports -1 when its list is cleared, which is no range to send to the meter.
    if (index < 0 || !colorimeter())
        return;
    d->editedValues.range = short(index);
    colorimeter()->setRange(short(index), Colorimeter::PrimarySensor);
    // Moving to or from the highest range decides whether the exposure can be edited.
    updateExposure();
}

void KV410Setup::maxAutoExposureTimeChanged(double milliseconds)
{
    if (!colorimeter())
        return;
    // The field counts milliseconds, the edited set and the meter do not: 250 is stored and sent
    // as 0.25.
    d->editedValues.maximumAdaptiveExposure = milliseconds / 1000.0;
    colorimeter()->setMaximumAdaptiveExposure(milliseconds / 1000.0, Colorimeter::PrimarySensor);
    verifyStateChange();
}

void KV410Setup::matrixCorrectionToggled(bool checked)
{
    if (!colorimeter())
        return;
    short const accessory = colorimeter()->currentPrimaryAccessory();
    d->editedValues.accessory = accessory;
    int const mode = checked ? 0 : -1;
    d->editedValues.userCorrectionMode = mode;
    colorimeter()->setUserCorrectionMode(Colorimeter::UserCorrectionMode(mode));
    if (mode == -1) {
        ui->radioButtonNoCorrection->setChecked(true);
        ui->comboBoxMatrixCorrection->hide();
        ui->comboBoxMatchCorrection->hide();
    } else {
        ui->radioButtonMatrixCorrection->setChecked(true);
        ui->comboBoxMatrixCorrection->show();
        ui->comboBoxMatchCorrection->hide();
    }
    ui->comboBoxMatrixCorrection->setEnabled(!shownLists().matrixCorrections(accessory).isEmpty()
                                             && checked);
    verifyStateChange();
}

// Runs for the user's choice and also while fillMatrixCorrections() refills the list. The
// accessory is taken from the meter, and the edited set is brought in line with it, so that the
// index is stored for the list it belongs to.
void KV410Setup::matrixCorrectionChanged(int index)
{
    if (!colorimeter())
        return;
    Colorimeter::IColorimeter &meter = *colorimeter();
    short const accessory = meter.currentPrimaryAccessory();
    d->editedValues.accessory = accessory;
    d->editedValues.matrixCorrection = short(index);
    // value() gives a null pointer for an index outside the list, so the version label is then
    // left alone.
    QSharedPointer<Spectrane::RMatrix> const matrix
        = shownLists().matrixCorrections(accessory).value(index);
    if (matrix) {
        // Versions count from 0 but are shown from 1: version 2 reads "Ver. 3". The label appears
        // only when the matrix differs from the version the meter supports.
        ui->labelMatrixVersion->setText(QStringLiteral("Ver. %1").arg(matrix->version() + 1));
        ui->labelMatrixVersion->setVisible(matrix->version() != meter.supportedMatrixVersion());
    }
    meter.setMatrixCorrection(accessory, short(index));
    verifyStateChange();
}

// The edited field, the new number and the meter's setter go to the base page's editNumber(), so
// that the value kept and the value sent are the same.
void KV410Setup::samplingRateChanged(double rate)
{
    editNumber(d->editedValues.temporalSamplingRate, rate,
               &Colorimeter::IColorimeter::setTemporalSamplingRate);
}

void KV410Setup::maxFrequencyFlickerSearchChanged(double frequency)
{
    editNumber(d->editedValues.maximumFlickerSearchFrequency, frequency,
               &Colorimeter::IColorimeter::setMaximumFlickerSearchFrequency);
}

// The mode decides what may be edited in the sync, range, exposure, correction and temporal
// fields, so the whole page is displayed anew, after the edited set and the meter have the new
// mode.
void KV410Setup::colorimeterModeChanged(int id)
{
    if (!colorimeter())
        return;
    d->editedValues.colorimeterMode = id;
    colorimeter()->setColorimeterMode(Colorimeter::ColorimeterMode(id));
    verifyStateChange();
    displaySetup();
}

void KV410Setup::correctionFactorModeChanged(int id)
{
    if (!colorimeter())
        return;
    d->editedValues.userCorrectionMode = id;
    colorimeter()->setUserCorrectionMode(Colorimeter::UserCorrectionMode(id));
    // Hidden until the redraw decides afresh, as the label concerns matrices only.
    ui->labelMatrixVersion->hide();
    verifyStateChange();
    displaySetup();
}

void KV410Setup::selectAccessory()
{
    // The page is the dialog's parent, so the dialog cannot outlive it. It is modal to this window
    // only and is opened without waiting for an answer.
    auto *dialog = new KV410AccessorySelection(this, Qt::Sheet);
    dialog->setWindowModality(Qt::WindowModal);
    Utils::dialogSeam().openDialog(dialog);
}

} // namespace Sondrel
