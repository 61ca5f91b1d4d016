/*
 * Fits the shared reference calibration editor to absolute calibration steps, through overrides
 * that supply the process, the page rules and access to the step's reference value and unit. On a
 * step change, currentStepChanging() cuts the old step's signals and clears the entry;
 * currentStepChanged() then connects and initializes the new step, sets up its units and redraws
 * the reading. Nothing is cached here: values are read from and written to the current step, and
 * each accessor copes with a step of another type.
 */
#include "absolutecalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/ireadings.h>
#include <numbers/typednumber.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace Calibrator {

AbsoluteCalibrationEditor::AbsoluteCalibrationEditor(Application::IApplication *application,
                                                     QWidget *parent)
    : ReferenceCalibrationEditor(application, parent, Colorimeter::AbsoluteCalibration,
                                 ReferenceCalibrationForm::Absolute,
                                 QStringLiteral("Absolute Calibration"), stepRules())
{
    resize(845, 509);
    updateTitle();
}

AbsoluteCalibrationEditor::~AbsoluteCalibrationEditor() = default;

QSharedPointer<Colorimeter::AbsoluteCalibrationStep> AbsoluteCalibrationEditor::absoluteStep() const
{
    // The const_cast lets this const method call currentStep() on a non-const editor. No step, or
    // one of another type, gives null, which the callers test or pass on.
    return const_cast<AbsoluteCalibrationEditor *>(this)
        ->currentStep()
        .dynamicCast<Colorimeter::AbsoluteCalibrationStep>();
}

QSharedPointer<Colorimeter::ICalibrationProcess>
AbsoluteCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle ? bundle->absoluteCalibration()
                  : QSharedPointer<Colorimeter::ICalibrationProcess>();
}

void AbsoluteCalibrationEditor::finishUpdate()
{
    updateTitle();
    updateState(NoAction);
}

void AbsoluteCalibrationEditor::updateTitle()
{
    QString title = baseTitle();
    int const index = currentStepIndex();
    // An index outside the selection or a null entry leaves the base title bare; otherwise a step
    // titled A gives "base (A)".
    if (index >= 0 && index < m_selectedSteps.size() && m_selectedSteps.at(index))
        title += QStringLiteral(" (%1)").arg(m_selectedSteps.at(index)->title(0));
    form()->labelTitle->setText(title);
}

CalibrationStepMachine::Rules const &AbsoluteCalibrationEditor::stepRules()
{
    // Built on the first call and kept until the program ends, so the constructor can pass the
    // reference to the base before this object is complete.
    static CalibrationStepMachine::Rules const rules = [] {
        using Machine = CalibrationStepMachine;
        Machine::Rules row;
        row.informationNextNeeds = Machine::LightSource;
        row.forwardNeeds = Machine::MemberStep | Machine::ReadingValid | Machine::ReferenceValid;
        // Next opens only before the last step, so the bound is the flag's.
        row.forwardWithinSelection = false;
        // Next from a capture does not ask for a valid reference value, while Finish below does.
        row.captureNextNeeds = Machine::ReadingShown | Machine::Usable;
        row.captureFinishNeeds = Machine::MemberStep | Machine::ReadingValid
            | Machine::ReferenceValid | Machine::Usable;
        return row;
    }();
    return rules;
}

Meter::ICalibrationStep *AbsoluteCalibrationEditor::memberStep() const
{
    // The editor holds the current step: the pointer outlives the call.
    return absoluteStep().data();
}

bool AbsoluteCalibrationEditor::memberReferenceValid() const
{
    auto const step = absoluteStep();
    return step && step->isReferenceValueValid();
}

void AbsoluteCalibrationEditor::currentStepChanging()
{
    // A step left behind no longer feeds the table: one connection per visit.
    if (auto const step = currentStep())
        disconnect(step.data(), nullptr, this, nullptr);
    clearReferenceEntry();
}

void AbsoluteCalibrationEditor::currentStepChanged()
{
    auto const step = currentStep();
    if (step) {
        // Connected before initialize(), so a readingChanged sent during it already reaches the
        // editor.
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&AbsoluteCalibrationEditor::updateReading),
                Qt::UniqueConnection);
        if (m_process)
            m_process->initialize(step);
    }
    // Steps that are not absolute are still connected and initialized above, but have no units or
    // reading to show.
    auto const absolute = absoluteStep();
    if (!absolute)
        return;
    prepareStep(step, true);
    setupUnits(absolute->radiometricType());
    updateSetup();
    updateTitle();
    updateReading(0);
}

bool AbsoluteCalibrationEditor::hasReferenceTarget() const
{
    return bool(absoluteStep());
}

double AbsoluteCalibrationEditor::storedUnitFactor() const
{
    auto const step = absoluteStep();
    // Without an absolute step the factor is 0.0, so it must not be used as a divisor unchecked.
    return step ? step->referenceValueFactor() : 0.0;
}

void AbsoluteCalibrationEditor::storeUnit(double factor, QString const &units)
{
    // Factor and unit text are stored together so that they keep describing the same unit; without
    // an absolute step nothing is stored.
    if (auto const step = absoluteStep()) {
        step->setReferenceValueFactor(factor);
        step->setReferenceValueUnits(units);
    }
}

void AbsoluteCalibrationEditor::storeReferenceValue(double value)
{
    if (auto const step = absoluteStep())
        step->setReferenceValue(value);
}

double AbsoluteCalibrationEditor::storedReferenceValue() const
{
    auto const step = absoluteStep();
    return step ? step->referenceValue() : 0.0;
}

QString AbsoluteCalibrationEditor::unitsGroup() const
{
    return QStringLiteral("Absolute Calibration Units");
}

void AbsoluteCalibrationEditor::updateReading(int index)
{
    ReferenceCalibrationForm *ui = form();
    QTableWidget *table = ui->readingTable();
    table->clearContents();
    bool shown = false;
    if (auto const step = absoluteStep()) {
        // Only reading 0 is displayed. Another index leaves the table cleared and the warning on,
        // with the measured value label untouched.
        if (index == 0) {
            auto const reading = step->reading(0).dynamicCast<Colorimeter::IColorimeterReading>();
            if (!reading) {
                ui->labelMeasuredValue->setText(Numbers::TypedNumber::numberText(0.0, 'f', 2));
            } else {
                // The step's value is scaled to the chosen unit for display only: 0.5 with a
                // factor of 1000 is shown as 500, and the step keeps 0.5.
                ui->labelMeasuredValue->setText(Numbers::TypedNumber::numberText(
                    step->measuredValue() * conversionFactor(), 'g', 6));
                fillReadingRows(*reading);
                shown = true;
            }
        }
    }
    showReadingWarning(!shown);
    table->resizeColumnsToContents();
}

} // namespace Calibrator
