/*
 * Supplies the logarithmic formula for optical density and plugs it into the shared Ratio
 * template. The public methods only forward: the template extracts luminance or integrated energy,
 * tests the source and pointers, and then calls the kernel here. A change to the formula in the
 * kernel therefore reaches every overload.
 */
#include "opticaldensity.h"

#include "internal/ratio.h"

#include <cmath>

namespace Spectrane {

namespace {

// A source of 100 and a sample of 1 give 2; equal values give 0, and a sample above the source
// gives a negative density. Ratio::value has already refused a source near zero.
double opticalDensityKernel(double source, double sample)
{
    return std::log10(source / sample);
}

// The kernel is a template argument, so this is a separate type from the percentage ratios.
typedef Internal::Ratio<opticalDensityKernel> OpticalDensityRatio;

} // namespace

double OpticalDensity::opticalDensity(double source, double sample)
{
    // A refused source shows up only as 0, which is also the density of equal values; the overload
    // with a result parameter tells the two apart.
    return OpticalDensityRatio::value(source, sample);
}

bool OpticalDensity::opticalDensity(double source, double sample, double &result)
{
    return OpticalDensityRatio::value(source, sample, result);
}

double OpticalDensity::photometricOpticalDensity(Tristimulus const &source,
                                                 Tristimulus const &sample)
{
    return OpticalDensityRatio::photometric(source, sample);
}

double OpticalDensity::photometricOpticalDensity(QSharedPointer<Tristimulus> source,
                                                 QSharedPointer<Tristimulus> sample)
{
    // The pointers are only dereferenced once both are known to be set.
    return OpticalDensityRatio::photometric(source, sample);
}

double OpticalDensity::radiometricOpticalDensity(Spectrum const &source, Spectrum const &sample)
{
    return OpticalDensityRatio::radiometric(source, sample);
}

double OpticalDensity::radiometricOpticalDensity(QSharedPointer<Spectrum> source,
                                                 QSharedPointer<Spectrum> sample)
{
    return OpticalDensityRatio::radiometric(source, sample);
}

double OpticalDensity::photometricOpticalDensity(Spectrum const &source, Spectrum const &sample,
                                                 ColorMatchingFunctionType type)
{
    // The luminances are worked out from the spectra with the given built-in observer.
    return OpticalDensityRatio::photometric(source, sample, type);
}

double OpticalDensity::photometricOpticalDensity(QSharedPointer<Spectrum> source,
                                                 QSharedPointer<Spectrum> sample,
                                                 ColorMatchingFunctionType type)
{
    return OpticalDensityRatio::photometric(source, sample, type);
}

double OpticalDensity::photometricOpticalDensity(Spectrum const &source, Spectrum const &sample,
                                                 QSharedPointer<ColorMatchingFunction> cmf)
{
    // As with the type overload, but both spectra are weighted by the caller's own colour-matching
    // function.
    return OpticalDensityRatio::photometric(source, sample, cmf);
}

double OpticalDensity::photometricOpticalDensity(QSharedPointer<Spectrum> source,
                                                 QSharedPointer<Spectrum> sample,
                                                 QSharedPointer<ColorMatchingFunction> cmf)
{
    return OpticalDensityRatio::photometric(source, sample, cmf);
}

} // namespace Spectrane
