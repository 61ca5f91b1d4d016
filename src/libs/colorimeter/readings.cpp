/*
 * Implements the base readings, whose queries answer with neutral values, and three concrete
 * readings that hold tristimulus values, a spectrum or a time series. Saving has one path:
 * serialize() fills a map, the variant operators wrap that map and the stream operators wrap the
 * variant. Loading runs the same path backwards and ends in each class's private read(). Its flag
 * separates the two callers: deserialize() resets a time stamp the map lacks, while the variant
 * operators keep the one the reading already has.
 */
#include "readings.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QDataStream>
#include <QHash>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <limits>

namespace Colorimeter {

namespace {

// These keys are used for both writing and reading; changing one means that data saved under the
// old key is no longer found.
QString const TimeStampKey = QStringLiteral("TimeStamp");
QString const SpectrumKey = QStringLiteral("Spectrum");
QString const TemporalKey = QStringLiteral("Temporal");

// The observers a tristimulus reading persists, with their keys. Values under
// observer 2 have no key and are not written.
struct ObserverKey
{
    Spectrane::ColorMatchingFunctionType type;
    char const *key;
};

// Drives both serialize() and read(), so a new row is enough to make another observer persistent
// in both directions.
ObserverKey const ObserverKeys[] = {
    { Spectrane::CIE1931_2Degree, "Tristimulus_2Degree" },
    { Spectrane::CIE1964_10Degree, "Tristimulus_10Degree" },
    { Spectrane::CIE1931_2DegreeJuddVos, "Tristimulus_JV2Degree" },
};

// A missing key gives an invalid variant and so a null date; callers that want to keep an older
// time must test for the key first.
QDateTime timeFrom(QVariantMap const &map)
{
    return map.value(TimeStampKey).toDateTime();
}

// The series has no persistent form of its own, so the reading keeps its
// samples and limits here.
QVariant temporalToVariant(Spectrane::Temporal const &temporal)
{
    // Each sample becomes a variant of its own, the generic list form that temporalFromVariant()
    // takes apart again.
    QVariantList amplitudes;
    QVector<double> const samples = temporal.timeAmplitudes();
    amplitudes.reserve(samples.size());
    for (double sample : samples)
        amplitudes.append(sample);
    QVariantMap map { { QStringLiteral("SamplingInterval"), temporal.samplingInterval() },
                      { QStringLiteral("Amplitudes"), amplitudes },
                      { QStringLiteral("MinimumLimit"), temporal.minimumAmplitudeLimit() },
                      { QStringLiteral("MaximumLimit"), temporal.maximumAmplitudeLimit() },
                      { QStringLiteral("CalibrationFactor"), temporal.calibrationFactor() },
                      { QStringLiteral("PhotometricType"), temporal.photometricType() } };
    // A flicker series keeps its search band, so that it reads back as a
    // flicker series with the same analysis.
    if (auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(&temporal))
        map.insert(QStringLiteral("MaximumFlickerSearchFrequency"),
                   flicker->maximumflickerSearchFrequency());
    return map;
}

// Gives 0.0 for a missing key as well as for a value that is no number: "12.5" reads as 12.5,
// "abc" as 0.0. A caller cannot tell these cases from a stored zero.
double numberFrom(QVariantMap const &map, QString const &key)
{
    bool ok = false;
    double const value = map.value(key).toDouble(&ok);
    return ok ? value : 0.0;
}

// Rebuilds the plain series only. The flicker search band is left to TemporalReading::read(),
// which wraps the result when the map holds one.
Spectrane::Temporal temporalFromVariant(QVariant const &variant)
{
    QVariantMap const map = variant.toMap();
    QVector<double> samples;
    QVariant const stored = map.value(QStringLiteral("Amplitudes"));
    // Readers of large states may hand the numbers over packed.
    if (stored.userType() == qMetaTypeId<QVector<double>>()) {
        // The packed vector is taken over whole, without converting sample by sample.
        samples = stored.value<QVector<double>>();
    } else {
        QVariantList const amplitudes = stored.toList();
        samples.reserve(amplitudes.size());
        // An entry that is no number becomes 0.0 instead of being dropped, so the later samples
        // keep their place in time.
        for (QVariant const &amplitude : amplitudes)
            samples.append(amplitude.toDouble());
    }
    // Without samples the other entries are ignored and a default series is returned.
    if (samples.isEmpty())
        return Spectrane::Temporal();
    bool ok = false;
    // The flag separates a missing type from a stored 0: without the key the series gets -1, with
    // a stored 0 it gets 0.
    int const type = map.value(QStringLiteral("PhotometricType")).toInt(&ok);
    // The three numbers after the samples are minimum, maximum and calibration factor. All are
    // doubles, so the compiler would not notice if two were swapped.
    return Spectrane::Temporal(numberFrom(map, QStringLiteral("SamplingInterval")), samples,
                               numberFrom(map, QStringLiteral("MinimumLimit")),
                               numberFrom(map, QStringLiteral("MaximumLimit")),
                               numberFrom(map, QStringLiteral("CalibrationFactor")),
                               ok ? type : -1);
}

// Shared by the stream operators of the three concrete readings; the inner operator is the variant
// form that belongs to the reading's type.
template<typename Reading> QDataStream &writeReading(QDataStream &stream, Reading const &reading)
{
    QVariant variant;
    variant << reading;
    return stream << variant;
}

template<typename Reading> QDataStream &readReading(QDataStream &stream, Reading &reading)
{
    QVariant variant;
    stream >> variant;
    // After a failed read the reading stays untouched instead of being filled from an incomplete
    // variant. The caller learns of the failure from the stream's status.
    if (stream.status() == QDataStream::Ok)
        variant >> reading;
    return stream;
}

} // namespace

// ColorimeterReading

ColorimeterReading::ColorimeterReading() = default;
ColorimeterReading::~ColorimeterReading() = default;

// This answer and the ones below ignore their arguments, so no filter, sensor or channel number is
// out of range here. A derived reading overrides those its instrument can supply.
Spectrane::Tristimulus ColorimeterReading::tristimulus(Spectrane::ColorMatchingFunctionType) const
{
    return Spectrane::Tristimulus();
}

QString ColorimeterReading::aperture() const
{
    return QString();
}
QString ColorimeterReading::bandwidth() const
{
    return QString();
}
QStringList ColorimeterReading::accessories() const
{
    return {};
}
QStringList ColorimeterReading::filters() const
{
    return {};
}
// The answer for "no mode" is -1, the same value temporalFromVariant() uses for a series without a
// type.
Spectrane::PhotometricType ColorimeterReading::accessoryPhotometricMode() const
{
    return -1;
}
Spectrane::RadiometricType ColorimeterReading::accessoryRadiometricMode() const
{
    return Spectrane::RadiometricTypeUnspecified;
}
RangeMode ColorimeterReading::rangeMode() const
{
    return NoRangeMode;
}
QString ColorimeterReading::range() const
{
    return QString();
}
QString ColorimeterReading::speed() const
{
    return QString();
}
NDFilterMode ColorimeterReading::NDFilterMode() const
{
    return NoNDFilterMode;
}
QString ColorimeterReading::NDFilter() const
{
    return QString();
}
ExposureMode ColorimeterReading::exposureMode() const
{
    return NoExposureMode;
}
double ColorimeterReading::exposureTime(int) const
{
    return 0.0;
}
double ColorimeterReading::exposureFrames(int) const
{
    return 0.0;
}
short ColorimeterReading::energyMode() const
{
    return -1;
}
TriggerMode ColorimeterReading::triggerMode() const
{
    return NoTriggerMode;
}
SyncMode ColorimeterReading::syncMode() const
{
    return NoSync;
}
double ColorimeterReading::syncFrequency() const
{
    return 0.0;
}
ViewShutterMode ColorimeterReading::viewShutterMode() const
{
    return NoViewShutterMode;
}
AverageMode ColorimeterReading::averageMode() const
{
    return NoAverageMode;
}
short ColorimeterReading::averageCount() const
{
    return 0;
}
MeterEmulation ColorimeterReading::meterEmulation() const
{
    return NoMeterEmulation;
}
QString ColorimeterReading::meterEmulationDescription() const
{
    return QString();
}
double ColorimeterReading::maximumFlickerSearchFrequency() const
{
    return 0.0;
}
// Not const, unlike the other queries of this class, so it cannot be called through a const
// reading.
double ColorimeterReading::temperature(int)
{
    return 0.0;
}
int ColorimeterReading::maximumPixelData() const
{
    return 0;
}
QVector<int> ColorimeterReading::pixels(PixelDataType) const
{
    return {};
}
// First and last index both answer 0, which must not be taken for a range of one pixel: last -
// first + 1 would give 1 although pixels() is empty.
int ColorimeterReading::firstPixelIndex() const
{
    return 0;
}
int ColorimeterReading::lastPixelIndex() const
{
    return 0;
}
int ColorimeterReading::tristimulusPixels(FilterType, short, PixelDataType) const
{
    return 0;
}
Spectrane::Tristimulus
ColorimeterReading::tristimulusChannel(short, Spectrane::ColorMatchingFunctionType) const
{
    return Spectrane::Tristimulus();
}
// With false here, the two zeros that follow describe no range.
bool ColorimeterReading::isCustomPixelRangeEnabled() const
{
    return false;
}
int ColorimeterReading::customPixelRangeStartIndex() const
{
    return 0;
}
int ColorimeterReading::customPixelRangeEndIndex() const
{
    return 0;
}

// SpectroradiometerReading

SpectroradiometerReading::SpectroradiometerReading() = default;
SpectroradiometerReading::~SpectroradiometerReading() = default;

// Answers with a null pointer, not with an empty spectrum, so callers must test it before use.
QSharedPointer<Spectrane::Spectrum> SpectroradiometerReading::spectrum() const
{
    return {};
}

// TristimulusReading

namespace Internal {

class TristimulusReadingPrivate
{
public:
    // Keyed by the observer's number. It can hold observers that ObserverKeys does not list; those
    // can be asked for but are lost on saving.
    QHash<int, Spectrane::Tristimulus> values;
    QDateTime time;
};

class TemporalReadingPrivate
{
public:
    // May be null. Copying this block copies the pointer, so the copies of a reading share one
    // series.
    QSharedPointer<Spectrane::Temporal> temporal;
    QDateTime time;
};

} // namespace Internal

TristimulusReading::TristimulusReading()
    : d(new Internal::TristimulusReadingPrivate)
{ }

TristimulusReading::TristimulusReading(Spectrane::Tristimulus const &tristimulus,
                                       Spectrane::ColorMatchingFunctionType type,
                                       QDateTime const &time)
    : d(new Internal::TristimulusReadingPrivate)
{
    d->values.insert(type, tristimulus);
    d->time = time;
}

TristimulusReading::TristimulusReading(double Y, Spectrane::ColorMatchingFunctionType type,
                                       QDateTime const &time)
    : TristimulusReading(Spectrane::Tristimulus::fromY(Y), type, time)
{ }

// The base copies the meter's identity and the new block takes the values and the time. QHash
// shares its data until one side writes, so later changes to one reading do not show in the other.
TristimulusReading::TristimulusReading(TristimulusReading const &other)
    : Meter::MeterReading(other)
    , d(new Internal::TristimulusReadingPrivate(*other.d))
{ }

TristimulusReading &TristimulusReading::operator=(TristimulusReading const &other)
{
    *d = *other.d;
    // The base class's assignment is not called, so serial number and model have to be carried
    // over explicitly. The other two readings do the same.
    setMeterIdentity(other.serialNumber(), other.model());
    return *this;
}

TristimulusReading::~TristimulusReading()
{
    delete d;
}

// The time stamp is written even when it is null, whereas an observer without a value gets no key
// at all. Entries already in the map under other keys are left alone.
void TristimulusReading::serialize(QMap<QString, QVariant> &data,
                                   Core::ISerializationContext *) const
{
    data.insert(TimeStampKey, d->time);
    writeMeterIdentity(data);
    for (ObserverKey const &observer : ObserverKeys) {
        auto const found = d->values.constFind(observer.type);
        if (found == d->values.constEnd())
            continue;
        QVariant value;
        value << found.value();
        data.insert(QLatin1String(observer.key), value);
    }
}

void TristimulusReading::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *)
{
    read(data, false);
}

