/*
 * Declares two base classes for meter drivers to derive from and three self-contained readings
 * that can be copied, cloned and saved. A driver's reading overrides the queries it can answer and
 * inherits neutral answers for the rest. The concrete readings share one pattern: deserialize()
 * and the variant operator both end in a private read(), and the stream operators go through the
 * variant form. Copies share spectra and time series through shared pointers, so data handed out
 * by one reading may also belong to another.
 */
#pragma once

#include <colorimeter/ireadings.h>
#include <meter/reading.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QDateTime>
#include <QSharedPointer>

class QDataStream;
class QVariant;

namespace Colorimeter {

namespace Internal {
// Defined in the source file, so the storage of these two readings can change without recompiling
// the code that includes this header.
class TemporalReadingPrivate;
class TristimulusReadingPrivate;
} // namespace Internal

// Base of the meter driver's reading: every condition answers "none".
class ColorimeterReading : public Meter::MeterReading, public virtual IColorimeterReading
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IColorimeterReading Colorimeter::ITristimulusReading)

public:
    ColorimeterReading();
    ~ColorimeterReading() override;

    using Meter::MeterReading::clone;
    // Declaring this override hides the overload that takes a colour matching function, which is
    // why a using-declaration follows to bring it back.
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override;
    using ITristimulusReading::tristimulus;
    QString aperture() const override;
    QString bandwidth() const override;
    QStringList accessories() const override;
    QStringList filters() const override;
    Spectrane::PhotometricType accessoryPhotometricMode() const override;
    Spectrane::RadiometricType accessoryRadiometricMode() const override;
    RangeMode rangeMode() const override;
    QString range() const override;
    QString speed() const override;
    // The return type is qualified because the method has the same name, which hides the
    // enumeration inside the class.
    Colorimeter::NDFilterMode NDFilterMode() const override;
    QString NDFilter() const override;
    ExposureMode exposureMode() const override;
    double exposureTime(int filter) const override;
    double exposureFrames(int filter) const override;
    short energyMode() const override;
    TriggerMode triggerMode() const override;
    SyncMode syncMode() const override;
    double syncFrequency() const override;
    ViewShutterMode viewShutterMode() const override;
    AverageMode averageMode() const override;
    short averageCount() const override;
    MeterEmulation meterEmulation() const override;
    QString meterEmulationDescription() const override;
    double maximumFlickerSearchFrequency() const override;
    double temperature(int sensor) override;
    int maximumPixelData() const override;
    QVector<int> pixels(PixelDataType type) const override;
    int firstPixelIndex() const override;
    int lastPixelIndex() const override;
    int tristimulusPixels(FilterType filter, short channel, PixelDataType type) const override;
    Spectrane::Tristimulus
    tristimulusChannel(short channel, Spectrane::ColorMatchingFunctionType type) const override;
    bool isCustomPixelRangeEnabled() const override;
    int customPixelRangeStartIndex() const override;
    int customPixelRangeEndIndex() const override;
};

// Base of a spectroradiometer's reading.
class SpectroradiometerReading : public ColorimeterReading, public virtual ISpectralReading
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ISpectralReading)

public:
    SpectroradiometerReading();
    ~SpectroradiometerReading() override;

    // Null until a derived class overrides it. The inherited tristimulus() does not consult it
    // either, so a derived reading has to supply both.
    QSharedPointer<Spectrane::Spectrum> spectrum() const override;
};

// Tristimulus values per observer.
class TristimulusReading : public Meter::MeterReading, public virtual ITristimulusReading
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ITristimulusReading)

public:
    TristimulusReading();
    // Stores the value for one observer; a reading gains further observers only by being loaded
    // from a map.
    TristimulusReading(Spectrane::Tristimulus const &tristimulus,
                       Spectrane::ColorMatchingFunctionType type, QDateTime const &time);
    // A value that carries the luminance Y only.
    TristimulusReading(double Y, Spectrane::ColorMatchingFunctionType type, QDateTime const &time);
    // Copy constructor, assignment and destructor belong together because d is an owned raw
    // pointer: a member-wise copy would delete the same block twice.
    TristimulusReading(TristimulusReading const &other);
    TristimulusReading &operator=(TristimulusReading const &other);
    ~TristimulusReading() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    int type() const override;
    QSharedPointer<Meter::IReading> clone() const override;
    QDateTime timeStamp() const override;
    bool isEmpty() const override;
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override;
    // Always gives a default value here, while SpectralReading can really evaluate the function
    // against its spectrum.
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const override;

private:
    friend QVariant const &operator>>(QVariant const &variant, TristimulusReading &reading);
    // Common end of both ways of loading. With keepMissingTime set, a map that has no time stamp
    // leaves the present one alone; otherwise the time becomes null.
    void read(QVariantMap const &map, bool keepMissingTime);

    // Owned, allocated by each constructor and never null.
    Internal::TristimulusReadingPrivate *d;
};

