// The fields of the measurement kinds against the quantities they give,
// computed straight from the colour-science library:
// - data(m, true) of every field that reads a spectral measurement's
//   tristimulus values or time stamp (tristimulus, colorimetry, CIE, CCT,
//   RGB, date-time) over 10,000 spectral measurements, beside computing and
//   writing the same quantities from each reading's tristimulus values
//   with Spectrane and QString::number (within 3x asked);
// - data(m, true) of every temporal field on a cached flicker analysis,
//   beside reading the same quantities from held Spectrane::Flicker objects
//   and writing them alike (within 2x asked).

#include <benchsupport.h>

#include <mensurix/cctdatafield.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/colorimetrydatafield.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/temporaldatafield.h>
#include <mensurix/tristimulusdatafield.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/temporal/flicker.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Measurements;
using Application::IMeasurementPtr;
using Application::MeasurementDataFieldPtr;

namespace {

int const measurementCount = Bench::sized(10000, 500);
// A bare placeholder handed to the fields for each of their text arguments, so it adds no words or
// unit of its own. direct() also calls arg() on it, which returns a new string and leaves this
// shared one as it is.
QString const plain = QStringLiteral("%1");

// Measures only the first 100 readings, at 2500 to 7450 in steps of 50, and clones these in turn
// for the rest: reading 250 is a clone of reading 50, set to 5000. A count below 100 simply gives
// fewer distinct readings.
QList<Meter::IReadingPtr> spectralReadings(int count)
{
    Colorimeter::VirtualColorimeter meter;
    // reading() is fetched straight after measure(), with no event loop run in between, so the
    // delay is set to 0 before the first measurement.
    meter.setMeasurementDelay(0);
    // The mode has to give readings with tristimulus values, because the direct side casts each
    // one to ITristimulusReading.
    meter.setMode(Colorimeter::VirtualColorimeter::Spectral);
    meter.open();
    QList<Meter::IReadingPtr> readings;
    for (int i = 0; i < count; ++i) {
        if (i < 100) {
            meter.setCCT(2500 + 50 * i);
            meter.measure();
            readings.append(meter.reading());
        } else {
            readings.append(readings.at(i % 100)->clone());
        }
    }
    return readings;
}

// The sRGB primaries and white point as Yxy. The three luminances add up to the white's: 21.26 +
// 71.52 + 7.22 = 100. The RGB fields and the direct computation both take their profile from here,
// so a change reaches both sides.
Spectrane::ColorProfile profile()
{
    Spectrane::ColorProfile p;
    p.setName(QStringLiteral("sRGB"));
    p.setRed(Spectrane::Tristimulus::fromYxy(21.26, 0.64, 0.33));
    p.setGreen(Spectrane::Tristimulus::fromYxy(71.52, 0.30, 0.60));
    p.setBlue(Spectrane::Tristimulus::fromYxy(7.22, 0.15, 0.06));
    p.setWhite(Spectrane::Tristimulus::fromYxy(100.0, 0.3127, 0.3290));
    return p;
}

// Adds one field for each kind from first to last, both included; the same number for both adds a
// single kind. The number is cast to the field's enumeration without a range check, so callers
// must pass values the enumeration has. Field and Kind cannot be deduced from the arguments and
// are named at each call.
template<typename Field, typename Kind>
void add(QList<MeasurementDataFieldPtr> &fields, int first, int last)
{
    for (int kind = first; kind <= last; ++kind)
        fields << MeasurementDataFieldPtr(
            new Field(Kind(kind), kind, plain, plain, plain, 1.0, plain, true, false, true));
}

// Builds 35 fields: 6 tristimulus, 6 colorimetry, 8 CIE, 3 CCT, 11 RGB and the time stamp.
// direct() has to write the quantities of these same fields, so a kind added or removed here needs
// the same change there, or the ratio compares different work.
QList<MeasurementDataFieldPtr> readingFields()
{
    QList<MeasurementDataFieldPtr> fields;
    add<TristimulusDataField, TristimulusDataField::TristimulusFieldType>(fields, 0, 5);
    add<ColorimetryDataField, ColorimetryDataField::ColorimetryFieldType>(fields, 0, 5);
    // Kinds 2, 5 and 8 are left out; the eight that remain stand beside the eight coordinates
    // direct() writes.
    for (int kind : { 0, 1, 3, 4, 6, 7, 9, 10 })
        add<CIEDataField, CIEDataField::CIEFieldType>(fields, kind, kind);
    add<CCTDataField, CCTDataField::CCTFieldType>(fields, 0, 2);
    add<RGBDataField, RGBDataField::RGBDataType>(fields, 0, 10);
    // The cast gives null for the other field classes, so only the RGB fields receive the profile.
    for (MeasurementDataFieldPtr const &field : fields)
        if (auto *rgb = qobject_cast<RGBDataField *>(field.data()))
            rgb->setColorProfile(profile());
    fields << MeasurementDataFieldPtr(
        new DateTimeDataField(99, plain, plain, plain, 1.0, plain, true, false, true));
    return fields;
}

// Three decimals and an exponent: 95.047 becomes 9.505e+01.
QString exponent(double v)
{
    return QString::number(v, 'e', 3);
}

// Keeps trailing zeros, so 100 with one decimal becomes 100.0.
QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// What the fields write for one reading, computed directly: the values of
// both observers, the coordinates, one temperature lookup, one RGB
// conversion of the value and of the white, the time stamp.
int direct(Colorimeter::ITristimulusReading const &reading, Spectrane::ColorProfile const &p,
           Spectrane::RGB const &white)
{
    Spectrane::Tristimulus const two = reading.tristimulus(Spectrane::CIE1931_2Degree);
    Spectrane::Tristimulus const ten = reading.tristimulus(Spectrane::CIE1964_10Degree);
    QStringList texts;
    // The six values are written twice, 12 texts in all, to stand beside the six tristimulus and
    // the six colorimetry fields, each of which writes its own text.
    for (int twice = 0; twice < 2; ++twice)
        texts << exponent(two.X()) << exponent(two.Y()) << exponent(two.Z()) << exponent(ten.X())
              << exponent(ten.Y()) << exponent(ten.Z());
    // The coordinates come from the tristimulus values already held, not from the spectrum again.
    // The 10 degree values are used for xy alone; the temperature and RGB below rest on the 2
    // degree ones.
    QPointF const xy = two.CIExy();
    QPointF const uv = two.CIEuv();
    QPointF const upvp = two.CIEupvp();
    QPointF const xy10 = ten.CIExy();
    for (double c : { xy.x(), xy.y(), uv.x(), uv.y(), upvp.x(), upvp.y(), xy10.x(), xy10.y() })
        texts << fixed(c, 4);
    // One call fills all three through references. It takes the u, v pair, not u', v'.
    double cct = 0, mired = 0, duv = 0;
    Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv);
    texts << plain.arg(cct, 0, 'f', 0) << plain.arg(mired, 0, 'f', 1) << plain.arg(duv, 0, 'f', 4);
    Spectrane::RGB const rgb = Spectrane::RGB::fromTristimulus(p, two);
    double const values[3] = { rgb.R(), rgb.G(), rgb.B() };
    double const whites[3] = { white.R(), white.G(), white.B() };
    for (int c = 0; c < 3; ++c)
        texts << fixed(values[c], 1);
    // Each channel as a share of the white's, scaled to 8 and then 16 bits. Half the white's value
    // gives 127.5, written as 128, and 32767.5, written as 32768. Clamping comes before rounding,
    // so a negative channel of a colour outside the gamut is written as 0 and one above the white
    // as the top value.
    for (double top : { 255.0, 65535.0 })
        for (int c = 0; c < 3; ++c)
            texts << QString::number(qRound(std::clamp(values[c] / whites[c] * top, 0.0, top)));
    // The C locale keeps the text the same on every machine. With AP in the format hh counts to
    // twelve, so 15:04:00 is written as 03:04:00 PM.
    texts << QLocale::c().toString(reading.timeStamp(), QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
    return texts.size();
}

// Both sides work from the same reading objects: the fields through a StandardMeasurement around
// each reading, the direct side on the reading itself. Readings, measurements and fields are all
// built before either timing starts.
void readingFieldsAgainstSpectrane()
{
    QList<Meter::IReadingPtr> const readings = spectralReadings(measurementCount);
    QList<IMeasurementPtr> measurements;
    for (Meter::IReadingPtr const &reading : readings)
        measurements << IMeasurementPtr(new StandardMeasurement(reading));
    QList<MeasurementDataFieldPtr> const fields = readingFields();

    // One call of the lambda is a whole pass, each measurement asked for all its fields before the
    // next one: 10,000 measurements make 350,000 data() calls. The valid results are counted and
    // handed to Bench::keep, so the work has a result that is used.
    double const viaFields = Bench::nsPerCall(
        [&] {
            int filled = 0;
            for (IMeasurementPtr const &m : measurements)
                for (MeasurementDataFieldPtr const &field : fields)
                    filled += field->data(m, true).isValid();
            Bench::keep(filled);
        },
        1.0);

    Spectrane::ColorProfile const p = profile();
    // Converted once, ahead of the timing; direct() only divides by it, so the white's conversion
    // is no part of the direct figure.
    Spectrane::RGB const white = Spectrane::RGB::fromTristimulus(p, p.white());
    double const straight = Bench::nsPerCall(
        [&] {
            int filled = 0;
            for (Meter::IReadingPtr const &reading : readings)
                filled += direct(*dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data()),
                                 p, white);
            Bench::keep(filled);
        },
        1.0);
    std::printf("(%d fields)\n", int(fields.size()));
    Bench::report("every reading field, 10000 spectral measurements", viaFields,
                  "the same quantities from Spectrane", straight);
}

