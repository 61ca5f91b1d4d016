/*
 * Keeps the readings of a measurement in numbered slots and derives time series, spectra, RGB and
 * colour rendering values from the last one counted. The first slot lies in the object itself;
 * further slots and derived values share one block, made on demand and reached through an atomic
 * pointer. The mutex guards the making of that block and the filtered time series with its valid
 * flag. Replacing readings through setReading() or setReadings() fills the slots, drops what was
 * derived from the old ones and then calls onReadingChanged(). Saving writes one reference per
 * slot, and restoring rebuilds the slots from those references.
 */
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
// asks for it, and the slots beyond the first of a measurement of several
// readings: most measurements of a long session hold one reading and are
// never asked, and each keeps only the pointer to these.
class MeasurementExtras
{
public:
    // Slot 1 onwards, so slot 2 is element 1. Empty while there is at most one slot, which
    // slotCount() relies on.
    QVector<Meter::IReadingPtr> otherReadings;
    QSharedPointer<Spectrane::IDigitalFilter> filter;
    // Read together with m_temporalCacheValid: null with the flag set means that the reading is
    // known to have no series.
    QSharedPointer<Spectrane::Temporal> temporalCache;
    QSharedPointer<Spectrane::Spectrum> spectrumCache;
    std::unique_ptr<Spectrane::RGB> rgb;
    std::unique_ptr<Spectrane::CRI> cri;
};

} // namespace Internal

namespace {

// A null, disabled or invalid filter counts as none. Both temporal() and updateTemporalCache()
// decide by this test, so they agree on when a build is needed.
bool isActive(QSharedPointer<Spectrane::IDigitalFilter> const &filter)
{
    return filter && filter->isEnabled() && filter->isValid();
}

} // namespace

Measurement::Measurement(MeasurementTypeId type)
    : IMeasurement(type)
{ }

Measurement::~Measurement()
{
    delete m_extras.load(std::memory_order_acquire);
}

// Null until something needs the block. The acquire pairs with the release in derivedUnlocked(),
// so a thread that sees the pointer also sees a fully constructed block.
Internal::MeasurementExtras *Measurement::extras() const
{
    return m_extras.load(std::memory_order_acquire);
}

int Measurement::count() const
{
    return m_count;
}

// The last counted slot is the one presented: with a count of 3 that is slot 2. A count of 0 asks
// for index -1 and gets null from the range check.
Meter::IReadingPtr Measurement::reading() const
{
    return reading(count() - 1);
}

// The range check belongs here because slot() has none and would go through a null block.
Meter::IReadingPtr Measurement::reading(int index) const
{
    if (index < 0 || index >= slotCount())
        return Meter::IReadingPtr();
    return slot(index);
}

// Keeps positions: an empty slot appears as a null pointer in the list.
QList<QSharedPointer<Meter::IReading>> Measurement::readings() const
{
    QList<Meter::IReadingPtr> list;
    int const size = slotCount();
    list.reserve(size);
    for (int i = 0; i < size; ++i)
        list.append(slot(i));
    return list;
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

// Needed whenever the filter or the frequency changes: temporal() returns a valid cache without
// comparing it with its arguments.
void Measurement::invalidateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter>, bool, double)
{
    std::lock_guard<QBasicMutex> locker(m_mutex);
    if (Internal::MeasurementExtras *made = extras())
        made->temporalCache.reset();
    m_temporalCacheValid = false;
}

// Builds the filtered series under the mutex. Code called from here must not lock it again; the
// plain temporal() below takes no lock.
void Measurement::updateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter> filter,
                                      bool overrideFrequency, double frequency)
{
    std::lock_guard<QBasicMutex> locker(m_mutex);
    if (Internal::MeasurementExtras *made = extras())
        made->temporalCache.reset();
    bool const active = isActive(filter);
    if (!active && !overrideFrequency)
        return;
    QSharedPointer<Spectrane::Temporal> const series = temporal();
    if (!series) {
        // Known to have none until the next invalidation: a measurement
        // without a light-level series is not asked its reading again by
        // every temporal field it is shown or checked in (and keeps no
        // derived values for that).
        m_temporalCacheValid = true;
        if (Internal::MeasurementExtras *made = extras())
            made->filter = filter;
        return;
    }

    // The filter works on the samples above the minimum, which is added back afterwards. With a
    // minimum of 2, samples 2, 5, 3 go in as 0, 3, 1. A minimum of zero or less leaves them as
    // they are.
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

    // The unlocked variant, because this method already holds the mutex and derivedValues() would
    // wait for it forever.
    Internal::MeasurementExtras &derived = derivedUnlocked();
    // A Flicker series stays a Flicker, so callers can still cast the result to it. The frequency
    // matters only in this case; a plain Temporal is built without it.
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
    m_temporalCacheValid = true;
    derived.filter = filter;
}

