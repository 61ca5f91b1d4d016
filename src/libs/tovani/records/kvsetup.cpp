/*
 * Reads and edits the fields of a fixed-layout binary setup image by byte offset. setData()
 * replaces the whole image once isImage() accepts it, and readAddons() then unpacks the add-on
 * slots into a list, the one part of the image held in a second form. The add-on getters answer
 * from that list, while getters for other fields decode the buffer on each call. Setters for plain
 * fields go through store helpers that compare before writing, so an unchanged value is not
 * announced. An edit to the add-on list has to be followed by writeAddons(), or data() would hand
 * out the old slots.
 */
#include "kvsetup.h"

#include <tovani/images/codetables.h>
#include <tovani/images/imagebuffer.h>

#include <cmath>
#include <limits>

namespace Tovani {
namespace Internal {

namespace {

// The marker sits at the very end of the 2048-byte image, so a cut-off image cannot pass the check
// in setData().
constexpr int SetupMarkerOffset = 2046;
constexpr int AddonSlots = 56;
constexpr int AddonCount = 134;
constexpr int FlagWord = 280;
// This is the same flag word position, 280, inside the block that starts at 1024, which gives byte
// 1304.
constexpr int TemporalFilterFlagWord = 1024 + 280;

// Gives the byte offset of a sensor's block, to be added to an offset within the block. Code 1
// gives 512, code 2 gives 1024 and any other code falls back to 0, so rangeId() reads byte 626,
// 1138 or 114.
int block(Colorimeter::SensorId sensor)
{
    short const code = convertFromSensorId(sensor);
    return 512 * (code == 1 ? 1 : code == 2 ? 2 : 0);
}

// Converts towards zero without leaving the range of qint64, because C++ leaves an out-of-range
// conversion from double undefined. The 9.2e18 limits lie just inside the real ones, about
// 9.223e18. Infinity and NaN become 0, which lets setSyncFrequency(0) store a period of 0.
qint64 setupTruncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

} // namespace

class KVSetupPrivate
{
public:
    explicit KVSetupPrivate(KVSetup *owner)
        : image(KVSetup::ImageSize)
        , owner(owner)
    { }

    // Writes the add-on list back into the count and the three slots.
    void writeAddons()
    {
        // The count is capped like the list, and unused slots get -1 so that readAddons() skips
        // them. A list of 5 and 7 writes count 2 and slots 5, 7, -1 at bytes 56, 58 and 60.
        int const maximum = owner->maximumAddonAccessory();
        image.setI16(AddonCount, qint16(qMin(addons.size(), maximum)));
        for (int i = 0; i < 3; ++i)
            image.setI16(AddonSlots + 2 * i, i < addons.size() ? addons.at(i) : qint16(-1));
    }

    // Rebuilds the list from the image and drops negative ids, so the list holds only ids of 0 or
    // more. Later ids close the gap: count 3 with slots 5, -1, 7 gives a list of two, with 7 now
    // at slot 1. The image keeps its own count until the next writeAddons().
    void readAddons()
    {
        addons.clear();
        int const count = image.u16(AddonCount);
        int const maximum = owner->maximumAddonAccessory();
        if (count == 0 || maximum < 1)
            return;
        // The count comes from the image and may be any 16-bit value, so it is capped by the
        // owner's maximum and by the three slots that exist.
        for (int i = 0; i < qMin(qMin(count, maximum), 3); ++i) {
            qint16 const id = image.i16(AddonSlots + 2 * i);
            if (id >= 0)
                addons.append(id);
        }
    }

    // Stores a word and tells whether it changed.
    bool storeI16(int offset, qint16 value)
    {
        if (image.i16(offset) == value)
            return false;
        image.setI16(offset, value);
        return true;
    }
    bool storeU8(int offset, quint8 value)
    {
        if (image.u8(offset) == value)
            return false;
        image.setU8(offset, value);
        return true;
    }
    bool storeU32(int offset, quint32 value)
    {
        if (image.u32(offset) == value)
            return false;
        image.setU32(offset, value);
        return true;
    }
    // Changes one bit and keeps the other 31, since several settings share the same flag word. The
    // bit number must be from 0 to 31 for the shift to be defined.
    bool storeBit(int offset, int bit, bool on)
    {
        quint32 const word = image.u32(offset);
        quint32 const updated = on ? (word | (1u << bit)) : (word & ~(1u << bit));
        return storeU32(offset, updated);
    }
    // Compares as floats with a relative tolerance of about one part in 100000, so that rounding
    // from double to float does not count as a change. A value within the tolerance is not written
    // at all.
    bool storeFloatFuzzy(int offset, double value)
    {
        float const stored = image.f32(offset);
        float const next = toFloat(value);
        // Adding 1 keeps the relative test usable near zero. With 60 stored, 60.0001 gives about
        // 10 against 61 and is left alone, while 60.01 gives about 1000 against 61 and is written.
        float const a = 1.0f + stored;
        float const b = 1.0f + next;
        if (std::fabs(a - b) * 100000.0f <= qMin(std::fabs(a), std::fabs(b)))
            return false;
        image.setF32(offset, next);
        return true;
    }