// Given a map without a time stamp, a reading taken at 10:00 still says 10:00 after the variant
// operator (true) but has a null time after deserialize() (false).
void TristimulusReading::read(QVariantMap const &map, bool keepMissingTime)
{
    if (!keepMissingTime || map.contains(TimeStampKey))
        d->time = timeFrom(map);
    readMeterIdentity(map);
    // An observer named in the map replaces the value held for it; one the map does not name is
    // left as it is.
    for (ObserverKey const &observer : ObserverKeys) {
        auto const found = map.constFind(QLatin1String(observer.key));
        if (found == map.constEnd())
            continue;
        Spectrane::Tristimulus value;
        found.value() >> value;
        d->values.insert(observer.type, value);
    }
}

// The concrete readings answer 100, 101 and 102, so the number tells them apart without a cast.
// The values must stay distinct.
int TristimulusReading::type() const
{
    return 100;
}

QSharedPointer<Meter::IReading> TristimulusReading::clone() const
{
    return QSharedPointer<Meter::IReading>(new TristimulusReading(*this));
}

QDateTime TristimulusReading::timeStamp() const
{
    return d->time;
}

// True with no values at all, since the loop then never runs, and also when each stored value is
// itself empty. qAsConst keeps the loop from detaching a hash shared with a copy.
bool TristimulusReading::isEmpty() const
{
    for (Spectrane::Tristimulus const &value : qAsConst(d->values)) {
        if (!value.isEmpty())
            return false;
    }
    return true;
}

