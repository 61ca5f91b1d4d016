#pragma once

// Correction images without the driver's index checks: every read and write
// of a range or a zone is recorded, whatever its index, so that a case sees
// what a page touched past the image's fields.

#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/isystemcorrection.h>

#include <QMap>
#include <QStringList>

namespace AmendisTesting {

// Ranges as many as asked for; range values "r/filter/channel" and offsets
// "r/filter/min|max" answer what the case stored, else a value made from the
// key.
class UncheckedSystemCorrection : public Colorimeter::ISystemCorrectionEditor
{
public:
    using FilterType = Colorimeter::FilterType;

    QByteArray serialNumber() const override { return "SN42"; }
    QByteArray model() const override { return "KV-510"; }
    // Loading a whole image reports failure, and the identity setters drop their argument without
    // a log entry: serialNumber() still answers SN42 after setSerialNumber().
    bool setData(QByteArray const &) override { return false; }
    void resetData() override { }
    void setSerialNumber(QByteArray const &) override { }
    void setModel(QByteArray const &) override { }
    void setModelNumber(int) override { }
    void setSubModelNumber(int) override { }
    void setTimeStamp(QDateTime const &) override { }
    void setOverallFactor(float factor) override
    {
        // A double goes through arg() with six significant digits, so the float 1.1 is logged as
        // "overall=1.1" without its binary tail. Expected strings in a case depend on that format.
        writes << QStringLiteral("overall=%1").arg(double(factor));
        overall = factor;
    }
    void setPhotometricFactor(float factor) override
    {
        writes << QStringLiteral("photometric=%1").arg(double(factor));
        photometric = factor;
    }
    void setChromaticityFactor(FilterType filter, float factor) override
    {
        // Logged but not stored: chromaticityFactor(filter) keeps answering 1 + filter after this
        // call, so the write can be checked only through writes.
        writes << QStringLiteral("chromaticity/%1=%2").arg(int(filter)).arg(double(factor));
    }
    void setChromaticityFactor(Spectrane::XYZ const &) override { writes << "chromaticity"; }
    void setRangeFactor(short range, FilterType filter, short channel, float factor) override
    {
        // One key serves both the log and the map, so a later rangeFactor() with the same three
        // indices returns this factor. Range 5, filter 1, channel 0 and factor 1.25 log "range
        // 5/1/0=1.25", even though ranges is 4 by default.
        QString const key = QStringLiteral("%1/%2/%3").arg(range).arg(int(filter)).arg(channel);
        writes << QStringLiteral("range %1=%2").arg(key).arg(double(factor));
        rangeFactors.insert(key, factor);
    }
    void setMinimumOffset(short range, FilterType filter, unsigned short offset) override
    {
        // Minimum and maximum share the offsets map and are kept apart only by the last part of
        // the key; the getters must build the very same text or they fall back to the computed
        // value.
        QString const key = QStringLiteral("%1/%2/min").arg(range).arg(int(filter));
        writes << QStringLiteral("offset %1=%2").arg(key).arg(offset);
        offsets.insert(key, offset);
    }
    void setMaximumOffset(short range, FilterType filter, unsigned short offset) override
    {
        QString const key = QStringLiteral("%1/%2/max").arg(range).arg(int(filter));
        writes << QStringLiteral("offset %1=%2").arg(key).arg(offset);
        offsets.insert(key, offset);
    }
    // The log entry carries no type, index or value, and linearityZone() goes on answering 0.0. A
    // case can count these writes but not tell them apart.
    void setLinearityZone(Colorimeter::LinearityType, int, double) override { writes << "zone"; }
    int modelNumber() const override { return 510; }
    int subModelNumber() const override { return 0; }
    QDateTime timeStamp() const override { return {}; }
    bool isOverallFactorAvailable() const override { return true; }
    float overallFactor() const override { return overall; }
    bool isPhotometricFactorAvailable() const override { return true; }
    float photometricFactor() const override { return photometric; }
    bool isChromaticityFactorAvailable() const override { return true; }
    float chromaticityFactor(FilterType filter) const override { return 1.0f + int(filter); }
    Spectrane::XYZ chromaticityFactor() const override { return Spectrane::XYZ(1.0); }
    short maximumRanges() const override { return ranges; }
    short rangeChannelCount() const override { return 2; }
    float rangeFactor(short range, FilterType filter, short channel) const override
    {
        // Only the range goes into the read log, not filter or channel, so reading three filters
        // of range 4 leaves "range 4" three times.
        reads << QStringLiteral("range %1").arg(range);
        QString const key = QStringLiteral("%1/%2/%3").arg(range).arg(int(filter)).arg(channel);
        // The fallback leaves out the channel: range 2, filter 1 gives 1 + 0.2 + 0.01 = 1.21 for
        // both channels. A case that must tell channels apart has to store factors first.
        return rangeFactors.value(key, 1.0f + range / 10.0f + int(filter) / 100.0f);
    }
    short offsetCount() const override { return 2; }
    unsigned short minimumOffset(short range, FilterType filter) const override
    {
        reads << QStringLiteral("offset %1").arg(range);
        // The fallback for range 3, filter 2 is 320, and maximumOffset() answers 321 for the same
        // pair. A negative range wraps in the cast: range -1, filter 0 gives -100, which becomes
        // 65436.
        return offsets.value(QStringLiteral("%1/%2/min").arg(range).arg(int(filter)),
                             static_cast<unsigned short>(100 * range + 10 * int(filter)));
    }
    unsigned short maximumOffset(short range, FilterType filter) const override
    {
        // Same log text as for the minimum, so reads shows that an offset of this range was read
        // but not which one.
        reads << QStringLiteral("offset %1").arg(range);
        return offsets.value(QStringLiteral("%1/%2/max").arg(range).arg(int(filter)),
                             static_cast<unsigned short>(100 * range + 10 * int(filter) + 1));
    }
    int meterEmulationCount() const override { return 0; }
    int maximumMeterEmulationCount() const override { return 8; }
    QString meterEmulationDescription(Colorimeter::MeterEmulation) const override { return {}; }
    Colorimeter::IMeterEmulationCorrection *meterEmulation(int) override { return nullptr; }
    int maximumLinearityZones(Colorimeter::LinearityType) const override { return 5; }
    double linearityZone(Colorimeter::LinearityType, int) const override { return 0.0; }
    short maximumSensors() const override { return 3; }

