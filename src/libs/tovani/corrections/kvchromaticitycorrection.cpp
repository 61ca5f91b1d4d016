/*
 * Reads and edits the chromaticity correction directly in its binary image, with no decoded copy
 * beside it. The constructor passes its bytes to setData(), which either takes them over or fills
 * the buffer with neutral defaults through makeEmpty(). Getters and setters then work out a byte
 * offset from the accessory, filter, zone or sensor and touch just that field, so data() shows an
 * edit at once. Accessory, filter and zone indices outside their tables give a fixed fallback when
 * read and are ignored when stored. The availability answers are constants and do not depend on
 * the image.
 */
#include "kvchromaticitycorrection.h"

#include <tovani/images/imagebuffer.h>

#include <tovani/images/codetables.h>

#include <tovani/images/correctionimage.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Tovani {

namespace {

// The marker starts four bytes before the end of the image.
int const chromaticityCorrectionMarkerOffset = 3068;
int const chromaticityCorrectionAccessoryOffset = 32; // photometric factor of accessory 0
// Six floats fill the first 24 bytes of each entry: the photometric factor, then one per filter.
// The last entry starts at 32 + 36 * 19 = 716, so its floats end at 740, before the linearity
// blocks at 748.
int const accessoryStride = 36;
int const accessoryFilters = 5;
int const linearityOffset = 748; // block of sensor 0
// Four blocks of this size end at 748 + 4 * 472 = 2636, just before the fields that follow them.
int const linearitySize = 472;
int const linearityBlocks = 4;
int const zoneTableOffset = 36; // within a block
// Of each table's 108 bytes, the zone count sits at 0, ten zone values start at 4 and ten factors
// at 44, which uses 84 bytes.
int const zoneTableStride = 108;
int const chromaticityCorrectionTimeStampOffset = 2640;
int const chromaticityCorrectionOverallOffset = 2644;
int const ndFilterOffset = 2664;

// The result must be 0 to 3 for the offsets built from it to stay within the sensor's own fields;
// it is not checked here.
int sensorIndex(Colorimeter::SensorId sensor)
{
    return convertFromSensorId(sensor);
}

// For sensor index 2 this gives 748 + 472 * 2 = 1692.
int chromaticityCorrectionBlockOffset(Colorimeter::SensorId sensor)
{
    return linearityOffset + linearitySize * sensorIndex(sensor);
}

bool isAccessory(short accessory)
{
    return accessory >= 0 && accessory < KVChromaticityCorrection::MaximumInternalAccessories;
}

bool isAccessoryFilter(Colorimeter::FilterType filter)
{
    return int(filter) >= 0 && int(filter) < accessoryFilters;
}

bool isNDFilter(Colorimeter::FilterType filter)
{
    return int(filter) >= 0 && int(filter) < KVChromaticityCorrection::MaximumNDFilters;
}

} // namespace

KVChromaticityCorrection::KVChromaticityCorrection(QByteArray const &bytes)
    : m_image(new ImageBuffer(ImageSize))
{
    KVChromaticityCorrection::setData(bytes);
}

KVChromaticityCorrection::~KVChromaticityCorrection() = default;

// Builds an image that corrects nothing: the factors are 1, and size and end marker are in place.
// The buffer has to be cleared first, because everything after it is written on top.
void KVChromaticityCorrection::makeEmpty()
{
    m_image->clear();
    m_image->setU16(0, ImageSize);
    m_image->setU16(chromaticityCorrectionMarkerOffset, EndMarker);
    m_image->setU16(6, 1);
    for (int a = 0; a < MaximumInternalAccessories; ++a) {
        // The bound is inclusive because entry 0 is the photometric factor and entries 1 to 5 are
        // the filters.
        for (int i = 0; i <= accessoryFilters; ++i)
            m_image->setF32(chromaticityCorrectionAccessoryOffset + accessoryStride * a + 4 * i,
                            1.0f);
    }
    for (int s = 0; s < linearityBlocks; ++s) {
        int const block = linearityOffset + linearitySize * s;
        // Each block carries its own size and end marker, like the image around it.
        m_image->setU16(block, linearitySize);
        m_image->setU16(block + 6, 1);
        for (int t = 0; t < 3; ++t) {
            int const table = block + zoneTableOffset + zoneTableStride * t;
            // All ten zones count as used, each with value and factor 1.
            m_image->setI16(table, MaximumLinearityZones);
            for (int z = 0; z < MaximumLinearityZones; ++z) {
                m_image->setF32(table + 4 + 4 * z, 1.0f);
                m_image->setF32(table + 44 + 4 * z, 1.0f);
            }
        }
        m_image->setU16(block + 468, EndMarker);
        // The overall factors lie outside the blocks, but there is one per sensor too, so the same
        // loop fills them.
        m_image->setF32(chromaticityCorrectionOverallOffset + 4 * s, 1.0f);
    }
    for (int f = 0; f < MaximumNDFilters; ++f)
        m_image->setF32(ndFilterOffset + 4 * f, 1.0f);
    m_image->setF32(2636, 1.0f);
    // Setters leave this flag alone: a default image that has been edited still reports itself
    // empty until setData() accepts an image.
    m_empty = true;
}

