/*
 * Supplies canned configuration and reference data through the abstract colorimeter interfaces. A
 * case fills the public lists, maps and scalars, then hands the object to the code under test,
 * which reads it through getters that look up those members or compute a number from their
 * arguments. Elements are held as one concrete type and converted to the wanted interface on each
 * list call. The reference data returns its source, illuminant and phosphor lists as stored.
 * Nothing is validated, so contradictory settings, such as a count that differs from its list, are
 * passed on as they are.
 */
#pragma once

// A configuration and reference data whose every getter answers a value the
// case chose, so that the INI text can be checked against values worked out
// by hand from them.

#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimeterreferencedata.h>
#include <colorimeter/iopticalelement.h>
#include <colorimeter/ireferencedata.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QMap>

namespace AmendisTesting {

// One element of any of the configuration's lists.
class FakeElement : public Colorimeter::IAccessory,
                    public Colorimeter::IAperture,
                    public Colorimeter::IBandwidth,
                    public Colorimeter::IFilter,
                    public Colorimeter::IRange,
                    public Colorimeter::ISpeed
{
public:
    // Only name, id and enabled state are fixed at construction. The rest are public fields with
    // defaults, set on the element afterwards. Since the six interfaces declare getters of the
    // same signature, one override here answers for all of them.
    explicit FakeElement(QString name, short id = 0, bool enabled = true)
        : m_name(name)
        , m_id(id)
        , m_enabled(enabled)
    { }

    // The raw bytes are empty although isEmpty() answers false, so an element counts as present
    // without having an image behind it.
    QByteArray data() const override { return QByteArray(); }
    short dataVersion() const override { return version; }
    short dataIdentifier() const override { return dataId; }
    bool isEmpty() const override { return false; }
    bool isEnabled() const override { return m_enabled; }
    QByteArray identifier() const override { return QByteArray(); }
    QString name() const override { return m_name; }
    QString description() const override { return QString(); }
    short identifierIndex() const override { return m_id; }
    Colorimeter::AccessoryType type() const override { return accessoryType; }
    Spectrane::RadiometricType radiometricType() const override { return radiometric; }
    Spectrane::PhotometricType photometricType() const override { return photometric; }
    bool supportsSync() const override { return sync; }
    Colorimeter::CalibrationSourceType calibrationSourceType() const override
    {
        return Colorimeter::NoCalibrationSource;
    }
    short position() const override { return place; }
    Colorimeter::FilterType filterType() const override { return filter; }

    short version = 1;
    short dataId = 0;
    Colorimeter::AccessoryType accessoryType = Colorimeter::PrimaryAccessory;
    Spectrane::RadiometricType radiometric = Spectrane::RadiometricType(0);
    Spectrane::PhotometricType photometric = Spectrane::PhotometricType(0);
    bool sync = false;
    short place = 0;
    Colorimeter::FilterType filter = Colorimeter::PhotopicFilter;

private:
    QString m_name;
    short m_id;
    bool m_enabled;
};

// Builds a new list because a list of pointers to a derived class does not convert to a list of
// pointers to its base. The elements themselves are not copied: the new pointers share ownership
// with the old ones, so a field changed later by the case is visible through lists handed out
// earlier. Order and length are kept.
template<typename Interface>
QList<QSharedPointer<Interface>> elementsOf(QList<QSharedPointer<FakeElement>> const &elements)
{
    QList<QSharedPointer<Interface>> list;
    // The cast goes from derived to base, so it needs no run-time check, and it adjusts the
    // address to the right one of the six base parts.
    for (auto const &element : elements)
        list << element.template staticCast<Interface>();
    return list;
}

// The values of the INI test, chosen so that each key shows a value of its
// own: sensor-dependent getters answer base + sensor, indexed ones base +
// index.
class FakeConfiguration : public Colorimeter::IColorimeterConfigurationEditor
{
public:
    using SensorId = Colorimeter::SensorId;

    bool isEmpty() const override { return false; }
    short dataVersion() const override { return 1; }
    short dataIdentifier() const override { return 0; }
    // The setters have no effect, so the getters keep their fixed answers whatever is written.
    void setDataVersion(short) override { }
    void setDataIdentifier(short) override { }
    void setSensorCount(short) const override { }
    void setSensorType(SensorId, Colorimeter::SensorType) const override { }

