/*
 * Calibrates the meter's ranges one after the other, each from a captured reading and a typed
 * reference value in a chosen unit. The base editor handles the pages and the entry field and
 * reaches the current step through the store and stored overrides here. Signals from the step
 * refresh the reading and the correction factors, and a setup change of the process refreshes the
 * setup. The corrected value of one selected range feeds the suggested reference of the next, so
 * the order of the selected steps matters. Most lookups go through rangeProcess and rangeStep,
 * which give null when the type does not match.
 */
#include "rangecalibrationeditor.h"

#include <mendora/base/readingsignalstrengthwidget.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/ireadings.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

namespace Calibrator {

namespace {

// Shared by the measured value and the factor fields, so they show numbers in the same format with
// six significant digits.
QString rangeEditorNumber(double value)
{
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

} // namespace

RangeCalibrationEditor::RangeCalibrationEditor(Application::IApplication *application,
                                               QWidget *parent)
    : ReferenceCalibrationEditor(application, parent, Colorimeter::RangeCalibration,
                                 ReferenceCalibrationForm::Range,
                                 QStringLiteral("Range Calibration"), stepRules())
{
    resize(964, 655);
    // Choosing a reading number refreshes the page through the same slot that the step's
    // readingChanged signal uses.
    connect(form()->spinBoxReading, QOverload<int>::of(&QSpinBox::valueChanged), this,
            QOverload<int>::of(&RangeCalibrationEditor::updateReading));
    updateTitle();
}

RangeCalibrationEditor::~RangeCalibrationEditor() = default;

QSharedPointer<Colorimeter::IRangeCalibration> RangeCalibrationEditor::rangeProcess() const
{
    return m_process.dynamicCast<Colorimeter::IRangeCalibration>();
}

QSharedPointer<Colorimeter::RangeCalibrationStep> RangeCalibrationEditor::rangeStep() const
{
    // currentStep is not const, hence the cast, which lets the const accessors such as
    // storedReferenceValue share this lookup. The result is null when there is no step or it is
    // not a range step.
    return const_cast<RangeCalibrationEditor *>(this)
        ->currentStep()
        .dynamicCast<Colorimeter::RangeCalibrationStep>();
}

QSharedPointer<Colorimeter::ICalibrationProcess>
RangeCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle ? bundle->rangeCalibration() : QSharedPointer<Colorimeter::ICalibrationProcess>();
}

void RangeCalibrationEditor::setProcess(
    QSharedPointer<Colorimeter::IColorimeterCalibrationBundle> const &bundle)
{
    setHeldProcess(processOf(bundle.data()));
}

void RangeCalibrationEditor::setHeldProcess(
    QSharedPointer<Colorimeter::ICalibrationProcess> const &process)
{
    // The old process is disconnected before the pointer is replaced; otherwise its later setup
    // changes would still refresh this editor. A null process is accepted and leaves the editor
    // without one.
    if (m_process)
        disconnect(m_process.data(), nullptr, this, nullptr);
    m_process = process;
    if (m_process)
        connect(m_process.data(), &Meter::ICalibrationProcess::setupChanged, this,
                &RangeCalibrationEditor::updateSetupFromProcess);
}

void RangeCalibrationEditor::processTaken()
{
    auto const range = rangeProcess();
    if (!range)
        return;
    ReadingSignalStrengthWidget *strength = form()->widgetSignalStrength;
    // The bar works in percent of the maximum counts. The low and high counts are turned into the
    // same scale for the marked band, so band and signal value can be compared directly.
    strength->setMinimum(0);
    strength->setMaximum(100);
    double const full = range->maximumCounts();
    // Without a positive maximum there is nothing to take a share of, so the band is left unset.
    if (full > 0)
        strength->setRange(bandLow(range->lowCounts(), full, 100.0),
                           bandHigh(range->highCounts(), full, 100.0));
}

void RangeCalibrationEditor::finishUpdate()
{
    // The factor table comes first because it sets the row and column counts that
    // updateCorrectionFactor later relies on.
    initializeFactorTable();
    initializeReadingRows(false);
    updateTitle();
    updateState(NoAction);
}

void RangeCalibrationEditor::updateTitle()
{
    QString title = baseTitle();
    int const index = currentStepIndex();
    // The index may lie outside the selection, for instance while nothing is selected; the plain
    // base title is shown then and the range label is left alone.
    if (index >= 0 && index < m_selectedSteps.size()) {
        Meter::CalibrationStepPtr const step = m_selectedSteps.at(index);
        if (step) {
            title += QStringLiteral(" (Range %1)").arg(step->title(0));
            if (auto *range = qobject_cast<Colorimeter::RangeCalibrationStep *>(step.data()))
                form()->labelRange->setText(QStringLiteral("Range: %1").arg(range->rangeName()));
        }
    }
    form()->labelTitle->setText(title);
    // The suggestion depends on the same current step as the title, so it is refreshed along with
    // it.
    updateSuggestedReference();
}

void RangeCalibrationEditor::updateSuggestedReference()
{
    QLabel *label = form()->labelLuminance;
    int const index = currentStepIndex();
    auto *step = index >= 0 && index < m_selectedSteps.size()
        ? qobject_cast<Colorimeter::RangeCalibrationStep *>(m_selectedSteps.at(index).data())
        : nullptr;
    // A range with index 0 has no range before it to derive a value from, so the suggestion is
    // hidden.
    if (!step || step->rangeIndex() <= 0) {
        label->hide();
        return;
    }
    if (index > 0) {
        if (auto *previous = qobject_cast<Colorimeter::RangeCalibrationStep *>(
                m_selectedSteps.at(index - 1).data())) {
            // The typed value times its unit factor gives a value independent of the unit chosen
            // for that step. With 100 typed and a factor of 3, 300 goes into the calculation; if
            // that suggests 30 and the current factor is also 3, the label shows 10.
            double const value = previous->correctedValue() * previous->correctedValueFactor();
            step->setSuggestedValue(step->calculateSuggestedValue(step->rangeIndex(), value));
            double const suggested = step->suggestedValue() / getCurrentUnitFactor();
            label->setText(QStringLiteral("Suggested %1: %2 %3")
                               .arg(form()->labelPhotometricType->text(),
                                    formatReference(suggested), getCurrentUnitDescription()));
        }
    }
    label->show();
}

double RangeCalibrationEditor::getUnitFactor(int id) const
{
    QAbstractButton *button = form()->buttonGroupUnits->button(id);
    bool ok = false;
    // The factor is kept as a dynamic property on the unit button. A missing button, a property
    // that is not a number, and a zero or negative number all give 1.0, so the result is always
    // above zero and can be divided by.
    double const factor = button ? button->property("Factor").toDouble(&ok) : 1.0;
    return ok && factor > 0.0 ? factor : 1.0;
}

QString RangeCalibrationEditor::getUnitDescription(int id) const
{
    if (id == 0)
        return form()->radioButtonUnits1->text();
    if (id == 1)
        return form()->radioButtonUnits2->text();
    // Only ids 0 and 1 have a unit button here. Any other id, including the -1 that a button group
    // reports when nothing is checked, gives an empty text.
    return QString();
}

double RangeCalibrationEditor::getCurrentUnitFactor() const
{
    return conversionFactor();
}

QString RangeCalibrationEditor::getCurrentUnitDescription() const
{
    return getUnitDescription(form()->buttonGroupUnits->checkedId());
}

CalibrationStepMachine::Rules const &RangeCalibrationEditor::stepRules()
{
    // Built once on the first call and kept until the program ends, so the reference handed to the
    // base constructor stays valid.
    static CalibrationStepMachine::Rules const rules = [] {
        using Machine = CalibrationStepMachine;
        Machine::Rules row;
        // A single range is calibrated as well as several.
        row.start = Machine::Start::FirstSelectedStep;
        // The information page is only ever shown for the first range.
        row.backToPreviousCapture = false;
        row.backFromFirstInformation = Machine::BackFromFirstStep::Nowhere;
        row.informationBack = Machine::InformationBack::Never;
        row.informationNextNeeds = Machine::LightSource;
        row.backFromCapture = Machine::BackFromCapture::ToPreviousStepCapture;
        row.forward = Machine::Forward::NextStepCapture;
        // The suggestion for the next range is computed from this step's corrected value, so that
        // value must be valid before the user moves on.
        row.forwardNeeds = Machine::MemberStep | Machine::ReadingValid | Machine::ReferenceValid;
        row.captureNextNeeds = Machine::ReadingShown | Machine::ReferenceValid | Machine::Usable;
        // Finish asks for a member step with a valid reading, where Next asks for a shown reading;
        // the two sets are kept apart on purpose and should be changed separately.
        row.captureFinishNeeds = Machine::MemberStep | Machine::ReadingValid
            | Machine::ReferenceValid | Machine::Usable;
        return row;
    }();
    return rules;
}

Meter::ICalibrationStep *RangeCalibrationEditor::memberStep() const
{
    // The editor holds the current step: the pointer outlives the call.
    return rangeStep().data();
}

bool RangeCalibrationEditor::memberReferenceValid() const
{
    auto const step = rangeStep();
    // Without a range step there is no reference to judge, so the answer is false.
    return step && step->isCorrectedValueValid();
}

void RangeCalibrationEditor::currentStepChanging()
{
    // Runs while the old step is still current. The connections made in currentStepChanged are not
    // unique ones, so without this a step visited twice would call the slots twice per change.
    if (auto const step = currentStep())
        disconnect(step.data(), nullptr, this, nullptr);
    // Clears the entry so that a value typed for one range is not carried over to the next.
    clearReferenceEntry();
}

void RangeCalibrationEditor::currentStepChanged()
{
    auto const step = currentStep();
    if (step) {
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&RangeCalibrationEditor::updateReading));
        // Correction factors exist only on range steps, so this second connection needs the cast,
        // while readingChanged comes with the general step type.
        if (auto *range = qobject_cast<Colorimeter::RangeCalibrationStep *>(step.data()))
            connect(range, &Colorimeter::RangeCalibrationStep::correctionFactorChanged, this,
                    QOverload<int>::of(&RangeCalibrationEditor::updateCorrectionFactor));
        if (m_process)
            m_process->initialize(step);
    }
    auto const range = rangeStep();
    if (!range)
        return;
    prepareStep(step, true);
    // The units on offer follow the step's radiometric type. They are set up before the title and
    // the reading are refreshed, because the suggested and the measured value are both scaled by
    // the current unit.
    setupUnits(range->radiometricType());
    updateSetup();
    updateTitle();
    updateReading(0);
}

