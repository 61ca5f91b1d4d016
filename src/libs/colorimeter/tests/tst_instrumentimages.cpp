/*
 * Checks the default answers of the configuration, setup, correction and reference data classes,
 * and the value types for linearity zones and wavelength bands. Stubs supply the functions that
 * the base classes leave open, mostly with constants, so the checks fall on inherited behaviour.
 * The element stubs differ: they store what their setters receive, and the tests write through the
 * concrete class and read back through an interface. One receiver object records signals, which
 * ties the correction's notifications to a string-based connection.
 */
#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimetersetup.h>
#include <colorimeter/icorrectionfactors.h>
#include <colorimeter/iopticalelement.h>
#include <colorimeter/ireferencedata.h>
#include <colorimeter/linearityzone.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Colorimeter;

namespace {

// A driver-like configuration that supplies only what the editor leaves open.
class Configuration : public IColorimeterConfigurationEditor
{
public:
    bool isEmpty() const override { return true; }
    short dataVersion() const override { return 0; }
    short dataIdentifier() const override { return 0; }
    void setDataVersion(short) override { }
    void setDataIdentifier(short) override { }
    short defaultApertureId() const override { return -1; }
    QSharedPointer<IAperture> defaultAperture() const override { return {}; }
    short defaultPrimaryAccessoryId() const override { return -1; }
    QSharedPointer<IAccessory> defaultPrimaryAccessory() const override { return {}; }
    QList<SensorType> availableSensorTypes() const override { return {}; }
    QString sensorName(SensorId) const override { return {}; }
    short maximumSensors() const override { return 1; }
    short sensorCount() const override { return 1; }
    SensorType sensorType(SensorId) const override { return NoSensorType; }
    short defaultRangeId(SensorId) const override { return -1; }
    QSharedPointer<IRange> defaultRange(SensorId) const override { return {}; }
    short defaultSpeedId() const override { return -1; }
    QSharedPointer<ISpeed> defaultSpeed() const override { return {}; }
    void setSensorCount(short) const override { }
    void setSensorType(SensorId, SensorType) const override { }
};

// The common part of an element record, as a driver keeps it.
template<typename Editor> class InstrumentImagesElement : public Editor
{
public:
    QByteArray data() const override { return m_data; }
    short dataVersion() const override { return m_version; }
    short dataIdentifier() const override { return m_identifier; }
    // Emptiness depends on the raw data alone: an element that has a name and an index but no data
    // is still empty.
    bool isEmpty() const override { return m_data.isEmpty(); }
    bool isEnabled() const override { return m_enabled; }
    // The identifier is not stored. It is the decimal text of the index, so index 4 reads back as
    // "4".
    QByteArray identifier() const override { return QByteArray::number(m_index); }
    QString name() const override { return m_name; }
    QString description() const override { return m_description; }
    short identifierIndex() const override { return m_index; }
    bool setData(QByteArray const &data) override
    {
        m_data = data;
        return true;
    }
    void setDataIdentifier(short identifier) override { m_identifier = identifier; }
    void setDataVersion(short version) override { m_version = version; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    void setIdentifier(QByteArray const &identifier) override
    {
        // Writes the same field as setIdentifierIndex(), so whichever is called last wins. Text
        // that is not a number that fits a short gives 0, because toShort() returns 0 on failure.
        m_index = short(identifier.toShort());
    }
    void setName(QString const &name) override { m_name = name; }
    void setDescription(QString const &description) override { m_description = description; }
    void setIdentifierIndex(short index) override { m_index = index; }

private:
    QByteArray m_data;
    short m_version = 0;
    short m_identifier = 0;
    bool m_enabled = false;
    QString m_name;
    QString m_description;
    short m_index = 0;
};

// Adds the accessory functions to the common record. Only the type is kept; the other setters
// ignore their argument and the matching getters return constants.
class Accessory : public InstrumentImagesElement<IAccessoryEditor>
{
public:
    AccessoryType type() const override { return m_type; }
    Spectrane::RadiometricType radiometricType() const override
    {
        return Spectrane::RadiometricTypeRadiance;
    }
    Spectrane::PhotometricType photometricType() const override { return 0; }
    bool supportsSync() const override { return false; }
    CalibrationSourceType calibrationSourceType() const override { return NoCalibrationSource; }
    void setType(AccessoryType type) override { m_type = type; }
    void setRadiometricType(Spectrane::RadiometricType) override { }
    void setPhotometricType(Spectrane::PhotometricType) override { }
    void setSupportsSync(bool) override { }
    void setCalibrationSourceType(CalibrationSourceType) override { }

private:
    // Starts as a primary accessory, so a test that sets AddonAccessory and reads it back sees a
    // real change.
    AccessoryType m_type = PrimaryAccessory;
};

// Needs no body, since the template already implements what the range editor leaves open.
class InstrumentImagesRange : public InstrumentImagesElement<IRangeEditor>
{
};

// A correction that changes nothing: factors are 1, counts are 0 and the setters do nothing. It
// exists so that the signal and the interface casts of the base class can be tested on a concrete
// object.
class Chromaticity : public IChromaticityCorrectionEditor
{
public:
    QByteArray serialNumber() const override { return {}; }
    QByteArray model() const override { return {}; }
    bool setData(QByteArray const &) override { return false; }
    void resetData() override { }
    void setSerialNumber(QByteArray const &) override { }
    void setModel(QByteArray const &) override { }
    QDateTime timeStamp() const override { return {}; }
    bool isOverallFactorAvailable() const override { return false; }
    float overallFactor(SensorId) const override { return 1.0f; }
    bool isNDFilterFactorAvailable() const override { return false; }
    float NDFilterFactor(FilterType) const override { return 1.0f; }
    // This and the other function returning a Tristimulus are defined after the test class.
    Spectrane::Tristimulus NDFilterFactor() const override;
    short maximumNDFilters() const override { return 0; }
    bool isInternalAccessoryPhotometricFactorAvailable() const override { return false; }
    double internalAccessoryPhotometricFactor(short) const override { return 1.0; }
    bool isInternalAccessoryChromaticityFactorAvailable() const override { return false; }
    float internalAccessoryChromaticityFactor(short, FilterType) const override { return 1.0f; }
    Spectrane::Tristimulus internalAccessoryChromaticityFactor(short) const override;
    short maximumInternalAccessories() const override { return 0; }
    int apertureUsedForLinearity(SensorId) const override { return 0; }
    int accessoryUsedForLinearity(SensorId) const override { return 0; }
    short maximumLinearityZones(LinearityType, SensorId) const override { return 0; }
    short linearityZoneCount(LinearityType, SensorId) const override { return 0; }
    double linearityZone(LinearityType, int, SensorId) const override { return 0.0; }
    double linearityFactor(LinearityType, int, SensorId) const override { return 1.0; }
    void setTimeStamp(QDateTime) override { }
    void setOverallFactor(float, SensorId) override { }
    void setNDFilterFactor(FilterType, float) override { }
    void setNDFilterFactor(Spectrane::Tristimulus const &) override { }
    void setInternalAccessoryPhotometricFactor(short, double) override { }
    void setInternalAccessoryChromaticityFactor(short, FilterType, float) override { }
    void setInternalAccessoryChromaticityFactor(short, Spectrane::Tristimulus const &) override { }
    void setApertureUsedForLinearity(int, SensorId) override { }
    void setAccessoryUsedForLinearity(int, SensorId) override { }
    void setLinearityZoneCount(LinearityType, short, SensorId) override { }
    void setLinearityZone(LinearityType, int, double, SensorId) override { }
    void setLinearityFactor(LinearityType, int, double, SensorId) override { }
};

// Supplies initialize() and nothing else, so the band list, pixel range and dispersion that the
// test reads are those of the base class.
class WavelengthConfiguration : public IWavelengthConfiguration
{
public:
    bool initialize() override { return true; }
};

// Collects the section numbers in the order they arrive. It has to be a Q_OBJECT class with a
// declared slot, because the connection is made with SIGNAL and SLOT strings and the slot is
// looked up by name.
class SectionReceiver : public QObject
{
    Q_OBJECT

public:
    QList<int> sections;

public slots:
    void onChanged(int section) { sections.append(section); }
};

} // namespace

class TestInstrumentImages : public QObject
{
    Q_OBJECT

private slots:
    void configurationEditorDefaults()
    {
        // QCOMPARE wants the same type on both sides, hence short(0) and 0u in the checks that
        // follow.
        Configuration configuration;
        QVERIFY(configuration.apertures().isEmpty());
        QVERIFY(configuration.accessories().isEmpty());
        QVERIFY(configuration.ranges().isEmpty());
        QCOMPARE(configuration.filterCount(), short(0));
        QCOMPARE(configuration.maximumExposureTime(0), 0.0);
        QCOMPARE(configuration.maximumExposureFrames(2, SecondSensor), 0u);
        QVERIFY(configuration.supportsAutoSync());
        QCOMPARE(configuration.aperture(), short(-1));
        QCOMPARE(configuration.apertureType(), short(0));
        QCOMPARE(configuration.meterType(), short(0));
        // The list passed in holds one null aperture, and the configuration must still report no
        // apertures afterwards.
        configuration.setApertures({ QSharedPointer<IAperture>() });
        QVERIFY(configuration.apertures().isEmpty());

        // From a QObject pointer the casts are resolved by the meta-object, so they cover the
        // interfaces the editor declares, including the read-only ones it builds on.
        QObject *object = &configuration;
        QVERIFY(qobject_cast<Meter::IMeterConfigurationEditor *>(object));
        QVERIFY(qobject_cast<IColorimeterConfiguration *>(object));
        QVERIFY(object->qt_metacast(Colorimeter_IColorimeterConfiguration_iid));
        QVERIFY(qobject_cast<Meter::IMeterConfiguration *>(object));
    }

