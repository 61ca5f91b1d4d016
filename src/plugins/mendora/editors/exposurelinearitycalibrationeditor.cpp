/*
 * Runs the exposure linearity calibration, in which each selected step is captured zone by zone
 * and each zone is set against a reference value. Two zone numbers are in use: the position among
 * the real zones, held in m_currentZoneIndex, and the process's own zone number, found through
 * m_actualZoneIndexes. Readings go by position; exposures, reference values, units and factors go
 * by the process's number, and mixing them addresses the wrong zone. The step machine asks
 * stepFact() and calls for moves; a new zone then sets the meter's exposure and refills the page,
 * while signals of the current step bring in new readings and factors.
 */
#include "exposurelinearitycalibrationeditor.h"

#include <mendora/base/readingsignalstrengthwidget.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/linearityzone.h>
#include <meter/imeter.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>

#include <cmath>

namespace Calibrator {

namespace {

QString linearityEditorNumber(double value)
{
    // Six significant digits, so 12.3456789 is shown as 12.3457 with the locale's decimal mark.
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

} // namespace

ExposureLinearityCalibrationEditor::ExposureLinearityCalibrationEditor(
    Application::IApplication *application, QWidget *parent)
    : ReferenceCalibrationEditor(application, parent, Colorimeter::ExposureLinearityCalibration,
                                 ReferenceCalibrationForm::ExposureLinearity,
                                 QStringLiteral("Exposure Linearity Calibration"), stepRules())
{
    resize(1058, 694);
    form()->groupBoxLightSource->hide();
    form()->widgetWarning->hide();
    updateTitle();
}

ExposureLinearityCalibrationEditor::~ExposureLinearityCalibrationEditor() = default;

int ExposureLinearityCalibrationEditor::captureHint() const
{
    // This is the position among the real zones, the number by which the step's readings are kept,
    // and not the process's zone number.
    return m_currentZoneIndex.load();
}

QSharedPointer<Colorimeter::IExposureLinearityCalibration>
ExposureLinearityCalibrationEditor::linearityCalibration() const
{
    return m_process.dynamicCast<Colorimeter::IExposureLinearityCalibration>();
}

QSharedPointer<Colorimeter::ExposureLinearityCalibrationStep>
ExposureLinearityCalibrationEditor::linearityStep() const
{
    // The const_cast is needed because currentStep() is not const. The result is null both without
    // a step and for a step of another kind, so one test by the caller covers both.
    return const_cast<ExposureLinearityCalibrationEditor *>(this)
        ->currentStep()
        .dynamicCast<Colorimeter::ExposureLinearityCalibrationStep>();
}

int ExposureLinearityCalibrationEditor::actualZoneIndex(int position) const
{
    // If zones 0, 2 and 3 of the process are real, position 1 gives zone 2, while positions -1 and
    // 3 give -1, which stands for no zone.
    return position < 0 || position >= m_actualZoneIndexes.size()
        ? -1
        : m_actualZoneIndexes.at(position);
}

int ExposureLinearityCalibrationEditor::actualZoneIndex() const
{
    return actualZoneIndex(m_currentZoneIndex.load());
}

int ExposureLinearityCalibrationEditor::currentZoneCount() const
{
    return m_actualZoneIndexes.size();
}

QSharedPointer<Colorimeter::ICalibrationProcess> ExposureLinearityCalibrationEditor::processOf(
    Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle ? bundle->exposureLinearityCalibration()
                  : QSharedPointer<Colorimeter::ICalibrationProcess>();
}

void ExposureLinearityCalibrationEditor::processTaken()
{
    // Emptied before the process is looked at, so that without a linearity process no zones of an
    // earlier one remain and currentZoneCount() is 0.
    m_actualZoneIndexes.clear();
    auto const linearity = linearityCalibration();
    if (!linearity)
        return;
    for (int i = 0; i < linearity->zoneCount(); ++i) {
        auto const zone = linearity->zone(i);
        // Only real zones get a position and so a capture. The others still have a row in the
        // factor table, marked with a star.
        if (zone && zone->isReal())
            m_actualZoneIndexes.append(i);
    }
    ReadingSignalStrengthWidget *strength = form()->widgetSignalStrength;
    strength->setMinimum(0);
    strength->setMaximum(100);
    // The bar runs from 0 to 100 percent of the maximum counts. Without a positive maximum there
    // is nothing to take a percentage of, and the band is left as it was.
    double const full = linearity->maximumCounts();
    if (full > 0)
        strength->setRange(bandLow(linearity->lowCounts(), full, 50.0),
                           bandHigh(linearity->highCounts(), full, 50.0));
}

void ExposureLinearityCalibrationEditor::finishUpdate()
{
    // The state is settled first because the title depends on it: the zone count appears on the
    // capture page only.
    updateState(NoAction);
    updateTitle();
}

void ExposureLinearityCalibrationEditor::updateTitle()
{
    // Built from the base title each time, so that the zone suffix does not pile up. Position 1 of
    // 5 real zones adds " [2 of 5]".
    QString title = baseTitle();
    int const index = currentStepIndex();
    int const zone = m_currentZoneIndex.load();
    if (index >= 0 && index < m_selectedSteps.size()) {
        if (state() == CalibrationStepMachine::Capture && zone >= 0)
            title += QStringLiteral(" [%1 of %2]").arg(zone + 1).arg(currentZoneCount());
        if (auto *step = qobject_cast<Colorimeter::ExposureLinearityCalibrationStep *>(
                m_selectedSteps.at(index).data()))
            form()->labelExposure->setText(
                QStringLiteral("Exposure: %1 msecs.")
                    .arg(linearityEditorNumber(step->exposure(actualZoneIndex()))));
    }
    form()->labelTitle->setText(title);
    // The suggestion depends on the same step and zone as the title, so it is renewed with each
    // title update.
    updateSuggestedReference();
}

void ExposureLinearityCalibrationEditor::updateSuggestedReference()
{
    QLabel *label = form()->labelLuminance;
    int const position = m_currentZoneIndex.load();
    int const index = currentStepIndex();
    auto *step = index >= 0 && index < m_selectedSteps.size()
        ? qobject_cast<Colorimeter::ExposureLinearityCalibrationStep *>(
            m_selectedSteps.at(index).data())
        : nullptr;
    if (step) {
        double suggested = 0.0;
        // A suggestion exists from the second position on. It is calculated for the process's zone
        // number, stored in the step and read back from there, so the label shows what the step
        // holds. At the first position the text is built with 0, but the label is hidden below.
        if (position > 0) {
            int const zone = actualZoneIndex();
            step->setSuggestedValue(zone, step->calculateSuggestedValue(zone));
            suggested = step->suggestedValue(zone);
        }
        label->setText(QStringLiteral("Suggested %1: %2 %3")
                           .arg(form()->labelPhotometricType->text(),
                                formatReference(suggested / getCurrentUnitFactor()),
                                getCurrentUnitDescription()));
    }
    label->setVisible(position > 0);
}

double ExposureLinearityCalibrationEditor::getUnitFactor(int id) const
{
    QAbstractButton *button = form()->buttonGroupUnits->button(id);
    bool ok = false;
    double const factor = button ? button->property("Factor").toDouble(&ok) : 1.0;
    // A missing button, a "Factor" property that is no number, and a factor of zero or less all
    // give 1.0, so the result is always above zero.
    return ok && factor > 0.0 ? factor : 1.0;
}

QString ExposureLinearityCalibrationEditor::getUnitDescription(int id) const
{
    if (id == 0)
        return form()->radioButtonUnits1->text();
    if (id == 1)
        return form()->radioButtonUnits2->text();
    // Reached for any id but 0 and 1, such as the -1 that a button group reports when no button is
    // checked.
    return QString();
}

double ExposureLinearityCalibrationEditor::getCurrentUnitFactor() const
{
    return conversionFactor();
}

QString ExposureLinearityCalibrationEditor::getCurrentUnitDescription() const
{
    return getUnitDescription(form()->buttonGroupUnits->checkedId());
}

CalibrationStepMachine::Rules const &ExposureLinearityCalibrationEditor::stepRules()
{
    // Built once, on the first call. The function is static because the constructor needs the
    // rules for its base class, before this object is complete; the step machine then keeps its
    // own copy.
    static CalibrationStepMachine::Rules const rules = [] {
        using Machine = CalibrationStepMachine;
        Machine::Rules row;
        row.zones = true;
        row.backFromCapture = Machine::BackFromCapture::ToPreviousZone;
        row.backFromCaptureNeeds = Machine::MemberStep;
        row.forward = Machine::Forward::NextZoneThenNextStep;
        // Next is tested twice: captureNextNeeds decides whether the action is open, and these
        // needs are asked again when the move is made. If either fails, the zone stays current.
        row.forwardNeeds = Machine::MemberStep | Machine::ReadingValid | Machine::ReferenceValid;
        row.captureNextNeeds = Machine::ReadingShown | Machine::ReferenceValid | Machine::Usable;
        // Finish asks for the same facts as Next. Which of the two opens depends only on whether
        // this is the last zone of the last selected step.
        row.captureFinishNeeds = row.captureNextNeeds;
        return row;
    }();
    return rules;
}

bool ExposureLinearityCalibrationEditor::stepFact(CalibrationStepMachine::Fact fact)
{
    auto const step = linearityStep();
    int const zone = m_currentZoneIndex.load();
    switch (fact) {
    case CalibrationStepMachine::MemberStep:
        return bool(step);
    case CalibrationStepMachine::ReadingShown:
        // The reading is looked up by position, the reference value further down by the process's
        // zone number. With real zones 0, 2 and 3, position 1 means reading 1 but the reference
        // value of zone 2.
        return showsTristimulus(step ? step->reading(zone) : Meter::IReadingPtr());
    case CalibrationStepMachine::ReadingValid:
        return step && step->isReadingValid(zone);
    case CalibrationStepMachine::ReferenceValid:
        return step && step->isReferenceValueValid(actualZoneIndex(zone));
    default:
        return false;
    }
}

void ExposureLinearityCalibrationEditor::moveToStep(int step, int zone)
{
    // The step changes first, so that the zone hooks below already work on the new step. If the
    // zone number stays the same, only the step's own hooks run.
    setCurrentStepIndex(step);
    if (zone != m_currentZoneIndex.load()) {
        // Called while the old zone is still current, so that the entry is cleared before
        // m_currentZoneIndex names another zone.
        currentZoneChanging();
        m_currentZoneIndex = zone;
        currentZoneChanged();
    }
    updateTitle();
}

void ExposureLinearityCalibrationEditor::refreshInformationPage()
{
    form()->groupBoxLightSource->hide();
    form()->widgetWarning->hide();
}

void ExposureLinearityCalibrationEditor::currentZoneChanging()
{
    clearReferenceEntry();
}

void ExposureLinearityCalibrationEditor::currentZoneChanged()
{
    auto const step = linearityStep();
    if (!step)
        return;
    int const zone = actualZoneIndex();
    // No zone current (the way back to the information page, or a meter
    // without measured zones): the meter keeps its exposure and no unit is
    // stored for a zone that does not exist.
    if (zone >= 0) {
        // The step keeps exposures in milliseconds and the meter is given seconds: 250 becomes
        // 0.25. A meter that is no colorimeter is left alone.
        if (auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter().data()))
            colorimeter->setExposure(step->exposure(zone) / 1000.0, Colorimeter::SensorId(0));
        setupUnits(step->radiometricType());
    }
    updateSetup();
    updateTitle();
    // Passing the current position satisfies the index test in updateReading(), so the page shows
    // this zone's reading, or its absence, at once.
    updateReading(m_currentZoneIndex.load());
}

void ExposureLinearityCalibrationEditor::currentStepChanging()
{
    // Cuts every connection from the old step to this editor. Otherwise its readings would go on
    // changing the page, and coming back to that step would connect it a second time and handle
    // each signal twice.
    if (auto const step = currentStep())
        disconnect(step.data(), nullptr, this, nullptr);
}

void ExposureLinearityCalibrationEditor::currentStepChanged()
{
    auto const step = currentStep();
    if (step) {
        // Connected before the process initializes the step, so that readings and factors
        // announced during that call already reach the editor.
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&ExposureLinearityCalibrationEditor::updateReading));
        if (auto *linearity
            = qobject_cast<Colorimeter::ExposureLinearityCalibrationStep *>(step.data()))
            connect(
                linearity, &Colorimeter::ExposureLinearityCalibrationStep::correctionFactorChanged,
                this,
                QOverload<int>::of(&ExposureLinearityCalibrationEditor::updateCorrectionFactor));
        if (m_process)
            m_process->initialize(step);
    }
    // A step of another kind is connected and initialized too, but the page and its factor table
    // are prepared only for a linearity step.
    if (!linearityStep())
        return;
    prepareStep(step, false);
    initializeFactorTable();
}

