#include "absolutecalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/ireadings.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace Calibrator {

AbsoluteCalibrationEditor::AbsoluteCalibrationEditor(Application::IApplication *application,
                                                     QWidget *parent)
    : ReferenceCalibrationEditor(application, parent, 9, ReferenceCalibrationForm::Absolute,
                                 QStringLiteral("Absolute Calibration"))
{
    resize(845, 509);
    updateTitle();
}

AbsoluteCalibrationEditor::~AbsoluteCalibrationEditor() = default;

QSharedPointer<Colorimeter::AbsoluteCalibrationStep> AbsoluteCalibrationEditor::absoluteStep() const
{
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
    if (index >= 0 && index < m_selectedSteps.size() && m_selectedSteps.at(index))
        title += QStringLiteral(" (%1)").arg(m_selectedSteps.at(index)->title(0));
    form()->labelTitle->setText(title);
}

void AbsoluteCalibrationEditor::updateState(ActionState action)
{
    int const i = currentStepIndex();
    CalibrationState const s = m_state;
    int const all = m_steps.size();
    int const selected = m_selectedSteps.size();
    setActionState(ActionStates(Previous | Next | Reset | Cancel | Skip | Finish), false);
    setActionState(Cancel, true);
    if (!(action == NoAction && s != StateNone)) {
        CalibrationState next = s;
        int index = i;
        switch (s) {
        case StateNone:
            next = all == 1 ? StateInformation : all > 1 ? StateSelectSteps : StateNone;
            index = all == 1 ? 0 : -1;
            break;
        case StateSelectSteps:
            if (action == Next && selected > 0) {
                next = StateInformation;
                index = 0;
            }
            break;
        case StateInformation:
            if (action == Previous) {
                next = i > 0 ? StateCapture : StateSelectSteps;
                index = i > 0 ? i - 1 : -1;
            } else if (action == Next) {
                next = StateCapture;
            }
            break;
        case StateCapture:
            if (action == Previous) {
                next = StateInformation;
            } else if (action == Next) {
                auto const step = absoluteStep();
                if (step && step->isReadingValid() && step->isReferenceValueValid()) {
                    next = StateInformation;
                    index = i + 1;
                }
            }
            break;
        }
        if (next != s)
            gotoState(next);
        if (index != i) {
            setCurrentStepIndex(index);
            updateTitle();
        }
    }
    switch (m_state) {
    case StateSelectSteps:
        setActionState(Next, selected > 0);
        break;
    case StateInformation:
        refreshInformation(all >= 2);
        break;
    case StateCapture: {
        auto const step = currentStep();
        bool const hasReading = step && step->supportsReadings()
            && step->reading().dynamicCast<Colorimeter::ITristimulusReading>();
        auto const absolute = absoluteStep();
        bool valid = false;
        if (absolute) {
            refillReference();
            valid = absolute->isReferenceValueValid();
        }
        setActionState(Previous, true);
        int const index = currentStepIndex();
        if (hasReading) {
            updateReading(0);
            setActionState(Next, index < selected - 1);
        }
        setActionState(Finish,
                       absolute && index == selected - 1 && absolute->isReadingValid() && valid);
        form()->labelFactorIcon->setVisible(!valid);
        form()->labelFactorMessage->setVisible(!valid);
        guardCapture(step);
        break;
    }
    default:
        break;
    }
    updateButtons();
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
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&AbsoluteCalibrationEditor::updateReading),
                Qt::UniqueConnection);
        if (m_process)
            m_process->initialize(step);
    }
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
    return step ? step->referenceValueFactor() : 0.0;
}

void AbsoluteCalibrationEditor::storeUnit(double factor, QString const &units)
{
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
        if (index == 0) {
            auto const reading = step->reading(0).dynamicCast<Colorimeter::IColorimeterReading>();
            if (!reading) {
                ui->labelMeasuredValue->setText(QStringLiteral("0.00"));
            } else {
                ui->labelMeasuredValue->setText(
                    QString::number(step->measuredValue() * conversionFactor(), 'g', 6));
                fillReadingRows(*reading);
                shown = true;
            }
        }
    }
    showReadingWarning(!shown);
    table->resizeColumnsToContents();
}

} // namespace Calibrator
