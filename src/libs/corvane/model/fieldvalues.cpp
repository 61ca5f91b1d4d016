/*
 * Turns measurements into the numbers and texts of data fields. One path gets a tristimulus from a
 * measurement, either from its reading or from a spectrum the field supplies, and rgbFieldValue
 * turns a tristimulus into RGB components, codes or packed colours. The other path asks a temporal
 * series for a quantity, which temporalQuantityText then writes with the decimals that suit it.
 * Functions that return bool write their output argument only on success, so callers must test the
 * result before using it.
 */
#include "fieldvalues.h"

#include "measurement.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <cmath>

namespace Application {

// The decimals count digits after the point of the mantissa: 1234.5 with 2 gives "1.23e+03".
QString scientificText(double value, int decimals)
{
    return QString::number(value, 'e', decimals);
}

QString fixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The digits count significant figures, and trailing zeros are dropped: 12.345 with 3 gives
// "12.3", while 1234.5 with 3 switches to "1.23e+03". The asterisk takes its precision from the
// argument list, so digits must stay an int and come before value.
QString significantText(double value, int digits)
{
    return QString::asprintf("%.*g", digits, value);
}

// The result is a raw pointer into the reading that hold refers to, so the caller must keep hold
// for as long as it uses the pointer. A null measurement, or one that is not a Measurement, gives
// null and leaves hold as it was.
Colorimeter::ITristimulusReading *tristimulusReadingOf(IMeasurementPtr const &measurement,
                                                       Meter::IReadingPtr &hold)
{
    auto const m = qSharedPointerObjectCast<Measurement>(measurement);
    if (!m)
        return nullptr;
    hold = m->reading();
    return Colorimeter::readingAs<Colorimeter::ITristimulusReading>(hold.data());
}

// The range test relies on the enumerators from FlickerFrequencyQuantity to
// MaximumPercentFlickerQuantity being contiguous; the other two lie outside that test and are
// named one by one.
bool isFlickerQuantity(int quantity)
{
    return (quantity >= FlickerFrequencyQuantity && quantity <= MaximumPercentFlickerQuantity)
        || quantity == FlickerDCLevelQuantity || quantity == TotalFrequencyAmplitudeQuantity;
}

// A null series, a series of another type and an empty flicker result all give null. The pointer
// is borrowed from series and must not outlive it.
Spectrane::Flicker const *flickerOf(QSharedPointer<Spectrane::Temporal> const &series)
{
    auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data());
    return flicker && !flicker->isEmpty() ? flicker : nullptr;
}

// Tells whether the data behind a quantity is present, not that temporalQuantity will give a
// number for it: from a series without flicker data, that function answers only the sampling
// interval and rate.
bool hasTemporalQuantity(int quantity, QSharedPointer<Spectrane::Temporal> const &series,
                         int highestQuantity)
{
    if ((quantity >= 0 && quantity <= 6) || quantity == PhotometricTypeQuantity)
        return series && !series->isEmpty();
    // The caller's highestQuantity also limits the DC level and the total amplitude, so a flicker
    // quantity above it is refused even when the flicker data is there.
    if (quantity >= FlickerFrequencyQuantity && quantity <= highestQuantity
        && isFlickerQuantity(quantity))
        return flickerOf(series) != nullptr;
    return false;
}