bool KVChromaticityCorrection::isEmpty() const
{
    return m_empty;
}
QByteArray KVChromaticityCorrection::data() const
{
    return m_image->bytes();
}

QByteArray KVChromaticityCorrection::serialNumber() const
{
    return textFieldBytes(*m_image, 8, 9);
}

QByteArray KVChromaticityCorrection::model() const
{
    return textFieldBytes(*m_image, 17, 9);
}

// A refused image does not leave the earlier one in place: the content falls back to the defaults
// and the object becomes empty.
bool KVChromaticityCorrection::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, chromaticityCorrectionMarkerOffset)) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    m_empty = false;
    return true;
}

// Keeps the image and the empty flag as they are.
void KVChromaticityCorrection::resetData() { }

// The identity is kept in the image and in each sensor's linearity block.
void KVChromaticityCorrection::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(*m_image, 8, 9, serialNumber);
    // The blocks use the same inner offsets as the image header, so the copy for sensor 1 goes to
    // 748 + 472 + 8 = 1228. All five copies have to be changed together to agree.
    for (int s = 0; s < linearityBlocks; ++s)
        setTextFieldBytes(*m_image, linearityOffset + linearitySize * s + 8, 9, serialNumber);
}

void KVChromaticityCorrection::setModel(QByteArray const &model)
{
    setTextFieldBytes(*m_image, 17, 9, model);
    for (int s = 0; s < linearityBlocks; ++s)
        setTextFieldBytes(*m_image, linearityOffset + linearitySize * s + 17, 9, model);
}

// Leaves the stored bytes untouched when the new value is equal within the fuzzy comparison, so
// that writing back a value just read does not alter the image.
void KVChromaticityCorrection::storeFuzzy(int offset, float value)
{
    if (!fuzzyEqualShifted(m_image->f32(offset), value))
        m_image->setF32(offset, value);
}

bool KVChromaticityCorrection::isOverallFactorAvailable() const
{
    return true;
}

// A stored factor that is zero, negative or not a number reads as 1.
float KVChromaticityCorrection::overallFactor(Colorimeter::SensorId sensor) const
{
    float const value = m_image->f32(chromaticityCorrectionOverallOffset + 4 * sensorIndex(sensor));
    return value > 0.0f ? value : 1.0f;
}

void KVChromaticityCorrection::setOverallFactor(float value, Colorimeter::SensorId sensor)
{
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // values.
    if (!(value > 0.0f))
        return;
    int const offset = chromaticityCorrectionOverallOffset + 4 * sensorIndex(sensor);
    // Compares with the stored float, not with what overallFactor() makes of it; an equal value
    // emits no signal.
    if (fuzzyEqualShifted(m_image->f32(offset), value))
        return;
    m_image->setF32(offset, value);
    emit changed(0);
}

bool KVChromaticityCorrection::isNDFilterFactorAvailable() const
{
    return false;
}

// Returns the stored float as it is, without the replacement of non-positive values that
// overallFactor() makes.
float KVChromaticityCorrection::NDFilterFactor(Colorimeter::FilterType filter) const
{
    return isNDFilter(filter) ? m_image->f32(ndFilterOffset + 4 * int(filter)) : 1.0f;
}

// An unknown filter or a value that is not positive is ignored without notice, and no signal is
// emitted for a stored one.
void KVChromaticityCorrection::setNDFilterFactor(Colorimeter::FilterType filter, float value)
{
    if (isNDFilter(filter) && value > 0.0f)
        m_image->setF32(ndFilterOffset + 4 * int(filter), value);
}

// The image holds Y first, then X, then Z, while the constructor takes X, Y, Z; hence the second
// float is read first. These are the same floats as filters 0, 1 and 2 of the indexed accessors.
Spectrane::Tristimulus KVChromaticityCorrection::NDFilterFactor() const
{
    return Spectrane::Tristimulus(double(m_image->f32(ndFilterOffset + 4)),
                                  double(m_image->f32(ndFilterOffset)),
                                  double(m_image->f32(ndFilterOffset + 8)));
}