// Fifteen kinds, 3 to 6 left out. fromFlicker() writes fifteen texts for them, so the two must be
// changed together.
QList<int> const temporalKinds = { 0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 };

// The temporal quantities of one held analysis, written as the fields do.
int fromFlicker(Spectrane::Flicker const &f)
{
    // These three are read once and reused: the borderline frequency is derived from the
    // percentage, and the detection, acceptability and maximum figures take them as arguments.
    double const frequency = f.flickerFrequency();
    double const percent = f.percentFlicker();
    double const border = Spectrane::Flicker::stroboscopicEffectBorderlineFrequency(percent);
    QStringList texts;
    // The interval has six significant digits instead of fixed decimals, so a very short one keeps
    // its digits: 0.00005 is written as 5e-05. The text None is a constant that takes the place of
    // one field's answer.
    texts << QString::number(f.samplingInterval(), 'g', 6) << fixed(f.samplingRate(), 1)
          << QString::number(f.timeAmplitudes().size()) << fixed(frequency, 1)
          << fixed(f.flickerLevel(), 1) << fixed(percent, 1) << fixed(f.flickerIndex(), 4)
          << fixed(f.flickerModulationAmplitude(), 1)
          << fixed(Spectrane::Flicker::stroboscopicEffectDetection(frequency, percent), 1)
          << fixed(border, 1)
          << fixed(Spectrane::Flicker::stroboscopicEffectAcceptability(frequency, border), 1)
          << fixed(Spectrane::Flicker::maximumPercentFlicker(frequency), 1)
          << QStringLiteral("None") << fixed(f.flickerDCLevel(), 6)
          << fixed(f.totalFrequencyAmplitude(), 6);
    return texts.size();
}

