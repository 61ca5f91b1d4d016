/*
 * Reads the quantity a colorimeter measured through an accessory, provided it was taken in the
 * mode the caller asks for. The radiometric function integrates the reading's spectrum, and the
 * photometric one takes Y from its tristimulus values. Both return false and leave the output
 * untouched when there is nothing to give.
 */
#include "accessoryquantities.h"

#include "kinddata.h"

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/radiometry.h>
#include <spectrane/spectra/spectrum.h>

namespace Measurements {
namespace Internal {

bool radiometricQuantity(Application::IMeasurementPtr const &measurement, int mode, bool photons,
                         double &value)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    // A reading class without accessory modes reports -1: no quantity.
    int const taken = colorimeter ? int(colorimeter->accessoryRadiometricMode()) : -1;
    // Testing for a negative mode separately matters: a caller asking for -1 would otherwise match
    // a reading that has no mode. A reading taken in mode 2 answers only a request for 2.
    if (!spectral || taken < 0 || taken != mode)
        return false;
    QSharedPointer<Spectrane::Spectrum> const spectrum = spectral->spectrum();
    if (!spectrum)
        return false;
    value = photons ? Spectrane::Radiometry::photonRadiometric(spectrum)
                    : Spectrane::Radiometry::integratedRadiometric(spectrum);
    return true;
}

bool photometricQuantity(Application::IMeasurementPtr const &measurement, int mode, double &value)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    int const taken = colorimeter ? int(colorimeter->accessoryPhotometricMode()) : -1;
    if (taken < 0 || taken != mode)
        return false;
    // The pointer cannot be null here, since a missing colorimeter gave -1 and returned above.
    Spectrane::Tristimulus const t = colorimeter->tristimulus(Spectrane::CIE1931_2Degree);
    if (t.isEmpty())
        return false;
    value = t.Y();
    return true;
}

} // namespace Internal
} // namespace Measurements
