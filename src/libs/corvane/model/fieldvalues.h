#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>

#include <meter/ireading.h>

#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace Colorimeter {
class ITristimulusReading;
}

namespace Spectrane {
class ColorProfile;
class Flicker;
class SpectralRange;
class Temporal;
class Tristimulus;
} // namespace Spectrane

namespace Application {

// The values of data fields that the measuring workspace and the
// calibration programs compute alike, each in fields of their own classes.

// Number texts of the data fields, all in the C locale whatever the user's
// language. Exponent notation with `decimals` digits after the point and a
// signed exponent of at least two digits (1.235e+02).
QString scientificText(double value, int decimals);
// Fixed point with `decimals` digits after the point.
QString fixedText(double value, int decimals);
// C printf "%.*g": at most `digits` significant digits, no trailing zeros.
QString significantText(double value, int digits);

// The tristimulus interface of a measurement's presented reading, which
// `hold` keeps for the caller; null when the measurement is not an
// Application::Measurement or its reading gives no tristimulus values.
Colorimeter::ITristimulusReading *tristimulusReadingOf(IMeasurementPtr const &measurement,
                                                       Meter::IReadingPtr &hold);

// The tristimulus value a field computes with: the CIE 1964 observer's when
// `tenDegree`, else the field's colour-matching function when the field
// follows one and has one, else the CIE 1931 observer's. From the
// measurement's reading; false without a tristimulus reading.
bool observedTristimulus(MeasurementDataField const &field, IMeasurementPtr const &measurement,
                         bool tenDegree, Spectrane::Tristimulus &out);
// The same from the measurement's spectrum over the range; false without one.
bool observedSpectrumTristimulus(MeasurementDataField const &field,
                                 IMeasurementPtr const &measurement,
                                 Spectrane::SpectralRange const &range, bool tenDegree,
                                 Spectrane::Tristimulus &out);

// The sampling and flicker quantities of a light-level series, by the
// numbers under which the temporal fields of both programs know them.
enum TemporalQuantity : int {
    SamplingIntervalQuantity = 0,
    SamplingRateQuantity = 1,
    SampleCountQuantity = 2,
    FlickerFrequencyQuantity = 7,
    FlickerLevelQuantity = 8,
    PercentFlickerQuantity = 9,
    FlickerIndexQuantity = 10,
    FlickerModulationAmplitudeQuantity = 11,
    StroboscopicEffectDetectionQuantity = 12,
    StroboscopicBorderlineFrequencyQuantity = 13,
    StroboscopicEffectAcceptabilityQuantity = 14,
    MaximumPercentFlickerQuantity = 15,
    PhotometricTypeQuantity = 16,
    FlickerDCLevelQuantity = 17,
    TotalFrequencyAmplitudeQuantity = 18
};

// The flicker quantities (7 to 15, 17 and 18) need a flicker analysis.
bool isFlickerQuantity(int quantity);
// The flicker analysis of a series: a non-empty Spectrane::Flicker, or null.
Spectrane::Flicker const *flickerOf(QSharedPointer<Spectrane::Temporal> const &series);
// Whether the series gives the quantity: quantities 0 to 6 and 16 for any
// non-empty series, the flicker quantities up to `highestQuantity` for a
// series with a flicker analysis.
bool hasTemporalQuantity(int quantity, QSharedPointer<Spectrane::Temporal> const &series,
                         int highestQuantity);
// The number of a quantity (not the sample count or the photometric type);
// false when the series does not give it.
bool temporalQuantity(int quantity, QSharedPointer<Spectrane::Temporal> const &series,
                      double &value);
// The text of a formatted quantity v (already scaled) in the style.
QString temporalQuantityText(int quantity, double v, MeasurementDataFieldFormat style);

// The values of the RGB fields of one CIE 1931 tristimulus value under a
// colour profile: 0 to 2 R, G, B; 3 to 5 their 8-bit and 7 to 9 their
// 16-bit codes relative to the profile's white (a zero white component
// gives code 0), clamped; 6 the opaque colour 0xFFrrggbb as an unsigned
// number in both forms; 10 the three 16-bit codes, "%04x%04x%04x" as text
// and packed into one 48-bit number otherwise. Invalid for another kind
// and for a value the profile turns into no number.
QVariant rgbFieldValue(Spectrane::ColorProfile const &profile,
                       Spectrane::Tristimulus const &tristimulus, int kind, double scale,
                       MeasurementDataFieldFormat style, bool formatted);

} // namespace Application