// An observer without a value gives a default one. QHash::value() inserts nothing, so asking does
// not alter what is saved later.
Spectrane::Tristimulus
TristimulusReading::tristimulus(Spectrane::ColorMatchingFunctionType type) const
{
    return d->values.value(type, Spectrane::Tristimulus());
}

Spectrane::Tristimulus
TristimulusReading::tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    // Stored values cannot be re-evaluated under another observer.
    return Spectrane::Tristimulus();
}

// SpectralReading

SpectralReading::SpectralReading() = default;

// Keeps the caller's spectrum itself, not a copy. It must not be changed once tristimulus() has
// been called, because the remembered value would not follow.
SpectralReading::SpectralReading(QSharedPointer<Spectrane::Spectrum> spectrum,
                                 QDateTime const &time)
{
    d.spectrum = std::move(spectrum);
    d.time = time;
}

// Copies the spectrum first, so the caller's object stays independent of the reading.
SpectralReading::SpectralReading(Spectrane::Spectrum const &spectrum, QDateTime const &time)
    : SpectralReading(QSharedPointer<Spectrane::Spectrum>::create(spectrum), time)
{ }

// The copy shares the spectrum and also takes over the remembered tristimulus, which stays valid
// because it belongs to that same spectrum.
SpectralReading::SpectralReading(SpectralReading const &other)
    : Meter::MeterReading(other)
    , d(other.d)
{ }

