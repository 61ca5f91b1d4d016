/*
 * Derives results from two or three meter readings: photometric and radiometric ratios, contrast
 * figures, quotient spectra, and Lab and Luv values. A reading is first asked for its tristimulus
 * or spectral side, and where that is lacking the result is 0.0, a null reading or a default value
 * instead of an error. The overloads for a standard observer type and for a colour matching
 * function object meet in one template, so both follow the same rules. For Lab and Luv,
 * lspaceCase() decides which data the calculation rests on.
 */
#include "readingresults.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <colorimeter/readings.h>
#include <spectrane/colorimetry/absorptance.h>
#include <spectrane/colorimetry/contrast.h>
#include <spectrane/colorimetry/opticaldensity.h>
#include <spectrane/colorimetry/reflectance.h>
#include <spectrane/colorimetry/transmittance.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/lab.h>
#include <spectrane/colourspaces/luv.h>
#include <spectrane/spectra/spectrum.h>

namespace Application {

namespace {

// The source goes first and the sample second in each formula. Both have the same type, so a swap
// would compile unnoticed.
double photometric(ReadingRatio ratio, Spectrane::Tristimulus const &source,
                   Spectrane::Tristimulus const &sample)
{
    switch (ratio) {
    case ReadingRatio::Transmittance:
        return Spectrane::Transmittance::photometricTransmittance(source, sample);
    case ReadingRatio::Reflectance:
        return Spectrane::Reflectance::photometricReflectance(source, sample);
    case ReadingRatio::Absorptance:
        return Spectrane::Absorptance::photometricAbsorptance(source, sample);
    case ReadingRatio::OpticalDensity:
        return Spectrane::OpticalDensity::photometricOpticalDensity(source, sample);
    }
    // Reached only by a value that no case names. With no default label, a compiler can warn when
    // a new enumerator is left out.
    return 0.0;
}

// Observer is either a ColorMatchingFunctionType or a shared ColorMatchingFunction. The 0.0 for a
// reading without tristimulus data looks the same as a computed zero, so a caller that must tell
// them apart has to test the readings first.
template<typename Observer>
double photometricOf(ReadingRatio ratio, Meter::IReadingPtr const &source,
                     Meter::IReadingPtr const &sample, Observer const &observer)
{
    Colorimeter::ITristimulusReading *s = tristimulusReading(source);
    Colorimeter::ITristimulusReading *p = tristimulusReading(sample);
    if (!s || !p)
        return 0.0;
    return photometric(ratio, s->tristimulus(observer), p->tristimulus(observer));
}

double contrastOf(ContrastFigure figure, Spectrane::Tristimulus const &light,
                  Spectrane::Tristimulus const &dark)
{
    switch (figure) {
    case ContrastFigure::ContrastRatio:
        return Spectrane::Contrast::contrastRatio(light, dark);
    case ContrastFigure::RasterModulation:
        return Spectrane::Contrast::rasterModulation(light, dark);
    case ContrastFigure::DepthOfModulation:
        return Spectrane::Contrast::depthOfModulation(light, dark);
    }
    return 0.0;
}

// Takes dark before light, as contrastFigure() does, while contrastOf() wants light before dark;
// the order is turned round in the last line.
template<typename Observer>
double contrastFigureOf(ContrastFigure figure, Meter::IReadingPtr const &dark,
                        Meter::IReadingPtr const &light, Observer const &observer)
{
    Colorimeter::ITristimulusReading *d = tristimulusReading(dark);
    Colorimeter::ITristimulusReading *l = tristimulusReading(light);
    if (!d || !l)
        return 0.0;
    // The light value comes first in every formula.
    return contrastOf(figure, l->tristimulus(observer), d->tristimulus(observer));
}

// Dereferences without a test, so hasSpectrum() must have been true for the reading. The callers
// here make sure of it, lspaceOf() by way of lspaceCase().
Spectrane::Spectrum spectrumOf(Meter::IReadingPtr const &reading)
{
    return *spectralReading(reading)->spectrum();
}

template<typename Value, typename Observer>
Value lspaceOf(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
               Meter::IReadingPtr const &sample, Observer const &observer)
{
    switch (lspaceCase(source, reference, sample)) {
    case LSpaceCase::Spectral:
        return Value::fromSpectrum(spectrumOf(source), spectrumOf(reference), spectrumOf(sample),
                                   observer);
    case LSpaceCase::Tristimulus:
        // Neither the observer passed in nor the source plays a part in this case: reference and
        // sample are both taken for the CIE 1931 2 degree observer.
        return Value::fromTristimulus(
            tristimulusReading(reference)->tristimulus(Spectrane::CIE1931_2Degree),
            tristimulusReading(sample)->tristimulus(Spectrane::CIE1931_2Degree));
    case LSpaceCase::None:
        break;
    }
    return Value();
}

} // namespace

// The pointer is borrowed from the reading, so the shared pointer must be kept while it is used.
// Callers take null to mean that the reading has no tristimulus side.
Colorimeter::ITristimulusReading *tristimulusReading(Meter::IReadingPtr const &reading)
{
    return Colorimeter::readingAs<Colorimeter::ITristimulusReading>(reading.data());
}

Colorimeter::ISpectralReading *spectralReading(Meter::IReadingPtr const &reading)
{
    return Colorimeter::readingAs<Colorimeter::ISpectralReading>(reading.data());
}

// Asks for more than the spectral interface: the spectrum must also be there and be valid. This is
// the condition under which spectrumOf() may be called.
bool hasSpectrum(Meter::IReadingPtr const &reading)
{
    Colorimeter::ISpectralReading *spectral = spectralReading(reading);
    QSharedPointer<Spectrane::Spectrum> const spectrum
        = spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    return spectrum && spectrum->isValid();
}

// Stricter than the test in lspaceCase(), which is content with the interface: here the value
// itself must be non-empty and pass isTristimulus().
bool hasFullTristimulus(Meter::IReadingPtr const &reading)
{
    Colorimeter::ITristimulusReading *tristimulus = tristimulusReading(reading);
    if (!tristimulus)
        return false;
    Spectrane::Tristimulus const value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    return !value.isEmpty() && value.isTristimulus();
}

double photometricRatio(ReadingRatio ratio, Meter::IReadingPtr const &source,
                        Meter::IReadingPtr const &sample, Spectrane::ColorMatchingFunctionType type)
{
    return photometricOf(ratio, source, sample, type);
}

double photometricRatio(ReadingRatio ratio, Meter::IReadingPtr const &source,
                        Meter::IReadingPtr const &sample,
                        QSharedPointer<Spectrane::ColorMatchingFunction> const &function)
{
    return photometricOf(ratio, source, sample, function);
}

// Takes no observer, since the radiometric formulas work on the spectra themselves. A reading
// without a spectral side gives 0.0.
double radiometricRatio(ReadingRatio ratio, Meter::IReadingPtr const &source,
                        Meter::IReadingPtr const &sample)
{
    Colorimeter::ISpectralReading *s = spectralReading(source);
    Colorimeter::ISpectralReading *p = spectralReading(sample);
    if (!s || !p)
        return 0.0;
    QSharedPointer<Spectrane::Spectrum> const from = s->spectrum();
    QSharedPointer<Spectrane::Spectrum> const to = p->spectrum();
    switch (ratio) {
    case ReadingRatio::Transmittance:
        return Spectrane::Transmittance::radiometricTransmittance(from, to);
    case ReadingRatio::Reflectance:
        return Spectrane::Reflectance::radiometricReflectance(from, to);
    case ReadingRatio::Absorptance:
        return Spectrane::Absorptance::radiometricAbsorptance(from, to);
    case ReadingRatio::OpticalDensity:
        return Spectrane::OpticalDensity::radiometricOpticalDensity(from, to);
    }
    return 0.0;
}

Meter::IReadingPtr spectralQuotient(Meter::IReadingPtr const &source,
                                    Meter::IReadingPtr const &sample)
{
    if (!hasSpectrum(source) || !hasSpectrum(sample))
        return Meter::IReadingPtr();
    Spectrane::Spectrum const ratio = spectrumOf(sample) / spectrumOf(source);
    // The ratio belongs to the moment the sample was read, also when the
    // measurement is read back later.
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(ratio, sample->timeStamp()));
}

