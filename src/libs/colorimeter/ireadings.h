/*
 * Describes what can be asked of a finished reading, layered by the kind of result. Tristimulus
 * values are the common ground: a spectral reading adds its spectrum, and a colorimeter reading
 * adds the instrument settings and raw pixels, while a temporal reading stands apart. One object
 * may implement several of these, and virtual inheritance then leaves it a single tristimulus
 * part. The interface declarations at the end let callers move between them with qobject_cast.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>
#include <meter/ireading.h>

#include <QSharedPointer>
#include <QStringList>
#include <QVector>

namespace Colorimeter {

// A reading that yields tristimulus values under an observer.
class ITristimulusReading : public virtual Meter::IReading
{
public:
    // Picks the observer by its enumerator; the overload below takes the colour matching functions
    // themselves, for an observer that the caller supplies.
    virtual Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const = 0;
    virtual Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const = 0;
};

// A reading that holds a spectrum.
class ISpectralReading : public virtual ITristimulusReading
{
public:
    virtual QSharedPointer<Spectrane::Spectrum> spectrum() const = 0;
};

// A reading that holds a light level over time.
class ITemporalReading : public virtual Meter::IReading
{
public:
    virtual QSharedPointer<Spectrane::Temporal> temporal() const = 0;
};

// A colorimeter reading with the state of the instrument it was taken in.
class IColorimeterReading : public virtual Meter::IMeterReading, public virtual ITristimulusReading
{
public:
    // Optical parts are reported as text and not as element objects, so a reading can be shown
    // without access to the instrument's configuration.
    virtual QString aperture() const = 0;
    virtual QString bandwidth() const = 0;
    virtual QStringList accessories() const = 0;
    virtual QStringList filters() const = 0;
    virtual Spectrane::PhotometricType accessoryPhotometricMode() const = 0;
    virtual Spectrane::RadiometricType accessoryRadiometricMode() const = 0;
    virtual RangeMode rangeMode() const = 0;
    virtual QString range() const = 0;
    virtual QString speed() const = 0;
    // The return type is qualified because the method has the same name; inside the class the
    // plain name would mean the method.
    virtual Colorimeter::NDFilterMode NDFilterMode() const = 0;
    virtual QString NDFilter() const = 0;
    virtual ExposureMode exposureMode() const = 0;
    // Seconds, per filter.
    virtual double exposureTime(int filter) const = 0;
    // A double, so a count of frames need not be whole.
    virtual double exposureFrames(int filter) const = 0;
    virtual short energyMode() const = 0;
    virtual TriggerMode triggerMode() const = 0;
    virtual SyncMode syncMode() const = 0;
    virtual double syncFrequency() const = 0;
    virtual ViewShutterMode viewShutterMode() const = 0;
    virtual AverageMode averageMode() const = 0;
    virtual short averageCount() const = 0;
    virtual MeterEmulation meterEmulation() const = 0;
    virtual QString meterEmulationDescription() const = 0;
    virtual double maximumFlickerSearchFrequency() const = 0;
    // Not const, unlike the other getters here, so it cannot be called through a const reading.
    virtual double temperature(int sensor) = 0;
    virtual int maximumPixelData() const = 0;
    virtual QVector<int> pixels(PixelDataType type) const = 0;
    virtual int firstPixelIndex() const = 0;
    virtual int lastPixelIndex() const = 0;
    // The pixel index goes to *index.
    virtual int peakRawPixel(PixelDataType type, int *index) const = 0;
    virtual int tristimulusPixels(FilterType filter, short channel, PixelDataType type) const = 0;
    virtual Spectrane::Tristimulus
    tristimulusChannel(short channel, Spectrane::ColorMatchingFunctionType type) const = 0;
    // Tells whether a custom pixel range is in force; check it before relying on the start and end
    // index.
    virtual bool isCustomPixelRangeEnabled() const = 0;
    virtual int customPixelRangeStartIndex() const = 0;
    virtual int customPixelRangeEndIndex() const = 0;
};

} // namespace Colorimeter

// The identifier string is what qobject_cast compares for an interface, so it must be unique and
// the same in every module that uses the interface.
#define Colorimeter_ITristimulusReading_iid "tesmira.colorimeter.ITristimulusReading/1.0"
#define Colorimeter_ISpectralReading_iid "tesmira.colorimeter.ISpectralReading/1.0"
#define Colorimeter_ITemporalReading_iid "tesmira.colorimeter.ITemporalReading/1.0"
#define Colorimeter_IColorimeterReading_iid "tesmira.colorimeter.IColorimeterReading/1.0"
// Has to stand outside the namespace, after the classes, because the macro specialises global
// templates; hence the qualified names. An implementing class must also derive from QObject and
// list the interface in Q_INTERFACES.
Q_DECLARE_INTERFACE(Colorimeter::ITristimulusReading, Colorimeter_ITristimulusReading_iid)
Q_DECLARE_INTERFACE(Colorimeter::ISpectralReading, Colorimeter_ISpectralReading_iid)
Q_DECLARE_INTERFACE(Colorimeter::ITemporalReading, Colorimeter_ITemporalReading_iid)
Q_DECLARE_INTERFACE(Colorimeter::IColorimeterReading, Colorimeter_IColorimeterReading_iid)
