#include "measurement.h"

#include "serializationcontext.h"

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/indices/cri.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/idigitalfilter.h>
#include <spectrane/temporal/temporal.h>

#include <QHash>
#include <QVector>
#include <memory>
#include <mutex>

namespace Application {
namespace Internal {

class MeasurementPrivate
{
public:
    int count = 0;
    QVector<Meter::IReadingPtr> readings;
    // The temporal fields are guarded by the mutex: a pool thread
    // invalidates while the views read.
    QSharedPointer<Spectrane::IDigitalFilter> filter;
    QSharedPointer<Spectrane::Temporal> temporalCache;
    QSharedPointer<Spectrane::Spectrum> spectrumCache;
    // Made when first asked for: most measurements are never shown in the
    // views that ask, and an empty colour profile and rendering result
    // would take more memory than the rest of the measurement besides its
    // reading.
    std::unique_ptr<Spectrane::RGB> rgb;
    std::unique_ptr<Spectrane::CRI> cri;
    bool temporalCacheValid = false;
    QHash<int, QSharedPointer<Spectrane::Tristimulus>> tristimulus;
    std::mutex mutex;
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
Measurement::tristimulus(Spectrane::ColorMatchingFunctionType type) const
{
    return d->tristimulus.value(static_cast<int>(type));
}

QSharedPointer<Spectrane::Tristimulus>
Measurement::tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return QSharedPointer<Spectrane::Tristimulus>();
}

void Measurement::invalidateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter>, bool, double)
{
    std::lock_guard<std::mutex> locker(d->mutex);
    d->temporalCache.reset();
    d->temporalCacheValid = false;
}

void Measurement::updateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter> filter,
                                      bool overrideFrequency, double frequency)
{
    std::lock_guard<std::mutex> locker(d->mutex);
    d->temporalCache.reset();
    bool const active = isActive(filter);
    if (!active && !overrideFrequency)
        return;
    QSharedPointer<Spectrane::Temporal> const series = temporal();
    if (!series) {
        d->filter = filter;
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

    if (auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data())) {
        double const searchFrequency
            = overrideFrequency ? frequency : flicker->maximumflickerSearchFrequency();
        d->temporalCache.reset(new Spectrane::Flicker(
            series->samplingInterval(), filtered, series->minimumAmplitudeLimit(),
            series->maximumAmplitudeLimit(), searchFrequency));
    } else {
        d->temporalCache.reset(new Spectrane::Temporal(series->samplingInterval(), filtered,
                                                       series->minimumAmplitudeLimit(),
                                                       series->maximumAmplitudeLimit()));
    }
    d->temporalCacheValid = true;
    d->filter = filter;
}

QSharedPointer<Spectrane::Temporal>
Measurement::temporal(QSharedPointer<Spectrane::IDigitalFilter> filter, bool overrideFrequency,
                      double frequency)
{
    if (!isActive(filter) && !overrideFrequency)
        return temporal();
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        if (d->temporalCacheValid)
            return d->temporalCache;
    }
    // Not under the mutex: the build takes it itself, and a kind may
    // replace the build.
    updateTemporalCache(filter, overrideFrequency, frequency);
    std::lock_guard<std::mutex> locker(d->mutex);
    return d->temporalCache;
}

QSharedPointer<Spectrane::Temporal> Measurement::temporal() const
{
    Meter::IReadingPtr const presented = reading();
    if (auto const *temporalReading
        = dynamic_cast<Colorimeter::ITemporalReading *>(presented.data()))
        return temporalReading->temporal();
    return QSharedPointer<Spectrane::Temporal>();
}

QSharedPointer<Spectrane::Spectrum> Measurement::spectrum() const
{
    Meter::IReadingPtr const presented = reading();
    if (auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(presented.data()))
        return spectral->spectrum();
    return QSharedPointer<Spectrane::Spectrum>();
}

QSharedPointer<Spectrane::Spectrum> Measurement::spectrum(double start, double end, double delta,
                                                          InterpolationMethod method)
{
    if (d->spectrumCache && d->spectrumCache->isSimilar(start, end, delta))
        return d->spectrumCache;
    Meter::IReadingPtr const presented = reading();
    QSharedPointer<Spectrane::Spectrum> source;
    if (auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(presented.data()))
        source = spectral->spectrum();
    // A spectrum short of amplitudes (damaged input) is not resampled: the
    // interpolation would read past them.
    if (source && source->isValid())
        d->spectrumCache.reset(
            new Spectrane::Spectrum(source->interpolate(start, end, delta, method)));
    else
        d->spectrumCache.reset();
    return d->spectrumCache;
}

Spectrane::RGB Measurement::rgb(Spectrane::ColorProfile const &profile)
{
    if (!d->rgb)
        d->rgb = std::make_unique<Spectrane::RGB>();
    if (d->rgb->profile() != profile)
        d->rgb->setProfile(profile);
    return *d->rgb;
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
    if (!d->cri || d->cri->referenceColorTemperature() != referenceColorTemperature
        || d->cri->reference() != referenceSpectrum || d->cri->measurement() != test)
        d->cri
            = std::make_unique<Spectrane::CRI>(test, referenceSpectrum, referenceColorTemperature);
    return *d->cri;
}

void Measurement::setReading(int index, QSharedPointer<Meter::IReading> reading)
{
    if (index < 0 || index >= d->readings.size())
        return;
    d->readings[index] = reading;
    onReadingChanged();
}

void Measurement::setReadings(QList<QSharedPointer<Meter::IReading>> readings)
{
    if (readings.size() != d->readings.size())
        return;
    d->readings = readings.toVector();
    onReadingChanged();
}

void Measurement::setSpectrum(Spectrane::Spectrum const &) { }

void Measurement::setRGB(Spectrane::RGB const &) { }

void Measurement::setCRI(Spectrane::CRI const &) { }

void Measurement::onReadingChanged() { }

bool Measurement::isEmpty() const
{
    for (Meter::IReadingPtr const &slot : d->readings)
        if (slot)
            return false;
    return true;
}

bool Measurement::isValid() const
{
    return !isEmpty();
}

bool Measurement::settlesRestoredSlots() const
{
    return true;
}

void Measurement::setCount(int count)
{
    if (count < 0 || count == d->count)
        return;
    d->count = count;
    // Room for the slots and no more: a long session keeps every
    // measurement, and a growing vector would keep room for twice as many.
    if (count > d->readings.capacity())
        d->readings.reserve(count);
    d->readings.resize(count);
}

void Measurement::serialize(QMap<QString, QVariant> &data,
                            Core::ISerializationContext *context) const
{
    IMeasurement::serialize(data, context);
    QList<QVariant> references;
    references.reserve(d->readings.size());
    for (Meter::IReadingPtr const &slot : d->readings) {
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
    d->readings = filled;
    IMeasurement::deserialize(data, context);
}

} // namespace Application