    QByteArray serialNumber() const override { return serial; }
    int modelNumber() const override { return 610; }
    int subModelNumber() const override { return -2; }
    QString owner() const override { return ownerText; }
    short meterType() const override { return type; }
    double calibrationDuePeriod() const override { return duePeriod; }
    bool optionEnabled(short table, QString const &name) const override
    {
        // Options are listed as "table:name", so "2:Sync" enables Sync in table 2 only. The match
        // is exact, including case.
        return enabledOptions.contains(QStringLiteral("%1:%2").arg(table).arg(name));
    }
    int optionData(short table, QString const &name) const override
    {
        // An option that was not given a value answers 0. This map is independent of
        // enabledOptions, so an option can carry data while disabled, or be enabled with data 0.
        return optionValues.value(QStringLiteral("%1:%2").arg(table).arg(name));
    }

    QList<QSharedPointer<Colorimeter::IAccessory>> accessories() const override
    {
        return elementsOf<Colorimeter::IAccessory>(accessoryList);
    }
    short accessoryCount() const override
    {
        // Zero is a valid override, hence the test for >= 0: an answer of 0 with three accessories
        // in the list reports none, while accessories() still returns all three.
        return accessoryCountAnswer >= 0 ? accessoryCountAnswer : short(accessoryList.size());
    }
    short defaultPrimaryAccessoryId() const override { return 2; }
    QList<QSharedPointer<Colorimeter::IAperture>> apertures() const override
    {
        return elementsOf<Colorimeter::IAperture>(apertureList);
    }
    short apertureCount() const override { return short(apertureList.size()); }
    short defaultApertureId() const override { return 1; }
    QList<QSharedPointer<Colorimeter::IBandwidth>> bandwidths() const override
    {
        return elementsOf<Colorimeter::IBandwidth>(bandwidthList);
    }
    QList<QSharedPointer<Colorimeter::IFilter>> filters() const override
    {
        return elementsOf<Colorimeter::IFilter>(filterList);
    }
    QList<QSharedPointer<Colorimeter::IRange>> ranges(SensorId sensor) const override
    {
        // A sensor without an entry gets an empty list.
        return elementsOf<Colorimeter::IRange>(rangeLists.value(int(sensor)));
    }
    // Runs against the base + sensor pattern: sensor 0 answers 1 and sensor 1 answers 0.
    short defaultRangeId(SensorId sensor) const override { return short(1 - int(sensor)); }
    QList<QSharedPointer<Colorimeter::ISpeed>> speeds() const override
    {
        return elementsOf<Colorimeter::ISpeed>(speedList);
    }
    short defaultSpeedId() const override { return 1; }
    short sensorCount() const override { return 2; }
    Colorimeter::SensorType sensorType(SensorId sensor) const override
    {
        // sensorCount() is 2, but only sensor 0 has a type. Code that walks the counted sensors
        // therefore meets one that reports NoSensorType.
        return sensor == SensorId(0) ? Colorimeter::SensorType0 : Colorimeter::NoSensorType;
    }
    QList<Colorimeter::SensorType> availableSensorTypes() const override { return sensorTypes; }
    QString sensorName(SensorId sensor) const override { return sensorNames.value(int(sensor)); }
    QString accessoryName(short index) const override
    {
        // The bound is the real list, not accessoryCount(). With accessoryCountAnswer at 5 and two
        // accessories, index 4 gives an empty name instead of reading past the end.
        return index >= 0 && index < accessoryList.size() ? accessoryList.at(index)->name()
                                                          : QString();
    }
    QString apertureName(short index) const override
    {
        return index >= 0 && index < apertureList.size() ? apertureList.at(index)->name()
                                                         : QString();
    }
    short maximumSensors() const override { return 3; }
    // The default elements are null pointers although the matching default ids above are set, so a
    // caller has to go by id and find the element in the list.
    QSharedPointer<Colorimeter::IAperture> defaultAperture() const override { return {}; }
    QSharedPointer<Colorimeter::IAccessory> defaultPrimaryAccessory() const override { return {}; }
    QSharedPointer<Colorimeter::IRange> defaultRange(SensorId) const override { return {}; }
    QSharedPointer<Colorimeter::ISpeed> defaultSpeed() const override { return {}; }

