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
class Reflectance
{
public:
    static double reflectance(double source, double sample);
    // False, with 0 in `result`, for a source at or below the tolerance.
    static bool reflectance(double source, double sample, double &result);

    static double photometricReflectance(Tristimulus const &source, Tristimulus const &sample);
    static double photometricReflectance(QSharedPointer<Tristimulus> source,
                                         QSharedPointer<Tristimulus> sample);
    static double radiometricReflectance(Spectrum const &source, Spectrum const &sample);
    static double radiometricReflectance(QSharedPointer<Spectrum> source,
                                         QSharedPointer<Spectrum> sample);
    static double photometricReflectance(Spectrum const &source, Spectrum const &sample,
                                         ColorMatchingFunctionType type);
    static double photometricReflectance(QSharedPointer<Spectrum> source,
                                         QSharedPointer<Spectrum> sample,
                                         ColorMatchingFunctionType type);
    static double photometricReflectance(Spectrum const &source, Spectrum const &sample,
                                         QSharedPointer<ColorMatchingFunction> cmf);
    static double photometricReflectance(QSharedPointer<Spectrum> source,
                                         QSharedPointer<Spectrum> sample,
                                         QSharedPointer<ColorMatchingFunction> cmf);
};

} // namespace Spectrane
