/*
 * Reads and edits a system correction in place inside one 1024-byte buffer. setData checks the
 * incoming bytes, copies them in and sets up one view per meter emulation block; bytes that fail
 * the check leave a default image without views. Indexed fields go through small helpers that
 * return a byte offset, or -1 for an index out of range, which setters ignore and getters answer
 * with zero. The views work on the same buffer, so the buffer has to outlive them.
 */
#include "kvsystemcorrection.h"

#include <tovani/images/imagebuffer.h>

#include "kvmeteremulationcorrection.h"
#include <tovani/images/codetables.h>

#include <tovani/images/correctionimage.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Tovani {

namespace {

int const systemCorrectionMarkerOffset = 1020;
int const modelNumberOffset = 26;
int const subModelNumberOffset = 28;
// Indexed by the linearity type, 0 or 1. Each table holds five 4-byte limits, so the first covers
// 36 to 55 and the second 56 to 75.
int const systemCorrectionZoneOffsets[2] = { 36, 56 };
// Inside a group, the range factors of channel 0 start at 0 and those of channel 1 at 16, five
// more floats at 32, the minimum offsets at 52 and the maximum offsets at 60. Three groups cover
// 100 to 315, right up to photometricOffset.
int const filterGroupOffset = 100; // 72-byte group per filter slot
int const filterGroupSize = 72;
int const photometricOffset = 316;
int const systemCorrectionChromaticityOffset = 320;
int const systemCorrectionOverallOffset = 340;
int const systemCorrectionTimeStampOffset = 344;
// The blocks have to end before the marker at 1020. That leaves 656 bytes, at most 82 for each of
// the eight.
int const emulationOffset = 364;

} // namespace

// The defaults come first, so the object is in a defined state before the bytes are looked at.
// Rejected bytes leave it empty; the constructor itself reports nothing, so callers check isEmpty.
KVSystemCorrection::KVSystemCorrection(QByteArray const &bytes)
    : m_image(new ImageBuffer(ImageSize))
{
    makeEmpty();
    KVSystemCorrection::setData(bytes);
}

KVSystemCorrection::~KVSystemCorrection()
{
    // Runs before the members are destroyed, so the views go while their buffer still exists.
    deleteViews();
}

void KVSystemCorrection::deleteViews()
{
    qDeleteAll(m_views);
    m_views.clear();
}

// Writes a default image with its size and end marker in place, but flags it as empty. The
// clearing has to come before the field writes, which it would otherwise undo.
void KVSystemCorrection::makeEmpty()
{
    // Pointers handed out earlier by meterEmulation are invalid from here on.
    deleteViews();
    m_image->clear();
    m_image->setU16(0, ImageSize);
    m_image->setU16(4, 1012);
    m_image->setU16(6, 1);
    m_image->setU16(systemCorrectionMarkerOffset, EndMarker);
    m_image->setF32(32, float(1.0 / 5500.0));
    for (int i = 0; i < 5; ++i)
        m_image->setF32(76 + 4 * i, 1.0f);
    for (int f = 0; f < FilterSlots; ++f) {
        int const group = filterGroupOffset + filterGroupSize * f;
        // Eight floats: four ranges for each of the two channels, which lie back to back in the
        // group.
        for (int i = 0; i < 2 * MaximumRanges; ++i)
            m_image->setF32(group + 4 * i, 1.0f);
        for (int i = 0; i < 5; ++i)
            m_image->setF32(group + 32 + 4 * i, 1.0f);
    }
    m_image->setF32(photometricOffset, 1.0f);
    for (int i = 0; i < ChromaticitySlots; ++i)
        m_image->setF32(systemCorrectionChromaticityOffset + 4 * i, 1.0f);
    m_image->setF32(systemCorrectionOverallOffset, 1.0f);
    m_image->setU8(348, 20);
    m_image->setU8(350, 10);
    m_image->setU8(351, 10);
    m_image->setU8(353, 140);
    m_empty = true;
}

bool KVSystemCorrection::isEmpty() const
{
    return m_empty;
}
QByteArray KVSystemCorrection::data() const
{
    return m_image->bytes();
}

QByteArray KVSystemCorrection::serialNumber() const
{
    return textFieldBytes(*m_image, 8, 9);
}

QByteArray KVSystemCorrection::model() const
{
    return textFieldBytes(*m_image, 17, 9);
}

// Replaces the whole image or, when the check fails, resets it to defaults; the earlier content is
// lost in both cases.
bool KVSystemCorrection::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, systemCorrectionMarkerOffset)) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    // The views of an earlier image stay: they point into the same buffer.
    for (int e = 0; e < MeterEmulations; ++e) {
        // Blocks lie one after another, so block e starts BlockSize * e bytes past the first.
        char const *block
            = m_image->field(emulationOffset + KVMeterEmulationCorrection::BlockSize * e,
                             KVMeterEmulationCorrection::BlockSize);
        // Views are created on the first accepted image and reused later, so pointers held by
        // callers stay valid across successful loads.
        if (e < m_views.size())
            m_views.at(e)->setData(block);
        else
            m_views.append(new KVMeterEmulationCorrection(block));
    }
    // Set here and in makeEmpty alone: the field setters do not turn an empty correction into a
    // filled one.
    m_empty = false;
    return true;
}

