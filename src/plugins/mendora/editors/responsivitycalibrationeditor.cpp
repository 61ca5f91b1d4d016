/*
 * Shows a responsivity step's result as two figures, the counts per fL and second and the pixel.
 * The constructor moves two labels from a designer form into the base editor's result column. From
 * then on the base decides when they change: it empties them as a step becomes current and asks
 * for an update with each reading it displays. The figures come from the step, not from the
 * reading.
 */
#include "responsivitycalibrationeditor.h"

#include "ui_responsivityresults.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/checkverdict.h>
#include <colorimeter/icalibrationprocess.h>

#include <QLabel>
#include <QVBoxLayout>

namespace Calibrator {

ResponsivityCalibrationEditor::ResponsivityCalibrationEditor(Application::IApplication *application,
                                                             QWidget *parent)
    : SensorCalibrationEditor(application, parent, Colorimeter::ResponsivityCalibration,
                              QStringLiteral("Responsivity Calibration"))
{
    // The holder dies with the constructor. placeVerdictRows() moves its contents into the
    // editor's own column, which gives the labels a new parent, so the two pointers kept here stay
    // valid.
    QWidget holder;
    Ui::ResponsivityResults results;
    results.setupUi(&holder);
    m_labelResponsivity = results.labelResponsivity;
    m_labelResponsivityPixel = results.labelResponsivityPixel;
    placeVerdictRows(&holder, results.heading,
                     { results.caption, results.labelResponsivity, results.pixelCaption,
                       results.labelResponsivityPixel });
}

ResponsivityCalibrationEditor::~ResponsivityCalibrationEditor() = default;

QSharedPointer<Colorimeter::ICalibrationProcess>
ResponsivityCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle->responsivityCalibration();
}

// A null step gives false, and the base class relies on that: it passes the current step untested
// and dereferences it after a true answer.
bool ResponsivityCalibrationEditor::isMemberStep(Meter::ICalibrationStep *step) const
{
    return dynamic_cast<Colorimeter::ResponsivityCalibrationStep *>(step) != nullptr;
}

QString ResponsivityCalibrationEditor::instructionBody() const
{
    return QStringLiteral(
        "<p>Please setup the light source according to the light source User Manual.</p>\n"
        "<ul><li>Align and position the meter with the light source exit port.\n<li>Set the "
        "luminance to <b>100 fL</b> and allow light source warm up time before making a "
        "measurement.</ul>\n");
}

bool ResponsivityCalibrationEditor::checkVerdict(Colorimeter::CheckVerdict &verdict)
{
    return capturedVerdict(verdict, &Colorimeter::responsivityVerdict);
}

void ResponsivityCalibrationEditor::initializeResult()
{
    m_labelResponsivity->setText(QString());
    m_labelResponsivityPixel->setText(QString());
}

void ResponsivityCalibrationEditor::updateResult(int index)
{
    // The figures belong to the step as a whole, so choosing reading 1 or later leaves them as
    // they are.
    if (index == 0)
        updateResponsivity();
}

void ResponsivityCalibrationEditor::updateResponsivity()
{
    auto *step = dynamic_cast<Colorimeter::ResponsivityCalibrationStep *>(currentStep().data());
    if (!step) {
        initializeResult();
        return;
    }
    m_labelResponsivity->setText(QStringLiteral("%1 counts/fL*sec").arg(step->responsivity()));
    m_labelResponsivityPixel->setText(QStringLiteral("%1 pixel").arg(step->responsivityPixel()));
}

} // namespace Calibrator
