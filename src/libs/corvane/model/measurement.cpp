#include "measurement.h"

#include "serializationcontext.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/indices/cri.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/idigitalfilter.h>
#include <spectrane/temporal/temporal.h>

#include <QMutex>
#include <QVector>
#include <memory>
#include <mutex>

namespace Application {
namespace Internal {

// What a measurement works out from its readings when a view or field first
// asks for it: most measurements of a long session are never asked, and
// each keeps only the pointer to these.
class DerivedValues
{
public:
    QSharedPointer<Spectrane::IDigitalFilter> filter;
    QSharedPointer<Spectrane::Temporal> temporalCache;
    QSharedPointer<Spectrane::Spectrum> spectrumCache;
    std::unique_ptr<Spectrane::RGB> rgb;
    std::unique_ptr<Spectrane::CRI> cri;
};

// The reading slots: the first held in place, the others in a vector made
// only for a measurement of several (most hold one, and a long session
// keeps every measurement).
class ReadingSlots
{
public:
    int size() const { return m_size; }
    Meter::IReadingPtr const &at(int index) const
    {
        return index == 0 ? m_first : m_others.at(index - 1);
    }
    Meter::IReadingPtr &operator[](int index) { return index == 0 ? m_first : m_others[index - 1]; }
    void resize(int size)
    {
        m_size = size;
        if (size == 0)
            m_first.reset();
        if (size <= 1) {
            m_others = QVector<Meter::IReadingPtr>();
            return;
        }
        // Room for the slots and no more: a growing vector would keep room
        // for twice as many.
        if (size - 1 > m_others.capacity())
            m_others.reserve(size - 1);
        m_others.resize(size - 1);
    }
    void assign(QVector<Meter::IReadingPtr> const &readings)
    {
        resize(readings.size());
        for (int i = 0; i < readings.size(); ++i)
            (*this)[i] = readings.at(i);
    }
    QList<Meter::IReadingPtr> toList() const
    {
        QList<Meter::IReadingPtr> list;
        list.reserve(m_size);
        for (int i = 0; i < m_size; ++i)
            list.append(at(i));
        return list;
    }

private:
    int m_size = 0;
    Meter::IReadingPtr m_first;
    QVector<Meter::IReadingPtr> m_others;
};

class MeasurementPrivate
{
public:
    // Made under the mutex, which the temporal values are read under too:
    // a pool thread invalidates while the views read.
    DerivedValues &derived()
    {
        if (!derivedValues)
            derivedValues = std::make_unique<DerivedValues>();
        return *derivedValues;
    }

    int count = 0;
    // The temporal cache holds what the readings give: with no derived
    // values, or none cached, that the presented reading holds no series.
    bool temporalCacheValid = false;
    ReadingSlots readings;
    std::unique_ptr<DerivedValues> derivedValues;
    QBasicMutex mutex;
};

} // namespace Internal

namespace {

bool isActive(QSharedPointer<Spectrane::IDigitalFilter> const &filter)
{
    return filter && filter->isEnabled() && filter->isValid();
}

} // namespace

Measurement::Measurement(MeasurementTypeId type)
    : IMeasurement(type)
    , d(new Internal::MeasurementPrivate)
{ }

Measurement::~Measurement() = default;

int Measurement::count() const
{
    return d->count;
}

Meter::IReadingPtr Measurement::reading() const
{
    return reading(count() - 1);
}

Meter::IReadingPtr Measurement::reading(int index) const
{
    if (index < 0 || index >= d->readings.size())
        return Meter::IReadingPtr();
    return d->readings.at(index);
}

QList<QSharedPointer<Meter::IReading>> Measurement::readings() const
{
    return d->readings.toList();
}

QSharedPointer<Spectrane::Tristimulus>
Measurement::tristimulus(Spectrane::ColorMatchingFunctionType) const
{
    return QSharedPointer<Spectrane::Tristimulus>();
}

QSharedPointer<Spectrane::Tristimulus>
Measurement::tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return QSharedPointer<Spectrane::Tristimulus>();
}

void Measurement::invalidateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter>, bool, double)
{
    std::lock_guard<QBasicMutex> locker(d->mutex);
    if (d->derivedValues)
        d->derivedValues->temporalCache.reset();
    d->temporalCacheValid = false;
}

