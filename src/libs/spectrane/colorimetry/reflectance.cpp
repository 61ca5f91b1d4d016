/*
 * Expresses a sample as a percentage of its source by forwarding every call to the shared
 * percentage ratio. The overloads differ only in where the two numbers come from: given directly,
 * from the Y of tristimulus values, from integrated energy, or from spectra weighted by an
 * observer. The source test and the null checks happen in the template, so none are repeated here.
 */
#include "reflectance.h"

#include "internal/ratio.h"

namespace Spectrane {

namespace {
// Another name for PercentRatio, so a change to percentOfSource also changes these results.
typedef Internal::PercentRatio ReflectanceRatio;
} // namespace

double Reflectance::reflectance(double source, double sample)
{
    // A source of 50 and a sample of 40 give 80. A sample above the source gives more than 100, as
    // nothing is clamped.
    return ReflectanceRatio::value(source, sample);
}

bool Reflectance::reflectance(double source, double sample, double &result)
{
    // On a refused source, result is still overwritten with 0, so an earlier value in it is lost.
    return ReflectanceRatio::value(source, sample, result);
}

double Reflectance::photometricReflectance(Tristimulus const &source, Tristimulus const &sample)
{
    return ReflectanceRatio::photometric(source, sample);
}

double Reflectance::photometricReflectance(QSharedPointer<Tristimulus> source,
                                           QSharedPointer<Tristimulus> sample)
{
    return ReflectanceRatio::photometric(source, sample);
}

double Reflectance::radiometricReflectance(Spectrum const &source, Spectrum const &sample)
{
    // Uses the energy of the spectra without visual weighting, so it can differ from the
    // photometric figure for the same pair.
    return ReflectanceRatio::radiometric(source, sample);
}

double Reflectance::radiometricReflectance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample)
{
    return ReflectanceRatio::radiometric(source, sample);
}

double Reflectance::photometricReflectance(Spectrum const &source, Spectrum const &sample,
                                           ColorMatchingFunctionType type)
{
    return ReflectanceRatio::photometric(source, sample, type);
}

double Reflectance::photometricReflectance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample,
                                           ColorMatchingFunctionType type)
{
    return ReflectanceRatio::photometric(source, sample, type);
}

double Reflectance::photometricReflectance(Spectrum const &source, Spectrum const &sample,
                                           QSharedPointer<ColorMatchingFunction> cmf)
{
    return ReflectanceRatio::photometric(source, sample, cmf);
}

double Reflectance::photometricReflectance(QSharedPointer<Spectrum> source,
                                           QSharedPointer<Spectrum> sample,
                                           QSharedPointer<ColorMatchingFunction> cmf)
{
    // A null spectrum gives 0, the same figure as a sample with no luminance.
    return ReflectanceRatio::photometric(source, sample, cmf);
}

} // namespace Spectrane