    // Reported by maximumRanges() only; the range getters and setters do not compare their index
    // with it.
    short ranges = 4;
    float overall = 1.0f;
    float photometric = 1.0f;
    QMap<QString, float> rangeFactors;
    QMap<QString, unsigned short> offsets;
    // Mutable because the getters that log are const.
    mutable QStringList reads;
    QStringList writes;
};

// Zone counts and zones per sensor and type as the case sets them; the
// table holds `maximum` zones but the counts are not bounded by it.
class UncheckedChromaticityCorrection : public Colorimeter::IChromaticityCorrectionEditor
{
public:
    using SensorId = Colorimeter::SensorId;
    using LinearityType = Colorimeter::LinearityType;
    using FilterType = Colorimeter::FilterType;

    static QString key(LinearityType type, int zone, SensorId sensor)
    {
        // The text order is sensor, type, zone, unlike the parameter order: type 1, zone 2, sensor
        // 0 gives "0/1/2". Cases that fill zones or factors directly should build keys with this
        // function.
        return QStringLiteral("%1/%2/%3").arg(int(sensor)).arg(int(type)).arg(zone);
    }

    QByteArray serialNumber() const override { return "SN42"; }
    QByteArray model() const override { return "KV-510"; }
    bool setData(QByteArray const &) override { return false; }
    void resetData() override { }
    void setSerialNumber(QByteArray const &) override { }
    void setModel(QByteArray const &) override { }

