/*
 * Checks the dark offset of a spectroradiometer from one reading at the minimum exposure. When the
 * reading changes, takeCounts() works out offset and temperature and notes whether there was an
 * offset to measure. measure() and isReadingValid() go by that note, and reportOf() prints the
 * values or NA according to the verdict.
 */
#include "kvoffsetcalibration.h"

#include <tovani/commit/calibrationsupport.h>

#include <colorimeter/checkverdict.h>
#include <colorimeter/ireadings.h>

#include <QVector>

namespace Tovani {
namespace Internal {

class KVOffsetCalibrationStepPrivate
{
public:
    int darkOffset = 0;
    double temperature = 0.0;
    // Tells a measured offset of 0 from no offset at all, as darkOffset is 0 in both cases.
    bool offsetMeasured = false;
};

} // namespace Internal

using namespace Internal;

// The process

KVOffsetCalibration::KVOffsetCalibration(KVCalibrationBundle *bundle, KVMeterParts *colorimeter)
    : KVOffsetCheck(bundle, colorimeter, ExposureSetting::Minimum, QStringLiteral("Offset"))
{ }

KVOffsetCalibration::~KVOffsetCalibration() = default;

KVOffsetCalibrationStep *KVOffsetCalibration::makeStep(Spectrane::RadiometricType type)
{
    return new KVOffsetCalibrationStep(this, layer(), type);
}

bool KVOffsetCalibration::measure(Meter::CalibrationStepPtr const &step, int index)
{
    if (!KVOffsetCheck::measure(step, index))
        return false;
    // A reading without a dark pixel to count measured no offset.
    auto *own = stepAs<KVOffsetCalibrationStep>(step);
    // The base has already refused a step of another class, so own is not null here. A step that
    // holds no reading passes this test; the refusal is for a reading that is there but not valid.
    if (own->reading() && !own->isReadingValid())
        return reportError(layer(), -309,
                           tr("The reading has no dark pixel to count: the offset could not be "
                              "measured."));
    return true;
}

QString KVOffsetCalibration::reportOf(KVOffsetCalibrationStep &step) const
{
    Colorimeter::CheckVerdict const verdict = Colorimeter::offsetVerdict(step);
    // A capture that measured no offset has none to print.
    QString const none = QStringLiteral("NA");
    // Offset and temperature stand or fall together: a verdict that did not pass prints NA for
    // both. The temperature has six significant digits, so 25.12345 is printed as 25.1235 or
    // 25.1234.
    return QStringLiteral("Offset = %1 @ temperature %2 °C\n")
               .arg(verdict.passed ? QString::number(step.darkOffset()) : none,
                    verdict.passed ? QString::number(step.temperature(), 'g', 6) : none)
        + QLatin1Char('\n') + verdictLines(verdict);
}

// The step

KVOffsetCalibrationStep::KVOffsetCalibrationStep(KVOffsetCalibration *process,
                                                 KVMeterParts *colorimeter,
                                                 Spectrane::RadiometricType type)
    : KVHardwareCheckStep(process, colorimeter, type, ExposureSetting::Minimum)
    , d(new KVOffsetCalibrationStepPrivate)
{ }

KVOffsetCalibrationStep::~KVOffsetCalibrationStep() = default;

void KVOffsetCalibrationStep::takeCounts(Colorimeter::IColorimeterReading *counts)
{
    // Reset before the null test, so that a missing reading does not leave the values of the one
    // before.
    d->darkOffset = 0;
    d->temperature = 0.0;
    d->offsetMeasured = false;
    if (!counts)
        return;
    // The flag is filled through the pointer, apart from the returned number, because the number
    // alone cannot say that no pixel was counted.
    d->darkOffset = darkOffsetOf(counts->pixels(Colorimeter::DarkPixelData), &d->offsetMeasured);
    d->temperature = counts->temperature(0);
}

bool KVOffsetCalibrationStep::isReadingValid() const
{
    return Colorimeter::OffsetCalibrationStep::isReadingValid() && d->offsetMeasured;
}

int KVOffsetCalibrationStep::darkOffset() const
{
    return d->darkOffset;
}

double KVOffsetCalibrationStep::temperature() const
{
    return d->temperature;
}

} // namespace Tovani