bool RangeCalibrationEditor::hasReferenceTarget() const
{
    return bool(rangeStep());
}

double RangeCalibrationEditor::storedUnitFactor() const
{
    auto const step = rangeStep();
    // A factor of 0.0 stands for no step; a real unit factor is above zero, as in getUnitFactor.
    return step ? step->correctedValueFactor() : 0.0;
}

void RangeCalibrationEditor::storeUnit(double factor, QString const &units)
{
    // The factor and the unit text are stored together so that the step's corrected value is never
    // paired with a text from another unit. Without a range step nothing is stored.
    if (auto const step = rangeStep()) {
        step->setCorrectedValueFactor(factor);
        step->setCorrectedValueUnits(units);
    }
}

void RangeCalibrationEditor::storeReferenceValue(double value)
{
    if (auto const step = rangeStep())
        step->setCorrectedValue(value);
}

double RangeCalibrationEditor::storedReferenceValue() const
{
    auto const step = rangeStep();
    return step ? step->correctedValue() : 0.0;
}

QString RangeCalibrationEditor::unitsGroup() const
{
    return QStringLiteral("Range Calibration Units");
}

void RangeCalibrationEditor::updateReading(int index)
{
    auto const step = rangeStep();
    ReferenceCalibrationForm *ui = form();
    bool shown = false;
    if (step) {
        {
            // Setting the maximum or the value would emit valueChanged and call this slot again
            // from inside itself, so the signals are blocked for this inner scope.
            QSignalBlocker blocker(ui->spinBoxReading);
            // Reading numbers start at 0, so three readings allow 0 to 2. With no readings the
            // limit is held at 0 instead of -1.
            ui->spinBoxReading->setMaximum(qMax(0, step->readingCount() - 1));
            ui->spinBoxReading->setValue(qMax(0, index));
        }
        // The bar and the table are emptied before anything is looked up, so values from an
        // earlier reading do not remain when there is none to show.
        ui->widgetSignalStrength->setCurrentValue(0);
        ui->tableWidgetReading->clearContents();
        if (index == 0) {
            auto const reading = step->reading(0).dynamicCast<Colorimeter::IColorimeterReading>();
            if (!reading) {
                ui->labelMeasuredValue->setText(QStringLiteral("0.00"));
            } else {
                // The signal is given as a percentage of the process's maximum counts, matching
                // the 0 to 100 scale set in processTaken. Without a range process the bar stays at
                // 0.
                if (auto const range = rangeProcess())
                    ui->widgetSignalStrength->setCurrentValue(
                        signalPercent(reading->tristimulusPixels(Colorimeter::FilterType(0), 0,
                                                                 Colorimeter::PixelDataType(0)),
                                      range->maximumCounts()));
                Spectrane::Tristimulus const t
                    = reading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
                ui->labelMeasuredValue->setText(rangeEditorNumber(t.Y() * conversionFactor()));
                fillReadingRows(*reading);
                shown = true;
            }
        }
    }
    // The warning goes away only when a reading has really been put on the page; a missing step or
    // a missing reading brings it back.
    showReadingWarning(!shown);
    ui->tableWidgetReading->resizeColumnsToContents();
}

