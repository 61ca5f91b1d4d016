/*
 * Gives optical density, the base-ten logarithm of source over sample, for plain numbers,
 * tristimulus values and spectra. The formula stands once, in kernel, which is built into the
 * Ratio type as a template argument. The public overloads hold no arithmetic: they pass their
 * arguments on unchanged, and their types choose the Ratio function that answers.
 */
#include "opticaldensity.h"

#include "internal/ratio.h"

#include <cmath>

namespace Spectrane {

namespace {

// A source of 100 and a sample of 10 give 1, equal values give 0, and a sample above the source
// gives a negative density. Swapping the arguments flips the sign.
double kernel(double source, double sample)
{
    return std::log10(source / sample);
}

typedef Internal::Ratio<kernel> R;

} // namespace

double OpticalDensity::opticalDensity(double source, double sample)
{
    return R::value(source, sample);
}

// The density comes back through result, and the return value is the flag that Ratio gives.
bool OpticalDensity::opticalDensity(double source, double sample, double &result)
{
    return R::value(source, sample, result);
}

double OpticalDensity::photometricOpticalDensity(Tristimulus const &source,
                                                 Tristimulus const &sample)
{
    return R::photometric(source, sample);
}

// The pointers are taken by value, so the call holds its own share of both objects until it
// returns.
double OpticalDensity::photometricOpticalDensity(QSharedPointer<Tristimulus> source,
                                                 QSharedPointer<Tristimulus> sample)
{
    return R::photometric(source, sample);
}

double OpticalDensity::radiometricOpticalDensity(Spectrum const &source, Spectrum const &sample)
{
    return R::radiometric(source, sample);
}

double OpticalDensity::radiometricOpticalDensity(QSharedPointer<Spectrum> source,
                                                 QSharedPointer<Spectrum> sample)
{
    return R::radiometric(source, sample);
}

double OpticalDensity::photometricOpticalDensity(Spectrum const &source, Spectrum const &sample,
                                                 ColorMatchingFunctionType type)
{
    return R::photometric(source, sample, type);
}

double OpticalDensity::photometricOpticalDensity(QSharedPointer<Spectrum> source,
                                                 QSharedPointer<Spectrum> sample,
                                                 ColorMatchingFunctionType type)
{
    return R::photometric(source, sample, type);
}

double OpticalDensity::photometricOpticalDensity(Spectrum const &source, Spectrum const &sample,
                                                 QSharedPointer<ColorMatchingFunction> cmf)
{
    return R::photometric(source, sample, cmf);
}

double OpticalDensity::photometricOpticalDensity(QSharedPointer<Spectrum> source,
                                                 QSharedPointer<Spectrum> sample,
                                                 QSharedPointer<ColorMatchingFunction> cmf)
{
    return R::photometric(source, sample, cmf);
}

} // namespace Spectrane