bool ExposureLinearityCalibrationEditor::hasReferenceTarget() const
{
    // Units and reference values are kept per zone, so they need both a step of this kind and a
    // zone that is measured. On the way back to the information page the position is -1 and there
    // is no target.
    return linearityStep() && actualZoneIndex() >= 0;
}

double ExposureLinearityCalibrationEditor::storedUnitFactor() const
{
    auto const step = linearityStep();
    return step ? step->referenceValueFactor(actualZoneIndex()) : 0.0;
}

void ExposureLinearityCalibrationEditor::storeUnit(double factor, QString const &units)
{
    if (auto const step = linearityStep()) {
        // Factor and unit name belong together and go to the same zone, so each zone can keep a
        // unit of its own.
        step->setReferenceValueFactor(actualZoneIndex(), factor);
        step->setReferenceValueUnits(actualZoneIndex(), units);
    }
}

void ExposureLinearityCalibrationEditor::storeReferenceValue(double value)
{
    if (auto const step = linearityStep())
        step->setReferenceValue(actualZoneIndex(), value);
}

double ExposureLinearityCalibrationEditor::storedReferenceValue() const
{
    auto const step = linearityStep();
    return step ? step->referenceValue(actualZoneIndex()) : 0.0;
}

QString ExposureLinearityCalibrationEditor::unitsGroup() const
{
    return QStringLiteral("Exposure Linearity Calibration Units");
}

