/*
 * Gives the share of a source's light that a sample takes away, from two plain values, tristimulus
 * values or spectra. The formula stands once, in the kernel, and the ratio template built on it
 * does the work for each overload. The methods here only choose the template's value, photometric
 * or radiometric path and pass their arguments on, so a change to the kernel changes all results
 * together.
 */
#include "absorptance.h"

#include "internal/ratio.h"

#include <cmath>

namespace Spectrane {

namespace {

// A source of 80 and a sample of 20 give 0.75; a sample above its source gives a negative result,
// as 100 and 120 give -0.2. The division has no test for a source of 0, so call it through R.
double kernel(double source, double sample)
{
    return (source - sample) / source;
}

typedef Internal::Ratio<kernel> R;

} // namespace

double Absorptance::absorptance(double source, double sample)
{
    return R::value(source, sample);
}

// Tells a true 0, where sample and source are equal, from the 0 that stands for a source too small
// to divide by.
bool Absorptance::absorptance(double source, double sample, double &result)
{
    return R::value(source, sample, result);
}

double Absorptance::photometricAbsorptance(Tristimulus const &source, Tristimulus const &sample)
{
    return R::photometric(source, sample);
}

double Absorptance::photometricAbsorptance(QSharedPointer<Tristimulus> source,
                                           QSharedPointer<Tristimulus> sample)
{
    return R::photometric(source, sample);
}

double Absorptance::radiometricAbsorptance(Spectrum const &source, Spectrum const &sample)
{
    return R::radiometric(source, sample);
}

double Absorptance::radiometricAbsorptance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample)
{
    return R::radiometric(source, sample);
}

double Absorptance::photometricAbsorptance(Spectrum const &source, Spectrum const &sample,
                                           ColorMatchingFunctionType type)
{
    return R::photometric(source, sample, type);
}

double Absorptance::photometricAbsorptance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample,
                                           ColorMatchingFunctionType type)
{
    return R::photometric(source, sample, type);
}

double Absorptance::photometricAbsorptance(Spectrum const &source, Spectrum const &sample,
                                           QSharedPointer<ColorMatchingFunction> cmf)
{
    return R::photometric(source, sample, cmf);
}

double Absorptance::photometricAbsorptance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample,
                                           QSharedPointer<ColorMatchingFunction> cmf)
{
    return R::photometric(source, sample, cmf);
}

} // namespace Spectrane
