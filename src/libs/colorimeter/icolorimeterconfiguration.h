/*
 * Declares what a colorimeter can report about its optics, sensors, timing limits and network,
 * first as pure read interfaces and then as editors that add setters. Consumers can hold the read
 * type, while a driver derives from the editor and brings its own storage, since the editor base
 * keeps none. Per-sensor queries fall back to PrimarySensor when no sensor is passed. The
 * interface identifier has to be declared between the read interface and the editor, which names
 * it in Q_INTERFACES. A small option class with its own editor stands beside this hierarchy.
 */
#pragma once

#include <colorimeter/iopticalelement.h>
#include <meter/imeterconfiguration.h>
#include <meter/imeterlookupdata.h>

#include <QList>
#include <QStringList>

namespace Colorimeter {

// What a colorimeter is made of and its limits.
class IColorimeterConfiguration : public virtual Meter::IMeterConfiguration
{
public:
    virtual QList<QSharedPointer<IAperture>> apertures() const = 0;
    virtual short apertureCount() const = 0;
    // Takes an index, whereas defaultApertureId() returns an id. Both are plain shorts, so the
    // compiler accepts one for the other; make sure the implementation numbers them alike before
    // passing an id here.
    virtual QString apertureName(short index) const = 0;
    virtual short defaultApertureId() const = 0;
    virtual QSharedPointer<IAperture> defaultAperture() const = 0;
    virtual QList<QSharedPointer<IBandwidth>> bandwidths() const = 0;
    virtual short bandwidthCount() const = 0;
    virtual QList<QSharedPointer<IAccessory>> accessories() const = 0;
    virtual QString accessoryName(short index) const = 0;
    virtual short accessoryCount() const = 0;
    virtual QList<QSharedPointer<IAccessory>> primaryAccessories() const = 0;
    virtual QList<QSharedPointer<IAccessory>> addOnAccessories() const = 0;
    virtual short defaultPrimaryAccessoryId() const = 0;
    virtual QSharedPointer<IAccessory> defaultPrimaryAccessory() const = 0;
    virtual QList<QSharedPointer<IFilter>> filters() const = 0;
    virtual short filterCount() const = 0;
    virtual bool supportsTristimulus() const = 0;
    virtual QList<SensorType> availableSensorTypes() const = 0;
    // C++ takes a default argument from the static type of the call, not from the override that
    // runs. An override that declares a default must repeat PrimarySensor, or the same call would
    // ask about different sensors depending on the pointer type.
    virtual QString sensorName(SensorId sensor = PrimarySensor) const = 0;
    virtual short maximumSensors() const = 0;
    virtual short sensorCount() const = 0;
    virtual SensorType sensorType(SensorId sensor = PrimarySensor) const = 0;
    virtual QList<QSharedPointer<IRange>> ranges(SensorId sensor = PrimarySensor) const = 0;
    virtual short defaultRangeId(SensorId sensor = PrimarySensor) const = 0;
    virtual QSharedPointer<IRange> defaultRange(SensorId sensor = PrimarySensor) const = 0;
    virtual QList<QSharedPointer<ISpeed>> speeds() const = 0;
    virtual short defaultSpeedId() const = 0;
    virtual QSharedPointer<ISpeed> defaultSpeed() const = 0;
    virtual QList<QSharedPointer<INDFilter>> NDFilters() const = 0;
    virtual short NDFilterCount() const = 0;
    virtual QList<QSharedPointer<IElectronicFilter>> electronicFilters() const = 0;
    virtual short electronicFilterCount() const = 0;
    // Exposure limits depend on filter and sensor, with the filter first: minimumExposureTime(2)
    // asks about filter 2 on the primary sensor, not about sensor 2.
    virtual double minimumExposureTime(int filter, SensorId sensor = PrimarySensor) const = 0;
    virtual double maximumExposureTime(int filter, SensorId sensor = PrimarySensor) const = 0;
    virtual double defaultExposureTime(int filter, SensorId sensor = PrimarySensor) const = 0;
    // Frame limits are unsigned, so a difference taken the wrong way round wraps: 2 - 5 gives
    // 4294967293 with a 32-bit int, not -3.
    virtual unsigned int minimumExposureFrames(int filter,
                                               SensorId sensor = PrimarySensor) const = 0;
    virtual unsigned int maximumExposureFrames(int filter,
                                               SensorId sensor = PrimarySensor) const = 0;
    virtual short sensorElements(SensorId sensor = PrimarySensor) const = 0;
    virtual short pixelCount(SensorId sensor = PrimarySensor) const = 0;
    virtual double nominalStartWavelength(SensorId sensor = PrimarySensor) const = 0;
    virtual double nominalEndWavelength(SensorId sensor = PrimarySensor) const = 0;
    virtual double nominalWavelengthDelta(SensorId sensor = PrimarySensor) const = 0;
    virtual double nominalBandwidth(SensorId sensor = PrimarySensor) const = 0;
    // The mode is a plain short here, not the SyncMode type that IColorimeterSetup uses, so the
    // compiler will not reject an unrelated number.
    virtual double minimumSyncFrequency(short syncMode, SensorId sensor = PrimarySensor) const = 0;
    virtual double maximumSyncFrequency(short syncMode, SensorId sensor = PrimarySensor) const = 0;
    // Period and frequency are reciprocal, so the limits change places: a range of 20 to 200 Hz
    // corresponds to periods of 50 down to 5 ms. The shortest period belongs to the highest
    // frequency.
    virtual double minimumSyncPeriod(short syncMode, SensorId sensor = PrimarySensor) const = 0;
    virtual double maximumSyncPeriod(short syncMode, SensorId sensor = PrimarySensor) const = 0;
    virtual double syncInTimeout(SensorId sensor = PrimarySensor) const = 0;
    virtual double syncOutWidth(SensorId sensor = PrimarySensor) const = 0;
    virtual double syncToStartDelay(SensorId sensor = PrimarySensor) const = 0;
    virtual bool supportsAutoSync(SensorId sensor = PrimarySensor) const = 0;
    virtual short minimumAverage(SensorId sensor = PrimarySensor) const = 0;
    virtual short maximumAverage(SensorId sensor = PrimarySensor) const = 0;
    virtual int rawCounts(short index, SensorId sensor = PrimarySensor) const = 0;
    virtual int overloadCounts(SensorId sensor = PrimarySensor) const = 0;
    virtual int weakSignalCounts(SensorId sensor = PrimarySensor) const = 0;
    virtual int lowLightCounts(SensorId sensor = PrimarySensor) const = 0;
    virtual int highCounts(short index, SensorId sensor = PrimarySensor) const = 0;
    virtual int lowCounts(short index, SensorId sensor = PrimarySensor) const = 0;
    virtual int idealCounts(short index, SensorId sensor = PrimarySensor) const = 0;
    virtual double defaultTemporalSamplingRate() const = 0;
    virtual double minimumTemporalSamplingRate() const = 0;
    virtual double maximumTemporalSamplingRate() const = 0;
    virtual int minimumTemporalCounts() const = 0;
    virtual int maximumTemporalCounts() const = 0;
    virtual short maximumAdatptiveRetries() const = 0;
    virtual bool sensorHeaterEnabled() const = 0;
    virtual unsigned short supportedMatrixVersion() const = 0;
    virtual bool meterEmulationEnabled() const = 0;
    virtual double temperatureData(short index, SensorId sensor = PrimarySensor) const = 0;
    virtual int durationData(short index, SensorId sensor = PrimarySensor) const = 0;
    virtual int currentData(short index, SensorId sensor = PrimarySensor) const = 0;
    // Zones are kept per linearity type and per sensor, so a count obtained for one pair says
    // nothing about another. Ask linearityZoneCount() with the same type and sensor before calling
    // linearityZone().
    virtual short maximumLinearityZones(LinearityType type,
                                        SensorId sensor = PrimarySensor) const = 0;
    virtual short linearityZoneCount(LinearityType type, SensorId sensor = PrimarySensor) const = 0;
    virtual double linearityZone(LinearityType type, int index,
                                 SensorId sensor = PrimarySensor) const = 0;
    virtual double noiseReductionFactor(int index, SensorId sensor = PrimarySensor) const = 0;
    virtual double sensorHighVoltage() const = 0;
    virtual short sensorModel() const = 0;
    virtual QString hardwareAddress() const = 0;
    virtual unsigned int hardwareVendorId() const = 0;
};

// Network settings of instruments with an Ethernet port.
class IColorimeterSystemConfiguration : public virtual Meter::IMeterSystemConfiguration
{
public:
    // An unsigned int holds a whole IPv4 address in 32 bits. The interface does not fix the byte
    // order, so settle it with the implementation before formatting or comparing octets.
    virtual unsigned int dhcpIPv4Address() const = 0;
    virtual unsigned int dhcpSubnetMask() const = 0;
    virtual unsigned int dhcpRouter() const = 0;
    virtual unsigned int staticIPv4Address() const = 0;
    virtual unsigned int staticSubnetMask() const = 0;
    virtual unsigned int staticRouter() const = 0;
    virtual unsigned int factoryIPv4Address() const = 0;
    virtual unsigned int factorySubnetMask() const = 0;
    virtual QString hardwareAddress() const = 0;
    virtual bool isFactoryNetworkSettings() const = 0;
    virtual NetworkMode networkMode() const = 0;
};

// Adds no member to the meter's lookup data. The separate type lets signatures such as
// IColorimeterArchive::lookupData() ask for colorimeter data, and the compiler then refuses plain
// meter lookup data.
class IColorimeterLookupData : public virtual Meter::IMeterLookupData
{
};

} // namespace Colorimeter