bool temporalQuantity(int quantity, QSharedPointer<Spectrane::Temporal> const &series,
                      double &value)
{
    if (!series || series->isEmpty())
        return false;
    // These two need only a non-empty series, so they are answered before the flicker check, which
    // would refuse a plain Temporal.
    switch (quantity) {
    case SamplingIntervalQuantity:
        value = series->samplingInterval();
        return true;
    case SamplingRateQuantity:
        value = series->samplingRate();
        return true;
    default:
        break;
    }
    Spectrane::Flicker const *flicker = flickerOf(series);
    if (!isFlickerQuantity(quantity) || !flicker)
        return false;
    switch (quantity) {
    case FlickerFrequencyQuantity:
        value = flicker->flickerFrequency();
        return true;
    case FlickerLevelQuantity:
        value = flicker->flickerLevel();
        return true;
    case PercentFlickerQuantity:
        value = flicker->percentFlicker();
        return true;
    case FlickerIndexQuantity:
        value = flicker->flickerIndex();
        return true;
    case FlickerModulationAmplitudeQuantity:
        value = flicker->flickerModulationAmplitude();
        return true;
    case StroboscopicEffectDetectionQuantity:
        value = Spectrane::Flicker::stroboscopicEffectDetection(flicker->flickerFrequency(),
                                                                flicker->percentFlicker());
        return true;
    case StroboscopicBorderlineFrequencyQuantity:
        value
            = Spectrane::Flicker::stroboscopicEffectBorderlineFrequency(flicker->percentFlicker());
        return true;
    // Acceptability needs the borderline frequency as its second argument, so that is first worked
    // out from the percent flicker, as in the case above.
    case StroboscopicEffectAcceptabilityQuantity:
        value = Spectrane::Flicker::stroboscopicEffectAcceptability(
            flicker->flickerFrequency(),
            Spectrane::Flicker::stroboscopicEffectBorderlineFrequency(flicker->percentFlicker()));
        return true;
    case MaximumPercentFlickerQuantity:
        value = Spectrane::Flicker::maximumPercentFlicker(flicker->flickerFrequency());
        return true;
    case FlickerDCLevelQuantity:
        value = flicker->flickerDCLevel();
        return true;
    case TotalFrequencyAmplitudeQuantity:
        value = flicker->totalFrequencyAmplitude();
        return true;
    default:
        return false;
    }
}

// Only some quantities heed the style, and any style other than decimal counts as scientific for
// them. A DC level of 0.0123456 reads "0.012346" or "1.23e-02"; a percent flicker always gets one
// decimal.
QString temporalQuantityText(int quantity, double v, MeasurementDataFieldFormat style)
{
    bool const decimal = style == DecimalNotationFormat;
    switch (quantity) {
    case SamplingIntervalQuantity:
        return QString::number(v, 'g', 6);
    case FlickerIndexQuantity:
        return fixedText(v, 4);
    case FlickerLevelQuantity:
        return decimal ? fixedText(v, 1) : scientificText(v, 1);
    case FlickerDCLevelQuantity:
    case TotalFrequencyAmplitudeQuantity:
        return decimal ? fixedText(v, 6) : scientificText(v, 2);
    default:
        return fixedText(v, 1);
    }
}

namespace {

double clamped(double value, double top)
{
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negatives. roundedHalfUp depends on this, as converting NaN or an out-of-range double
    // to an integer is undefined.
    if (!(value > 0.0))
        return 0.0;
    return value > top ? top : value;
}

quint32 roundedHalfUp(double value)
{
    return quint32(std::floor(value + 0.5));
}

} // namespace