// Divides sample by source and scales the quotient by the reference's spectrum. Where the sample
// is 40, the source 80 and the reference 0.9, the result is 0.5 * 0.9 = 0.45. One reading without
// a valid spectrum makes the whole result null, so callers must test it.
Meter::IReadingPtr spectralReflectance(Meter::IReadingPtr const &source,
                                       Meter::IReadingPtr const &reference,
                                       Meter::IReadingPtr const &sample)
{
    if (!hasSpectrum(source) || !hasSpectrum(reference) || !hasSpectrum(sample))
        return Meter::IReadingPtr();
    Spectrane::Spectrum const result
        = (spectrumOf(sample) / spectrumOf(source)) * spectrumOf(reference);
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(result, sample->timeStamp()));
}

double contrastFigure(ContrastFigure figure, Meter::IReadingPtr const &dark,
                      Meter::IReadingPtr const &light, Spectrane::ColorMatchingFunctionType type)
{
    return contrastFigureOf(figure, dark, light, type);
}

double contrastFigure(ContrastFigure figure, Meter::IReadingPtr const &dark,
                      Meter::IReadingPtr const &light,
                      QSharedPointer<Spectrane::ColorMatchingFunction> const &function)
{
    return contrastFigureOf(figure, dark, light, function);
}

// The order matters: spectra come first because only they let the chosen observer count, and all
// three are needed. If just the source lacks a spectrum, the answer is Tristimulus as long as
// reference and sample have tristimulus data, since the source is not looked at there.
LSpaceCase lspaceCase(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                      Meter::IReadingPtr const &sample)
{
    if (hasSpectrum(source) && hasSpectrum(reference) && hasSpectrum(sample))
        return LSpaceCase::Spectral;
    if (tristimulusReading(reference) && tristimulusReading(sample))
        return LSpaceCase::Tristimulus;
    return LSpaceCase::None;
}