SpectralReading &SpectralReading::operator=(SpectralReading const &other)
{
    d = other.d;
    setMeterIdentity(other.serialNumber(), other.model());
    return *this;
}

SpectralReading::~SpectralReading() = default;

void SpectralReading::serialize(QMap<QString, QVariant> &data, Core::ISerializationContext *) const
{
    data.insert(TimeStampKey, d.time);
    writeMeterIdentity(data);
    QVariant spectrum;
    // A missing spectrum is written as an empty one, so the key is always present. Read back, the
    // pointer is no longer null, which is why isEmpty() tests for both.
    spectrum << (d.spectrum ? *d.spectrum : Spectrane::Spectrum());
    data.insert(SpectrumKey, spectrum);
}

void SpectralReading::deserialize(QMap<QString, QVariant> const &data,
                                  Core::ISerializationContext *)
{
    read(data, false);
}

void SpectralReading::read(QVariantMap const &map, bool keepMissingTime)
{
    if (!keepMissingTime || map.contains(TimeStampKey))
        d.time = timeFrom(map);
    readMeterIdentity(map);
    // A new spectrum is created instead of writing into the old one, which copies of this reading
    // and callers of spectrum() may still share. If the map has no spectrum the new one stays
    // empty, whatever keepMissingTime says.
    auto spectrum = QSharedPointer<Spectrane::Spectrum>::create();
    if (map.contains(SpectrumKey))
        map.value(SpectrumKey) >> *spectrum;
    d.spectrum = spectrum;
    // Values derived from the spectrum that was replaced no longer hold.
    d.cached.type = -1;
}

