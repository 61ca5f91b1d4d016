/*
 * Decides whether a reading is acceptable and words the refusal. The illuminated case looks for a
 * spectrum and the other case is passed on to the tristimulus rule. The message is written only
 * when a non-null reading is refused; otherwise the caller's text stays as it was.
 */
#include "readingrules.h"

#include <corvane/model/readingresults.h>

#include <colorimeter/ireadings.h>
#include <spectrane/spectra/spectrum.h>

namespace Application {
namespace Kinds {
namespace Internal {

bool tristimulusRule(Meter::IReadingPtr const &reading, QString &message)
{
    if (!reading)
        return false;
    if (Application::hasFullTristimulus(reading))
        return true;
    message = QStringLiteral("A tristimulus measurement is required.");
    return false;
}

bool illuminationRule(Meter::IReadingPtr const &reading, bool illuminated, QString &message)
{
    if (!reading)
        return false;
    if (!illuminated)
        return tristimulusRule(reading, message);
    Colorimeter::ISpectralReading *spectral = Application::spectralReading(reading);
    QSharedPointer<Spectrane::Spectrum> const spectrum
        = spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    // A reading that is not spectral has left a null spectrum here, so it gets the same refusal as
    // an invalid spectrum.
    if (spectrum && spectrum->isValid())
        return true;
    message = QStringLiteral("A spectral measurement is required.");
    return false;
}

} // namespace Internal
} // namespace Kinds
} // namespace Application
