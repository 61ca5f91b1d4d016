#pragma once

// The numbers behind the inspect editor's pages, apart from any widget: the
// wavelength check of a helium line on a spectrum and a raw pixel image,
// the values the chromaticity page derives from a tristimulus and its
// photometric units. None of these fail: damaged or missing input gives a
// defined outcome and nothing is read outside the data.

#include <spectrane/colorimetry/photometricquantity.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/emissionlines.h>
#include <spectrane/spectra/spectrum.h>

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Colorimeter {
class WavelengthCorrectionBand;
}

namespace Calibrator {

// The inspection a reading belongs to; carried through a capture as its hint.
enum InspectType { Wavelength = 0, Chromaticity = 1 };

// The emission line the wavelength page checks.
using WavelengthLampType = Spectrane::EmissionLamp;
using Spectrane::Helium;
using Spectrane::Mercury;

// The line of mercury or helium (Spectrane::referenceLine()), 0 for
// anything else.
double referenceWavelength(int lampType);

enum class WavelengthOutcome {
    Blank, // no spectral reading: nothing to show
    WeakPeak, // the line does not stand out of its surroundings
    InvalidConfiguration, // no correction, band, pixels or place for the line
    NoLineInBand, // the band's pixels hold no line (flat or all zero): nothing to place
    WithinSpecification, // |deviation| < 0.6 nm
    OutsideSpecification, // 0.6 nm <= |deviation| < 1.0 nm
    Recalibrate // |deviation| >= 1.0 nm
};

struct WavelengthResult
{
    WavelengthOutcome outcome = WavelengthOutcome::Blank;
    double deviation = 0.0; // nm, positive when the line lies above its place
};

// The verdict of a deviation (the last three outcomes).
WavelengthOutcome wavelengthVerdict(double deviation);
// Whether an outcome is such a verdict: the check placed the line and
// measured its deviation.
bool placesTheLine(WavelengthOutcome outcome);

// True when, within 10 nm of `reference`, the largest amplitude is at least
// ten times the smallest (the emission-line check's rule). A line outside
// the spectrum's grid, a grid without a positive finite step or a window
// with a value that is no number is a weak peak.
bool peakMeetsRatio(Spectrane::Spectrum const &spectrum, double reference);

// What the meter's wavelength correction offers the check.
struct WavelengthCorrectionData
{
    bool present = false; // the meter gave a correction at all
    QVector<float> centreWavelengths; // one per pixel
    int lowerPixel = 0;
    int upperPixel = -1;
    double peakWavelength = 0.0;
    int halfWidth = 3;
    bool hasBand = false;
};

// The whole check: the peak test on the spectrum (null: blank), then the
// line's half-area centroid on the light-minus-dark pixels inside the band
// against the place of the band's wavelength on the centre map. No pixels,
// a band outside them or a wavelength the map cannot place give
// InvalidConfiguration, a band whose pixels hold no line NoLineInBand,
// never a verdict.
WavelengthResult checkWavelength(Spectrane::Spectrum const *spectrum, QVector<int> const &pixels,
                                 WavelengthCorrectionData const &correction, double reference);

// The spectral-domain form of the check: the wavelength of the half-area
// point of the line on the spectrum itself. `found` is false when the line
// does not stand out (peak-to-valley below 10 within 10 nm of `reference`)
// or its area cannot be split.
struct SpectralCentroid
{
    bool found = false;
    double wavelength = 0.0; // nm
};
SpectralCentroid spectralCentroid(Spectrane::Spectrum const &spectrum, double reference);

// The five quantities of the chromaticity page.
struct ChromaticityValues
{
    double Y = 0.0;
    double x = 0.0;
    double y = 0.0;
    double cct = 0.0;
    double uvDeviation = 0.0;
    // Whether the chromaticity has a correlated colour temperature at all:
    // only one near the Planckian locus has (else CCT and Duv are 0).
    bool hasTemperature = false;
};
// From a tristimulus: its Y, CIE 1931 x, y, CCT and the Duv of its CIE 1960
// u, v (0 when no isotemperature line brackets the point).
ChromaticityValues chromaticityOf(Spectrane::Tristimulus const &tristimulus);

// The quantity and the units of a radiometric type, from the one table of
// photometric quantities; a meter that reports no type (a closed one) is
// inspected as luminance. A value in the meter's unit times a factor gives
// it in that unit.
Spectrane::PhotometricQuantity photometricUnits(Spectrane::RadiometricType radiometricType);

// The two default reference luminances, 40 fL and 100 fL in cd/m².
double defaultReferenceLuminance(bool spectralMeter);

} // namespace Calibrator

Q_DECLARE_METATYPE(Calibrator::InspectType)
