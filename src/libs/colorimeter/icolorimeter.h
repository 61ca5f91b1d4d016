/*
 * Defines the interface through which programs drive a colorimeter without knowing its model. For
 * most optical elements a caller reads a count, asks for names by index from 0 to count - 1, reads
 * the current index and passes a new one to the setter. Corrections add a level: an accessory
 * number first, then an index within that accessory. Selected queries and the setters declared as
 * slots can also be reached by name through Qt's meta-object system. An editor that writes
 * corrections follows a fixed order: readAfresh(), then the writes, then changedImage() to learn
 * whether one was refused.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimetercorrection.h>
#include <colorimeter/icolorimetersetup.h>
#include <colorimeter/ireferencedata.h>
#include <colorimeter/spectranetypes.h>
#include <meter/imeter.h>

#include <spectrane/colorimetry/colormatchingfunction.h>

#include <QList>
#include <QSharedPointer>
#include <QStringList>

namespace Colorimeter {

// Declared ahead of its definition because the interface macro below needs the name before the
// class body is seen.
class IColorimeter;
// This type and IWavelengthCorrection appear below only behind a raw or shared pointer, so the
// names are enough here. Code that uses the objects has to include their full definitions.
class IColorimeterSystemConfiguration;
class IWavelengthCorrection;

namespace Internal {
// Left incomplete for users of this header: the constructor takes a pointer to it, so changes to
// the private class do not force them to recompile.
class IColorimeterPrivate;
} // namespace Internal
} // namespace Colorimeter

// qobject_cast compares this text to find the interface, also across plugin boundaries. Changing
// it makes the cast return null for a plugin built with the former text, so program and plugins
// must be rebuilt together.
#define Colorimeter_IColorimeter_iid "tesmira.colorimeter.IColorimeter/1.0"
// Must stand at global scope, because it specialises Qt's own templates, and before the class,
// because moc has to know the interface when it meets Q_INTERFACES. That is why the namespace is
// closed above and opened again below.
Q_DECLARE_INTERFACE(Colorimeter::IColorimeter, Colorimeter_IColorimeter_iid)

namespace Colorimeter {

// The contract of every colorimeter and spectroradiometer: optical elements,
// acquisition modes, corrections, colour-matching functions and instrument
// images. Every operation answers "not supported" until overridden.
class IColorimeter : public Meter::IMeter
{
    Q_OBJECT
    Q_INTERFACES(Meter::IMeter Colorimeter::IColorimeter)
    Q_PROPERTY(short ApertureCount READ apertureCount)
    Q_PROPERTY(short Aperture READ currentAperture WRITE setAperture)
    Q_PROPERTY(short PrimaryAccessoryCount READ primaryAccessoryCount)
    Q_PROPERTY(short PrimaryAccessory READ currentPrimaryAccessory WRITE setPrimaryAccessory)
    Q_PROPERTY(short MaximumAddonAccessories READ maximumAddonAccessories)
    Q_PROPERTY(short AddonAccessoryCount READ addonAccessoryCount)
    Q_PROPERTY(
        Colorimeter::ColorimeterMode ColorimeterMode READ colorimeterMode WRITE setColorimeterMode)

public:
    // Builds a meter with the default private object. A driver with a private class of its own
    // uses the protected constructor instead.
    IColorimeter();
    // Virtual through the base class, so a driver may be deleted through a pointer to this
    // interface.
    ~IColorimeter() override;

    ModelList availableModels() const override;
    QSharedPointer<Meter::IMeterArchive> archive() override;
    QSharedPointer<Meter::IMeterUpgrade> upgrade() override;
    // This and the next two return raw pointers that may be null. The return types are narrower
    // than a general meter needs, so a caller holding an IColorimeter gets the colorimeter objects
    // without a cast.
    IColorimeterConfiguration *configuration() const override;
    IColorimeterSetup *setup() override;
    IColorimeterCorrection *correction() override;

    // Apertures
    virtual short apertureCount() const;
    // Q_INVOKABLE lets the method be called by name through the meta-object, which a plain virtual
    // does not allow. An override keeps this ability without repeating the macro, as the call is
    // dispatched virtually.
    Q_INVOKABLE virtual QString apertureName(short index) const;
    virtual short currentAperture() const;
    // Accessories
    virtual short accessoryCount() const;
    // The index runs over accessoryCount(), whereas the primary and add-on queries below have
    // index ranges of their own. An index from one group must not be passed to another.
    Q_INVOKABLE virtual AccessoryType accessoryType(short index) const;
    Q_INVOKABLE virtual Spectrane::RadiometricType accessoryRadiometricMode(short index) const;
    Q_INVOKABLE virtual Spectrane::PhotometricType accessoryPhotometricMode(short index) const;
    Q_INVOKABLE virtual QString accessoryName(short index) const;
    // The primary then the add-on accessory names, joined by ", ".
    Q_INVOKABLE virtual QString accessoryNames() const;
    virtual short primaryAccessoryCount() const;
    Q_INVOKABLE virtual QString primaryAccessoryName(short index) const;
    virtual short currentPrimaryAccessory() const;
    Q_INVOKABLE virtual Spectrane::RadiometricType
    primaryAccessoryRadiometricType(short index) const;
    Q_INVOKABLE virtual Spectrane::PhotometricType
    primaryAccessoryColorimetericType(short index) const;
    // A limit, kept apart from addonAccessoryCount(), which is the bound for asking add-on names
    // by index. The two may differ in a driver.
    virtual short maximumAddonAccessories() const;
    virtual short addonAccessoryCount() const;
    Q_INVOKABLE virtual QString addonAccessoryName(short index) const;
    Q_INVOKABLE virtual QStringList addonAccessoryNames() const;
    // Read counterpart of setAddonAccessory(), with -1 when nothing is there. Test for -1 before
    // passing the result on as an index.
    Q_INVOKABLE virtual short addonAccessory(short index) const;
    // Works with names where addonAccessory() works with numbers. Neither is computed from the
    // other here, so a driver has to keep both views in agreement.
    Q_INVOKABLE virtual QStringList selectedAddonAccessoryNames() const;
    Q_INVOKABLE virtual Spectrane::RadiometricType addonAccessoryRadiometricType(short index) const;
    Q_INVOKABLE virtual Spectrane::PhotometricType
    addonAccessoryColorimetericType(short index) const;
    Q_INVOKABLE virtual bool isAddonAccessoryEnabled(short index) const;
    Q_INVOKABLE virtual void clearAddonAccessories();
    // Mode
    virtual ColorimeterMode colorimeterMode() const;
    virtual void setColorimeterMode(ColorimeterMode mode);
    // Ranges
    virtual short rangeCount(SensorId sensor = PrimarySensor) const;
    // Default arguments follow the static type of the caller's pointer and not the override that
    // runs. An override should repeat PrimarySensor as the default, or the same call would reach
    // different sensors depending on the type used.
    virtual QString rangeName(short index, SensorId sensor = PrimarySensor) const;
    virtual short currentRange(SensorId sensor = PrimarySensor) const;
    virtual RangeMode rangeMode(SensorId sensor = PrimarySensor) const;
    virtual bool supportsMaximumRangeExposure(SensorId sensor = PrimarySensor) const;
    // The highest index allowed, not a count: with 5 ranges and no restriction a driver would
    // return 4. The default is -1.
    virtual short maximumRangeIndex(SensorId sensor = PrimarySensor) const;
    virtual double maximumRangeExposureLimit(SensorId sensor = PrimarySensor) const;
    // Speeds
    virtual short speedCount() const;
    virtual QString speedName(short index) const;
    virtual short currentSpeed() const;
    // ND filters
    virtual short NDFilterCount() const;
    virtual QString NDFilterName(short index) const;
    virtual short selectedNDFilter() const;
    // Moves are separate from selection: setSelectedNDFilter() returns nothing, while this call
    // and homeNDFilter() report success as a bool.
    virtual bool positionNDFilter();
    virtual bool homeNDFilter();
    // The function has the same name as its type and hides it inside the class, so the type is
    // written with its namespace here and in the setter.
    virtual Colorimeter::NDFilterMode NDFilterMode() const;
    // Filters
    virtual bool supportsTristimulus() const;
    virtual short filterCount() const;
    virtual QString filterName(short index) const;
    virtual short selectedFilter() const;
    virtual bool positionFilter();
    virtual bool homeFilter();
    // Not const, unlike most getters, so it cannot be called through a const meter. An override
    // has to leave const out as well, or it declares a different function. The same goes for
    // electronicFilterCount(), selectedElectronicFilter(), remoteHeadModel() and
    // currentRemoteHead().
    virtual FilterMode filterMode();
    // Electronic filters
    virtual short electronicFilterCount();
    virtual QString electronicFilterName(short index) const;
    virtual short selectedElectronicFilter();
    // Shutters
    virtual ViewShutterMode viewShutterMode() const;
    virtual MeasureShutterMode measureShutterMode() const;
    // Sync
    virtual SyncMode syncMode() const;
    virtual double syncFrequency() const;
    // Together with the maximum this gives the bounds for setSyncFrequency(). The setter has no
    // return value, so a caller checks the range beforehand or reads syncFrequency() back.
    virtual double minimumSyncFrequency() const;
    virtual double maximumSyncFrequency() const;
    virtual bool supportsAutoSync() const;
    // Averaging
    virtual short average() const;
    virtual short minimumAverage() const;
    virtual short maximumAverage() const;
    // Exposure
    virtual double exposure(FilterType filter, SensorId sensor = PrimarySensor) const;
    // Called without arguments, exposure() means this overload with the primary sensor; the one
    // above needs a filter. A subclass that overrides just one of them hides the other for calls
    // made through its own type, unless it adds a using declaration.
    virtual double exposure(SensorId sensor = PrimarySensor) const;
    virtual double minimumExposure(SensorId sensor = PrimarySensor) const;
    virtual double maximumExposure(SensorId sensor = PrimarySensor) const;
    // Takes no sensor, so the answer holds for the whole meter, although the limit itself is read
    // and set per sensor.
    virtual bool supportsMaximumAdaptiveExposure() const;
    virtual double maximumAdaptiveExposure(SensorId sensor = PrimarySensor) const;
    virtual ExposureMode exposureMode(SensorId sensor = PrimarySensor) const;
    // Sensor modes
    virtual short energyMode() const;
    virtual TriggerMode triggerMode() const;
    virtual SensitivityMode sensitivityMode() const;
    virtual short smartDark() const;
    virtual short analogOutput() const;
    virtual double temperature(short sensor) const;
    virtual SensorHeaterMode sensorHeaterMode() const;
    virtual bool sensorHeaterEnabled() const;
    // Meter emulation
    virtual bool meterEmulationEnabled() const;
    virtual MeterEmulation meterEmulation() const;
    virtual QString meterEmulationDescription(MeterEmulation emulation) const;
    // Remote heads
    virtual short remoteHeadCount() const;
    virtual short remoteHeadModel(short index);
    virtual QByteArray remoteHeadSerialNumber(short index) const;
    virtual QString remoteHeadModelName(short index) const;
    virtual short currentRemoteHead();
    // Bandwidths
    virtual short bandwidthCount() const;
    virtual short currentBandwidth() const;
    virtual bool positionBandwidth();
    virtual bool homeBandwidth();
    // Stored measurements
    virtual QStringList drives() const;
    // Browsing goes from the outside in: drives() gives the drive passed here, and a file from
    // this list is what measurements() and measurementCount() take. An empty list at any level
    // ends the walk.
    virtual QStringList measurementFiles(QString const &drive) const;
    virtual QStringList measurements(QString const &file) const;
    virtual short measurementCount(QString const &file) const;
    // Setup mode
    virtual short setupMode() const;
    // Temporal acquisition
    virtual TemporalMode temporalMode() const;
    virtual double temporalSamplingRate() const;
    // Bounds for setTemporalSamplingRate(). The sample count has its own pair, so rate and count
    // are limited independently.
    virtual double minimumTemporalSamplingRate() const;
    virtual double maximumTemporalSamplingRate() const;
    virtual short temporalSampleCount() const;
    virtual short minimumTemporalSampleCount() const;
    virtual short maximumTemporalSampleCount() const;
    virtual TemporalFilterMode temporalFilterMode() const;
    virtual double maximumFlickerSearchFrequency() const;
    // User correction mode
    virtual bool supportsUserCorrection() const;
    virtual UserCorrectionMode userCorrectionMode() const;
    // Matrix corrections per accessory
    virtual unsigned short supportedMatrixVersion() const;
    virtual QList<QSharedPointer<Spectrane::RMatrix>> matrixCorrections(short accessory) const;
    // Hands over the whole list of one accessory in one call, whereas the slot
    // setMatrixCorrection() addresses a single index. The list is passed by reference to const,
    // but the matrices behind its shared pointers remain shared with the caller.
    virtual void setMatrixCorrections(short accessory,
                                      QList<QSharedPointer<Spectrane::RMatrix>> const &matrices);
    virtual short matrixCorrectionCount(short accessory) const;
    // The result may be null, for instance for an index that holds nothing, so it has to be tested
    // before use.
    virtual QSharedPointer<Spectrane::RMatrix> matrixCorrection(short accessory, short index) const;
    // Gives the index chosen with the two-argument setMatrixCorrection(), or -1 when none is. An
    // accessory has its own selection, so changing the accessory may change the matrix in force.
    virtual short currentMatrixCorrection(short accessory) const;
    virtual short maximumMatrixCorrectionCount() const;
    virtual short maximumMatrixNameLength() const;
    // Match corrections per accessory
    virtual short matchCorrectionCount(short accessory) const;
    virtual short currentMatchCorrection(short accessory) const;
    // Takes no accessory, unlike matchCorrectionCount(): one limit serves them all. Compare a
    // list's length with it before calling setMatchCorrections().
    virtual short maximumMatchCorrectionCount() const;
    virtual QList<QSharedPointer<Spectrane::MatchCorrection>>
    matchCorrections(short accessory) const;
    virtual void
    setMatchCorrections(short accessory,
                        QList<QSharedPointer<Spectrane::MatchCorrection>> const &corrections);
    virtual QSharedPointer<Spectrane::MatchCorrection> matchCorrection(short accessory,
                                                                       short index) const;
    // Spectral-match corrections
    virtual QList<QSharedPointer<Spectrane::SpectralMatchCorrection>>
    spectralMatchCorrections(short accessory) const;
    // No count or current index goes with this group, so the length of spectralMatchCorrections()
    // is the way to learn how many there are.
    virtual void setSpectralMatchCorrections(
        short accessory,
        QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &corrections);
    virtual QSharedPointer<Spectrane::SpectralMatchCorrection>
    spectralMatchCorrection(short accessory, short index) const;
    // Overall factor
    virtual float overallFactor() const;
    // An ordinary method and not a slot, so it cannot be called by name. After readAfresh() the
    // new factor is subject to the refusal described there, and the caller has to look at
    // changedImage() because nothing is returned.
    virtual void setOverallFactor(float factor);
    // Colour-matching functions
    virtual bool supportsUserColorMatchingFunctions() const;
    virtual Spectrane::ColorMatchingFunction
    colorMatchingFunction(ColorMatchingFunctionTableType table) const;
    virtual QString colorMatchingFunctionName(ColorMatchingFunctionTableType table) const;
    virtual short maximumUserColorMatchingFunctions() const;
    virtual QString userColorMatchingFunctionName(short index) const;
    // Indices run up to maximumUserColorMatchingFunctions() - 1; with the default maximum of 0
    // there is no valid one. Name and data are separate calls, both to read and to write.
    virtual Spectrane::ColorMatchingFunction userColorMatchingFunction(short index) const;
    virtual void setUserColorMatchingFunctionName(short index, QString const &name);
    virtual void setUserColorMatchingFunction(short index,
                                              Spectrane::ColorMatchingFunction const &cmf);
    virtual QList<Spectrane::ColorMatchingFunction> userColorMatchingFunctions() const;
    // Reference CIE data
    virtual short referenceCIEDataCount() const;
    virtual QSharedPointer<ICIEData> referenceCIEData(short index) const;
    virtual void setReferenceCIEData(short index, QSharedPointer<ICIEData> data);
    // Instrument images
    virtual QSharedPointer<IWavelengthCorrection> wavelengthCorrection(short bandwidth);
    // The raw pointer may be null and must be tested. Changes made through it are made permanent
    // by saveSystemConfiguration(), whose result has to be checked.
    virtual IColorimeterSystemConfiguration *systemConfiguration();
    virtual bool saveSystemConfiguration();

    // What an editor of the instrument shows and writes: the overall
    // factor, the matrices of an accessory, the match corrections, the
    // spectral-match corrections, the setup.
    enum class Edited {
        OverallFactor,
        Matrices,
        MatchCorrections,
        SpectralMatchCorrections,
        Setup
    };
    // An editor starts from what the instrument holds and writes only into
    // an instrument that still holds it. readAfresh() reads the images of
    // what it shows afresh into the front's records (another program or a
    // calibration may have written the instrument since they were read),
    // off the window's thread, and gives them (empty when the instrument
    // did not hand them out, or a front keeps no such images); the next
    // writes of them (setOverallFactor() with saveCorrection(),
    // setMatrixCorrections(), ...) then go only into an instrument that
    // still holds what was read or last written. Otherwise nothing is
    // written, the records take what the instrument holds and
    // changedImage() names the image, and so on until the editor reads
    // afresh.
    virtual QList<QByteArray> readAfresh(Edited what, short accessory);
    // The image whose change refused the last write; empty when none did.
    virtual QString changedImage() const;

public slots:
    // From here on the setters are slots, so a signal can be connected to them directly. A slot
    // called that way has its return value ignored, which matters for the two calls that follow.
    virtual void setAperture(short index);
    virtual bool positionAperture();
    virtual bool homeAperture();
    virtual void setPrimaryAccessory(short index);
    virtual void setAddonAccessory(short index, short addon);
    virtual void setSelectedAddonAccessories(QStringList const &names);
    virtual void setAddonAccessoryEnabled(short index, bool enabled);
    // Types in slot signatures carry their namespace because moc records them as written.
    // String-based connections and calls by name match that text, so a shortened type would not be
    // found.
    virtual void setRange(short index, Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setRangeMode(Colorimeter::RangeMode mode,
                              Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setMaximumRangeExposureLimit(double limit,
                                              Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setSpeed(short index);
    virtual void setSelectedNDFilter(short index);
    virtual void setNDFilterMode(Colorimeter::NDFilterMode mode);
    virtual void setSelectedFilter(short index);
    virtual void setFilterMode(Colorimeter::FilterMode mode);
    virtual void setSelectedElectronicFilter(short index);
    virtual void setViewShutterMode(Colorimeter::ViewShutterMode mode);
    virtual void setMeasureShutterMode(Colorimeter::MeasureShutterMode mode);
    virtual void setSyncMode(Colorimeter::SyncMode mode);
    virtual void setSyncFrequency(double frequency);
    virtual void setAverage(short average);
    // Needs both the filter and the time, as only the sensor has a default: setExposure(filter,
    // 0.5) sets that filter on the primary sensor, while setExposure(0.5) picks the next overload.
    virtual void setExposure(Colorimeter::FilterType filter, double exposure,
                             Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setExposure(double exposure, Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setMaximumAdaptiveExposure(double exposure,
                                            Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setExposureMode(Colorimeter::ExposureMode mode,
                                 Colorimeter::SensorId sensor = PrimarySensor);
    virtual void setEnergyMode(short mode);
    virtual void setTriggerMode(Colorimeter::TriggerMode mode);
    virtual void setSensitivityMode(Colorimeter::SensitivityMode mode);
    virtual void setSmartDark(short mode);
    virtual void setAnalogOutput(short mode);
    virtual void setTemperature(short sensor, double temperature);
    virtual void setSensorHeaterMode(Colorimeter::SensorHeaterMode mode);
    virtual void setMeterEmulation(Colorimeter::MeterEmulation emulation);
    virtual void setRemoteHead(short index);
    // A getter among the slots, away from the other bandwidth queries. As a slot it can be called
    // by name, which the others cannot.
    virtual QString bandwidthName(short index) const;
    virtual void setBandwidth(short index);
    virtual void setSetupMode(short mode);
    virtual void setTemporalMode(Colorimeter::TemporalMode mode);
    virtual void setTemporalSamplingRate(double rate);
    virtual void setTemporalSampleCount(short count);
    virtual void setTemporalFilterMode(Colorimeter::TemporalFilterMode mode);
    virtual void setMaximumFlickerSearchFrequency(double frequency);
    virtual void setUserCorrectionMode(Colorimeter::UserCorrectionMode mode);
    // Three arguments store a matrix at an index; the two-argument overload below chooses which
    // stored one is used. The choosing form is const, and an override has to keep that or it will
    // not replace this one.
    virtual void setMatrixCorrection(short accessory, short index,
                                     Spectrane::RMatrix const &matrix);
    // Selects the matrix correction of an accessory.
    virtual void setMatrixCorrection(short accessory, short index) const;
    // Same split as for the matrices: this form writes a correction and the shorter one selects
    // it. Writing to an index does not by itself select it.
    virtual void setMatchCorrection(short accessory, short index,
                                    Spectrane::MatchCorrection const &correction);
    // Selects the match correction of an accessory.
    virtual void setMatchCorrection(short accessory, short index) const;
    virtual void setSpectralMatchCorrection(short accessory, short index,
                                            Spectrane::SpectralMatchCorrection const &correction);

protected:
    // For subclasses that bring their own private object. It is explicit, so a bare pointer is
    // never turned into a meter by conversion, and null is allowed and gives the default object.
    explicit IColorimeter(Internal::IColorimeterPrivate *d);
};

using ColorimeterPtr = QSharedPointer<IColorimeter>;

// An empty base of colorimeter preferences.
class ColorimeterPreference
{
public:
    ColorimeterPreference() = default;
};

} // namespace Colorimeter
