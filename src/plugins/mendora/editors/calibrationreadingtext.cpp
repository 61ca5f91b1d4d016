#include "calibrationreadingtext.h"

#include <colorimeter/colorimeterenums.h>
#include <numbers/typednumber.h>

namespace Calibrator {
namespace Internal {

QString exposureText(double seconds, int averageCount, int exposureMode)
{
    QString text = Numbers::TypedNumber::numberText(seconds * 1000.0, 'g', 6);
    if (averageCount >= 2)
        text += QStringLiteral(" x %2").arg(averageCount);
    if (exposureMode == Colorimeter::AutomaticExposure)
        text += QStringLiteral(" [Auto]");
    return text;
}

QString syncText(double frequency, int syncMode)
{
    QString const number = Numbers::TypedNumber::numberText(frequency, 'f', 2);
    switch (syncMode) {
    case Colorimeter::AutomaticSync:
        return QStringLiteral("%1 [Auto]").arg(number);
    case Colorimeter::NTSCSync:
        return QStringLiteral("%1 [NTSC]").arg(number);
    case Colorimeter::PALSync:
        return QStringLiteral("%1 [PAL]").arg(number);
    case Colorimeter::CinemaSync:
        return QStringLiteral("%1 [CINEMA]").arg(number);
    case Colorimeter::NoSync:
        // Measured without sync: the frequency the reading carries was not
        // used, and shown as a number beside the Setup's "Sync: None" it
        // says the opposite.
        return QStringLiteral("None");
    default:
        return number;
    }
}

QString tristimulusText(double value)
{
    return Numbers::TypedNumber::numberText(value, 'e', 3);
}

QString chromaticityText(double value)
{
    return Numbers::TypedNumber::numberText(value, 'f', 4);
}

QString temperatureText(double cct)
{
    // A chromaticity far from the Planckian locus has no temperature: 0.
    if (cct == 0.0)
        return QStringLiteral("NA");
    return QStringLiteral("%1 K.").arg(Numbers::TypedNumber::numberText(cct, 'f', 0));
}

} // namespace Internal
} // namespace Calibrator
