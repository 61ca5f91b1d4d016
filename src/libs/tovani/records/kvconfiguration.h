/*
 * Gives named, typed access to a colorimeter's binary configuration image, so that callers deal in
 * sync periods, aperture lists or addresses and not in byte positions. An image enters through the
 * constructor or setData() and leaves through data(); the getters and setters work on the object
 * in between, whose own state sits behind the single pointer d. Methods for sensor-specific values
 * take a trailing sensor id that defaults to the primary sensor, and the Qt properties rely on
 * that default. A few answers are constants fixed here and do not depend on the image.
 */
#pragma once

#include <colorimeter/icolorimeterconfiguration.h>

#include <QScopedPointer>

namespace Tovani {

namespace Internal {
// Declared but not defined, which is enough for the pointer member at the end of the class. Users
// of this header therefore do not depend on the private layout, and a change to it leaves the size
// of KVConfiguration as it is.
class KVConfigurationPrivate;
}

// The meter's 9216-byte configuration image: identity, options, network
// settings, optical-element tables and the limits of its sensors.
class KVConfiguration : public Colorimeter::IColorimeterConfigurationEditor,
                        public Colorimeter::IColorimeterSystemConfigurationEditor
{
    Q_OBJECT
    Q_PROPERTY(QByteArray serialNumber READ serialNumber WRITE setSerialNumber)
    Q_PROPERTY(QByteArray model READ model WRITE setModel)
    Q_PROPERTY(int modelNumber READ modelNumber WRITE setModelNumber)
    Q_PROPERTY(QString owner READ owner WRITE setOwner)
    Q_PROPERTY(short meterType READ meterType WRITE setMeterType)
    Q_PROPERTY(int sensorElements READ sensorElementsProperty WRITE setSensorElementsProperty)
    Q_PROPERTY(int pixelCount READ pixelCountProperty WRITE setPixelCountProperty)
    Q_PROPERTY(double nominalStartWavelength READ nominalStartWavelengthProperty WRITE
                   setNominalStartWavelengthProperty)
    Q_PROPERTY(double nominalEndWavelength READ nominalEndWavelengthProperty WRITE
                   setNominalEndWavelengthProperty)
    Q_PROPERTY(double nominalWavelengthDelta READ nominalWavelengthDeltaProperty WRITE
                   setNominalWavelengthDeltaProperty)
    Q_PROPERTY(
        double nominalBandwidth READ nominalBandwidthProperty WRITE setNominalBandwidthProperty)
    Q_PROPERTY(double overloadCounts READ overloadCountsProperty WRITE setOverloadCountsProperty)
    Q_PROPERTY(
        double weakSignalCounts READ weakSignalCountsProperty WRITE setWeakSignalCountsProperty)
    Q_PROPERTY(double lowLightCounts READ lowLightCountsProperty WRITE setLowLightCountsProperty)

public:
    // 9216 is 9 * 1024 bytes. As a public compile-time constant it can size buffers or check a
    // length before any object exists.
    static constexpr int ImageSize = 9216;

    // Neither constructor takes a QObject parent, so no parent deletes the object on the strength
    // of its construction; whoever creates it must arrange its lifetime.
    KVConfiguration();
    // Being explicit, it keeps a plain QByteArray from turning silently into a configuration where
    // one is expected. A constructor has no return value, so a caller that needs a success result
    // for an image has to use setData().
    explicit KVConfiguration(QByteArray const &image);
    // Must be defined where KVConfigurationPrivate is a complete type, because destroying d
    // deletes that object. Defaulting it inside this header would make the deletion compile
    // against the bare forward declaration, which QScopedPointer rejects.
    ~KVConfiguration() override;

    // The image as a whole.
    QByteArray data() const override;
    // The one setter here that returns a result. Check it before relying on values read
    // afterwards; the field setters return void and can only be verified by reading the value
    // back.
    bool setData(QByteArray const &image) override;
    bool isEmpty() const override;
    // Both support queries answer true without consulting the image, so they hold even for an
    // object that has no image loaded. They say that the version and identifier accessors below
    // apply to this kind of configuration, not that useful values are present.
    bool supportsDataVersion() const override { return true; }
    bool supportsDataIdentifier() const override { return true; }
    short dataVersion() const override;
    void setDataVersion(short version) override;
    short dataIdentifier() const override;
    void setDataIdentifier(short identifier) override;

    // Identity.
    QByteArray serialNumber() const override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    QByteArray model() const override;
    void setModel(QByteArray const &model) override;
    int modelNumber() const override;
    void setModelNumber(int number) override;
    int subModelNumber() const override;
    void setSubModelNumber(int number) override;
    QString owner() const override;
    void setOwner(QString const &owner) override;
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime const &time) override;
    short meterType() const override;
    void setMeterType(short type) override;
    unsigned int hardwareVendorId() const override;
    void setHardwareVendorId(unsigned int id) override;
    double calibrationDuePeriod() const override;
    void setCalibrationDuePeriod(double period) override;
    unsigned short supportedMatrixVersion() const override;
    void setSupportedMatrixVersion(unsigned short version) override;
    bool sensorHeaterEnabled() const override;
    void setSensorHeaterEnabled(bool enabled) override;
    bool meterEmulationEnabled() const override;
    void setMeterEmulationEnabled(bool enabled) override;
    // A fixed answer for this meter class: no image content or option can switch it on.
    bool supportsTristimulus() const override { return false; }
    // Fixed at 4096 for the whole meter, with no sensor argument and no setter. It is declared
    // without override, unlike its neighbours, so the compiler does not check this signature
    // against a base method.
    int maximumCounts() const { return 4096; }
    // The lower bound is the constant 0, while the upper bound below has its own out-of-line
    // implementation. Neither has a setter in this class.
    int minimumTemporalCounts() const override { return 0; }
    int maximumTemporalCounts() const override;
    // The sensor default is repeated on each override because C++ does not inherit default
    // arguments. The default is chosen from the static type of the caller's expression, not from
    // the object, so a call through an interface pointer uses the interface's default. Keep the
    // two equal, or the same call could address different sensors depending on the pointer type.
    double defaultExposureTime(int mode,
                               Colorimeter::SensorId sensor
                               = Colorimeter::PrimarySensor) const override;
    // Q_INVOKABLE registers the setter with the meta-object system, so it can be called by name at
    // run time. A property could not replace it, since a property has no room for the mode and
    // sensor arguments. The default argument is registered too: the call works with two arguments
    // or three.
    Q_INVOKABLE void setDefaultExposureTime(int mode, double exposure,
                                            Colorimeter::SensorId sensor
                                            = Colorimeter::PrimarySensor) override;

