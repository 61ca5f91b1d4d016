#pragma once

#include <meter/ireading.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QList>
#include <QSharedPointer>
#include <QVector>

namespace Colorimeter {
class ISpectralReading;
class ITristimulusReading;
} // namespace Colorimeter

namespace Spectrane {
class ColorMatchingFunction;
class Lab;
class Luv;
class Spectrum;
class Tristimulus;
} // namespace Spectrane

namespace Application {

// What the measurement kinds compute from their readings. The measuring
// workspace and the calibration programs have kinds of their own, of other
// class names, that compute alike; they share these. Nothing here fails: a
// missing or unsuitable reading gives 0, an empty pointer or an all-zero
// value.

Colorimeter::ITristimulusReading *tristimulusReading(Meter::IReadingPtr const &reading);
Colorimeter::ISpectralReading *spectralReading(Meter::IReadingPtr const &reading);
// A spectral reading that holds a valid spectrum (not empty, every
// amplitude of its grid present); the spectral computations below take no
// other.
bool hasSpectrum(Meter::IReadingPtr const &reading);
// A tristimulus reading whose CIE 1931 value is not all zero and carries X
// and Z (is not luminance-only).
bool hasFullTristimulus(Meter::IReadingPtr const &reading);

// A sample against the source that lights it.
enum class ReadingRatio { Transmittance, Reflectance, Absorptance, OpticalDensity };

// The ratio of the two readings' luminances Y for the observer or function;
// 0 unless both are tristimulus readings.
double photometricRatio(ReadingRatio ratio, Meter::IReadingPtr const &source,
                        Meter::IReadingPtr const &sample,
                        Spectrane::ColorMatchingFunctionType type);
double photometricRatio(ReadingRatio ratio, Meter::IReadingPtr const &source,
                        Meter::IReadingPtr const &sample,
                        QSharedPointer<Spectrane::ColorMatchingFunction> const &function);
// The ratio of the two spectra's integrated energies; 0 unless both are
// spectral readings.
double radiometricRatio(ReadingRatio ratio, Meter::IReadingPtr const &source,
                        Meter::IReadingPtr const &sample);
// A spectral reading of the sample's spectrum divided point by point by the
// source's, stamped with the sample's time; empty unless both hold spectra.
Meter::IReadingPtr spectralQuotient(Meter::IReadingPtr const &source,
                                    Meter::IReadingPtr const &sample);
// The same quotient applied to a reference white's spectrum: (sample /
// source) x reference, stamped with the sample's time.
Meter::IReadingPtr spectralReflectance(Meter::IReadingPtr const &source,
                                       Meter::IReadingPtr const &reference,
                                       Meter::IReadingPtr const &sample);

// A display's light state against its dark state, from the luminances.
enum class ContrastFigure { ContrastRatio, RasterModulation, DepthOfModulation };
double contrastFigure(ContrastFigure figure, Meter::IReadingPtr const &dark,
                      Meter::IReadingPtr const &light, Spectrane::ColorMatchingFunctionType type);
double contrastFigure(ContrastFigure figure, Meter::IReadingPtr const &dark,
                      Meter::IReadingPtr const &light,
                      QSharedPointer<Spectrane::ColorMatchingFunction> const &function);

// How the colour of a sample against a reference white is found: from the
// spectra when source, reference and sample all hold one (the sample's
// factor against the source applied to the reference), else from the
// CIE 1931 values of reference and sample when both are tristimulus
// readings (the source plays no part).
enum class LSpaceCase { None, Spectral, Tristimulus };
LSpaceCase lspaceCase(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                      Meter::IReadingPtr const &sample);
// The sample's L*a*b* or L*u*v* by that case: the spectral case under the
// observer or function, the tristimulus case always under CIE 1931; all
// zero for neither.
Spectrane::Lab labOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             Spectrane::ColorMatchingFunctionType type);
Spectrane::Lab labOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             QSharedPointer<Spectrane::ColorMatchingFunction> const &function);
Spectrane::Luv luvOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             Spectrane::ColorMatchingFunctionType type);
Spectrane::Luv luvOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             QSharedPointer<Spectrane::ColorMatchingFunction> const &function);

// The levels of a grey series for the gamma fit: each reading's CIE 1931
// value, all zero for a reading that is not a tristimulus reading.
QVector<Spectrane::Tristimulus> gammaLevels(QList<Meter::IReadingPtr> const &readings);

} // namespace Application