    // Models 110 and 210 keep the temporal sampling rate in the block at 1024, so it sits at byte
    // 1352 instead of 328. The choice is made from the current image on each call and so follows a
    // newly loaded one.
    int temporalBlock() const
    {
        int const model = image.u16(1562);
        return model == 110 || model == 210 ? 1024 : 0;
    }

    ImageBuffer image;
    // Only setData() changes this flag. A setup edited through its setters without an accepted
    // image therefore still counts as empty.
    bool empty = true;
    // Kept in step with the image by readAddons() after a load and by writeAddons() after an edit.
    QList<qint16> addons;
    // Not owned: the owner holds this object through its scoped pointer and so outlives it.
    KVSetup *owner;
};

} // namespace Internal

using namespace Internal;
using Colorimeter::SensorId;

// The argument is the store call itself, so the write happens while the condition is evaluated,
// exactly once. The do/while wrapper makes the macro one statement that takes a semicolon.
#define TOVANI_ANNOUNCE_IF(changedExpression)                                                      \
    do {                                                                                           \
        if (changedExpression)                                                                     \
            setChanged(0);                                                                         \
    } while (false)

KVSetup::KVSetup()
    : d(new KVSetupPrivate(this))
{ }

KVSetup::KVSetup(QByteArray const &image)
    : KVSetup()
{
    // The delegated constructor has already created d, which setData() needs. The result is
    // dropped here, so a refused image shows only through isEmpty().
    setData(image);
}

// Defined here because QScopedPointer needs the complete KVSetupPrivate type to delete it.
KVSetup::~KVSetup() = default;

bool KVSetup::setData(QByteArray const &image)
{
    if (!isImage(image, ImageSize, SetupMarkerOffset)) {
        // A refused image also discards the previous one, and this is announced because every
        // field may now read differently.
        d->image.clear();
        d->addons.clear();
        d->empty = true;
        setChanged(0);
        return false;
    }
    // Loading the bytes already held is a success without an announcement. The comparison is with
    // the current buffer, edits included, and the empty test lets the first accepted image through
    // in any case.
    if (!d->empty && image == d->image.bytes())
        return true;
    d->image.assign(image);
    d->empty = false;
    // The list has to be rebuilt after the new bytes are in place and before the announcement, so
    // that a listener reads matching add-ons.
    d->readAddons();
    setChanged(0);
    return true;
}

QByteArray KVSetup::data() const
{
    return d->image.bytes();
}
bool KVSetup::isEmpty() const
{
    return d->empty;
}

QByteArray KVSetup::serialNumber() const
{
    // An eight-character serial number is shortened to the letter A and its last five characters,
    // so 20123456 becomes A23456. Any other length is returned as stored.
    QString const text = d->image.text(1544, 9);
    if (text.size() == 8)
        return QStringLiteral("A%1").arg(text.right(5)).toLatin1();
    return text.toLatin1();
}

QByteArray KVSetup::model() const
{
    return d->image.text(1553, 9).toLatin1();
}
int KVSetup::modelNumber() const
{
    return d->image.u16(1562);
}
QString KVSetup::alias() const
{
    return d->image.text(1766, 33);
}

void KVSetup::setAlias(QString const &alias)
{
    if (alias == this->alias())
        return;
    d->image.setText(1766, 33, alias);
    setChanged(0);
}

Colorimeter::ColorimeterMode KVSetup::colorimeterMode() const
{
    return convertToColorimeterMode(d->image.i16(326));
}

void KVSetup::setColorimeterMode(Colorimeter::ColorimeterMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(326, convertFromColorimeterMode(mode)));
}

short KVSetup::bandwidthId() const
{
    return d->image.u8(301);
}
void KVSetup::setBandwidthId(short id)
{
    // Only the low byte is stored and it reads back unsigned, so -1 comes back as 255.
    TOVANI_ANNOUNCE_IF(d->storeU8(301, quint8(id & 0xFF)));
}
short KVSetup::apertureId() const
{
    return d->image.i16(16);
}
void KVSetup::setApertureId(short id)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(16, id));
}
short KVSetup::primaryAccessoryId() const
{
    return d->image.i16(36);
}
void KVSetup::setPrimaryAccessoryId(short id)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(36, id));
}