// Stores the three values unchecked, unlike the setter for a single filter, and leaves filters 3
// to 7 as they are.
void KVChromaticityCorrection::setNDFilterFactor(Spectrane::Tristimulus const &value)
{
    m_image->setF32(ndFilterOffset, toFloat(value.Y()));
    m_image->setF32(ndFilterOffset + 4, toFloat(value.X()));
    m_image->setF32(ndFilterOffset + 8, toFloat(value.Z()));
}

short KVChromaticityCorrection::maximumNDFilters() const
{
    return MaximumNDFilters;
}

bool KVChromaticityCorrection::isInternalAccessoryPhotometricFactorAvailable() const
{
    return false;
}

// The photometric factor opens its entry: accessory 3 is read at 32 + 36 * 3 = 140.
double KVChromaticityCorrection::internalAccessoryPhotometricFactor(short accessory) const
{
    if (!isAccessory(accessory))
        return 1.0;
    return double(
        m_image->f32(chromaticityCorrectionAccessoryOffset + accessoryStride * accessory));
}

// The value is narrowed to a float and stored without a check of its sign.
void KVChromaticityCorrection::setInternalAccessoryPhotometricFactor(short accessory, double value)
{
    if (isAccessory(accessory))
        m_image->setF32(chromaticityCorrectionAccessoryOffset + accessoryStride * accessory,
                        toFloat(value));
}

bool KVChromaticityCorrection::isInternalAccessoryChromaticityFactorAvailable() const
{
    return false;
}

// The extra 4 skips the photometric factor: accessory 3 with filter 2 is read at 32 + 4 + 108 + 8
// = 152.
float KVChromaticityCorrection::internalAccessoryChromaticityFactor(
    short accessory, Colorimeter::FilterType filter) const
{
    if (!isAccessory(accessory) || !isAccessoryFilter(filter))
        return 1.0f;
    return m_image->f32(chromaticityCorrectionAccessoryOffset + 4 + accessoryStride * accessory
                        + 4 * int(filter));
}

void KVChromaticityCorrection::setInternalAccessoryChromaticityFactor(
    short accessory, Colorimeter::FilterType filter, float value)
{
    if (isAccessory(accessory) && isAccessoryFilter(filter))
        storeFuzzy(chromaticityCorrectionAccessoryOffset + 4 + accessoryStride * accessory
                       + 4 * int(filter),
                   value);
}

// Takes the first three of the five filter factors, stored in the order Y, X, Z as for the
// neutral-density factors.
Spectrane::Tristimulus
KVChromaticityCorrection::internalAccessoryChromaticityFactor(short accessory) const
{
    if (!isAccessory(accessory))
        return Spectrane::Tristimulus(1.0, 1.0, 1.0);
    int const entry = chromaticityCorrectionAccessoryOffset + 4 + accessoryStride * accessory;
    return Spectrane::Tristimulus(double(m_image->f32(entry + 4)), double(m_image->f32(entry)),
                                  double(m_image->f32(entry + 8)));
}

// Filters 3 and 4 of the accessory keep their factors, and the three floats are written even when
// nearly equal to the stored ones.
void KVChromaticityCorrection::setInternalAccessoryChromaticityFactor(
    short accessory, Spectrane::Tristimulus const &value)
{
    if (!isAccessory(accessory))
        return;
    int const entry = chromaticityCorrectionAccessoryOffset + 4 + accessoryStride * accessory;
    m_image->setF32(entry + 4, toFloat(value.X()));
    m_image->setF32(entry, toFloat(value.Y()));
    m_image->setF32(entry + 8, toFloat(value.Z()));
}

short KVChromaticityCorrection::maximumInternalAccessories() const
{
    return MaximumInternalAccessories;
}

int KVChromaticityCorrection::apertureUsedForLinearity(Colorimeter::SensorId sensor) const
{
    return m_image->u16(chromaticityCorrectionBlockOffset(sensor) + 34);
}

void KVChromaticityCorrection::setApertureUsedForLinearity(int index, Colorimeter::SensorId sensor)
{
    int const offset = chromaticityCorrectionBlockOffset(sensor) + 34;
    // Narrowing comes before the comparison, so that the stored field is compared with the value
    // that would really be written.
    quint16 const value = clampToU16(qint64(index));
    if (m_image->u16(offset) != value)
        m_image->setU16(offset, value);
}