void KVSystemCorrection::resetData() { }

void KVSystemCorrection::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(*m_image, 8, 9, serialNumber);
}

void KVSystemCorrection::setModel(QByteArray const &model)
{
    setTextFieldBytes(*m_image, 17, 9, model);
}

// 16-bit fields: numbers beyond them are clamped rather than wrapped.
void KVSystemCorrection::setModelNumber(int number)
{
    m_image->setU16(modelNumberOffset, clampToU16(qint64(number)));
}

void KVSystemCorrection::setSubModelNumber(int number)
{
    m_image->setU16(subModelNumberOffset, clampToU16(qint64(number)));
}

void KVSystemCorrection::setTimeStamp(QDateTime const &time)
{
    quint32 const seconds = secondsFromTime(time);
    if (seconds != m_image->u32(systemCorrectionTimeStampOffset))
        m_image->setU32(systemCorrectionTimeStampOffset, seconds);
}

void KVSystemCorrection::setOverallFactor(float value)
{
    m_image->setF32(systemCorrectionOverallOffset, value);
}
void KVSystemCorrection::setPhotometricFactor(float value)
{
    m_image->setF32(photometricOffset, value);
}

// Accepts filter values 0 to 4, two more than the range factors have; others are ignored.
void KVSystemCorrection::setChromaticityFactor(Colorimeter::FilterType filter, float value)
{
    int const f = int(filter);
    if (f >= 0 && f < ChromaticitySlots)
        m_image->setF32(systemCorrectionChromaticityOffset + 4 * f, value);
}

// The stored order is Y, X, Z. Factors X 1.1, Y 1.0, Z 0.9 put 1.0 at 320, 1.1 at 324 and 0.9 at
// 328. The last two slots keep their values.
void KVSystemCorrection::setChromaticityFactor(Spectrane::XYZ const &value)
{
    m_image->setF32(systemCorrectionChromaticityOffset + 4, toFloat(value.X()));
    m_image->setF32(systemCorrectionChromaticityOffset, toFloat(value.Y()));
    m_image->setF32(systemCorrectionChromaticityOffset + 8, toFloat(value.Z()));
}

// Finds a range factor by group, channel and range: range 2, filter 1, channel 1 gives 100 + 72 +
// 16 + 8 = 196. Checking the indices matters because a bad one would land in a neighbouring field
// of the same buffer.
int KVSystemCorrection::rangeOffset(short range, Colorimeter::FilterType filter,
                                    short channel) const
{
    int const f = int(filter);
    if (range < 0 || range >= MaximumRanges || f < 0 || f >= FilterSlots || channel < 0
        || channel >= RangeChannels)
        return -1;
    return filterGroupOffset + filterGroupSize * f + 16 * channel + 4 * range;
}

// Like rangeOffset but for 2-byte entries, with base choosing the minimum (52) or maximum (60)
// table: range 3, filter 2, base 60 gives 100 + 144 + 60 + 6 = 310.
int KVSystemCorrection::offsetLimitOffset(short range, Colorimeter::FilterType filter,
                                          int base) const
{
    int const f = int(filter);
    if (range < 0 || range >= MaximumRanges || f < 0 || f >= FilterSlots)
        return -1;
    return filterGroupOffset + filterGroupSize * f + base + 2 * range;
}

void KVSystemCorrection::setRangeFactor(short range, Colorimeter::FilterType filter, short channel,
                                        float value)
{
    int const offset = rangeOffset(range, filter, channel);
    // A value that counts as equal under fuzzyEqualShifted is not written, so the old bits stay
    // and a tiny change is not stored. The offset test must come first, as -1 is no position to
    // read.
    if (offset >= 0 && !fuzzyEqualShifted(m_image->f32(offset), value))
        m_image->setF32(offset, value);
}

void KVSystemCorrection::setMinimumOffset(short range, Colorimeter::FilterType filter,
                                          unsigned short value)
{
    int const offset = offsetLimitOffset(range, filter, 52);
    if (offset >= 0 && m_image->u16(offset) != value)
        m_image->setU16(offset, value);
}

void KVSystemCorrection::setMaximumOffset(short range, Colorimeter::FilterType filter,
                                          unsigned short value)
{
    int const offset = offsetLimitOffset(range, filter, 60);
    if (offset >= 0 && m_image->u16(offset) != value)
        m_image->setU16(offset, value);
}