// Runs through five simulated signals in turn and sets up each twice: as a measurement for the
// fields, and as a finished analysis in held. That analysis is made before the timing, so the
// direct side only reads and writes its values.
void temporalFieldsAgainstFlicker()
{
    int const count = Bench::sized(1000, 50);
    QList<IMeasurementPtr> measurements;
    QList<QSharedPointer<Spectrane::Flicker>> held;
    for (int i = 0; i < count; ++i) {
        auto const series
            = QSharedPointer<Spectrane::Flicker>::create(Spectrane::Flicker::simulate(i % 5));
        auto const reading = Meter::IReadingPtr(
            new Colorimeter::TemporalReading(series, QDateTime::currentDateTime()));
        measurements << IMeasurementPtr(new StandardMeasurement(reading));
        // The 200.0 must equal the limit set on the fields below; with different limits the two
        // sides could report different frequencies.
        held << QSharedPointer<Spectrane::Flicker>::create(Spectrane::Flicker(*series, 200.0));
    }
    QList<QSharedPointer<TemporalDataField>> fields;
    for (int kind : temporalKinds) {
        auto field = QSharedPointer<TemporalDataField>::create(
            TemporalDataField::TemporalDataType(kind), kind, plain, plain, plain, 1.0, plain, true,
            false, true);
        // The search limit of the field: the measurement analyses once and
        // keeps the result.
        field->setOverrideMaximumFlickerSearchFrequency(true);
        field->setMaximumFlickerSearchFrequency(200.0);
        field->setFormatStyle(Application::DecimalNotationFormat);
        fields << field;
    }

    double const viaFields = Bench::nsPerCall(
        [&] {
            int filled = 0;
            for (IMeasurementPtr const &m : measurements)
                for (auto const &field : fields)
                    filled += field->data(m, true).isValid();
            Bench::keep(filled);
        },
        1.0);
    double const straight = Bench::nsPerCall(
        [&] {
            int filled = 0;
            for (auto const &flicker : held)
                filled += fromFlicker(*flicker);
            Bench::keep(filled);
        },
        1.0);
    Bench::report("temporal fields, 1000 cached analyses", viaFields,
                  "the same from held Flicker objects", straight);
}

} // namespace

// The exit code is 0 whatever the ratios are: the limits of 3x and 2x are not checked here.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    readingFieldsAgainstSpectrane();
    temporalFieldsAgainstFlicker();
    return 0;
}
