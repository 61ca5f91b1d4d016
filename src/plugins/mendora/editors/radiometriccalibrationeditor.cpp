/*
 * Runs a reference calibration in which each selected step pairs a light source with a captured
 * reading and no reference value is typed. The step machine asks stepFact whether the conditions
 * listed in stepRules hold before it lets the user move on. When the current step changes, the old
 * step is disconnected, the new one is connected and initialized, and the page is refilled; later
 * captures arrive through readingChanged and end in updateReading.
 */
#include "radiometriccalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/ireadings.h>

#include <QLabel>
#include <QTableWidget>

namespace Calibrator {

RadiometricCalibrationEditor::RadiometricCalibrationEditor(Application::IApplication *application,
                                                           QWidget *parent)
    : ReferenceCalibrationEditor(application, parent, Colorimeter::RadiometricCalibration,
                                 ReferenceCalibrationForm::Radiometric,
                                 QStringLiteral("Radiometric Calibration"), stepRules())
{
    // A virtual call made inside the base constructor would not reach this class's override, so
    // the title is set here once the base part is complete.
    updateTitle();
}

RadiometricCalibrationEditor::~RadiometricCalibrationEditor() = default;

// A null bundle gives a null process, which currentStepChanged tests for before using it.
QSharedPointer<Colorimeter::ICalibrationProcess>
RadiometricCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle ? bundle->radiometricCalibration()
                  : QSharedPointer<Colorimeter::ICalibrationProcess>();
}

void RadiometricCalibrationEditor::finishUpdate()
{
    updateTitle();
    updateState(NoAction);
}

void RadiometricCalibrationEditor::updateTitle()
{
    // Starting from the base title each time keeps the names of earlier steps from piling up. The
    // index is checked because it may lie outside the selection, and then the plain title stays.
    QString title = baseTitle();
    int const index = currentStepIndex();
    if (index >= 0 && index < m_selectedSteps.size() && m_selectedSteps.at(index))
        title += QStringLiteral(" (%1)").arg(m_selectedSteps.at(index)->title(0));
    form()->labelTitle->setText(title);
}

CalibrationStepMachine::Rules const &RadiometricCalibrationEditor::stepRules()
{
    // The rules are built once, on the first call, and live until the program ends, so the
    // returned reference can be kept by the base class.
    static CalibrationStepMachine::Rules const rules = [] {
        using Machine = CalibrationStepMachine;
        Machine::Rules row;
        row.backFromFirstInformation = Machine::BackFromFirstStep::ToSelectionWhenSeveralSteps;
        row.informationNextNeeds = Machine::LightSource;
        row.forwardNeeds = Machine::Measured;
        // Moving forward needs just a reading held by the step, while Next and Finish on the
        // capture page ask for a valid and usable one.
        row.captureNextNeeds = Machine::ReadingValid | Machine::Usable;
        row.captureFinishNeeds = row.captureNextNeeds;
        return row;
    }();
    return rules;
}

bool RadiometricCalibrationEditor::stepFact(CalibrationStepMachine::Fact fact)
{
    auto const step = currentStep();
    switch (fact) {
    case CalibrationStepMachine::MemberStep:
        return qobject_cast<Colorimeter::RadiometricCalibrationStep *>(step.data());
    case CalibrationStepMachine::Measured:
        return step && step->reading();
    case CalibrationStepMachine::ReadingValid:
        return step && step->isReadingValid();
    // Facts not listed here count as unmet, so a rule that names another one must get its own case
    // first or it would block the page.
    default:
        return false;
    }
}

void RadiometricCalibrationEditor::currentStepChanging()
{
    // One connection per visit: a step left behind no longer feeds the table.
    if (auto const step = currentStep())
        disconnect(step.data(), nullptr, this, nullptr);
}

void RadiometricCalibrationEditor::currentStepChanged()
{
    auto const step = currentStep();
    if (step) {
        // The overload is named explicitly because updateReading also exists without an argument.
        // The unique flag keeps a repeated call for the same step from connecting it twice.
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&RadiometricCalibrationEditor::updateReading),
                Qt::UniqueConnection);
        if (m_process)
            m_process->initialize(step);
    }
    if (!qobject_cast<Colorimeter::RadiometricCalibrationStep *>(step.data()))
        return;
    // The page is refreshed after the process has initialized the step, ending with reading 0, so
    // a step that was captured earlier shows its values again on return.
    prepareStep(step, true);
    updateSetup();
    updateTitle();
    updateReading(0);
}

void RadiometricCalibrationEditor::updateReading(int index)
{
    QTableWidget *table = form()->readingTable();
    table->clearContents();
    auto const step = currentStep();
    bool shown = false;
    if (index == 0 && qobject_cast<Colorimeter::RadiometricCalibrationStep *>(step.data())) {
        // The cast gives null both for a missing reading and for one of another type; either way
        // the table stays cleared and the warning is shown.
        if (auto const reading = step->reading(0).dynamicCast<Colorimeter::IColorimeterReading>()) {
            fillReadingRows(*reading);
            shown = true;
        }
    }
    // A valid capture takes "A valid measurement is required" away, as in
    // the other reference editors.
    showReadingWarning(!shown);
    table->resizeColumnsToContents();
}

} // namespace Calibrator