// Without a usable filter or an overridden frequency the reading's own series is returned and the
// cache is left alone. Otherwise the cached series is used, and built first if it is not valid.
QSharedPointer<Spectrane::Temporal>
Measurement::temporal(QSharedPointer<Spectrane::IDigitalFilter> filter, bool overrideFrequency,
                      double frequency)
{
    if (!isActive(filter) && !overrideFrequency)
        return temporal();
    {
        std::lock_guard<QBasicMutex> locker(m_mutex);
        if (m_temporalCacheValid) {
            Internal::MeasurementExtras const *made = extras();
            return made ? made->temporalCache : QSharedPointer<Spectrane::Temporal>();
        }
    }
    // Not under the mutex: the build takes it itself, and a kind may
    // replace the build.
    updateTemporalCache(filter, overrideFrequency, frequency);
    // Locked again to copy the shared pointer, as another thread may be resetting it. The copy
    // keeps the series alive for the caller even if the cache is dropped later.
    std::lock_guard<QBasicMutex> locker(m_mutex);
    Internal::MeasurementExtras const *made = extras();
    return made ? made->temporalCache : QSharedPointer<Spectrane::Temporal>();
}

QSharedPointer<Spectrane::Temporal> Measurement::temporal() const
{
    // The local pointer keeps the reading alive while the cast, unowned pointer into it is used.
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

// Only one resampled spectrum is kept. A request that isSimilar() does not match replaces it, so
// callers alternating between two ranges resample each time. Null when the reading has no valid
// spectrum.
QSharedPointer<Spectrane::Spectrum> Measurement::spectrum(double start, double end, double delta,
                                                          InterpolationMethod method)
{
    Internal::MeasurementExtras &derived = derivedValues();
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

// Returns a copy of a kept object, so the profile is set only when it differs from the last one.
// The object is made from the profile alone, so new readings need not discard it.
Spectrane::RGB Measurement::rgb(Spectrane::ColorProfile const &profile)
{
    Internal::MeasurementExtras &derived = derivedValues();
    if (!derived.rgb)
        derived.rgb = std::make_unique<Spectrane::RGB>();
    if (derived.rgb->profile() != profile)
        derived.rgb->setProfile(profile);
    return *derived.rgb;
}

// The kept result is reused only if the test spectrum, the reference and the colour temperature
// all equal those it was made from. A new reading is therefore noticed here, without
// forgetDerived() dropping the result. A null reference counts as an empty spectrum, and a missing
// or empty test spectrum gives a default CRI before any block is made.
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
    Internal::MeasurementExtras &derived = derivedValues();
    if (!derived.cri || derived.cri->referenceColorTemperature() != referenceColorTemperature
        || derived.cri->reference() != referenceSpectrum || derived.cri->measurement() != test)
        derived.cri
            = std::make_unique<Spectrane::CRI>(test, referenceSpectrum, referenceColorTemperature);
    return *derived.cri;
}

// An index without a slot is ignored; setCount() makes the slots. The hook runs last, so an
// override finds the new reading and no series or spectrum of the old one.
void Measurement::setReading(int index, QSharedPointer<Meter::IReading> reading)
{
    if (index < 0 || index >= slotCount())
        return;
    slot(index) = reading;
    forgetDerived();
    onReadingChanged();
}

// All or nothing: with three slots, a list of two changes nothing.
void Measurement::setReadings(QList<QSharedPointer<Meter::IReading>> readings)
{
    if (readings.size() != slotCount())
        return;
    assignSlots(readings.toVector());
    forgetDerived();
    onReadingChanged();
}

// Leaves the block itself in place, since it also holds the slots beyond the first.
void Measurement::forgetDerived()
{
    // What was worked out from the readings before is not theirs now: the
    // filtered series and the resampled spectrum are made again when next
    // asked for.
    std::lock_guard<QBasicMutex> locker(m_mutex);
    m_temporalCacheValid = false;
    if (Internal::MeasurementExtras *made = extras()) {
        made->temporalCache.reset();
        made->spectrumCache.reset();
    }
}

// Not to be called with the mutex held. The lock covers only the making of the block; the
// reference stays good afterwards because the block is kept until the destructor.
Internal::MeasurementExtras &Measurement::derivedValues()
{
    std::lock_guard<QBasicMutex> locker(m_mutex);
    return derivedUnlocked();
}

// The caller holds the mutex; otherwise two threads could each make a block and one would be lost.
Internal::MeasurementExtras &Measurement::derivedUnlocked()
{
    Internal::MeasurementExtras *made = extras();
    if (!made) {
        made = new Internal::MeasurementExtras;
        m_extras.store(made, std::memory_order_release);
    }
    return *made;
}

// Counts the slots that exist, filled or not: two further slots make 3. It can differ from m_count
// after restoring, so loops over the slots use this.
int Measurement::slotCount() const
{
    Internal::MeasurementExtras const *made = extras();
    if (made && !made->otherReadings.isEmpty())
        return made->otherReadings.size() + 1;
    return m_hasFirstSlot ? 1 : 0;
}

Meter::IReadingPtr const &Measurement::slot(int index) const
{
    return index == 0 ? m_firstReading : extras()->otherReadings.at(index - 1);
}

// The index must be below slotCount(). The reference is good only until the slots are next
// resized.
Meter::IReadingPtr &Measurement::slot(int index)
{
    return index == 0 ? m_firstReading : extras()->otherReadings[index - 1];
}

// Readings in the slots that remain are kept: going from 3 to 2 drops only the last, and growing
// adds null slots. The size must not be negative.
void Measurement::resizeSlots(int size)
{
    m_hasFirstSlot = size > 0;
    if (size == 0)
        m_firstReading.reset();
    if (size <= 1) {
        // Assigning a new vector gives the memory back, and a block that was never made is not
        // made just to be emptied.
        if (Internal::MeasurementExtras *made = extras())
            made->otherReadings = QVector<Meter::IReadingPtr>();
        return;
    }
    QVector<Meter::IReadingPtr> &others = derivedValues().otherReadings;
    // Room for the slots and no more: a growing vector would keep room
    // for twice as many.
    if (size - 1 > others.capacity())
        others.reserve(size - 1);
    others.resize(size - 1);
}

// Resizes first so that every index is valid. Leaves m_count to the caller.
void Measurement::assignSlots(QVector<Meter::IReadingPtr> const &readings)
{
    resizeSlots(readings.size());
    for (int i = 0; i < readings.size(); ++i)
        slot(i) = readings.at(i);
}

// This setter and the two after it drop what they are given: here the values come from the
// readings or are worked out on request.
void Measurement::setSpectrum(Spectrane::Spectrum const &) { }

void Measurement::setRGB(Spectrane::RGB const &) { }

void Measurement::setCRI(Spectrane::CRI const &) { }

// Hook for subclasses, called by setReading() and setReadings() but not by setCount() or
// deserialize().
void Measurement::onReadingChanged() { }

// Three slots holding only null pointers are as empty as no slots; one reading anywhere is enough
// to make the measurement valid.
bool Measurement::isEmpty() const
{
    for (int i = 0; i < slotCount(); ++i)
        if (slot(i))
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

// From 1 to 3 the first reading stays and two null slots follow, so reading() then gives null
// until slot 2 is filled.
void Measurement::setCount(int count)
{
    if (count < 0 || count == m_count)
        return;
    m_count = count;
    resizeSlots(count);
}

void Measurement::serialize(QMap<QString, QVariant> &data,
                            Core::ISerializationContext *context) const
{
    IMeasurement::serialize(data, context);
    QList<QVariant> references;
    references.reserve(slotCount());
    for (int i = 0; i < slotCount(); ++i) {
        auto *object = dynamic_cast<QObject *>(slot(i).data());
        // A null slot, or a reading that is no QObject, still writes an empty entry, so later
        // readings keep their positions.
        references.append(object && context ? context->serialize(object) : QVariant());
    }
    data.insert(QStringLiteral("MeasurementCount"), m_count);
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
        // This kind of context hands back the reading ready to store, and each reference fills one
        // slot. With any other context the reading is cloned, so the slot owns its own copy, and a
        // reference that yields no reading takes no slot.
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
    // The count comes from the data and the slots from the list. Should the count be larger,
    // reading() finds no such slot and returns null.
    m_count = count;
    assignSlots(filled);
    // Runs last because the base announces the change at its end, when listeners must already find
    // the restored readings.
    IMeasurement::deserialize(data, context);
}

} // namespace Application
