#pragma once

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QSharedPointer>

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// log10(source / sample), of a sample against its source: photometrically from the luminance
// Y of both, or radiometrically from the integrated energy of two spectra.
// A source at or below 1e-12 in magnitude gives 0; null pointers give 0.
class OpticalDensity
{
public:
    static double opticalDensity(double source, double sample);
    // False, with 0 in `result`, for a source at or below the tolerance.
    static bool opticalDensity(double source, double sample, double &result);

    static double photometricOpticalDensity(Tristimulus const &source, Tristimulus const &sample);
    static double photometricOpticalDensity(QSharedPointer<Tristimulus> source,
                                            QSharedPointer<Tristimulus> sample);
    static double radiometricOpticalDensity(Spectrum const &source, Spectrum const &sample);
    static double radiometricOpticalDensity(QSharedPointer<Spectrum> source,
                                            QSharedPointer<Spectrum> sample);
    static double photometricOpticalDensity(Spectrum const &source, Spectrum const &sample,
                                            ColorMatchingFunctionType type);
    static double photometricOpticalDensity(QSharedPointer<Spectrum> source,
                                            QSharedPointer<Spectrum> sample,
                                            ColorMatchingFunctionType type);
    static double photometricOpticalDensity(Spectrum const &source, Spectrum const &sample,
                                            QSharedPointer<ColorMatchingFunction> cmf);
    static double photometricOpticalDensity(QSharedPointer<Spectrum> source,
                                            QSharedPointer<Spectrum> sample,
                                            QSharedPointer<ColorMatchingFunction> cmf);
};

} // namespace Spectrane