    double minimumExposureTime(int set, SensorId s) const override
    {
        // Keys look like "min0/1" for set 0, sensor 1; the maximum uses "max" in the same map. A
        // missing entry answers 0.0.
        return exposureTimes.value(QStringLiteral("min%1/%2").arg(set).arg(int(s)));
    }
    double maximumExposureTime(int set, SensorId s) const override
    {
        return exposureTimes.value(QStringLiteral("max%1/%2").arg(set).arg(int(s)));
    }
    unsigned int minimumExposureFrames(int, SensorId) const override { return 1; }
    // Above 2147483647, the largest signed 32-bit value, so text made through a signed int would
    // not show 3000000000.
    unsigned int maximumExposureFrames(int, SensorId) const override { return 3000000000u; }
    short sensorElements(SensorId s) const override { return short(1024 + int(s)); }
    short pixelCount(SensorId s) const override { return short(2048 + int(s)); }
    double nominalStartWavelength(SensorId s) const override { return 380.5 + int(s); }
    double nominalEndWavelength(SensorId s) const override { return 780.25 + int(s); }
    double nominalWavelengthDelta(SensorId s) const override { return 0.5 + int(s); }
    double nominalBandwidth(SensorId s) const override { return 5.0 + int(s); }
    double minimumSyncPeriod(short mode, SensorId) const override
    {
        // Only mode 1 is told apart; other modes share the second value. The sensor plays no part.
        return mode == 1 ? 0.001 : 0.0005;
    }
    double maximumSyncPeriod(short mode, SensorId) const override
    {
        // 4294.967295 times a million is 4294967295, the largest unsigned 32-bit number, so a
        // scaled result no longer fits a signed 32-bit int.
        return mode == 1 ? 4294.967295 : 0.1;
    }
    double syncInTimeout(SensorId) const override { return 0.040; }
    // 0.000249 has no exact binary form, so scaling it back by a million need not give exactly
    // 249. Truncating and rounding may then differ.
    double syncOutWidth(SensorId) const override { return 249 / 1000000.0; }
    double syncToStartDelay(SensorId) const override { return 0.020; }
    short minimumAverage(SensorId s) const override { return short(1 + int(s)); }
    short maximumAverage(SensorId s) const override { return short(64 + int(s)); }
    // Index 3 of sensor 1 gives 1000 * 2 + 3 = 2003, so both sensor and index can be read off the
    // number.
    int rawCounts(short index, SensorId s) const override { return 1000 * (int(s) + 1) + index; }
    int overloadCounts(SensorId s) const override { return 60000 + int(s); }
    int weakSignalCounts(SensorId s) const override { return 200 + int(s); }
    int lowLightCounts(SensorId s) const override { return 100 + int(s); }
    // The first argument is ignored in this getter and the two below, so the answers differ by
    // sensor alone.
    int highCounts(short, SensorId s) const override { return 50000 + int(s); }
    int lowCounts(short, SensorId s) const override { return 10000 + int(s); }
    int idealCounts(short, SensorId s) const override { return 30000 + int(s); }
    double defaultTemporalSamplingRate() const override { return 1000.0; }
    // The fractions here and in the maximum make a conversion to a whole number visible: 99.9
    // truncates to 99 but rounds to 100.
    double minimumTemporalSamplingRate() const override { return 99.9; }
    double maximumTemporalSamplingRate() const override { return 8000.5; }
    short maximumAdatptiveRetries() const override { return 7; }
    double temperatureData(short index, SensorId s) const override
    {
        // Index 2 of sensor 1 gives 25.5 + 2 + 10 = 37.5. Values stay unique while the index is
        // below 10; index 10 of sensor 0 equals index 0 of sensor 1. The same holds for
        // durationData().
        return 25.5 + index + 10 * int(s);
    }
    int durationData(short index, SensorId s) const override { return 100 + index + 10 * int(s); }
    // Independent of the sensor, unlike the two getters above.
    int currentData(short index, SensorId) const override { return 300 + index; }
    short linearityZoneCount(Colorimeter::LinearityType type, SensorId) const override
    {
        // Type 0 has 3 zones and other types have 12, so a loop that uses the count of the wrong
        // type gives a different number of entries.
        return type == 0 ? 3 : 12;
    }
    double linearityZone(Colorimeter::LinearityType type, int zone, SensorId) const override
    {
        // Type 0 gives 100.9, 201.8 and 302.7 for its three zones; other types run from -12.7 down
        // to -152.4 at zone 11. The sign matters for whole numbers: -12.7 truncates to -12 but
        // rounds to -13.
        return (type == 0 ? 100.9 : -12.7) * (zone + 1);
    }
    double noiseReductionFactor(int index, SensorId) const override { return 0.25 * (index + 1); }
    double sensorHighVoltage() const override { return 12.5; }
    short sensorModel() const override { return 5; }