int SpectralReading::type() const
{
    return 101;
}

QSharedPointer<Meter::IReading> SpectralReading::clone() const
{
    return QSharedPointer<Meter::IReading>(new SpectralReading(*this));
}

QDateTime SpectralReading::timeStamp() const
{
    return d.time;
}

bool SpectralReading::isEmpty() const
{
    return !d.spectrum || d.spectrum->isEmpty();
}

// Remembers one observer at a time. Asking for the 2-degree observer twice computes once; asking
// for the 10-degree one in between replaces the value, and the next 2-degree request computes
// again.
Spectrane::Tristimulus SpectralReading::tristimulus(Spectrane::ColorMatchingFunctionType type) const
{
    if (d.cached.type == int(type))
        return d.cached;
    // Nothing is remembered on this way out, so a spectrum read in later is evaluated normally.
    if (!d.spectrum)
        return Spectrane::Tristimulus();
    Spectrane::Tristimulus const value = d.spectrum->tristimulus(type);
    // Only an observer the kind's byte holds is kept, and the kind is set
    // after the value: a copy of the value may write the padding it shares.
    if (int(type) >= 0 && int(type) <= std::numeric_limits<signed char>::max()) {
        // The cast to the base assigns the value part alone. With a limit of 127, observer 127 is
        // remembered while 128 is computed on each call.
        static_cast<Spectrane::Tristimulus &>(d.cached) = value;
        d.cached.type = static_cast<signed char>(type);
    }
    return value;
}

// Computed on each call: the remembered value is identified by an observer number, which a
// function passed in as an object does not supply.
Spectrane::Tristimulus
SpectralReading::tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const
{
    if (!cmf || !d.spectrum)
        return Spectrane::Tristimulus();
    return d.spectrum->tristimulus(cmf);
}

// Hands out the reading's own pointer, which is null for a default-constructed reading.
QSharedPointer<Spectrane::Spectrum> SpectralReading::spectrum() const
{
    return d.spectrum;
}

// TemporalReading

TemporalReading::TemporalReading()
    : d(new Internal::TemporalReadingPrivate)
{ }

// A null series is accepted; isEmpty() then answers true and serialize() leaves the series out.
TemporalReading::TemporalReading(QSharedPointer<Spectrane::Temporal> temporal,
                                 QDateTime const &time)
    : d(new Internal::TemporalReadingPrivate)
{
    d->temporal = std::move(temporal);
    d->time = time;
}

// Copies the pointer, not the samples. read() puts a new series in place of the old pointer, so
// loading into one copy leaves the other unchanged.
TemporalReading::TemporalReading(TemporalReading const &other)
    : Meter::MeterReading(other)
    , d(new Internal::TemporalReadingPrivate(*other.d))
{ }

TemporalReading &TemporalReading::operator=(TemporalReading const &other)
{
    *d = *other.d;
    setMeterIdentity(other.serialNumber(), other.model());
    return *this;
}

TemporalReading::~TemporalReading()
{
    delete d;
}

// The series and its time stamp are kept so that a saved temporal reading
// comes back with its data.
void TemporalReading::serialize(QMap<QString, QVariant> &data, Core::ISerializationContext *) const
{
    data.insert(TimeStampKey, d->time);
    writeMeterIdentity(data);
    // Without a series no key is written, and read() relies on that to tell "no series" from a
    // stored one.
    if (d->temporal)
        data.insert(TemporalKey, temporalToVariant(*d->temporal));
}

