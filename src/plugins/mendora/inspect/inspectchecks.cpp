/*
 * Judges a spectrum and a raw pixel image against a reference emission line, and turns a
 * tristimulus into the numbers to display. The functions keep no state; the line checks share one
 * tolerance, and lineOn() serves both the peak test and the spectral centroid. checkWavelength()
 * passes its input through a row of gates (spectrum, peak, correction band, pixel centroid, place
 * on the map), and only what clears them all reaches wavelengthVerdict().
 */
#include "inspectchecks.h"

#include <colorimeter/checkverdict.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/photometricunits.h>
#include <spectrane/spectra/emissionline.h>
#include <spectrane/spectra/spectrallines.h>

#include <QPointF>

#include <cmath>

namespace Calibrator {

namespace {

// The inspection judges by the factory's wavelength limits, as the
// wavelength verification does.
Spectrane::LineTolerance const inspectTolerance = Colorimeter::factoryWavelengthTolerance;

// The emission-line check of the line at `reference` on a spectrum.
Spectrane::EmissionLine lineOn(Spectrane::Spectrum const &spectrum, double reference)
{
    return Spectrane::checkEmissionLine(spectrum.start(), spectrum.delta(), spectrum.length(),
                                        spectrum.data(), reference, inspectTolerance);
}

} // namespace

double referenceWavelength(int lampType)
{
    // The number is cast to the enum only once it has matched one of the two lamps, so a stray
    // value yields 0.0 and never reaches the line lookup.
    bool const known = lampType == Mercury || lampType == Helium;
    return known ? Spectrane::referenceLine(WavelengthLampType(lampType)) : 0.0;
}

WavelengthOutcome wavelengthVerdict(double deviation)
{
    switch (Spectrane::lineVerdict(deviation, inspectTolerance)) {
    case Spectrane::LineVerdict::Within:
        return WavelengthOutcome::WithinSpecification;
    case Spectrane::LineVerdict::Outside:
        return WavelengthOutcome::OutsideSpecification;
    // Takes every verdict that is neither Within nor Outside, so the function always returns one
    // of the three outcomes placesTheLine() accepts.
    default:
        return WavelengthOutcome::Recalibrate;
    }
}

bool placesTheLine(WavelengthOutcome outcome)
{
    return outcome == WavelengthOutcome::WithinSpecification
        || outcome == WavelengthOutcome::OutsideSpecification
        || outcome == WavelengthOutcome::Recalibrate;
}

bool peakMeetsRatio(Spectrane::Spectrum const &spectrum, double reference)
{
    return lineOn(spectrum, reference).standsOut;
}

WavelengthResult checkWavelength(Spectrane::Spectrum const *spectrum, QVector<int> const &pixels,
                                 WavelengthCorrectionData const &correction, double reference)
{
    WavelengthResult result;
    if (!spectrum)
        return result;
    // The peak test comes before the correction is looked at, so a weak line reports WeakPeak even
    // when the meter gave no correction.
    if (!peakMeetsRatio(*spectrum, reference)) {
        result.outcome = WavelengthOutcome::WeakPeak;
        return result;
    }
    // Preset for the early returns below: a bad band or a failed map lookup leaves it standing,
    // and only NoLineInBand or a verdict replaces it.
    result.outcome = WavelengthOutcome::InvalidConfiguration;
    if (!correction.present || !correction.hasBand || pixels.isEmpty())
        return result;
    // Only a band wholly off the image is refused. With 128 pixels, 128 to 140 stops here, while
    // 120 to 140 goes on with its limits unclipped. The default upper pixel of -1 is refused too.
    if (correction.lowerPixel > correction.upperPixel || correction.upperPixel < 0
        || correction.lowerPixel >= pixels.size() || correction.halfWidth < 0)
        return result;
    bool found = false;
    double const centroid = Spectrane::halfAreaCentroid(
        pixels, correction.lowerPixel, correction.upperPixel, correction.halfWidth, &found);
    if (!found) {
        result.outcome = WavelengthOutcome::NoLineInBand;
        return result;
    }
    Spectrane::MapPosition const place
        = Spectrane::positionOnMap(correction.centreWavelengths, correction.peakWavelength);
    if (place.missing)
        return result;
    // Pixels off the expected place times nanometres per pixel: a centroid at 50.25 against a
    // place of 50.0 with a dispersion of 2 gives +0.5 nm, which is within specification.
    float const deviation = (float(centroid) - place.centroid) * place.dispersion;
    result.deviation = double(deviation);
    result.outcome = wavelengthVerdict(result.deviation);
    return result;
}

SpectralCentroid spectralCentroid(Spectrane::Spectrum const &spectrum, double reference)
{
    Spectrane::EmissionLine const line = lineOn(spectrum, reference);
    SpectralCentroid result;
    // The wavelength below is filled in whenever the line stands out, even if its centroid was not
    // found, so callers must test found first.
    result.found = line.standsOut && line.centroidFound;
    if (line.standsOut)
        result.wavelength = line.centroid;
    return result;
}

ChromaticityValues chromaticityOf(Spectrane::Tristimulus const &tristimulus)
{
    ChromaticityValues values;
    values.Y = tristimulus.Y();
    QPointF const xy = tristimulus.CIExy();
    values.x = xy.x();
    values.y = xy.y();
    values.cct = tristimulus.CCT();
    QPointF const uv = tristimulus.CIEuv();
    // The locals cct and mired only satisfy the call; the temperature reported is the
    // tristimulus's own. A negative return leaves uvDeviation at 0 and hasTemperature false.
    double cct = 0.0, mired = 0.0, duv = 0.0;
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv) >= 0) {
        values.uvDeviation = duv;
        values.hasTemperature = true;
    }
    return values;
}

Spectrane::PhotometricQuantity photometricUnits(Spectrane::RadiometricType radiometricType)
{
    return Spectrane::PhotometricQuantity::of(radiometricType
                                                      == Spectrane::RadiometricTypeUnspecified
                                                  ? Spectrane::RadiometricTypeRadiance
                                                  : radiometricType);
}

double defaultReferenceLuminance(bool spectralMeter)
{
    // The constant is foot-lamberts per cd/m², about 0.2919, so dividing converts: 40 fL is about
    // 137 cd/m² and 100 fL about 343.
    double const footLamberts = spectralMeter ? 100.0 : 40.0;
    return footLamberts / Spectrane::footLambertsPerCandelaPerSquareMetre;
}

} // namespace Calibrator
