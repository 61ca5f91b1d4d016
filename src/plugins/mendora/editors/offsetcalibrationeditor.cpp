/*
 * Fills the result rows of the offset verification from the current step: a dark offset in counts
 * and the temperature it was measured at. The base editor drives the pages and calls the overrides
 * here, which pick the process out of the bundle, recognise the matching step type and supply the
 * verdict function. A change of reading 0 goes through updateResult to updateOffset, which writes
 * both labels.
 */
#include "offsetcalibrationeditor.h"

#include "ui_offsetresults.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/checkverdict.h>
#include <colorimeter/icalibrationprocess.h>
#include <numbers/typednumber.h>

#include <QLabel>
#include <QVBoxLayout>

namespace Calibrator {

OffsetCalibrationEditor::OffsetCalibrationEditor(Application::IApplication *application,
                                                 QWidget *parent)
    : SensorCalibrationEditor(application, parent, Colorimeter::OffsetCalibration,
                              QStringLiteral("Offset Calibration"))
{
    // The form is built on a temporary holder that is destroyed at the end of this constructor,
    // along with any widget still parented to it. The labels kept in the members outlive it only
    // because placeVerdictRows moves them elsewhere, so that call must stay in this scope.
    QWidget holder;
    Ui::OffsetResults results;
    results.setupUi(&holder);
    m_labelOffsetValue = results.labelOffsetValue;
    m_labelTemperatureValue = results.labelTemperatureValue;
    placeVerdictRows(&holder, results.heading,
                     { results.labelOffset, results.labelOffsetValue, results.labelTemperature,
                       results.labelTemperatureValue });
}

OffsetCalibrationEditor::~OffsetCalibrationEditor() = default;

QString OffsetCalibrationEditor::offsetText(int counts)
{
    return QStringLiteral("%1 counts").arg(counts);
}

QString OffsetCalibrationEditor::celsiusText(double degrees)
{
    // The degree sign is built from its code point, so the text does not depend on the encoding of
    // the source file.
    return QStringLiteral("%1 %2C")
        .arg(Numbers::TypedNumber::numberText(degrees, 'g', 6))
        .arg(QChar(0x00B0));
}

QSharedPointer<Colorimeter::ICalibrationProcess>
OffsetCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle->offsetCalibration();
}

bool OffsetCalibrationEditor::isMemberStep(Meter::ICalibrationStep *step) const
{
    return dynamic_cast<Colorimeter::OffsetCalibrationStep *>(step) != nullptr;
}

QString OffsetCalibrationEditor::instructionBody() const
{
    return QStringLiteral("<p>Please setup the light source according to the light source User "
                          "Manual.</p>\n<ul><li>Align and position the meter with the light "
                          "source exit port.\n</ul>\n");
}

bool OffsetCalibrationEditor::checkVerdict(Colorimeter::CheckVerdict &verdict)
{
    return capturedVerdict(verdict, &Colorimeter::offsetVerdict);
}

// Empty labels mean there is no offset step to report on, while "NA" from updateOffset means there
// is a step but its reading is not valid.
void OffsetCalibrationEditor::initializeResult()
{
    m_labelOffsetValue->setText(QString());
    m_labelTemperatureValue->setText(QString());
}

void OffsetCalibrationEditor::updateResult(int index)
{
    // Both labels describe the step as a whole, so changes of readings other than the first leave
    // them as they are.
    if (index == 0)
        updateOffset();
}

void OffsetCalibrationEditor::updateOffset()
{
    auto *step = dynamic_cast<Colorimeter::OffsetCalibrationStep *>(currentStep().data());
    if (!step) {
        initializeResult();
        return;
    }
    // A reading that gave no offset shows none, not 0 counts.
    bool const measured = step->isReadingValid();
    QString const none = QStringLiteral("NA");
    m_labelOffsetValue->setText(measured ? offsetText(step->darkOffset()) : none);
    m_labelTemperatureValue->setText(measured ? celsiusText(step->temperature()) : none);
}

} // namespace Calibrator
