/*
 * Computes transmittance in percent by passing each call, arguments unchanged and source first, to
 * one shared percent-ratio helper; nothing is calculated or stored here. The overload to use
 * depends on what the caller has: two numbers, two tristimulus values or two spectra. Source and
 * sample must keep their order all the way down, since swapping them inverts the ratio: a source
 * of 80 and a sample of 20 give 25.
 */
#include "transmittance.h"

#include "internal/ratio.h"

namespace Spectrane {

namespace {
typedef Internal::PercentRatio TransmittanceRatio;
} // namespace

double Transmittance::transmittance(double source, double sample)
{
    return TransmittanceRatio::value(source, sample);
}

// A 0 from the overload above can mean a dark sample or an unusable source; the return value here
// tells the two apart.
bool Transmittance::transmittance(double source, double sample, double &result)
{
    return TransmittanceRatio::value(source, sample, result);
}

double Transmittance::photometricTransmittance(Tristimulus const &source, Tristimulus const &sample)
{
    return TransmittanceRatio::photometric(source, sample);
}

double Transmittance::photometricTransmittance(QSharedPointer<Tristimulus> source,
                                               QSharedPointer<Tristimulus> sample)
{
    return TransmittanceRatio::photometric(source, sample);
}

double Transmittance::radiometricTransmittance(Spectrum const &source, Spectrum const &sample)
{
    return TransmittanceRatio::radiometric(source, sample);
}

double Transmittance::radiometricTransmittance(QSharedPointer<Spectrum> source,
                                               QSharedPointer<Spectrum> sample)
{
    return TransmittanceRatio::radiometric(source, sample);
}

// Luminance from a spectrum depends on the colour matching functions, so the overloads from here
// on also take them, by type or as an object.
double Transmittance::photometricTransmittance(Spectrum const &source, Spectrum const &sample,
                                               ColorMatchingFunctionType type)
{
    return TransmittanceRatio::photometric(source, sample, type);
}

double Transmittance::photometricTransmittance(QSharedPointer<Spectrum> source,
                                               QSharedPointer<Spectrum> sample,
                                               ColorMatchingFunctionType type)
{
    return TransmittanceRatio::photometric(source, sample, type);
}

double Transmittance::photometricTransmittance(Spectrum const &source, Spectrum const &sample,
                                               QSharedPointer<ColorMatchingFunction> cmf)
{
    return TransmittanceRatio::photometric(source, sample, cmf);
}

double Transmittance::photometricTransmittance(QSharedPointer<Spectrum> source,
                                               QSharedPointer<Spectrum> sample,
                                               QSharedPointer<ColorMatchingFunction> cmf)
{
    return TransmittanceRatio::photometric(source, sample, cmf);
}

} // namespace Spectrane