short KVSetup::addonAccessoryCount() const
{
    return short(d->addons.size());
}

short KVSetup::addonAccessoryId(short slot) const
{
    // A slot outside the list gives -1, the same value that marks an unused slot in the image.
    return slot >= 0 && slot < d->addons.size() ? d->addons.at(slot) : short(-1);
}

// Replaces, removes or appends, depending on the slot and the sign of the id. With 5 and 7 in the
// list, slot 0 with id 9 gives 9 and 7, slot 0 with id -1 leaves 7 alone in slot 0, and slot 2
// with id 9 appends.
void KVSetup::setAddonAccessoryId(short slot, short id)
{
    // An id already in the list is not entered twice, even when it is meant for another slot.
    if (id >= 0 && d->addons.contains(id))
        return;
    if (slot >= 0 && slot < d->addons.size()) {
        if (id >= 0)
            d->addons[slot] = id;
        else
            d->addons.removeAt(slot);
    } else if (d->addons.size() < maximumAddonAccessory() && id >= 0) {
        // The slot number is not kept here: the id goes to the next free place, whatever slot
        // outside the list was asked for.
        d->addons.append(id);
    } else {
        return;
    }
    d->writeAddons();
    setChanged(0);
}

// Returns true when the id was found or has been added. Disabling an id that is not in the list,
// enabling a negative one or adding to a full list returns false and leaves the image alone.
bool KVSetup::setAddonAccessoryEnabled(short id, bool enable)
{
    int const position = d->addons.indexOf(id);
    if (position >= 0) {
        if (!enable)
            d->addons.removeAt(position);
        // This also runs when the id was already enabled, so that call rewrites the slots and is
        // announced too.
        d->writeAddons();
        setChanged(0);
        return true;
    }
    if (!enable || d->addons.size() >= maximumAddonAccessory() || id < 0)
        return false;
    d->addons.append(id);
    d->writeAddons();
    setChanged(0);
    return true;
}

bool KVSetup::isAddonAccessoryEnabled(short id)
{
    return id >= 0 && d->addons.contains(id);
}

void KVSetup::clearAddonAccessories()
{
    if (d->addons.isEmpty())
        return;
    d->addons.clear();
    d->writeAddons();
    setChanged(0);
}

short KVSetup::rangeId(SensorId sensor) const
{
    return d->image.i16(block(sensor) + 114);
}
void KVSetup::setRangeId(short id, SensorId sensor)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(block(sensor) + 114, id));
}

Colorimeter::RangeMode KVSetup::rangeMode(SensorId sensor) const
{
    return convertToRangeMode(d->image.i16(block(sensor) + 310));
}

void KVSetup::setRangeMode(Colorimeter::RangeMode mode, SensorId sensor)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(block(sensor) + 310, convertFromRangeMode(mode)));
}

short KVSetup::speedId() const
{
    // This is the same word that rangeId() reads for a sensor whose block starts at 0, so setting
    // either one changes both.
    return d->image.i16(114);
}
void KVSetup::setSpeedId(short id)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(114, id));
}
short KVSetup::NDFilterId() const
{
    return d->image.u8(312);
}
void KVSetup::setNDFilterId(short id)
{
    TOVANI_ANNOUNCE_IF(d->storeU8(312, quint8(id & 0xFF)));
}

Colorimeter::NDFilterMode KVSetup::NDFilterMode() const
{
    return convertToNDFilterMode((d->image.u32(FlagWord) >> 1) & 1u);
}

void KVSetup::setNDFilterMode(Colorimeter::NDFilterMode mode)
{
    // Only code 1 sets the bit; any other mode clears it.
    TOVANI_ANNOUNCE_IF(d->storeBit(FlagWord, 1, convertFromNDFilterMode(mode) == 1));
}

Colorimeter::ViewShutterMode KVSetup::viewShutterMode() const
{
    return convertToViewShutterMode(d->image.i16(192));
}

void KVSetup::setViewShutterMode(Colorimeter::ViewShutterMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(192, convertFromViewShutterMode(mode)));
}

Colorimeter::MeasureShutterMode KVSetup::measureShutterMode() const
{
    return convertToMeasureShutterMode(d->image.i16(306));
}

void KVSetup::setMeasureShutterMode(Colorimeter::MeasureShutterMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(306, convertFromMeasureShutterMode(mode)));
}