// For type 1 and zone 4 the result is 56 + 16 = 72, the last limit of the second table.
int KVSystemCorrection::zoneOffset(Colorimeter::LinearityType type, int zone) const
{
    int const t = int(type);
    if (t < 0 || t > 1 || zone < 0 || zone >= LinearityZones)
        return -1;
    return systemCorrectionZoneOffsets[t] + 4 * zone;
}

// A zone limit is a whole number within the 16 bits the meter uses: the
// value is truncated and clamped to 0..65535 instead of being wrapped.
void KVSystemCorrection::setLinearityZone(Colorimeter::LinearityType type, int zone, double value)
{
    // A value of 12.9 is stored as 12 and 70000 as 65535, although the field itself is 32 bits
    // wide.
    int const offset = zoneOffset(type, zone);
    if (offset >= 0)
        m_image->setU32(offset, clampToU16(value));
}

int KVSystemCorrection::modelNumber() const
{
    return m_image->u16(modelNumberOffset);
}
int KVSystemCorrection::subModelNumber() const
{
    return m_image->u16(subModelNumberOffset);
}

QDateTime KVSystemCorrection::timeStamp() const
{
    return timeFromSeconds(m_image->u32(systemCorrectionTimeStampOffset));
}

bool KVSystemCorrection::isOverallFactorAvailable() const
{
    return false;
}
float KVSystemCorrection::overallFactor() const
{
    return m_image->f32(systemCorrectionOverallOffset);
}
bool KVSystemCorrection::isPhotometricFactorAvailable() const
{
    return false;
}
float KVSystemCorrection::photometricFactor() const
{
    return m_image->f32(photometricOffset);
}
bool KVSystemCorrection::isChromaticityFactorAvailable() const
{
    return false;
}

float KVSystemCorrection::chromaticityFactor(Colorimeter::FilterType filter) const
{
    int const f = int(filter);
    if (f < 0 || f >= ChromaticitySlots)
        return 0.0f;
    return m_image->f32(systemCorrectionChromaticityOffset + 4 * f);
}

// Has to use the same Y, X, Z slot order as the setter, or X and Y would come back swapped.
Spectrane::XYZ KVSystemCorrection::chromaticityFactor() const
{
    return Spectrane::XYZ(double(m_image->f32(systemCorrectionChromaticityOffset + 4)),
                          double(m_image->f32(systemCorrectionChromaticityOffset)),
                          double(m_image->f32(systemCorrectionChromaticityOffset + 8)));
}

short KVSystemCorrection::maximumRanges() const
{
    return MaximumRanges;
}
short KVSystemCorrection::rangeChannelCount() const
{
    return RangeChannels;
}

// A result of 0 can mean a bad index as well as a stored 0, so callers should check their indices
// first.
float KVSystemCorrection::rangeFactor(short range, Colorimeter::FilterType filter,
                                      short channel) const
{
    int const offset = rangeOffset(range, filter, channel);
    return offset < 0 ? 0.0f : m_image->f32(offset);
}

short KVSystemCorrection::offsetCount() const
{
    return 2;
}

unsigned short KVSystemCorrection::minimumOffset(short range, Colorimeter::FilterType filter) const
{
    int const offset = offsetLimitOffset(range, filter, 52);
    return offset < 0 ? 0 : m_image->u16(offset);
}

unsigned short KVSystemCorrection::maximumOffset(short range, Colorimeter::FilterType filter) const
{
    int const offset = offsetLimitOffset(range, filter, 60);
    return offset < 0 ? 0 : m_image->u16(offset);
}

int KVSystemCorrection::meterEmulationCount() const
{
    return MeterEmulations;
}
int KVSystemCorrection::maximumMeterEmulationCount() const
{
    return MeterEmulations;
}

QString KVSystemCorrection::meterEmulationDescription(Colorimeter::MeterEmulation emulation) const
{
    return convertToMeterEmulationDescription(emulation);
}

// The view stays owned by this object, and edits through it change this image. While the
// correction is empty there are no views and the result is null, even though meterEmulationCount
// still gives 8.
Colorimeter::IMeterEmulationCorrection *KVSystemCorrection::meterEmulation(int index)
{
    if (index < 0 || index >= meterEmulationCount() || index >= m_views.size())
        return nullptr;
    return m_views.at(index);
}

int KVSystemCorrection::maximumLinearityZones(Colorimeter::LinearityType type) const
{
    return int(type) == 0 || int(type) == 1 ? LinearityZones : 0;
}

// Reads all 32 bits, so a loaded image can yield a limit above the 65535 that the setter allows.
double KVSystemCorrection::linearityZone(Colorimeter::LinearityType type, int zone) const
{
    int const offset = zoneOffset(type, zone);
    return offset < 0 ? 0.0 : double(m_image->u32(offset));
}

short KVSystemCorrection::maximumSensors() const
{
    return 3;
}

} // namespace Tovani
