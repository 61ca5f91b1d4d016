#pragma once

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QSharedPointer>

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// (source - sample) / source, a fraction (1 = all light absorbed), of a sample against its source:
// photometrically from the luminance Y of both, or radiometrically from the integrated energy of
// two spectra. A source at or below 1e-12 in magnitude gives 0; null pointers give 0.
class Absorptance
{
public:
    static double absorptance(double source, double sample);
    // False, with 0 in `result`, for a source at or below the tolerance.
    static bool absorptance(double source, double sample, double &result);

    static double photometricAbsorptance(Tristimulus const &source, Tristimulus const &sample);
    static double photometricAbsorptance(QSharedPointer<Tristimulus> source,
                                         QSharedPointer<Tristimulus> sample);
    static double radiometricAbsorptance(Spectrum const &source, Spectrum const &sample);
    static double radiometricAbsorptance(QSharedPointer<Spectrum> source,
                                         QSharedPointer<Spectrum> sample);
    static double photometricAbsorptance(Spectrum const &source, Spectrum const &sample,
                                         ColorMatchingFunctionType type);
    static double photometricAbsorptance(QSharedPointer<Spectrum> source,
                                         QSharedPointer<Spectrum> sample,
                                         ColorMatchingFunctionType type);
    static double photometricAbsorptance(Spectrum const &source, Spectrum const &sample,
                                         QSharedPointer<ColorMatchingFunction> cmf);
    static double photometricAbsorptance(QSharedPointer<Spectrum> source,
                                         QSharedPointer<Spectrum> sample,
                                         QSharedPointer<ColorMatchingFunction> cmf);
};

} // namespace Spectrane