void Measurement::updateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter> filter,
                                      bool overrideFrequency, double frequency)
{
    std::lock_guard<QBasicMutex> locker(d->mutex);
    if (d->derivedValues)
        d->derivedValues->temporalCache.reset();
    bool const active = isActive(filter);
    if (!active && !overrideFrequency)
        return;
    QSharedPointer<Spectrane::Temporal> const series = temporal();
    if (!series) {
        // Known to have none until the next invalidation: a measurement
        // without a light-level series is not asked its reading again by
        // every temporal field it is shown or checked in (and keeps no
        // derived values for that).
        d->temporalCacheValid = true;
        if (d->derivedValues)
            d->derivedValues->filter = filter;
        return;
    }

    QVector<double> samples = series->timeAmplitudes();
    double const minimum = series->minimumAmplitude();
    if (minimum > 0 && !samples.isEmpty())
        for (double &sample : samples)
            sample -= minimum;
    // With the frequency overridden but no usable filter the samples go
    // through unfiltered.
    QVector<double> filtered = active ? filter->filter(series->samplingRate(), samples) : samples;
    if (minimum > 0 && !filtered.isEmpty())
        for (double &sample : filtered)
            sample += minimum;

    Internal::DerivedValues &derived = d->derived();
    if (auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data())) {
        double const searchFrequency
            = overrideFrequency ? frequency : flicker->maximumflickerSearchFrequency();
        derived.temporalCache.reset(new Spectrane::Flicker(
            series->samplingInterval(), filtered, series->minimumAmplitudeLimit(),
            series->maximumAmplitudeLimit(), searchFrequency));
    } else {
        derived.temporalCache.reset(new Spectrane::Temporal(series->samplingInterval(), filtered,
                                                            series->minimumAmplitudeLimit(),
                                                            series->maximumAmplitudeLimit()));
    }
    d->temporalCacheValid = true;
    derived.filter = filter;
}

QSharedPointer<Spectrane::Temporal>
Measurement::temporal(QSharedPointer<Spectrane::IDigitalFilter> filter, bool overrideFrequency,
                      double frequency)
{
    if (!isActive(filter) && !overrideFrequency)
        return temporal();
    {
        std::lock_guard<QBasicMutex> locker(d->mutex);
        if (d->temporalCacheValid)
            return d->derivedValues ? d->derivedValues->temporalCache
                                    : QSharedPointer<Spectrane::Temporal>();
    }
    // Not under the mutex: the build takes it itself, and a kind may
    // replace the build.
    updateTemporalCache(filter, overrideFrequency, frequency);
    std::lock_guard<QBasicMutex> locker(d->mutex);
    return d->derivedValues ? d->derivedValues->temporalCache
                            : QSharedPointer<Spectrane::Temporal>();
}

QSharedPointer<Spectrane::Temporal> Measurement::temporal() const
{
    Meter::IReadingPtr const presented = reading();
    if (auto const *temporalReading
        = Colorimeter::readingAs<Colorimeter::ITemporalReading>(presented.data()))
        return temporalReading->temporal();
    return QSharedPointer<Spectrane::Temporal>();
}

QSharedPointer<Spectrane::Spectrum> Measurement::spectrum() const
{
    Meter::IReadingPtr const presented = reading();
    if (auto const *spectral
        = Colorimeter::readingAs<Colorimeter::ISpectralReading>(presented.data()))
        return spectral->spectrum();
    return QSharedPointer<Spectrane::Spectrum>();
}

QSharedPointer<Spectrane::Spectrum> Measurement::spectrum(double start, double end, double delta,
                                                          InterpolationMethod method)
{
    Internal::DerivedValues &derived = derivedValues();
    if (derived.spectrumCache && derived.spectrumCache->isSimilar(start, end, delta))
        return derived.spectrumCache;
    Meter::IReadingPtr const presented = reading();
    QSharedPointer<Spectrane::Spectrum> source;
    if (auto const *spectral
        = Colorimeter::readingAs<Colorimeter::ISpectralReading>(presented.data()))
        source = spectral->spectrum();
    // A spectrum short of amplitudes (damaged input) is not resampled: the
    // interpolation would read past them.
    if (source && source->isValid())
        derived.spectrumCache.reset(
            new Spectrane::Spectrum(source->interpolate(start, end, delta, method)));
    else
        derived.spectrumCache.reset();
    return derived.spectrumCache;
}