// The kind numbers match the types of the RGB rows in datafieldrows.cpp, so the two must change
// together. An unknown kind gives an invalid QVariant.
QVariant rgbFieldValue(Spectrane::ColorProfile const &profile,
                       Spectrane::Tristimulus const &tristimulus, int kind, double scale,
                       MeasurementDataFieldFormat style, bool formatted)
{
    Spectrane::RGB const rgb = Spectrane::RGB::fromTristimulus(profile, tristimulus);
    Spectrane::RGB const white = Spectrane::RGB::fromTristimulus(profile, profile.white());
    double const components[3] = { rgb.R(), rgb.G(), rgb.B() };
    double const whites[3] = { white.R(), white.G(), white.B() };
    // Codes are relative to the profile's white in the same channel, and a zero white gives 0
    // instead of a division by zero. A component of 50 against a white of 100, at scale 1 and top
    // 255, gives 127.5.
    auto code = [&](int channel, double top) {
        double const w = whites[channel];
        double const relative = w != 0.0 ? components[channel] / w : 0.0;
        return clamped(relative * scale * top, top);
    };
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        // Kinds 0 to 2 are neither divided by the white nor clamped, so negative and large values
        // come through; only infinities and NaN are turned away.
        double const v = components[kind] * scale;
        if (!std::isfinite(v))
            return QVariant();
        if (!formatted)
            return v;
        if (style == ScientificNotationFormat)
            return scientificText(v, 1);
        return fixedText(v, 1);
    }
    case 3:
    case 4:
    case 5: {
        double const c = code(kind - 3, 255.0);
        // The unformatted code keeps its fraction: 127.5 is returned as it is, while the text
        // shows 128.
        if (!formatted)
            return c;
        return QString::number(roundedHalfUp(c));
    }
    case 7:
    case 8:
    case 9: {
        double const c = code(kind - 7, 65535.0);
        if (!formatted)
            return c;
        return QString::number(roundedHalfUp(c));
    }
    case 6: {
        // An opaque ARGB colour value, as the table shows it.
        quint32 const r = roundedHalfUp(code(0, 255.0));
        quint32 const g = roundedHalfUp(code(1, 255.0));
        quint32 const b = roundedHalfUp(code(2, 255.0));
        // Clamping keeps each code within 8 bits, so the channels cannot overlap. Codes 255, 128
        // and 0 pack to 0xFFFF8000, whether or not formatted is set.
        return QVariant::fromValue<uint>(0xFF000000u | r << 16 | g << 8 | b);
    }
    case 10: {
        // The codes are held in 64 bits because red is shifted by 32, which a 32-bit type cannot
        // do.
        quint64 const r = roundedHalfUp(code(0, 65535.0));
        quint64 const g = roundedHalfUp(code(1, 65535.0));
        quint64 const b = roundedHalfUp(code(2, 65535.0));
        // Each channel is padded to four hex digits so that the text can be split by position:
        // 65535, 32768 and 0 give "ffff80000000".
        if (formatted)
            return QString::asprintf("%04llx%04llx%04llx", static_cast<unsigned long long>(r),
                                     static_cast<unsigned long long>(g),
                                     static_cast<unsigned long long>(b));
        return QVariant::fromValue<qulonglong>(r << 32 | g << 16 | b);
    }
    default:
        return QVariant();
    }
}

namespace {

template<typename Source>
Spectrane::Tristimulus observeWith(MeasurementDataField const &field, Source const &source,
                                   bool tenDegree)
{
    // The ten-degree request wins over the field's own colour matching function, which in turn
    // wins over the 1931 two-degree default.
    if (tenDegree)
        return source.tristimulus(Spectrane::CIE1964_10Degree);
    if (field.supportsColorMatchingFunction()) {
        QSharedPointer<Spectrane::ColorMatchingFunction> const function
            = field.colorMatchingFunction();
        if (function)
            return source.tristimulus(function);
    }
    return source.tristimulus(Spectrane::CIE1931_2Degree);
}

} // namespace

bool observedTristimulus(MeasurementDataField const &field, IMeasurementPtr const &measurement,
                         bool tenDegree, Spectrane::Tristimulus &out)
{
    // Declared outside the helper so that the reading stays referenced until observeWith has
    // finished with the raw pointer.
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading const *reading = tristimulusReadingOf(measurement, hold);
    if (!reading)
        return false;
    out = observeWith(field, *reading, tenDegree);
    return true;
}

bool observedSpectrumTristimulus(MeasurementDataField const &field,
                                 IMeasurementPtr const &measurement,
                                 Spectrane::SpectralRange const &range, bool tenDegree,
                                 Spectrane::Tristimulus &out)
{
    // The cast serves only as a type check; the spectrum itself comes from the field, limited by
    // range.
    if (!qSharedPointerObjectCast<Measurement>(measurement))
        return false;
    QSharedPointer<Spectrane::Spectrum> const spectrum = field.spectrum(measurement, range);
    if (!spectrum)
        return false;
    out = observeWith(field, *spectrum, tenDegree);
    return true;
}

} // namespace Application