// A spectrum with the tristimulus values derived from it, computed once per
// observer. One reading must not be asked for values from two threads at once.
class SpectralReading : public Meter::MeterReading, public virtual ISpectralReading
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ISpectralReading Colorimeter::ITristimulusReading)

public:
    SpectralReading();
    // Shares the spectrum with the caller, whereas the next constructor takes a copy of it.
    SpectralReading(QSharedPointer<Spectrane::Spectrum> spectrum, QDateTime const &time);
    SpectralReading(Spectrane::Spectrum const &spectrum, QDateTime const &time);
    SpectralReading(SpectralReading const &other);
    SpectralReading &operator=(SpectralReading const &other);
    ~SpectralReading() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    int type() const override;
    QSharedPointer<Meter::IReading> clone() const override;
    QDateTime timeStamp() const override;
    bool isEmpty() const override;
    // Const, yet it writes the remembered value into the reading; that is why two threads must not
    // call it on one reading.
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override;
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const override;
    QSharedPointer<Spectrane::Spectrum> spectrum() const override;

private:
    friend QVariant const &operator>>(QVariant const &variant, SpectralReading &reading);
    void read(QVariantMap const &map, bool keepMissingTime);

    // The tristimulus of the observer asked for last, with that observer in
    // the room the value's padding leaves. One value kept in place, not a
    // table: a long session keeps every reading, the charts keep the values
    // they draw, and what is asked again and again is the shown rows' one
    // observer.
    struct CachedTristimulus : Spectrane::Tristimulus
    {
        // Minus one means that nothing is remembered. Otherwise it is the observer's number, from
        // 0 up to the largest signed char. It must be reset whenever the spectrum is replaced.
        signed char type = -1;
    };

    // Held in the reading's own block, not one of its own: a long session
    // keeps every reading.
    struct Data
    {
        // Null in a default-constructed reading; after any load it points to a spectrum, possibly
        // an empty one.
        QSharedPointer<Spectrane::Spectrum> spectrum;
        // Mutable so that the const tristimulus() can fill it. It is copied along with the
        // spectrum, which keeps the two matched.
        mutable CachedTristimulus cached;
        QDateTime time;
    };
    Data d;
};

// A light level sampled over time.
class TemporalReading : public Meter::MeterReading, public virtual ITemporalReading
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ITemporalReading)

public:
    TemporalReading();
    // Takes a flicker series as well, since that is a kind of Temporal; serialize() recognises it
    // by a dynamic cast and saves its search band too.
    TemporalReading(QSharedPointer<Spectrane::Temporal> temporal, QDateTime const &time);
    TemporalReading(TemporalReading const &other);
    TemporalReading &operator=(TemporalReading const &other);
    ~TemporalReading() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    int type() const override;
    QSharedPointer<Meter::IReading> clone() const override;
    QDateTime timeStamp() const override;
    bool isEmpty() const override;
    // Returns the shared series, or null if there is none. Changes made through the pointer show
    // in each reading that shares it.
    QSharedPointer<Spectrane::Temporal> temporal() const override;

private:
    friend QVariant const &operator>>(QVariant const &variant, TemporalReading &reading);
    // Here keepMissingTime governs the series as well as the time stamp: when set, a map without a
    // series leaves the old one in place.
    void read(QVariantMap const &map, bool keepMissingTime);

    Internal::TemporalReadingPrivate *d;
};

// The variant on the left is the target and is overwritten as a whole; with the arrow the other
// way it is the source and stays unchanged.
QVariant &operator<<(QVariant &variant, TristimulusReading const &reading);
QVariant const &operator>>(QVariant const &variant, TristimulusReading &reading);
QDataStream &operator<<(QDataStream &stream, TristimulusReading const &reading);
QDataStream &operator>>(QDataStream &stream, TristimulusReading &reading);

QVariant &operator<<(QVariant &variant, SpectralReading const &reading);
QVariant const &operator>>(QVariant const &variant, SpectralReading &reading);
QDataStream &operator<<(QDataStream &stream, SpectralReading const &reading);
// If the stream fails, the reading keeps its former contents, so check the stream's status before
// trusting the result.
QDataStream &operator>>(QDataStream &stream, SpectralReading &reading);

QVariant &operator<<(QVariant &variant, TemporalReading const &reading);
QVariant const &operator>>(QVariant const &variant, TemporalReading &reading);
QDataStream &operator<<(QDataStream &stream, TemporalReading const &reading);
// Restores a flicker series as such when its search band was saved with it, because it passes
// through the same map as the variant form.
QDataStream &operator>>(QDataStream &stream, TemporalReading &reading);

} // namespace Colorimeter