    // The explicit length of 9 keeps the zero byte and the four characters after it; without it
    // the array would end at SN42. Code that copies the whole array shows the tail, and code that
    // stops at the zero byte shows SN42.
    QByteArray serial = QByteArray("SN42\0junk", 9);
    QString ownerText = QStringLiteral("Brenvale Lab");
    short type = 100;
    double duePeriod = 0.5;
    // Entries in the form "table:name", the same text that optionValues uses for its keys.
    QStringList enabledOptions;
    QMap<QString, int> optionValues;
    QList<QSharedPointer<FakeElement>> accessoryList;
    short accessoryCountAnswer = -1; // -1: the list's length
    QList<QSharedPointer<FakeElement>> apertureList;
    QList<QSharedPointer<FakeElement>> bandwidthList;
    QList<QSharedPointer<FakeElement>> filterList;
    // Keyed by the sensor as an int; the other element lists are shared by all sensors.
    QMap<int, QList<QSharedPointer<FakeElement>>> rangeLists;
    QList<QSharedPointer<FakeElement>> speedList;
    // Keys are "min" or "max", then set, a slash and sensor.
    QMap<QString, double> exposureTimes;
    QList<Colorimeter::SensorType> sensorTypes;
    QMap<int, QString> sensorNames;
};

// A correction entry whose name, id, factors and enabled flag are fixed at construction. It always
// reports itself initialized, so isEnabled() is the only state a case can vary to have an entry
// skipped.
class FakeSource : public Colorimeter::IMatchCorrection
{
public:
    FakeSource(QString name, short id, Spectrane::Tristimulus factors, bool enabled = true)
        : m_name(name)
        , m_id(id)
        , m_factors(factors)
        , m_enabled(enabled)
    { }
    QByteArray data() const override { return QByteArray(); }
    short dataVersion() const override { return 3; }
    short dataIdentifier() const override { return 0; }
    bool isEmpty() const override { return false; }
    bool isEnabled() const override { return m_enabled; }
    bool isInitialized() const override { return true; }
    QByteArray identifier() const override { return QByteArray(); }
    short identifierIndex() const override { return m_id; }
    QString name() const override { return m_name; }
    Spectrane::Tristimulus tristimulus() const override { return m_factors; }

private:
    QString m_name;
    short m_id;
    Spectrane::Tristimulus m_factors;
    bool m_enabled;
};

// The file text passed in comes back from description(), not from a getter of its own. Every
// instance answers identifier index 4, so two illuminants in one list differ by name and value,
// not by index.
class FakeIlluminant : public Colorimeter::IReferenceIlluminant
{
public:
    FakeIlluminant(QString name, QString file, Spectrane::Tristimulus value)
        : m_name(name)
        , m_file(file)
        , m_value(value)
    { }
    QByteArray data() const override { return QByteArray(); }
    short dataVersion() const override { return 2; }
    short dataIdentifier() const override { return 0; }
    bool isEmpty() const override { return false; }
    QByteArray identifier() const override { return QByteArray(); }
    short identifierIndex() const override { return 4; }
    QString name() const override { return m_name; }
    QString description() const override { return m_file; }
    Spectrane::Tristimulus tristimulus() const override { return m_value; }
    double Y() const override { return m_value.Y(); }
    // Derived from the stored tristimulus on each call, so x, y and Y cannot disagree with
    // tristimulus().
    double CIEx() const override { return m_value.CIExy().x(); }
    double CIEy() const override { return m_value.CIExy().y(); }

private:
    QString m_name;
    QString m_file;
    Spectrane::Tristimulus m_value;
};

// A phosphor set with fixed primaries, where only the name varies. The chromaticity getters repeat
// the literals passed to primary(), so a change to one of them must be made in both places.
class FakePhosphor : public Colorimeter::IRGBPhosphor
{
public:
    explicit FakePhosphor(QString name)
        : m_name(name)
    { }
    QByteArray data() const override { return QByteArray(); }
    short dataVersion() const override { return 1; }
    short dataIdentifier() const override { return 0; }
    bool isEmpty() const override { return false; }
    QByteArray identifier() const override { return QByteArray(); }
    short identifierIndex() const override { return 8; }
    QString name() const override { return m_name; }
    // x, y of each primary at luminance 1: X = x / y, Z = (1 - x - y) / y.
    static Spectrane::Tristimulus primary(double x, double y)
    {
        // The divisor y must not be zero. Red, with x 0.64 and y 0.33, gives X = 1.939, Y = 1 and
        // Z = 0.03 / 0.33 = 0.091.
        return Spectrane::Tristimulus(x / y, 1.0, (1.0 - x - y) / y);
    }
    Spectrane::Tristimulus red() const override { return primary(0.64, 0.33); }
    double redCIEx() const override { return 0.64; }
    double redCIEy() const override { return 0.33; }
    Spectrane::Tristimulus green() const override { return primary(0.30, 0.60); }
    double greenCIEx() const override { return 0.30; }
    double greenCIEy() const override { return 0.60; }
    Spectrane::Tristimulus blue() const override { return primary(0.15, 0.06); }
    double blueCIEx() const override { return 0.15; }
    double blueCIEy() const override { return 0.06; }

private:
    QString m_name;
};

// Holds four lists for the case to fill; the match correction lists and the user lists of
// illuminants and phosphors are always empty. The default indices are constants and are not
// checked against the lists, so default source 2 is reported even when no source was added.
class FakeReferenceData : public Colorimeter::IColorimeterReferenceData
{
public:
    bool isEmpty() const override { return false; }
    QByteArray data() const override { return QByteArray(); }
    short dataVersion() const override { return 1; }
    short dataIdentifier() const override { return 0; }
    QByteArray serialNumber() const override { return QByteArray(); }
    QByteArray model() const override { return QByteArray(); }
    int modelNumber() const override { return 610; }
    short defaultMatchCorrection() const override { return 2; }
    short maximumUserMatchCorrections() const override { return 20; }
    short maximumFactoryMatchCorrections() const override { return 6; }
    QList<QSharedPointer<Spectrane::MatchCorrection>> userMatchCorrections() const override
    {
        return {};
    }
    QList<QSharedPointer<Spectrane::MatchCorrection>> factoryMatchCorrections() const override
    {
        return {};
    }
    short defaultCalibrationSource() const override { return 2; }
    // Sources allow 20 user and 6 factory entries, while illuminants and phosphors have 6 user and
    // 20 factory. Mixing up the two limits therefore changes the output. The lists are not cut to
    // these limits.
    short maximumUserCalibrationSources() const override { return 20; }
    short maximumFactoryCalibrationSources() const override { return 6; }
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> userCalibrationSources() const override
    {
        return userSources;
    }
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> factoryCalibrationSources() const override
    {
        return factorySources;
    }
    short defaultIlluminant() const override { return 0; }
    short maximumUserIlluminants() const override { return 6; }
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> userIlluminants() const override
    {
        return {};
    }
    short maximumFactoryIlluminants() const override { return 20; }
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> factoryIlluminants() const override
    {
        return illuminants;
    }
    short defaultPhosphor() const override { return 0; }
    short maximumUserPhosphors() const override { return 6; }
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> userPhosphors() const override { return {}; }
    short maximumFactoryPhosphors() const override { return 20; }
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> factoryPhosphors() const override
    {
        return phosphors;
    }

    // Each list starts empty and is returned in the order the case filled it; the pointers share
    // ownership, so the entries outlive this object while a returned list is still held.
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> factorySources;
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> userSources;
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> illuminants;
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> phosphors;
};

} // namespace AmendisTesting
