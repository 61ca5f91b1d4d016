/*
 * Measures how strongly a meter responds to light and turns the result into a pass or fail report.
 * The process makes a step, the step's takeCounts reduces a reading to its peak count and the
 * pixel of that peak, and both stay in the step until the next reading. The test and the report
 * read them back through the step's getters, so they speak of the last reading taken.
 */
#include "kvresponsivitycalibration.h"

#include <colorimeter/checkverdict.h>
#include <colorimeter/ireadings.h>

#include <QVector>

namespace Tovani {
namespace Internal {

class KVResponsivityCalibrationStepPrivate
{
public:
    int responsivity = 0;
    short responsivityPixel = 0;
};

} // namespace Internal

using namespace Internal;

// The process

KVResponsivityCalibration::KVResponsivityCalibration(KVCalibrationBundle *bundle,
                                                     KVMeterParts *colorimeter)
    : KVResponsivityCheck(bundle, colorimeter, ExposureSetting::OneSecond,
                          QStringLiteral("Responsivity"))
{ }

KVResponsivityCalibration::~KVResponsivityCalibration() = default;

KVResponsivityCalibrationStep *KVResponsivityCalibration::makeStep(Spectrane::RadiometricType type)
{
    return new KVResponsivityCalibrationStep(this, layer(), type);
}

// The verdict lines are appended whether or not the capture was valid; only the two numbers are
// replaced by NA.
QString KVResponsivityCalibration::reportOf(KVResponsivityCalibrationStep &step) const
{
    // A capture that failed measured nothing: no value of an earlier
    // reading passes for its own.
    bool const captured = step.isCaptureValid();
    QString const none = QStringLiteral("NA");
    return QStringLiteral("Responsivity = %1 @ %2 pixel\n\n")
               .arg(captured ? QString::number(step.responsivity()) : none,
                    captured ? QString::number(step.responsivityPixel()) : none)
        + verdictLines(Colorimeter::responsivityVerdict(step));
}

// The step

KVResponsivityCalibrationStep::KVResponsivityCalibrationStep(KVResponsivityCalibration *process,
                                                             KVMeterParts *colorimeter,
                                                             Spectrane::RadiometricType type)
    : KVHardwareCheckStep(process, colorimeter, type, ExposureSetting::OneSecond)
    , d(new KVResponsivityCalibrationStepPrivate)
{ }

KVResponsivityCalibrationStep::~KVResponsivityCalibrationStep() = default;

void KVResponsivityCalibrationStep::takeCounts(Colorimeter::IColorimeterReading *counts)
{
    // Both values are zeroed before the null test, so a missing reading leaves 0 counts at pixel
    // 0, which fails testResponsivity, rather than the peak of an earlier reading.
    d->responsivity = 0;
    d->responsivityPixel = 0;
    if (!counts)
        return;
    // A single call yields the count and its pixel, so the two belong to the same peak.
    QPair<int, short> const peak = responsivityOf(counts->pixels(Colorimeter::CorrectedPixelData));
    d->responsivity = peak.first;
    d->responsivityPixel = peak.second;
}

int KVResponsivityCalibrationStep::minimumResponsivity() const
{
    return 3000;
}

bool KVResponsivityCalibrationStep::testResponsivity() const
{
    // The limit itself passes: 3000 counts pass, 2999 fail.
    return responsivity() >= minimumResponsivity();
}

int KVResponsivityCalibrationStep::responsivity() const
{
    return d->responsivity;
}

short KVResponsivityCalibrationStep::responsivityPixel() const
{
    return d->responsivityPixel;
}

} // namespace Tovani
