#include "radiometriccalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/ireadings.h>

#include <QLabel>
#include <QTableWidget>

namespace Calibrator {

RadiometricCalibrationEditor::RadiometricCalibrationEditor(Application::IApplication *application,
                                                           QWidget *parent)
    : ReferenceCalibrationEditor(application, parent, 6, ReferenceCalibrationForm::Radiometric,
                                 QStringLiteral("Radiometric Calibration"))
{
    updateTitle();
}

RadiometricCalibrationEditor::~RadiometricCalibrationEditor() = default;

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
    QString title = baseTitle();
    int const index = currentStepIndex();
    if (index >= 0 && index < m_selectedSteps.size() && m_selectedSteps.at(index))
        title += QStringLiteral(" (%1)").arg(m_selectedSteps.at(index)->title(0));
    form()->labelTitle->setText(title);
}

void RadiometricCalibrationEditor::updateState(ActionState action)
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
                if (i > 0) {
                    next = StateCapture;
                    index = i - 1;
                } else if (all > 1) {
                    // Back to the choice of elements whenever there is one.
                    next = StateSelectSteps;
                    index = -1;
                }
            } else if (action == Next) {
                next = StateCapture;
            }
            break;
        case StateCapture:
            if (action == Previous) {
                next = StateInformation;
            } else if (action == Next) {
                auto const step = currentStep();
                if (step && step->reading() && i < selected - 1) {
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
        bool const valid = step && step->isReadingValid();
        int const index = currentStepIndex();
        setActionState(Previous, true);
        setActionState(Next, valid && index < selected - 1);
        setActionState(Finish, valid && index == selected - 1);
        guardCapture(step);
        break;
    }
    default:
        break;
    }
    updateButtons();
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
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&RadiometricCalibrationEditor::updateReading),
                Qt::UniqueConnection);
        if (m_process)
            m_process->initialize(step);
    }
    if (!qobject_cast<Colorimeter::RadiometricCalibrationStep *>(step.data()))
        return;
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
    if (index == 0 && qobject_cast<Colorimeter::RadiometricCalibrationStep *>(step.data())) {
        if (auto const reading = step->reading(0).dynamicCast<Colorimeter::IColorimeterReading>())
            fillReadingRows(*reading);
    }
    table->resizeColumnsToContents();
}

} // namespace Calibrator
