/*
 * Offers transmittance for plain numbers, tristimulus values and spectra by forwarding each
 * overload to Internal::PercentRatio, which does the arithmetic. No state is kept between calls.
 * The source goes first and the sample second throughout; both have the same type, so swapping
 * them would compile unnoticed.
 */
#include "transmittance.h"

#include "internal/ratio.h"

namespace Spectrane {

namespace {
// Every overload goes through this alias, so changing it changes the ratio for all of them at
// once; the unnamed namespace keeps the short name local to this source.
typedef Internal::PercentRatio R;
} // namespace

double Transmittance::transmittance(double source, double sample)
{
    return R::value(source, sample);
}

// The ratio comes back through result, leaving the return value free for the flag that
// PercentRatio reports.
bool Transmittance::transmittance(double source, double sample, double &result)
{
    return R::value(source, sample, result);
}

double Transmittance::photometricTransmittance(Tristimulus const &source, Tristimulus const &sample)
{
    return R::photometric(source, sample);
}

// The pointers are passed on without being dereferenced, so PercentRatio decides what a null one
// gives.
double Transmittance::photometricTransmittance(QSharedPointer<Tristimulus> source,
                                               QSharedPointer<Tristimulus> sample)
{
    return R::photometric(source, sample);
}

double Transmittance::radiometricTransmittance(Spectrum const &source, Spectrum const &sample)
{
    return R::radiometric(source, sample);
}

double Transmittance::radiometricTransmittance(QSharedPointer<Spectrum> source,
                                               QSharedPointer<Spectrum> sample)
{
    return R::radiometric(source, sample);
}

double Transmittance::photometricTransmittance(Spectrum const &source, Spectrum const &sample,
                                               ColorMatchingFunctionType type)
{
    return R::photometric(source, sample, type);
}

double Transmittance::photometricTransmittance(QSharedPointer<Spectrum> source,
                                               QSharedPointer<Spectrum> sample,
                                               ColorMatchingFunctionType type)
{
    return R::photometric(source, sample, type);
}

// Takes the colour matching function itself, where the overloads above select one by its type.
double Transmittance::photometricTransmittance(Spectrum const &source, Spectrum const &sample,
                                               QSharedPointer<ColorMatchingFunction> cmf)
{
    return R::photometric(source, sample, cmf);
}

double Transmittance::photometricTransmittance(QSharedPointer<Spectrum> source,
                                               QSharedPointer<Spectrum> sample,
                                               QSharedPointer<ColorMatchingFunction> cmf)
{
    return R::photometric(source, sample, cmf);
}

} // namespace Spectrane