    void configurationOption()
    {
        // The body is empty, so label, value and default flag are stored by the base class.
        class Option : public ConfigurationOptionEditor
        {
        };
        Option option;
        QVERIFY(option.label().isEmpty());
        QCOMPARE(option.value(), 0u);
        QVERIFY(!option.isDefault());
        // The three properties are set before any is read back, which would show one setter
        // overwriting another's value.
        option.setIsDefault(true);
        option.setLabel(QStringLiteral("Auto"));
        option.setValue(7);
        QVERIFY(option.isDefault());
        QCOMPARE(option.label(), QStringLiteral("Auto"));
        QCOMPARE(option.value(), 7u);
    }

    void elementsThroughTheirInterfaces()
    {
        auto accessory = QSharedPointer<Accessory>::create();
        accessory->setName(QStringLiteral("Lens"));
        accessory->setIdentifierIndex(4);
        accessory->setEnabled(true);
        accessory->setType(AddonAccessory);

        // From here on the object is read only through interface pointers and references. The
        // values set on the concrete class must come back through virtual calls, first as an
        // accessory and then as the more general optical element.
        QSharedPointer<IAccessory> asAccessory = accessory;
        QCOMPARE(asAccessory->type(), AddonAccessory);
        IOpticalElement const &element = *asAccessory;
        QCOMPARE(element.name(), QStringLiteral("Lens"));
        QCOMPARE(element.identifierIndex(), short(4));
        QVERIFY(element.isEnabled());

        auto range = QSharedPointer<InstrumentImagesRange>::create();
        range->setName(QStringLiteral("Low"));
        QSharedPointer<IRange> asRange = range;
        QCOMPARE(asRange->name(), QStringLiteral("Low"));
    }