void RangeCalibrationEditor::initializeFactorTable()
{
    QTableWidget *table = form()->tableWidgetFactors;
    // Clearing removes the headers as well as the cells, so both are set again below when there is
    // a range process.
    table->clear();
    auto const range = rangeProcess();
    if (range) {
        short const channels = range->channelCount();
        short const filters = range->filterCount();
        QStringList columns;
        // Filters form the outer loop and channels the inner one. The cells must use the same
        // order, or the values would stand under the wrong headings.
        for (short i = 0; i < filters; ++i)
            for (short j = 0; j < channels; ++j)
                columns << QStringLiteral("%1 (%2)").arg(range->filterName(range->filterType(i)),
                                                         range->channelLabel(j));
        QStringList rows;
        for (short k = 0; k < range->rangeCount(); ++k)
            rows << range->rangeName(k);
        // One row per range, however many the meter has.
        table->setRowCount(qMax(rows.size(), m_steps.size()));
        table->setColumnCount(columns.size());
        table->setHorizontalHeaderLabels(columns);
        table->setVerticalHeaderLabels(rows);
        for (int r = 0; r < m_steps.size(); ++r) {
            auto *step = qobject_cast<Colorimeter::RangeCalibrationStep *>(m_steps.at(r).data());
            for (short i = 0; i < filters; ++i)
                for (short j = 0; j < channels; ++j)
                    table->setItem(
                        r, i * channels + j,
                        new QTableWidgetItem(step ? rangeEditorNumber(step->savedCorrectionFactor(
                                                 range->filterType(i), j))
                                                  : QString()));
        }
        // These are the saved factors from before this calibration; updateCorrectionFactor
        // replaces them with the newly computed ones in the same fields.
        Spectrane::Tristimulus const saved = range->savedChromaticityFactor();
        form()->lineEditOverall->setText(rangeEditorNumber(range->savedOverallFactor()));
        form()->lineEditRed->setText(rangeEditorNumber(saved.X()));
        form()->lineEditPhotopic->setText(rangeEditorNumber(saved.Y()));
        form()->lineEditBlue->setText(rangeEditorNumber(saved.Z()));
    }
    table->resizeColumnsToContents();
}