    QDateTime timeStamp() const override { return {}; }
    bool isOverallFactorAvailable() const override { return true; }
    float overallFactor(SensorId sensor) const override
    {
        float const value = overall.value(int(sensor), 1.0f);
        // A zero or negative factor placed straight into the map reads back as 1, so this getter
        // answers a positive number whatever the case stored.
        return value > 0 ? value : 1.0f;
    }
    bool isNDFilterFactorAvailable() const override { return false; }
    float NDFilterFactor(FilterType) const override { return 1.0f; }
    Spectrane::Tristimulus NDFilterFactor() const override { return {}; }
    short maximumNDFilters() const override { return 8; }
    bool isInternalAccessoryPhotometricFactorAvailable() const override { return false; }
    double internalAccessoryPhotometricFactor(short) const override { return 1.0; }
    bool isInternalAccessoryChromaticityFactorAvailable() const override { return true; }
    float internalAccessoryChromaticityFactor(short accessory, FilterType filter) const override
    {
        // Only accessory 0 has stored factors; another index answers 1 even after a write to it.
        return accessory == 0 ? accessoryFactors.value(int(filter), 1.0f) : 1.0f;
    }
    Spectrane::Tristimulus internalAccessoryChromaticityFactor(short) const override { return {}; }
    short maximumInternalAccessories() const override { return 20; }
    int apertureUsedForLinearity(SensorId) const override { return 0; }
    int accessoryUsedForLinearity(SensorId) const override { return 0; }
    short maximumLinearityZones(LinearityType, SensorId) const override { return maximum; }
    short linearityZoneCount(LinearityType type, SensorId sensor) const override
    {
        // The key has no zone part, and a pair that was not set counts as 0 zones. A count above
        // maximum is returned unchanged, which lets a case announce more zones than the table
        // holds.
        return counts.value(QStringLiteral("%1/%2").arg(int(sensor)).arg(int(type)));
    }
    double linearityZone(LinearityType type, int zone, SensorId sensor) const override
    {
        // linearityFactor() logs the identical key, so reading both the zone and the factor of one
        // index leaves two equal entries.
        reads << key(type, zone, sensor);
        // Zone 2 of sensor 1 falls back to 100 * 3 + 1 = 301. The type is not part of the
        // fallback, so both types look alike until zones are stored.
        return zones.value(key(type, zone, sensor), 100.0 * (zone + 1) + int(sensor));
    }
    double linearityFactor(LinearityType type, int zone, SensorId sensor) const override
    {
        reads << key(type, zone, sensor);
        // Zone 2 of sensor 1 falls back to 1 + 0.02 + 0.1 = 1.12. Zones 0 to 9 keep the sensors
        // distinct, but zone 10 of sensor 0 gives about 1.1, the same as zone 0 of sensor 1.
        return factors.value(key(type, zone, sensor), 1.0 + zone / 100.0 + int(sensor) / 10.0);
    }

    void setTimeStamp(QDateTime) override { }
    void setOverallFactor(float factor, SensorId sensor) override
    {
        writes << QStringLiteral("overall %1=%2").arg(int(sensor)).arg(double(factor));
        // The attempt is logged above in either case, but a factor of zero or less leaves the
        // earlier one in place: writing 2 and then -1 logs both and still reads back 2.
        if (factor > 0)
            overall.insert(int(sensor), factor);
    }
    void setNDFilterFactor(FilterType, float) override { writes << "nd"; }
    void setNDFilterFactor(Spectrane::Tristimulus const &) override { writes << "nd"; }
    void setInternalAccessoryPhotometricFactor(short, double) override { writes << "photometric"; }
    void setInternalAccessoryChromaticityFactor(short accessory, FilterType filter,
                                                float factor) override
    {
        writes << QStringLiteral("accessory %1/%2=%3")
                      .arg(accessory)
                      .arg(int(filter))
                      .arg(double(factor));
        // The log line above is written for other accessories too, so a case can see a write to
        // accessory 3 that no getter will show.
        if (accessory == 0)
            accessoryFactors.insert(int(filter), factor);
    }
    void setInternalAccessoryChromaticityFactor(short, Spectrane::Tristimulus const &) override
    {
        writes << "accessory";
    }
    void setApertureUsedForLinearity(int, SensorId) override { }
    void setAccessoryUsedForLinearity(int, SensorId) override { }
    // Leaves counts untouched: linearityZoneCount() goes on answering what the case put in the
    // map, not the count passed here.
    void setLinearityZoneCount(LinearityType, short, SensorId) override { writes << "count"; }
    void setLinearityZone(LinearityType type, int zone, double value, SensorId sensor) override
    {
        writes << QStringLiteral("zone %1=%2").arg(key(type, zone, sensor)).arg(value);
        zones.insert(key(type, zone, sensor), value);
    }
    void setLinearityFactor(LinearityType type, int zone, double value, SensorId sensor) override
    {
        writes << QStringLiteral("factor %1=%2").arg(key(type, zone, sensor)).arg(value);
        factors.insert(key(type, zone, sensor), value);
    }

    short maximum = 10;
    QMap<QString, short> counts; // "sensor/type"
    QMap<QString, double> zones;
    QMap<QString, double> factors;
    QMap<int, float> overall;
    QMap<int, float> accessoryFactors;
    mutable QStringList reads;
    QStringList writes;
};

} // namespace AmendisTesting