Colorimeter::SyncMode KVSetup::syncMode() const
{
    return convertToSyncMode(d->image.i16(190));
}
void KVSetup::setSyncMode(Colorimeter::SyncMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(190, convertFromSyncMode(mode)));
}

double KVSetup::syncFrequency() const
{
    // A period of 0 states no frequency (as a reading's does): 0 Hz, never
    // the infinity a setup page would show.
    quint32 const period = d->image.u32(276);
    return period == 0 ? 0.0 : 1000000.0 / double(period);
}

void KVSetup::setSyncFrequency(double frequency)
{
    // The image holds a period in millionths, cut to a whole number, so a frequency may read back
    // slightly changed: 60 is stored as 16666 and returns about 60.0024.
    TOVANI_ANNOUNCE_IF(d->storeU32(276, quint32(setupTruncated(1000000.0 / frequency))));
}

short KVSetup::average() const
{
    return d->image.i16(182);
}
void KVSetup::setAverage(short average)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(182, average));
}

Colorimeter::ExposureMode KVSetup::exposureMode(SensorId sensor) const
{
    return convertToExposureMode(d->image.i16(block(sensor) + 180));
}

void KVSetup::setExposureMode(Colorimeter::ExposureMode mode, SensorId sensor)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(block(sensor) + 180, convertFromExposureMode(mode)));
}

// The exposure table holds six words, one per filter type; other types
// read 0 and write nothing.
double KVSetup::exposure(Colorimeter::FilterType filter, SensorId sensor) const
{
    if (filter < 0 || filter > 5)
        return 0.0;
    // Each filter takes four bytes and the word counts millionths. Filter 2 in the block at 512 is
    // read from byte 660, and a stored 20000 gives 0.02.
    return d->image.u32(block(sensor) + 140 + 4 * int(filter)) / 1000000.0;
}

void KVSetup::setExposure(Colorimeter::FilterType filter, double exposure, SensorId sensor)
{
    if (filter < 0 || filter > 5)
        return;
    TOVANI_ANNOUNCE_IF(d->storeU32(block(sensor) + 140 + 4 * int(filter),
                                   quint32(setupTruncated(exposure * 1000000.0))));
}

double KVSetup::maximumAdaptiveExposure(SensorId sensor) const
{
    return d->image.u32(block(sensor) + 368) / 1000000.0;
}

void KVSetup::setMaximumAdaptiveExposure(double exposure, SensorId sensor)
{
    TOVANI_ANNOUNCE_IF(
        d->storeU32(block(sensor) + 368, quint32(setupTruncated(exposure * 1000000.0))));
}

Colorimeter::EnergyMode KVSetup::energyMode() const
{
    return convertToEnergyMode(d->image.i16(186));
}
void KVSetup::setEnergyMode(Colorimeter::EnergyMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(186, convertFromEnergyMode(mode)));
}
Colorimeter::TriggerMode KVSetup::triggerMode() const
{
    return convertToTriggerMode(d->image.i16(188));
}
void KVSetup::setTriggerMode(Colorimeter::TriggerMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(188, convertFromTriggerMode(mode)));
}
Colorimeter::SensitivityMode KVSetup::sensitivityMode() const
{
    return convertToSensitivityMode(d->image.i16(286));
}

void KVSetup::setSensitivityMode(Colorimeter::SensitivityMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(286, convertFromSensitivityMode(mode)));
}

Colorimeter::SensorHeaterMode KVSetup::sensorHeaterMode() const
{
    return convertToSensorHeaterMode(d->image.u8(333));
}

void KVSetup::setSensorHeaterMode(Colorimeter::SensorHeaterMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeU8(333, quint8(convertFromSensorHeaterMode(mode))));
}

Colorimeter::MeterEmulation KVSetup::meterEmulation() const
{
    return convertToMeterEmulation(d->image.i16(334));
}

void KVSetup::setMeterEmulation(Colorimeter::MeterEmulation emulation)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(334, convertFromMeterEmulation(emulation)));
}

double KVSetup::temporalSamplingRate() const
{
    return d->image.f32(d->temporalBlock() + 328);
}

void KVSetup::setTemporalSamplingRate(double rate)
{
    TOVANI_ANNOUNCE_IF(d->storeFloatFuzzy(d->temporalBlock() + 328, rate));
}