void TemporalReading::deserialize(QMap<QString, QVariant> const &data,
                                  Core::ISerializationContext *)
{
    read(data, false);
}

void TemporalReading::read(QVariantMap const &map, bool keepMissingTime)
{
    if (!keepMissingTime || map.contains(TimeStampKey))
        d->time = timeFrom(map);
    readMeterIdentity(map);
    // A stored entry always yields a series object, even one without samples; isEmpty() has to be
    // asked to tell whether it holds data.
    if (map.contains(TemporalKey)) {
        QVariant const stored = map.value(TemporalKey);
        Spectrane::Temporal const series = temporalFromVariant(stored);
        bool flicker = false;
        double const band = stored.toMap()
                                .value(QStringLiteral("MaximumFlickerSearchFrequency"))
                                .toDouble(&flicker);
        // A flicker series needs all three: a band that reads as a number, a finite value and at
        // least one sample. Otherwise the data comes back as a plain series, so a band of NaN
        // costs the flicker analysis but not the samples.
        if (flicker && std::isfinite(band) && !series.timeAmplitudes().isEmpty())
            d->temporal = QSharedPointer<Spectrane::Flicker>::create(series, band);
        else
            d->temporal = QSharedPointer<Spectrane::Temporal>::create(series);
    } else if (!keepMissingTime) {
        // Only deserialize() clears the old series when the map has none; the variant operator
        // leaves it in place, as it does the time stamp.
        d->temporal.reset();
    }
}

int TemporalReading::type() const
{
    return 102;
}

QSharedPointer<Meter::IReading> TemporalReading::clone() const
{
    return QSharedPointer<Meter::IReading>(new TemporalReading(*this));
}

QDateTime TemporalReading::timeStamp() const
{
    return d->time;
}

bool TemporalReading::isEmpty() const
{
    return !d->temporal || d->temporal->isEmpty();
}

QSharedPointer<Spectrane::Temporal> TemporalReading::temporal() const
{
    return d->temporal;
}

// Variant and stream forms

QVariant &operator<<(QVariant &variant, TristimulusReading const &reading)
{
    // Starts from an empty map, so nothing the variant held before survives. The context may be
    // null because serialize() does not use it.
    QVariantMap map;
    reading.serialize(map, nullptr);
    variant = map;
    return variant;
}

// Passes true, so a reading keeps its own time when the map has none. read() is private, hence the
// friend declaration in the class.
QVariant const &operator>>(QVariant const &variant, TristimulusReading &reading)
{
    reading.read(variant.toMap(), true);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, TristimulusReading const &reading)
{
    return writeReading(stream, reading);
}

QDataStream &operator>>(QDataStream &stream, TristimulusReading &reading)
{
    return readReading(stream, reading);
}

QVariant &operator<<(QVariant &variant, SpectralReading const &reading)
{
    QVariantMap map;
    reading.serialize(map, nullptr);
    variant = map;
    return variant;
}

// Only the time stamp is kept when missing; the spectrum is replaced in any case, by an empty one
// if the map has none.
QVariant const &operator>>(QVariant const &variant, SpectralReading &reading)
{
    reading.read(variant.toMap(), true);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, SpectralReading const &reading)
{
    return writeReading(stream, reading);
}

QDataStream &operator>>(QDataStream &stream, SpectralReading &reading)
{
    return readReading(stream, reading);
}

QVariant &operator<<(QVariant &variant, TemporalReading const &reading)
{
    QVariantMap map;
    reading.serialize(map, nullptr);
    variant = map;
    return variant;
}

// A map without a series leaves both the old series and, if its key is missing too, the old time
// in place.
QVariant const &operator>>(QVariant const &variant, TemporalReading &reading)
{
    reading.read(variant.toMap(), true);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, TemporalReading const &reading)
{
    return writeReading(stream, reading);
}

QDataStream &operator>>(QDataStream &stream, TemporalReading &reading)
{
    return readReading(stream, reading);
}

} // namespace Colorimeter