Spectrane::RGB Measurement::rgb(Spectrane::ColorProfile const &profile)
{
    Internal::DerivedValues &derived = derivedValues();
    if (!derived.rgb)
        derived.rgb = std::make_unique<Spectrane::RGB>();
    if (derived.rgb->profile() != profile)
        derived.rgb->setProfile(profile);
    return *derived.rgb;
}

Spectrane::CRI Measurement::cri(QSharedPointer<Spectrane::Spectrum> reference,
                                double referenceColorTemperature)
{
    QSharedPointer<Spectrane::Spectrum> const presented = spectrum();
    if (!presented)
        return Spectrane::CRI();
    Spectrane::Spectrum const referenceSpectrum = reference ? *reference : Spectrane::Spectrum();
    Spectrane::Spectrum const test = *presented;
    if (test.isEmpty())
        return Spectrane::CRI();
    Internal::DerivedValues &derived = derivedValues();
    if (!derived.cri || derived.cri->referenceColorTemperature() != referenceColorTemperature
        || derived.cri->reference() != referenceSpectrum || derived.cri->measurement() != test)
        derived.cri
            = std::make_unique<Spectrane::CRI>(test, referenceSpectrum, referenceColorTemperature);
    return *derived.cri;
}

void Measurement::setReading(int index, QSharedPointer<Meter::IReading> reading)
{
    if (index < 0 || index >= d->readings.size())
        return;
    d->readings[index] = reading;
    forgetDerived();
    onReadingChanged();
}

void Measurement::setReadings(QList<QSharedPointer<Meter::IReading>> readings)
{
    if (readings.size() != d->readings.size())
        return;
    d->readings.assign(readings.toVector());
    forgetDerived();
    onReadingChanged();
}

void Measurement::forgetDerived()
{
    // What was worked out from the readings before is not theirs now: the
    // filtered series and the resampled spectrum are made again when next
    // asked for.
    std::lock_guard<QBasicMutex> locker(d->mutex);
    d->temporalCacheValid = false;
    if (d->derivedValues) {
        d->derivedValues->temporalCache.reset();
        d->derivedValues->spectrumCache.reset();
    }
}

Internal::DerivedValues &Measurement::derivedValues()
{
    std::lock_guard<QBasicMutex> locker(d->mutex);
    return d->derived();
}

void Measurement::setSpectrum(Spectrane::Spectrum const &) { }

void Measurement::setRGB(Spectrane::RGB const &) { }

void Measurement::setCRI(Spectrane::CRI const &) { }

void Measurement::onReadingChanged() { }

bool Measurement::isEmpty() const
{
    for (int i = 0; i < d->readings.size(); ++i)
        if (d->readings.at(i))
            return false;
    return true;
}

bool Measurement::isValid() const
{
    return !isEmpty();
}

void Measurement::setCount(int count)
{
    if (count < 0 || count == d->count)
        return;
    d->count = count;
    d->readings.resize(count);
}

void Measurement::serialize(QMap<QString, QVariant> &data,
                            Core::ISerializationContext *context) const
{
    IMeasurement::serialize(data, context);
    QList<QVariant> references;
    references.reserve(d->readings.size());
    for (int i = 0; i < d->readings.size(); ++i) {
        Meter::IReadingPtr const &slot = d->readings.at(i);
        auto *object = dynamic_cast<QObject *>(slot.data());
        references.append(object && context ? context->serialize(object) : QVariant());
    }
    data.insert(QStringLiteral("MeasurementCount"), d->count);
    data.insert(QStringLiteral("Readings"), references);
}

void Measurement::deserialize(QMap<QString, QVariant> const &data,
                              Core::ISerializationContext *context)
{
    int const count = data.value(QStringLiteral("MeasurementCount")).toInt();
    QList<QVariant> const references = data.value(QStringLiteral("Readings")).toList();
    QVector<Meter::IReadingPtr> filled;
    if (!references.isEmpty() && context) {
        filled.reserve(references.size());
        if (auto *general = dynamic_cast<SerializationContext *>(context)) {
            for (QVariant const &reference : references)
                filled.append(general->deserializeReading(reference));
        } else {
            for (QVariant const &reference : references) {
                auto const *reading
                    = dynamic_cast<Meter::IReading *>(context->deserialize(reference));
                if (reading)
                    filled.append(reading->clone());
            }
        }
    }
    d->count = count;
    d->readings.assign(filled);
    IMeasurement::deserialize(data, context);
}

} // namespace Application