    void setupDefaults()
    {
        IColorimeterSetup setup;
        // Single ids and the average start at -1, while the count of add-on accessories starts at
        // 0.
        QCOMPARE(setup.apertureId(), short(-1));
        QCOMPARE(setup.average(), short(-1));
        QCOMPARE(setup.rangeMode(), NoRangeMode);
        QCOMPARE(setup.NDFilterMode(), NoNDFilterMode);
        QCOMPARE(setup.syncFrequency(), 0.0);
        QCOMPARE(setup.addonAccessoryCount(), short(0));
        QCOMPARE(setup.customPixelRangeEndIndex(), -1);
        // With an add-on count of 0, index 0 names no accessory, so enabling it must be refused.
        QVERIFY(!setup.setAddonAccessoryEnabled(0, true));
        QVERIFY(!setup.isIgnoreOverload());
        QVERIFY(setup.userColorMatchingFunctionName().isEmpty());
    }

    void chromaticityChangedReachesSectionSlot()
    {
        Chromaticity correction;
        SectionReceiver receiver;
        // The strings must match the full signature with its int parameter. The compiler does not
        // check them; a mismatch only shows at run time, as a failed connection and an empty list.
        connect(&correction, SIGNAL(changed(int)), &receiver, SLOT(onChanged(int)));
        // Emitting without an argument uses the signal's default section, expected to be 0.
        // setChanged(2) then sends 2, so the receiver holds 0 and 2 in that order.
        emit correction.changed();
        correction.setChanged(2);
        // The extra parentheses keep the comma inside the braces from being read as a macro
        // argument separator.
        QCOMPARE(receiver.sections, (QList<int> { 0, 2 }));
        QObject *object = &correction;
        QVERIFY(qobject_cast<Meter::IMeterCorrection *>(object));
    }