Colorimeter::TemporalFilterMode KVSetup::temporalFilterMode() const
{
    // The bit is set for TemporalFilterOff. Every other mode clears it and so reads back as
    // NoTemporalFilterMode. Unlike the sampling rate, this word does not move with the model.
    return (d->image.u32(TemporalFilterFlagWord) >> 8) & 1u ? Colorimeter::TemporalFilterOff
                                                            : Colorimeter::NoTemporalFilterMode;
}

void KVSetup::setTemporalFilterMode(Colorimeter::TemporalFilterMode mode)
{
    TOVANI_ANNOUNCE_IF(
        d->storeBit(TemporalFilterFlagWord, 8, mode == Colorimeter::TemporalFilterOff));
}

double KVSetup::maximumFlickerSearchFrequency() const
{
    float const stored = d->image.f32(340);
    // A stored value that is zero, negative or NaN reads as the default of 150. The default is not
    // written back to the image.
    return stored > 0.0f ? double(stored) : 150.0;
}

void KVSetup::setMaximumFlickerSearchFrequency(double frequency)
{
    // The comparison is with the raw stored value, not the default, so setting 150 over a stored 0
    // counts as a change.
    TOVANI_ANNOUNCE_IF(d->storeFloatFuzzy(340, frequency));
}

Colorimeter::UserCorrectionMode KVSetup::userCorrectionMode() const
{
    return convertToUserCorrectionMode(d->image.u8(309));
}

void KVSetup::setUserCorrectionMode(Colorimeter::UserCorrectionMode mode)
{
    TOVANI_ANNOUNCE_IF(d->storeU8(309, quint8(convertFromUserCorrectionMode(mode))));
}

short KVSetup::matrixCorrection() const
{
    return d->image.u8(308);
}
void KVSetup::setMatrixCorrection(short index)
{
    TOVANI_ANNOUNCE_IF(d->storeU8(308, quint8(index & 0xFF)));
}
short KVSetup::matchCorrection() const
{
    return d->image.u8(332);
}
void KVSetup::setMatchCorrection(short index)
{
    TOVANI_ANNOUNCE_IF(d->storeU8(332, quint8(index & 0xFF)));
}
QString KVSetup::userColorMatchingFunctionName() const
{
    return d->image.text(346, 22);
}

bool KVSetup::isCustomPixelRangeEnabled() const
{
    return d->image.i16(292) != 0;
}
void KVSetup::setCustomPixelRangeEnabled(bool enabled)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(292, enabled ? 1 : 0));
}
int KVSetup::customPixelRangeStartIndex()
{
    return d->image.i16(288);
}
void KVSetup::setCustomPixelRangeStartIndex(int index)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(288, qint16(index)));
}
int KVSetup::customPixelRangeEndIndex()
{
    return d->image.i16(290);
}
void KVSetup::setCustomPixelRangeEndIndex(int index)
{
    TOVANI_ANNOUNCE_IF(d->storeI16(290, qint16(index)));
}

void KVSetup::setCustomPixelRangeIndex(int start, int end)
{
    // Both stores run before the test, since || would skip the second one whenever the first had
    // changed something. The pair is announced once.
    bool const startChanged = d->storeI16(288, qint16(start));
    bool const endChanged = d->storeI16(290, qint16(end));
    TOVANI_ANNOUNCE_IF(startChanged || endChanged);
}

bool KVSetup::isIgnoreOverload() const
{
    return (d->image.u32(FlagWord) >> 7) & 1u;
}
void KVSetup::setIgnoreOverloadEnabled(bool enabled)
{
    TOVANI_ANNOUNCE_IF(d->storeBit(FlagWord, 7, enabled));
}
bool KVSetup::isIgnoreWeakSignal() const
{
    return (d->image.u32(FlagWord) >> 5) & 1u;
}
void KVSetup::setIgnoreWeakSignalEnabled(bool enabled)
{
    TOVANI_ANNOUNCE_IF(d->storeBit(FlagWord, 5, enabled));
}

QString KVSetup::bandwidthName() const
{
    // This name is formed from a number in one byte; the other names are stored as text.
    return QString::number(d->image.u8(313));
}
QString KVSetup::apertureName() const
{
    return d->image.text(18, 18);
}

QString KVSetup::rangeName(SensorId sensor) const
{
    int const base = block(sensor);
    // In the block at 0 the name has to end at byte 134, where the add-on count begins. The other
    // blocks have room for 24 bytes, up to their exposure table at 140.
    return d->image.text(base + 116, base == 0 ? 18 : 24);
}

QString KVSetup::speedName() const
{
    return d->image.text(116, 18);
}
QString KVSetup::NDFilterName() const
{
    return d->image.text(314, 12);
}

} // namespace Tovani