void ExposureLinearityCalibrationEditor::updateReading(int index)
{
    ReferenceCalibrationForm *ui = form();
    auto const step = linearityStep();
    // Bar and table are cleared before anything is tested, so that every path without a usable
    // reading leaves no figures of the previous one.
    ui->widgetSignalStrength->setCurrentValue(0);
    ui->tableWidgetReading->clearContents();
    bool shown = false;
    int const position = m_currentZoneIndex.load();
    // Readings are announced by index, and only the one at the current position may fill the page.
    if (step && index == position) {
        int const zone = actualZoneIndex();
        auto const reading = step->reading(index).dynamicCast<Colorimeter::IColorimeterReading>();
        if (!reading) {
            ui->labelMeasuredValue->setText(QStringLiteral("0.00"));
            // A zone without a colorimeter reading gets a measured value of 0, so that the number
            // from an earlier capture does not live on in the step.
            if (zone >= 0)
                step->setMeasuredValue(zone, 0.0);
        } else {
            if (auto const linearity = linearityCalibration())
                ui->widgetSignalStrength->setCurrentValue(
                    signalPercent(reading->peakRawPixel(Colorimeter::PixelDataType(0), nullptr),
                                  linearity->maximumCounts()));
            Spectrane::Tristimulus const t
                = reading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
            // The label shows Y times the conversion factor, while the step is given Y without it,
            // so changing the unit leaves the measured value alone.
            ui->labelMeasuredValue->setText(linearityEditorNumber(t.Y() * conversionFactor()));
            // A reading that is no number gives no factor.
            if (zone >= 0)
                step->setMeasuredValue(zone, std::isfinite(t.Y()) ? t.Y() : 0.0);
            fillReadingRows(*reading);
            // The time is the reading's own, so showing an old reading again does not make the
            // step look newer.
            step->setTimeStamp(reading->timeStamp());
            shown = true;
        }
    }
    showReadingWarning(!shown);
    ui->tableWidgetReading->resizeColumnsToContents();
}