    void linearityZone()
    {
        QVERIFY(LinearityZone().isEmpty());
        // A zone of 0.0 that was set explicitly is not empty, so emptiness cannot be told from the
        // value being zero.
        QVERIFY(!LinearityZone(0.0, true).isEmpty());
        LinearityZone zone(2.5, false);
        LinearityZone copy(zone);
        QCOMPARE(copy.zone(), 2.5);
        // Assigning to the copy must leave the zone it was copied from at 2.5, so the two may not
        // share changes.
        copy = LinearityZone(1.0, true);
        QVERIFY(copy.isReal());
        QCOMPARE(zone.zone(), 2.5);
    }

    void wavelengthBand()
    {
        // The lower pixel is cut to its low 16 bits: 70000 - 65536 = 4464. The upper pixel 5 fits
        // and is kept, and the pair is accepted although the lower pixel now exceeds the upper
        // one.
        WavelengthCorrectionBand band(70000, 5, 546.1, true);
        QCOMPARE(band.lowerPixel(), 4464);
        QCOMPARE(band.upperPixel(), 5);
        // A band built from the flag alone counts as empty.
        QVERIFY(WavelengthCorrectionBand(true).isEmpty());

        // Source and target differ in all four values, so a member left out of the assignment
        // would show up in one of the checks.
        WavelengthCorrectionBand target(1, 2, 3.0, true);
        WavelengthCorrectionBand const source(10, 20, 435.8, false);
        target = source;
        QCOMPARE(target.lowerPixel(), 10);
        QCOMPARE(target.upperPixel(), 20);
        QCOMPARE(target.peakWavelength(), 435.8);
        QVERIFY(!target.useForAverage());
    }

    void wavelengthConfigurationDefaults()
    {
        WavelengthConfiguration configuration;
        QVERIFY(configuration.bands().isEmpty());
        // The band was just created and the configuration lists none, so the lookup must give -1.
        QCOMPARE(configuration.indexOfBand(QSharedPointer<WavelengthCorrectionBand>::create(true)),
                 -1);
        QCOMPARE(configuration.pixelRange(), 1);
        QCOMPARE(configuration.dispersion(), 1.0);
        // The base class is expected to refuse the registration, and asking for band 0 afterwards
        // must give a null pointer, not fail.
        QVERIFY(!configuration.registerBand(1, 2, 3.0, true));
        QVERIFY(configuration.band(0).isNull());
    }

    void correctionFactorKinds()
    {
        // The local structs leave type() to their interfaces, so the numbers 1 and 6 below come
        // from the kind of correction factors they derive from.
        struct Photometric : IPhotometricCorrectionFactors
        {
            bool reset() override { return true; }
            bool load() override { return true; }
            Meter::CorrectionSaveOutcome save(QDir const &) override
            {
                return Meter::CorrectionSaveOutcome::saved();
            }
            short factorCount() const override { return 0; }
            QString factorName(short) const override { return {}; }
            double photometricFactor(short) const override { return 1.0; }
            void setPhotometricFactor(short, double) override { }
        } photometric;
        struct Temperature : ITemperatureLinearityCorrectionFactors
        {
            bool reset() override { return true; }
            bool load() override { return true; }
            Meter::CorrectionSaveOutcome save(QDir const &) override
            {
                return Meter::CorrectionSaveOutcome::saved();
            }
            int zoneCount() const override { return 0; }
            double temperature(int) const override { return 0.0; }
            double temperatureLinearityFactor(int) const override { return 1.0; }
            void setTemperatureLinearityFactor(int, double) override { }
        } temperature;
        QCOMPARE(photometric.type(), 1);
        QCOMPARE(temperature.type(), 6);
        // Nothing has been loaded at this point, and the factors must not claim to be valid before
        // that.
        QVERIFY(!photometric.isValid());
        // Pins the numeric values of two more kinds that have no stub here.
        QCOMPARE(int(RangeCorrectionFactors), 3);
        QCOMPARE(int(DarkCorrectionFactors), 4);
    }

    void cieDataDefaults()
    {
        ICIEData data;
        QVERIFY(data.isEmpty());
        // The block of 3072 zero bytes must be refused, and the object must then still show its
        // initial state: identifier -1 and an empty spectrum.
        QVERIFY(!data.setData(QByteArray(3072, '\0')));
        QCOMPARE(data.identifier(), short(-1));
        QVERIFY(data.spectrum().isEmpty());
    }
};

// Returns a default-constructed value, whatever was passed to the setter, which ignores its
// argument.
Spectrane::Tristimulus Chromaticity::NDFilterFactor() const
{
    return {};
}

Spectrane::Tristimulus Chromaticity::internalAccessoryChromaticityFactor(short) const
{
    return {};
}

// The moc output included next covers both Q_OBJECT classes defined here, the receiver and the
// test.
VISTREL_TEST(TestInstrumentImages)
#include "tst_instrumentimages.moc"
