#pragma once

#include <corvane/model/imeasurement.h>

#include <meter/ireading.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>
#include <spectrane/spectra/spectrum.h>

#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QVector>

#include <atomic>
#include <memory>

namespace Spectrane {
class ColorMatchingFunction;
class ColorProfile;
class CRI;
class IDigitalFilter;
class RGB;
class Temporal;
class Tristimulus;
} // namespace Spectrane

namespace Application {

namespace Internal {
class MeasurementExtras;
} // namespace Internal

// A measurement that holds meter readings in a fixed number of slots and
// derives from the presented reading what views and data fields need: the
// spectrum (also resampled), the light-level series (also filtered, cached),
// the colour rendering result and the RGB value.
class Measurement : public IMeasurement
{
    Q_OBJECT

public:
    using InterpolationMethod
        = Spectrane::Spectrum (*)(Spectrane::Spectrum const &, double, double, double);

    explicit Measurement(MeasurementTypeId type = StandardMeasurementTypeId);
    ~Measurement() override;

    virtual int count() const;
    virtual Meter::IReadingPtr reading() const;
    virtual Meter::IReadingPtr reading(int index) const;
    virtual QList<QSharedPointer<Meter::IReading>> readings() const;
    virtual QSharedPointer<Spectrane::Tristimulus>
    tristimulus(Spectrane::ColorMatchingFunctionType type) const;
    virtual QSharedPointer<Spectrane::Tristimulus>
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> colorMatchingFunction) const;
    // The filtered light-level series is built once after each invalidation
    // and shared by every reader until the next one. Safe to call from other
    // threads than the readers'.
    virtual void invalidateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter> filter,
                                         bool overrideFrequency, double frequency);
    virtual void updateTemporalCache(QSharedPointer<Spectrane::IDigitalFilter> filter,
                                     bool overrideFrequency, double frequency);
    virtual QSharedPointer<Spectrane::Temporal>
    temporal(QSharedPointer<Spectrane::IDigitalFilter> filter, bool overrideFrequency,
             double frequency);
    virtual QSharedPointer<Spectrane::Temporal> temporal() const;
    virtual QSharedPointer<Spectrane::Spectrum> spectrum() const;
    virtual QSharedPointer<Spectrane::Spectrum> spectrum(double start, double end, double delta,
                                                         InterpolationMethod method);
    virtual Spectrane::RGB rgb(Spectrane::ColorProfile const &profile);
    virtual Spectrane::CRI cri(QSharedPointer<Spectrane::Spectrum> reference,
                               double referenceColorTemperature);
    virtual void setReading(int index, QSharedPointer<Meter::IReading> reading);
    virtual void setReadings(QList<QSharedPointer<Meter::IReading>> readings);
    virtual void setSpectrum(Spectrane::Spectrum const &spectrum);
    virtual void setRGB(Spectrane::RGB const &rgb);
    virtual void setCRI(Spectrane::CRI const &cri);
    virtual void onReadingChanged();

    bool isValid() const override;
    bool isEmpty() const override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    void setCount(int count);
    // Whether a kind that settles the slots it restores to its own count
    // (Kinds::settleRestoredSlots) does so: true here; a program
    // whose archives may hold any count keeps them as read.
    virtual bool settlesRestoredSlots() const;

private:
    void forgetDerived();
    // The values worked out from the readings and the slots beyond the
    // first, made on first use.
    Internal::MeasurementExtras &derivedValues();
    // The same, for a caller that holds the mutex.
    Internal::MeasurementExtras &derivedUnlocked();
    // The extras if made; read without the mutex, which is held to make
    // them.
    Internal::MeasurementExtras *extras() const;
    // The reading slots: the first held in place, the others among the
    // extras, made only for a measurement of several (most hold one).
    int slotCount() const;
    Meter::IReadingPtr const &slot(int index) const;
    Meter::IReadingPtr &slot(int index);
    void resizeSlots(int size);
    void assignSlots(QVector<Meter::IReadingPtr> const &readings);

    // Held in the measurement's own block, not a block of its own: a long
    // session keeps every measurement. The two flags and the count first,
    // where they take the room left after the base's members.

    // The temporal cache holds what the readings give: with no derived
    // values, or none cached, that the presented reading holds no series.
    bool m_temporalCacheValid = false;
    // Whether there is a first slot (the others are counted by their
    // vector).
    bool m_hasFirstSlot = false;
    int m_count = 0;
    Meter::IReadingPtr m_firstReading;
    // Owned; made under the mutex, once, and gone with the measurement.
    std::atomic<Internal::MeasurementExtras *> m_extras { nullptr };
    // Held for the derived values, which are made under it, and the
    // temporal values, read under it too: a pool thread invalidates while
    // the views read.
    mutable QBasicMutex m_mutex;
};

} // namespace Application