void ExposureLinearityCalibrationEditor::writeFactorRow(int row)
{
    QTableWidget *table = form()->tableWidgetStatus;
    auto const linearity = linearityCalibration();
    auto const step = linearityStep();
    // A row is the process's zone number, not a position, so the same number fits both the zone
    // and the step's factors. The process is not tested here: both callers return early when there
    // is none.
    auto const zone = linearity->zone(row);
    if (!zone || !step) {
        // Empty items take the place of the old ones, so a row without a zone keeps no earlier
        // numbers.
        for (int column = 0; column < 3; ++column)
            table->setItem(row, column, new QTableWidgetItem(QString()));
        return;
    }
    table->setItem(row, 0, new QTableWidgetItem(linearityEditorNumber(zone->zone())));
    table->setItem(row, 1,
                   new QTableWidgetItem(linearityEditorNumber(step->savedCorrectionFactor(row))));
    table->setItem(
        row, 2, new QTableWidgetItem(linearityEditorNumber(step->normalizedCorrectionFactor(row))));
}

void ExposureLinearityCalibrationEditor::initializeFactorTable()
{
    QTableWidget *table = form()->tableWidgetStatus;
    QStringList const headers = { QStringLiteral("Exposure (msecs)"), QStringLiteral("Old Factor"),
                                  QStringLiteral("Factor") };
    // This removes headers and cells but keeps the number of rows and columns, so the early return
    // below leaves an empty grid of the former size.
    table->clear();
    auto const linearity = linearityCalibration();
    if (!linearityStep() || !linearity)
        return;
    // The size must be set before writeFactorRow() runs, because a cell outside the table's bounds
    // cannot take an item.
    table->setColumnCount(headers.size());
    table->setRowCount(linearity->zoneCount());
    QStringList rows;
    for (int i = 0; i < linearity->zoneCount(); ++i) {
        auto const zone = linearity->zone(i);
        if (!zone)
            continue;
        // Rows count from 1, and a star marks a zone that is not measured: zone index 2 reads "3"
        // when real and "3*" when not.
        rows << QStringLiteral("%1%2").arg(i + 1).arg(zone->isReal() ? QString()
                                                                     : QStringLiteral("*"));
        writeFactorRow(i);
    }
    table->setHorizontalHeaderLabels(headers);
    table->setVerticalHeaderLabels(rows);
    table->resizeColumnsToContents();
}

// The Factor column shows each zone's factor over the normalizing zone's:
// one changed factor (the normalizer's above all) changes every row, so
// every row is written again, as Finish would write it, and the columns
// widened to what they now hold.
void ExposureLinearityCalibrationEditor::updateCorrectionFactor(int)
{
    if (!linearityStep() || !linearityCalibration())
        return;
    QTableWidget *table = form()->tableWidgetStatus;
    // The row count is the one initializeFactorTable() set, one row for each zone of the process,
    // whether real or not.
    for (int row = 0; row < table->rowCount(); ++row)
        writeFactorRow(row);
    table->resizeColumnsToContents();
}

} // namespace Calibrator