// The string is the key by which qobject_cast recognises the interface at run time. Binaries built
// with different strings no longer recognise each other's objects, so change it only when the
// virtual functions change incompatibly.
#define Colorimeter_IColorimeterConfiguration_iid                                                  \
    "tesmira.colorimeter.IColorimeterConfiguration/1.0"
// Has to stand at global scope, because the macro specialises Qt's own templates, and ahead of the
// editor's Q_INTERFACES. That is why the namespace closes above and opens again below.
Q_DECLARE_INTERFACE(Colorimeter::IColorimeterConfiguration,
                    Colorimeter_IColorimeterConfiguration_iid)

namespace Colorimeter {

namespace Internal {
class ConfigurationOptionPrivate;
}

// A labelled option value.
class ConfigurationOption
{
public:
    ConfigurationOption();
    virtual ~ConfigurationOption();

    virtual QString label() const;
    virtual unsigned int value() const;
    virtual bool isDefault() const;

protected:
    // Owned by this class, from constructor to destructor. It is protected so that
    // ConfigurationOptionEditor can write the fields; a derived class must not delete it or point
    // it elsewhere.
    Internal::ConfigurationOptionPrivate *d;

private:
    // An implicit copy would duplicate the raw pointer, and two destructors would then delete the
    // same private object. Declaring these also suppresses the implicit move operations, so
    // options are handed around by pointer or reference.
    ConfigurationOption(ConfigurationOption const &) = delete;
    ConfigurationOption &operator=(ConfigurationOption const &) = delete;
};

// Writable form of a colorimeter configuration: neutral answers and setters
// that do nothing, so a driver overrides what its image holds.
class IColorimeterConfigurationEditor : public Meter::IMeterConfigurationEditor,
                                        public virtual IColorimeterConfiguration
{
    Q_OBJECT
    Q_INTERFACES(
        Colorimeter::IColorimeterConfiguration Meter::IMeterDataEditor Meter::IMeterConfiguration)

public:
    // The class stays abstract. Besides isEmpty(), setSensorCount() and setSensorType(), it leaves
    // the default aperture, accessory, range and speed queries and the sensor name, type and count
    // queries for the driver to write.
    IColorimeterConfigurationEditor();
    ~IColorimeterConfigurationEditor() override;

    // Inherited from both the editor and the read interface: resolve here.
    bool isEmpty() const override = 0;
    QByteArray data() const override { return QByteArray(); }
    QByteArray serialNumber() const override { return QByteArray(); }
    QByteArray model() const override { return QByteArray(); }
    int modelNumber() const override { return 0; }
    int subModelNumber() const override { return 0; }
    QString owner() const override { return QString(); }
    QDateTime timeStamp() const override { return QDateTime(); }
    // An option can be given by text or by number. A driver that overrides one overload hides the
    // other for calls through its own type, so override both or add a using-declaration.
    bool optionEnabled(short, QString const &) const override { return false; }
    bool optionEnabled(short, unsigned int) const override { return false; }
    int optionData(short, QString const &) const override { return 0; }
    short meterType() const override { return 0; }
    double calibrationDuePeriod() const override { return 0.0; }

    // List, count and name are separate virtuals and none is derived from another: a driver that
    // overrides apertures() alone still reports an apertureCount() of 0.
    QList<QSharedPointer<IAperture>> apertures() const override { return {}; }
    virtual void setApertures(QList<QSharedPointer<IAperture>> const &) { }
    virtual void setDefaultApertureId(short) { }
    short apertureCount() const override { return 0; }
    QString apertureName(short) const override { return QString(); }
    // From here to setApertureType() the members exist on the editor only, so code holding an
    // IColorimeterConfiguration cannot reach them. The aperture numbers answer -1, which cannot be
    // mistaken for a first list position of 0.
    virtual short aperture() const { return -1; }
    virtual void setAperture(short) { }
    virtual short positionAperture() const { return -1; }
    virtual short homeAperture() const { return -1; }
    virtual short apertureType() const { return 0; }
    virtual void setApertureType(short) { }
    QList<QSharedPointer<IBandwidth>> bandwidths() const override { return {}; }
    short bandwidthCount() const override { return 0; }
    virtual void setBandwidths(QList<QSharedPointer<IBandwidth>> const &) { }
    virtual void setDefaultBandwidthId(short) { }
    QList<QSharedPointer<IAccessory>> accessories() const override { return {}; }
    QString accessoryName(short) const override { return QString(); }
    short accessoryCount() const override { return 0; }
    virtual void setAccessories(QList<QSharedPointer<IAccessory>> const &) { }
    virtual void setDefaultAccessoryId(short) { }
    QList<QSharedPointer<IAccessory>> primaryAccessories() const override { return {}; }
    QList<QSharedPointer<IAccessory>> addOnAccessories() const override { return {}; }
    QList<QSharedPointer<IFilter>> filters() const override { return {}; }
    virtual void setFilters(QList<QSharedPointer<IFilter>> const &) { }
    short filterCount() const override { return 0; }
    bool supportsTristimulus() const override { return false; }
    // Pure, unlike the setters around it that do nothing, so a driver cannot overlook it. It is
    // also const: an override must be const too and can store the value only in mutable or
    // pointed-to state.
    virtual void setSensorCount(short count) const = 0;
    // The sensor comes first here, whereas the other per-sensor setters put it last so that it can
    // default to PrimarySensor.
    virtual void setSensorType(SensorId sensor, SensorType type) const = 0;
    QList<QSharedPointer<IRange>> ranges(SensorId = PrimarySensor) const override { return {}; }
    virtual QString rangeName(short, SensorId = PrimarySensor) const { return QString(); }
    virtual short rangeCount(SensorId = PrimarySensor) const { return 0; }
    virtual void setRanges(QList<QSharedPointer<IRange>> const &, SensorId = PrimarySensor) { }
    virtual void setDefaultRangeId(short, SensorId = PrimarySensor) { }
    QList<QSharedPointer<ISpeed>> speeds() const override { return {}; }
    virtual QString speedName(short) const { return QString(); }
    virtual short speedCount() const { return 0; }
    virtual void setSpeeds(QList<QSharedPointer<ISpeed>> const &) { }
    virtual void setDefaultSpeedId(short) { }
    QList<QSharedPointer<INDFilter>> NDFilters() const override { return {}; }
    virtual void setNDFilters(QList<QSharedPointer<INDFilter>> const &) { }
    short NDFilterCount() const override { return 0; }
    QList<QSharedPointer<IElectronicFilter>> electronicFilters() const override { return {}; }
    virtual void setElectronicFilters(QList<QSharedPointer<IElectronicFilter>> const &) { }
    short electronicFilterCount() const override { return 0; }
    double minimumExposureTime(int, SensorId = PrimarySensor) const override { return 0.0; }
    // The order is filter, value, sensor. Numbers convert implicitly, so
    // setMinimumExposureTime(0.5, 2) compiles and arrives as filter 0 with a time of 2.0.
    virtual void setMinimumExposureTime(int, double, SensorId = PrimarySensor) { }
    double maximumExposureTime(int, SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setMaximumExposureTime(int, double, SensorId = PrimarySensor) { }
    double defaultExposureTime(int, SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setDefaultExposureTime(int, double, SensorId = PrimarySensor) { }
    unsigned int minimumExposureFrames(int, SensorId = PrimarySensor) const override { return 0; }
    virtual void setMinimumExposureFrames(int, unsigned int, SensorId = PrimarySensor) { }
    unsigned int maximumExposureFrames(int, SensorId = PrimarySensor) const override { return 0; }
    virtual void setMaximumExposureFrames(int, unsigned int, SensorId = PrimarySensor) { }
    short sensorElements(SensorId = PrimarySensor) const override { return 0; }
    virtual void setSensorElements(short, SensorId = PrimarySensor) { }
    short pixelCount(SensorId = PrimarySensor) const override { return 0; }
    virtual void setPixelCount(short, SensorId = PrimarySensor) { }
    double nominalStartWavelength(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setNominalStartWavelength(double, SensorId = PrimarySensor) { }
    double nominalEndWavelength(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setNominalEndWavelength(double, SensorId = PrimarySensor) { }
    double nominalWavelengthDelta(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setNominalWavelengthDelta(double, SensorId = PrimarySensor) { }
    double nominalBandwidth(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setNominalBandwidth(double, SensorId = PrimarySensor) { }
    // The frequency limits have no setter in this class, while the period limits do. A driver that
    // stores periods has to override these getters as well, or they stay at 0.0.
    double minimumSyncFrequency(short, SensorId = PrimarySensor) const override { return 0.0; }
    double maximumSyncFrequency(short, SensorId = PrimarySensor) const override { return 0.0; }
    double minimumSyncPeriod(short, SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setMinimumSyncPeriod(short, double, SensorId = PrimarySensor) { }
    double maximumSyncPeriod(short, SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setMaximumSyncPeriod(short, double, SensorId = PrimarySensor) { }
    double syncInTimeout(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setSyncInTimeout(double, SensorId = PrimarySensor) { }
    double syncOutWidth(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setSyncOutWidth(double, SensorId = PrimarySensor) { }
    double syncToStartDelay(SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setSyncToStartDelay(double, SensorId = PrimarySensor) { }
    // The only boolean in this class that answers true by default; a driver for an instrument
    // without auto sync has to return false itself.
    bool supportsAutoSync(SensorId = PrimarySensor) const override { return true; }
    // Const, like the two average setters below, so an override must be const too. Without it the
    // function would merely hide this one, and calls through the base would still do nothing;
    // writing override turns that slip into a compile error.
    virtual void setSupportsAutoSync(bool, SensorId = PrimarySensor) const { }
    short minimumAverage(SensorId = PrimarySensor) const override { return 0; }
    virtual void setMinimumAverage(short, SensorId = PrimarySensor) const { }
    short maximumAverage(SensorId = PrimarySensor) const override { return 0; }
    virtual void setMaximumAverage(short, SensorId = PrimarySensor) const { }
    int rawCounts(short, SensorId = PrimarySensor) const override { return 0; }
    // Index first, then the value, and both are integers, so swapped arguments can compile
    // unnoticed. By this order setRawCounts(3, 5000) means 5000 for index 3 of the primary sensor.
    virtual void setRawCounts(short, int, SensorId = PrimarySensor) { }
    int overloadCounts(SensorId = PrimarySensor) const override { return 0; }
    virtual void setOverloadCounts(int, SensorId = PrimarySensor) { }
    int weakSignalCounts(SensorId = PrimarySensor) const override { return 0; }
    virtual void setWeakSignalCounts(int, SensorId = PrimarySensor) { }
    int lowLightCounts(SensorId = PrimarySensor) const override { return 0; }
    virtual void setLowLightCounts(int, SensorId = PrimarySensor) { }
    int highCounts(short, SensorId = PrimarySensor) const override { return 0; }
    virtual void setHighCounts(short, int, SensorId = PrimarySensor) { }
    int lowCounts(short, SensorId = PrimarySensor) const override { return 0; }
    virtual void setLowCounts(short, int, SensorId = PrimarySensor) { }
    int idealCounts(short, SensorId = PrimarySensor) const override { return 0; }
    virtual void setIdealCounts(short, int, SensorId = PrimarySensor) { }
    double defaultTemporalSamplingRate() const override { return 0.0; }
    virtual void setDefaultTemporalSamplingRate(double) { }
    double minimumTemporalSamplingRate() const override { return 0.0; }
    virtual void setMinimumTemporalSamplingRate(double) { }
    double maximumTemporalSamplingRate() const override { return 0.0; }
    virtual void setMaximumTemporalSamplingRate(double) { }
    // The temporal count limits have no setter here, unlike the sampling rates above, so a driver
    // supplies them by overriding the getters.
    int minimumTemporalCounts() const override { return 0; }
    int maximumTemporalCounts() const override { return 0; }
    short maximumAdatptiveRetries() const override { return 0; }
    virtual void setMaximumAdatptiveRetries(short) { }
    bool sensorHeaterEnabled() const override { return false; }
    virtual void setSensorHeaterEnabled(bool) { }
    unsigned short supportedMatrixVersion() const override { return 0; }
    virtual void setSupportedMatrixVersion(unsigned short) { }
    bool meterEmulationEnabled() const override { return false; }
    virtual void setMeterEmulationEnabled(bool) { }
    double temperatureData(short, SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setTemperatureData(short, double, SensorId = PrimarySensor) { }
    int durationData(short, SensorId = PrimarySensor) const override { return 0; }
    virtual void setDurationData(short, int, SensorId = PrimarySensor) { }
    int currentData(short, SensorId = PrimarySensor) const override { return 0; }
    virtual void setCurrentData(short, int, SensorId = PrimarySensor) { }
    short maximumLinearityZones(LinearityType, SensorId = PrimarySensor) const override
    {
        return 0;
    }
    short linearityZoneCount(LinearityType, SensorId = PrimarySensor) const override { return 0; }
    virtual void setLinearityZoneCount(LinearityType, short, SensorId = PrimarySensor) { }
    double linearityZone(LinearityType, int, SensorId = PrimarySensor) const override
    {
        return 0.0;
    }
    virtual void setLinearityZone(LinearityType, int, double, SensorId = PrimarySensor) { }
    double noiseReductionFactor(int, SensorId = PrimarySensor) const override { return 0.0; }
    virtual void setNoiseReductionFactor(int, double, SensorId = PrimarySensor) { }
    double sensorHighVoltage() const override { return 0.0; }
    virtual void setSensorHighVoltage(double) { }
    short sensorModel() const override { return 0; }
    virtual void setSensorModel(short) { }
    QString hardwareAddress() const override { return QString(); }
    virtual void setHardwareAddress(QString) { }
    unsigned int hardwareVendorId() const override { return 0; }
    virtual void setHardwareVendorId(unsigned int) { }
};

// Adds setters for the static and factory network values and the hardware address. The DHCP values
// and the network mode have none, so through this type they can be read but not changed. Unlike in
// IColorimeterConfigurationEditor the setters are pure, and a concrete class has to implement each
// of them.
class IColorimeterSystemConfigurationEditor : public Meter::IMeterSystemConfigurationEditor,
                                              public virtual IColorimeterSystemConfiguration
{
public:
    bool isEmpty() const override = 0;
    virtual void setStaticIPv4Address(unsigned int address) = 0;
    virtual void setStaticSubnetMask(unsigned int mask) = 0;
    virtual void setStaticRouter(unsigned int address) = 0;
    virtual void setFactoryIPv4Address(unsigned int address) = 0;
    virtual void setFactorySubnetMask(unsigned int mask) = 0;
    virtual void setHardwareAddress(QString address) = 0;
};

// Restates isEmpty() and data() as pure, so a concrete class has to give one answer that serves
// both the editor side and the read side.
class IColorimeterLookupDataEditor : public virtual Meter::IMeterLookupDataEditor,
                                     public virtual IColorimeterLookupData
{
public:
    bool isEmpty() const override = 0;
    QByteArray data() const override = 0;
    virtual void initialize() = 0;
};

// Writes to the private object that the base allocates, so a change shows at once through a
// ConfigurationOption pointer to the same option. The base is virtual, which means the most
// derived class constructs it and static_cast cannot go from ConfigurationOption back to the
// editor; use dynamic_cast.
class ConfigurationOptionEditor : public virtual ConfigurationOption
{
public:
    virtual void setValue(unsigned int value);
    virtual void setLabel(QString const &label);
    // Touches this option alone. Options do not know each other, so moving the default takes two
    // calls: false on the old one and true on the new one.
    virtual void setIsDefault(bool isDefault);
};

} // namespace Colorimeter
