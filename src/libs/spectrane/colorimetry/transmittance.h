#pragma once

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QSharedPointer>

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// 100 x sample / source, in percent, of a sample against its source: photometrically from the
// luminance Y of both, or radiometrically from the integrated energy of two spectra. A source at or
// below 1e-12 in magnitude gives 0; null pointers give 0.
class Transmittance
{
public:
    static double transmittance(double source, double sample);
    // False, with 0 in `result`, for a source at or below the tolerance.
    static bool transmittance(double source, double sample, double &result);

    static double photometricTransmittance(Tristimulus const &source, Tristimulus const &sample);
    static double photometricTransmittance(QSharedPointer<Tristimulus> source,
                                           QSharedPointer<Tristimulus> sample);
    static double radiometricTransmittance(Spectrum const &source, Spectrum const &sample);
    static double radiometricTransmittance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample);
    static double photometricTransmittance(Spectrum const &source, Spectrum const &sample,
                                           ColorMatchingFunctionType type);
    static double photometricTransmittance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample,
                                           ColorMatchingFunctionType type);
    static double photometricTransmittance(Spectrum const &source, Spectrum const &sample,
                                           QSharedPointer<ColorMatchingFunction> cmf);
    static double photometricTransmittance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample,
                                           QSharedPointer<ColorMatchingFunction> cmf);
};

} // namespace Spectrane
