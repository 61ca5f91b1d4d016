/*
 * Reduces pairs of luminances, tristimulus values or spectra to two numbers and feeds them to one
 * formula chosen at compile time. Every overload ends in the three-argument value(), which holds
 * the only test of the source, so all quantities built on this template treat a vanishing source
 * alike. The pointer overloads check for null and then forward to the reference overloads.
 */
#pragma once

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QSharedPointer>

#include <cmath>

namespace Spectrane {
namespace Internal {

// The overloads shared by the source/sample ratio quantities: each feeds two
// numbers (luminances or integrated energies) to the quantity's kernel.
template<double (*Kernel)(double source, double sample)> struct Ratio
{
    static bool value(double source, double sample, double &result)
    {
        // The magnitude is compared, so a small negative source is refused as well, while a larger
        // negative one reaches the kernel. The test comes before the kernel because kernels may
        // divide by the source.
        if (std::abs(source) <= 1e-12) {
            result = 0.0;
            return false;
        }
        result = Kernel(source, sample);
        return true;
    }

    // Drops the success flag, so a returned 0 can mean either a refused source or a true result of
    // 0.
    static double value(double source, double sample)
    {
        double result = 0.0;
        value(source, sample, result);
        return result;
    }

    static double photometric(Tristimulus const &source, Tristimulus const &sample)
    {
        return value(source.Y(), sample.Y());
    }

    static double photometric(QSharedPointer<Tristimulus> const &source,
                              QSharedPointer<Tristimulus> const &sample)
    {
        // Both pointers must be set; one null is enough to give 0.
        return source && sample ? photometric(*source, *sample) : 0.0;
    }

    // Compares integrated energy, so no colour-matching function is involved.
    static double radiometric(Spectrum const &source, Spectrum const &sample)
    {
        return value(source.integratedRadiometricEnergy(), sample.integratedRadiometricEnergy());
    }

    static double radiometric(QSharedPointer<Spectrum> const &source,
                              QSharedPointer<Spectrum> const &sample)
    {
        return source && sample ? radiometric(*source, *sample) : 0.0;
    }

    static double photometric(Spectrum const &source, Spectrum const &sample,
                              ColorMatchingFunctionType type)
    {
        // Both spectra are weighted with the same observer type, which keeps their Y values
        // comparable.
        return value(source.tristimulus(type).Y(), sample.tristimulus(type).Y());
    }

    static double photometric(QSharedPointer<Spectrum> const &source,
                              QSharedPointer<Spectrum> const &sample,
                              ColorMatchingFunctionType type)
    {
        return source && sample ? photometric(*source, *sample, type) : 0.0;
    }

    static double photometric(Spectrum const &source, Spectrum const &sample,
                              QSharedPointer<ColorMatchingFunction> const &cmf)
    {
        return value(source.tristimulus(cmf).Y(), sample.tristimulus(cmf).Y());
    }

    static double photometric(QSharedPointer<Spectrum> const &source,
                              QSharedPointer<Spectrum> const &sample,
                              QSharedPointer<ColorMatchingFunction> const &cmf)
    {
        // The null test covers the two spectra; cmf is passed on as given.
        return source && sample ? photometric(*source, *sample, cmf) : 0.0;
    }
};

// 100 x sample / source: the percentage quantities (reflectance, transmittance).
inline double percentOfSource(double source, double sample)
{
    // A source of 80 and a sample of 20 give 25. Division by zero is kept out by Ratio::value, so
    // a direct caller must check the source itself.
    return 100.0 * sample / source;
}

typedef Ratio<percentOfSource> PercentRatio;

} // namespace Internal
} // namespace Spectrane