void RangeCalibrationEditor::updateCorrectionFactor(int row)
{
    auto const range = rangeProcess();
    if (!range)
        return;
    QTableWidget *table = form()->tableWidgetFactors;
    auto const step = rangeStep();
    short const channels = range->channelCount();
    // The row comes from a signal, so it is checked against the table. Setting an item on an
    // occupied cell deletes the old item, so the saved factor is replaced without a leak.
    if (row >= 0 && row < table->rowCount()) {
        for (short i = 0; i < range->filterCount(); ++i)
            for (short j = 0; j < channels; ++j)
                table->setItem(row, i * channels + j,
                               new QTableWidgetItem(step ? rangeEditorNumber(step->correctionFactor(
                                                        range->filterType(i), j))
                                                         : QString()));
    }
    // The overall and chromaticity factors belong to the process and not to one range, so they are
    // refreshed even when the row lies outside the table.
    Spectrane::Tristimulus const factor = range->chromaticityFactor();
    form()->lineEditOverall->setText(rangeEditorNumber(range->overallFactor()));
    form()->lineEditRed->setText(rangeEditorNumber(factor.X()));
    form()->lineEditPhotopic->setText(rangeEditorNumber(factor.Y()));
    form()->lineEditBlue->setText(rangeEditorNumber(factor.Z()));
    table->resizeColumnsToContents();
}

} // namespace Calibrator