    // Options by name (group 0 flags, group 1 interfaces and memory) or bit.
    bool optionEnabled(short group, QString const &name) const override;
    void setOptionEnabled(short group, QString const &name, bool on) override;
    int optionData(short group, QString const &name) const override;
    void setOptionData(short group, QString const &name, int value) override;
    // The type of the second argument picks the overload: a QString selects the lookup by name, an
    // integer selects this one. optionEnabled(0, 3) therefore asks about bit 3 of group 0, not
    // about an option whose name is the text 3.
    bool optionEnabled(short group, unsigned int bit) const override;
    void setOptionEnabled(short group, unsigned int bit, bool on) override;

    // Optical elements.
    QList<QSharedPointer<Colorimeter::IAperture>> apertures() const override;
    // The list is passed as a whole; no method here adds or removes a single aperture, and
    // apertureCount() has no setter. The same holds for the other element lists below. Elements
    // are held by QSharedPointer, so copying a list copies pointers, and both lists then refer to
    // the same element objects.
    void setApertures(QList<QSharedPointer<Colorimeter::IAperture>> const &apertures) override;
    short apertureCount() const override;
    // Takes an index, whereas defaultApertureId() returns an id. Both are plain shorts, so the
    // compiler cannot catch one used for the other; to get from the default to its details, use
    // defaultAperture().
    QString apertureName(short index) const override;
    short defaultApertureId() const override;
    void setDefaultApertureId(short id) override;
    QSharedPointer<Colorimeter::IAperture> defaultAperture() const override;
    short apertureType() const override;
    void setApertureType(short type) override;
    QList<QSharedPointer<Colorimeter::IBandwidth>> bandwidths() const override;
    short bandwidthCount() const override;
    void setBandwidths(QList<QSharedPointer<Colorimeter::IBandwidth>> const &bandwidths) override;
    // Deliberate no-op: the id is discarded, so a call leaves the configuration unchanged. The
    // parameter has no name because nothing reads it.
    void setDefaultBandwidthId(short) override { }
    QList<QSharedPointer<Colorimeter::IAccessory>> accessories() const override;
    QString accessoryName(short index) const override;
    short accessoryCount() const override;
    void setAccessories(QList<QSharedPointer<Colorimeter::IAccessory>> const &accessories) override;
    // The setter and the getter do not share a name: this class declares no defaultAccessoryId(),
    // and the default that can be read back is that of the primary accessories, through
    // defaultPrimaryAccessoryId().
    void setDefaultAccessoryId(short id) override;
    QList<QSharedPointer<Colorimeter::IAccessory>> primaryAccessories() const override;
    QList<QSharedPointer<Colorimeter::IAccessory>> addOnAccessories() const override;
    short defaultPrimaryAccessoryId() const override;
    QSharedPointer<Colorimeter::IAccessory> defaultPrimaryAccessory() const override;
    QList<QSharedPointer<Colorimeter::IFilter>> filters() const override;
    void setFilters(QList<QSharedPointer<Colorimeter::IFilter>> const &filters) override;
    short filterCount() const override;
    // Ranges are the only optical elements here that are addressed per sensor. Code that copies a
    // configuration element by element has to repeat the range calls for each sensor, while one
    // call is enough for apertures, filters or speeds.
    QList<QSharedPointer<Colorimeter::IRange>> ranges(Colorimeter::SensorId sensor
                                                      = Colorimeter::PrimarySensor) const override;
    QString rangeName(short index,
                      Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    short rangeCount(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setRanges(QList<QSharedPointer<Colorimeter::IRange>> const &ranges,
                   Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    short defaultRangeId(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setDefaultRangeId(short id,
                           Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    QSharedPointer<Colorimeter::IRange> defaultRange(Colorimeter::SensorId sensor
                                                     = Colorimeter::PrimarySensor) const override;
    QList<QSharedPointer<Colorimeter::ISpeed>> speeds() const override;
    QString speedName(short index) const override;
    short speedCount() const override;
    void setSpeeds(QList<QSharedPointer<Colorimeter::ISpeed>> const &speeds) override;
    // The default speed id is the constant 1 and the setter below ignores its argument. After
    // setDefaultSpeedId(3), defaultSpeedId() still returns 1, so callers must not expect the value
    // they wrote to come back.
    short defaultSpeedId() const override { return 1; }
    void setDefaultSpeedId(short) override { }
    QSharedPointer<Colorimeter::ISpeed> defaultSpeed() const override;
    QList<QSharedPointer<Colorimeter::INDFilter>> NDFilters() const override;
    void setNDFilters(QList<QSharedPointer<Colorimeter::INDFilter>> const &filters) override;
    short NDFilterCount() const override;
    QList<QSharedPointer<Colorimeter::IElectronicFilter>> electronicFilters() const override;
    void setElectronicFilters(
        QList<QSharedPointer<Colorimeter::IElectronicFilter>> const &filters) override;
    short electronicFilterCount() const override;

    // Sensors.
    short maximumSensors() const override { return 3; }
    short sensorCount() const override;
    // Const although it is a setter, as are several others below. The qualifier is part of the
    // signature, so dropping it here alone would break the override. It also means that a const
    // reference to this class does not guarantee that the configuration stays unchanged.
    void setSensorCount(short count) const override;
    Colorimeter::SensorType sensorType(Colorimeter::SensorId sensor
                                       = Colorimeter::PrimarySensor) const override;
    // The sensor comes first here and has no default, in contrast to the other sensor setters,
    // where it is the optional last argument. Each call must name the sensor it changes.
    void setSensorType(Colorimeter::SensorId sensor, Colorimeter::SensorType type) const override;
    QString sensorName(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    QList<Colorimeter::SensorType> availableSensorTypes() const override;

    // Per-sensor limits and constants.
    double minimumExposureTime(int mode,
                               Colorimeter::SensorId sensor
                               = Colorimeter::PrimarySensor) const override;
    // The mode selects which limit is written, so a minimum set for one mode has to be set again
    // for another. The same mode argument selects the default and maximum times and the frame
    // limits.
    Q_INVOKABLE void setMinimumExposureTime(int mode, double exposure,
                                            Colorimeter::SensorId sensor
                                            = Colorimeter::PrimarySensor) override;
    double maximumExposureTime(int mode,
                               Colorimeter::SensorId sensor
                               = Colorimeter::PrimarySensor) const override;
    Q_INVOKABLE void setMaximumExposureTime(int mode, double exposure,
                                            Colorimeter::SensorId sensor
                                            = Colorimeter::PrimarySensor) override;
    // Frame limits are unsigned integers kept apart from the exposure times, which are doubles.
    // Setting a time limit through the methods above is not a call to the frame setters; code that
    // changes both has to make both calls.
    Q_INVOKABLE unsigned int minimumExposureFrames(int mode,
                                                   Colorimeter::SensorId sensor
                                                   = Colorimeter::PrimarySensor) const override;
    Q_INVOKABLE void setMinimumExposureFrames(int mode, unsigned int frames,
                                              Colorimeter::SensorId sensor
                                              = Colorimeter::PrimarySensor) override;
    unsigned int maximumExposureFrames(int mode,
                                       Colorimeter::SensorId sensor
                                       = Colorimeter::PrimarySensor) const override;
    Q_INVOKABLE void setMaximumExposureFrames(int mode, unsigned int frames,
                                              Colorimeter::SensorId sensor
                                              = Colorimeter::PrimarySensor) override;
    double minimumSyncPeriod(short type,
                             Colorimeter::SensorId sensor
                             = Colorimeter::PrimarySensor) const override;
    Q_INVOKABLE void setMinimumSyncPeriod(short type, double period,
                                          Colorimeter::SensorId sensor
                                          = Colorimeter::PrimarySensor) override;
    double maximumSyncPeriod(short type,
                             Colorimeter::SensorId sensor
                             = Colorimeter::PrimarySensor) const override;
    Q_INVOKABLE void setMaximumSyncPeriod(short type, double period,
                                          Colorimeter::SensorId sensor
                                          = Colorimeter::PrimarySensor) override;
    // Sync frequencies can be read but have no setter here; the writable limits are the periods
    // above. Mind the direction when comparing the two: a longer period means a lower frequency,
    // so a period of 0.02 s corresponds to 50 Hz and one of 0.01 s to 100 Hz.
    double minimumSyncFrequency(short type,
                                Colorimeter::SensorId sensor
                                = Colorimeter::PrimarySensor) const override;
    double maximumSyncFrequency(short type,
                                Colorimeter::SensorId sensor
                                = Colorimeter::PrimarySensor) const override;
    double syncInTimeout(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setSyncInTimeout(double timeout,
                          Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double syncOutWidth(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setSyncOutWidth(double width,
                         Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double syncToStartDelay(Colorimeter::SensorId sensor
                            = Colorimeter::PrimarySensor) const override;
    void setSyncToStartDelay(double delay,
                             Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    bool supportsAutoSync(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setSupportsAutoSync(bool supported,
                             Colorimeter::SensorId sensor
                             = Colorimeter::PrimarySensor) const override;
    short minimumAverage(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setMinimumAverage(short average,
                           Colorimeter::SensorId sensor
                           = Colorimeter::PrimarySensor) const override;
    short maximumAverage(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setMaximumAverage(short average,
                           Colorimeter::SensorId sensor
                           = Colorimeter::PrimarySensor) const override;
    int rawCounts(short kind,
                  Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    // The selector comes before the value, as in the indexed setters below. Both are integers, so
    // swapped arguments still compile: setRawCounts(2, 3000) writes 3000 for kind 2, whereas
    // setRawCounts(3000, 2) asks for kind 3000.
    void setRawCounts(short kind, int counts,
                      Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int overloadCounts(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setOverloadCounts(int counts,
                           Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int weakSignalCounts(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setWeakSignalCounts(int counts,
                             Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int lowLightCounts(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setLowLightCounts(int counts,
                           Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int highCounts(short index,
                   Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setHighCounts(short index, int counts,
                       Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int lowCounts(short index,
                  Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setLowCounts(short index, int counts,
                      Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int idealCounts(short index,
                    Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setIdealCounts(short index, int counts,
                        Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double temperatureData(short index,
                           Colorimeter::SensorId sensor
                           = Colorimeter::PrimarySensor) const override;
    void setTemperatureData(short index, double value,
                            Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int durationData(short index,
                     Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setDurationData(short index, int value,
                         Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    int currentData(short index,
                    Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setCurrentData(short index, int value,
                        Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    // The maximum has no setter, while the zone count in use does. Both depend on the linearity
    // type as well as the sensor, so a limit read for one type must not be applied to another.
    short maximumLinearityZones(Colorimeter::LinearityType type,
                                Colorimeter::SensorId sensor
                                = Colorimeter::PrimarySensor) const override;
    short linearityZoneCount(Colorimeter::LinearityType type,
                             Colorimeter::SensorId sensor
                             = Colorimeter::PrimarySensor) const override;
    void setLinearityZoneCount(Colorimeter::LinearityType type, short count,
                               Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double linearityZone(Colorimeter::LinearityType type, int zone,
                         Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    // Zone is an int and value a double, and C++ converts between them implicitly. Keep the order
    // type, zone, value: with the last two reversed, a fractional value would lose its fraction
    // and be taken as the zone number.
    void setLinearityZone(Colorimeter::LinearityType type, int zone, double value,
                          Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double noiseReductionFactor(int index,
                                Colorimeter::SensorId sensor
                                = Colorimeter::PrimarySensor) const override;
    void setNoiseReductionFactor(int index, double value,
                                 Colorimeter::SensorId sensor
                                 = Colorimeter::PrimarySensor) override;
    short sensorElements(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setSensorElements(short elements,
                           Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    short pixelCount(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setPixelCount(short count,
                       Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double nominalStartWavelength(Colorimeter::SensorId sensor
                                  = Colorimeter::PrimarySensor) const override;
    void setNominalStartWavelength(double value,
                                   Colorimeter::SensorId sensor
                                   = Colorimeter::PrimarySensor) override;
    double nominalEndWavelength(Colorimeter::SensorId sensor
                                = Colorimeter::PrimarySensor) const override;
    void setNominalEndWavelength(double value,
                                 Colorimeter::SensorId sensor
                                 = Colorimeter::PrimarySensor) override;
    double nominalWavelengthDelta(Colorimeter::SensorId sensor
                                  = Colorimeter::PrimarySensor) const override;
    void setNominalWavelengthDelta(double value,
                                   Colorimeter::SensorId sensor
                                   = Colorimeter::PrimarySensor) override;
    double nominalBandwidth(Colorimeter::SensorId sensor
                            = Colorimeter::PrimarySensor) const override;
    void setNominalBandwidth(double value,
                             Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;

    // Whole-meter values of the first sensor block.
    short maximumAdatptiveRetries() const override;
    void setMaximumAdatptiveRetries(short retries) override;
    short sensorModel() const override;
    void setSensorModel(short model) override;
    double sensorHighVoltage() const override;
    void setSensorHighVoltage(double voltage) override;
    double defaultTemporalSamplingRate() const override;
    void setDefaultTemporalSamplingRate(double rate) override;
    double minimumTemporalSamplingRate() const override;
    void setMinimumTemporalSamplingRate(double rate) override;
    double maximumTemporalSamplingRate() const override;
    void setMaximumTemporalSamplingRate(double rate) override;

    // Network settings of the embedded control-unit record.
    unsigned int dhcpIPv4Address() const override;
    unsigned int dhcpSubnetMask() const override;
    unsigned int dhcpRouter() const override;
    unsigned int staticIPv4Address() const override;
    void setStaticIPv4Address(unsigned int address) override;
    unsigned int staticSubnetMask() const override;
    void setStaticSubnetMask(unsigned int mask) override;
    unsigned int staticRouter() const override;
    void setStaticRouter(unsigned int address) override;
    unsigned int factoryIPv4Address() const override;
    void setFactoryIPv4Address(unsigned int address) override;
    unsigned int factorySubnetMask() const override;
    void setFactorySubnetMask(unsigned int mask) override;
    QString hardwareAddress() const override;
    void setHardwareAddress(QString address) override;
    // No setter for the mode exists here, and the address setters return nothing. After changing
    // addresses, query this method and isFactoryNetworkSettings() again and do not reuse earlier
    // answers.
    Colorimeter::NetworkMode networkMode() const override;
    bool isFactoryNetworkSettings() const override;

private:
    // These private accessors back the Q_PROPERTY declarations; moc's generated code belongs to
    // the class and may call them. They pass no sensor, so a property reaches the primary sensor
    // alone: writing pixelCount = 128 ends in setPixelCount(128, PrimarySensor). Other sensors
    // need the public methods with an explicit id.
    int sensorElementsProperty() const { return sensorElements(); }
    // The property is an int but the stored quantity is handled as a short, so the value must lie
    // between -32768 and 32767. The cast keeps the low 16 bits: 256 passes unchanged, while 65537
    // would arrive as 1.
    void setSensorElementsProperty(int value) { setSensorElements(short(value)); }
    int pixelCountProperty() const { return pixelCount(); }
    void setPixelCountProperty(int value) { setPixelCount(short(value)); }
    double nominalStartWavelengthProperty() const { return nominalStartWavelength(); }
    void setNominalStartWavelengthProperty(double value) { setNominalStartWavelength(value); }
    double nominalEndWavelengthProperty() const { return nominalEndWavelength(); }
    void setNominalEndWavelengthProperty(double value) { setNominalEndWavelength(value); }
    double nominalWavelengthDeltaProperty() const { return nominalWavelengthDelta(); }
    void setNominalWavelengthDeltaProperty(double value) { setNominalWavelengthDelta(value); }
    double nominalBandwidthProperty() const { return nominalBandwidth(); }
    void setNominalBandwidthProperty(double value) { setNominalBandwidth(value); }
    // The counts are ints exposed as double properties. Reading is exact, because a double
    // represents every 32-bit int. Writing has to go from double to int, which is why these three
    // setters are declared separately and not forwarded inline like the wavelength ones.
    double overloadCountsProperty() const { return overloadCounts(); }
    void setOverloadCountsProperty(double value);
    double weakSignalCountsProperty() const { return weakSignalCounts(); }
    void setWeakSignalCountsProperty(double value);
    double lowLightCountsProperty() const { return lowLightCounts(); }
    void setLowLightCountsProperty(double value);

    // Sole owner of the private object, which is deleted together with the configuration.
    // QScopedPointer cannot be copied, and neither can a QObject, so pass a configuration by
    // pointer or reference. The pointer does not extend const to its target: const methods can
    // still modify the private object, which is what lets the const setters above be implemented
    // without mutable or a cast.
    QScopedPointer<Internal::KVConfigurationPrivate> d;
};

} // namespace Tovani