// When lspaceCase() gives None, the result is a default Lab; ask lspaceCase() with the same
// readings to tell it from a computed one.
Spectrane::Lab labOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             Spectrane::ColorMatchingFunctionType type)
{
    return lspaceOf<Spectrane::Lab>(source, reference, sample, type);
}

Spectrane::Lab labOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             QSharedPointer<Spectrane::ColorMatchingFunction> const &function)
{
    return lspaceOf<Spectrane::Lab>(source, reference, sample, function);
}

Spectrane::Luv luvOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             Spectrane::ColorMatchingFunctionType type)
{
    return lspaceOf<Spectrane::Luv>(source, reference, sample, type);
}

Spectrane::Luv luvOfReadings(Meter::IReadingPtr const &source, Meter::IReadingPtr const &reference,
                             Meter::IReadingPtr const &sample,
                             QSharedPointer<Spectrane::ColorMatchingFunction> const &function)
{
    return lspaceOf<Spectrane::Luv>(source, reference, sample, function);
}

// Gives one level for each reading at the same position. A reading without tristimulus data gets a
// default value rather than being skipped: if the second of three lacks it, there are still three
// levels and the third keeps index 2.
QVector<Spectrane::Tristimulus> gammaLevels(QList<Meter::IReadingPtr> const &readings)
{
    QVector<Spectrane::Tristimulus> levels;
    levels.reserve(readings.size());
    for (Meter::IReadingPtr const &reading : readings) {
        Colorimeter::ITristimulusReading *tristimulus = tristimulusReading(reading);
        levels.append(tristimulus ? tristimulus->tristimulus(Spectrane::CIE1931_2Degree)
                                  : Spectrane::Tristimulus());
    }
    return levels;
}

} // namespace Application