int KVChromaticityCorrection::accessoryUsedForLinearity(Colorimeter::SensorId sensor) const
{
    return m_image->u16(chromaticityCorrectionBlockOffset(sensor) + 32);
}

void KVChromaticityCorrection::setAccessoryUsedForLinearity(int index, Colorimeter::SensorId sensor)
{
    int const offset = chromaticityCorrectionBlockOffset(sensor) + 32;
    quint16 const value = clampToU16(qint64(index));
    if (m_image->u16(offset) != value)
        m_image->setU16(offset, value);
}

// The limit is the same for each table, so type and sensor play no part.
short KVChromaticityCorrection::maximumLinearityZones(Colorimeter::LinearityType,
                                                      Colorimeter::SensorId) const
{
    return MaximumLinearityZones;
}

// Type 1, zone 3, sensor index 2 and field offset 44 give 1692 + 36 + 108 + 44 + 12 = 1892. The
// sensor is not covered by the -1 answer.
int KVChromaticityCorrection::zoneFieldOffset(Colorimeter::LinearityType type, int zone,
                                              Colorimeter::SensorId sensor, int fieldOffset) const
{
    int const t = int(type);
    if (t < 0 || t > 2 || zone < 0 || zone >= MaximumLinearityZones)
        return -1;
    return chromaticityCorrectionBlockOffset(sensor) + zoneTableOffset + zoneTableStride * t
        + fieldOffset + 4 * zone;
}

// Zone 0 with field offset 0 is the start of the table, where the count lies. It is returned as
// stored and may differ from the ten zones the table has room for.
short KVChromaticityCorrection::linearityZoneCount(Colorimeter::LinearityType type,
                                                   Colorimeter::SensorId sensor) const
{
    int const offset = zoneFieldOffset(type, 0, sensor, 0);
    return offset < 0 ? short(0) : m_image->i16(offset);
}

// Changes the count alone: zone values and factors beyond it stay in the image, and the count is
// not limited to ten.
void KVChromaticityCorrection::setLinearityZoneCount(Colorimeter::LinearityType type, short count,
                                                     Colorimeter::SensorId sensor)
{
    int const offset = zoneFieldOffset(type, 0, sensor, 0);
    if (offset >= 0 && m_image->i16(offset) != count)
        m_image->setI16(offset, count);
}

// Field offset 4 skips the count and its padding; outside the tables the value is 0.
double KVChromaticityCorrection::linearityZone(Colorimeter::LinearityType type, int zone,
                                               Colorimeter::SensorId sensor) const
{
    int const offset = zoneFieldOffset(type, zone, sensor, 4);
    return offset < 0 ? 0.0 : double(m_image->f32(offset));
}

void KVChromaticityCorrection::setLinearityZone(Colorimeter::LinearityType type, int zone,
                                                double value, Colorimeter::SensorId sensor)
{
    int const offset = zoneFieldOffset(type, zone, sensor, 4);
    if (offset >= 0)
        storeFuzzy(offset, toFloat(value));
}

// The factors follow the ten zone values, at 4 + 4 * 10 = 44. Outside the tables the answer is 1,
// which leaves a product unchanged.
double KVChromaticityCorrection::linearityFactor(Colorimeter::LinearityType type, int zone,
                                                 Colorimeter::SensorId sensor) const
{
    int const offset = zoneFieldOffset(type, zone, sensor, 44);
    return offset < 0 ? 1.0 : double(m_image->f32(offset));
}

void KVChromaticityCorrection::setLinearityFactor(Colorimeter::LinearityType type, int zone,
                                                  double value, Colorimeter::SensorId sensor)
{
    int const offset = zoneFieldOffset(type, zone, sensor, 44);
    if (offset >= 0)
        storeFuzzy(offset, toFloat(value));
}

QDateTime KVChromaticityCorrection::timeStamp() const
{
    return timeFromSeconds(m_image->u32(chromaticityCorrectionTimeStampOffset));
}

// The comparison is made in the whole seconds the image stores, so a time that comes to the same
// second neither writes nor emits.
void KVChromaticityCorrection::setTimeStamp(QDateTime time)
{
    quint32 const seconds = secondsFromTime(time);
    if (seconds == m_image->u32(chromaticityCorrectionTimeStampOffset))
        return;
    m_image->setU32(chromaticityCorrectionTimeStampOffset, seconds);
    emit changed(0);
}

} // namespace Tovani
