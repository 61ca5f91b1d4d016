/*
 * Holds a meter's configuration as one fixed-size byte image, with lists of element records kept
 * beside it. A complete image enters through setData(), which checks its framing, replaces the
 * buffer, rebuilds the lists and then announces the change. Scalar getters and setters work on the
 * image at fixed offsets, while element setters write copies into a table and keep the same copies
 * in a list, so the two have to change together. Sensor fields are found by adding an offset to
 * the start of that sensor's block. Some setters emit changed() and others write silently, so
 * check the method before relying on the signal.
 */
#include "kvconfiguration.h"

#include "kvaccessory.h"
#include "kvaperture.h"
#include "kvbandwidth.h"
#include "kvelectronicfilter.h"
#include "kvfilter.h"
#include "kvndfilter.h"
#include "kvrange.h"
#include "kvspeed.h"
#include <tovani/images/codetables.h>
#include <tovani/images/controlunit.h>
#include <tovani/images/imagebuffer.h>

#include <cmath>
#include <limits>

namespace Tovani {
namespace Internal {

namespace {

constexpr int ControlUnitOffset = 3812;
// One 512-byte block for each of three sensors, so the blocks end at 4512 + 3 * 512 = 6048, where
// the range tables begin.
constexpr int SensorBlocks = 4512;
constexpr int SensorBlockSize = 512;
constexpr int EndMarkerOffset = 9212;

constexpr int OptionWord = 44;

// Table geometry: first entry, entry size, room, count field (-1: fixed).
struct Table
{
    int offset;
    int entrySize;
    int room;
    // With -1 boundedCount() takes the whole room. writeTable() stores its count at this offset,
    // so a table marked -1 needs a writer of its own, as the filters have in setFilters().
    int countField;
};

// The element tables lie end to end: 8 apertures of 116 bytes run from 100 to 1028, where the 20
// accessories start, and those end at 3348, where the bandwidths start. A larger room or entry
// size would run into the next table.
constexpr Table ApertureTable { 100, 116, 8, 8304 };
constexpr Table AccessoryTable { 1028, 116, 20, 8300 };
constexpr Table BandwidthTable { 3348, 116, 4, 8302 };
constexpr Table FilterTable { 4252, 52, 5, -1 };
constexpr Table NDFilterTable { 7944, 44, 8, 8296 };

Table rangeTable(int block)
{
    // Each sensor has 8 entries of 52 bytes, 416 in all, and its count is a word in a separate row
    // at 7296, 7298 and 7300. Block 1 thus starts at 6464 with its count at 7298.
    return Table { 6048 + 416 * block, 52, 8, 7296 + 2 * block };
}
Table electronicFilterTable(int block)
{
    return Table { 7308 + 208 * block, 52, 4, 7932 + 2 * block };
}

// The family a model number belongs to, by the numbers the image's model
// rules name (100, 110, 120, 200, 210, ...): the driver and the meters
// number the models after their names (410 for a KV-410), and a KV-410 is
// of the family 100 whichever of the two its image holds.
int modelFamily(int modelNumber)
{
    // Numbers without a case pass through unchanged, so 510 gives 200, 200 stays 200 and an
    // unlisted number is returned as its own family.
    switch (modelNumber) {
    case 410:
        return 100;
    case 420:
        return 110;
    case 430:
        return 120;
    case 510:
        return 200;
    case 520:
        return 210;
    case 550:
        return 250;
    case 580:
        return 280;
    case 610:
        return 300;
    default:
        return modelNumber;
    }
}

int blockIndex(Colorimeter::SensorId sensor)
{
    // Everything but the second and third sensor falls to block 0, including a value of -1, which
    // is why ranges(), rangeName() and rangeCount() test for -1 before they come here.
    return sensor == Colorimeter::SecondSensor ? 1 : sensor == Colorimeter::ThirdSensor ? 2 : 0;
}

int blockOffset(int block)
{
    return SensorBlocks + SensorBlockSize * block;
}
int blockOffset(Colorimeter::SensorId sensor)
{
    return blockOffset(blockIndex(sensor));
}

// Truncation toward zero of a value that may lie outside every integer range;
// the caller keeps the low bits it needs.
qint64 truncated(double value)
{
    // Converting a NaN, an infinity or a double beyond the integer's range is undefined in C++, so
    // those cases are settled before the cast: non-finite values become 0.
    if (!std::isfinite(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

quint32 microseconds(double seconds)
{
    // The fraction of a microsecond is dropped and the low 32 bits are kept: 0.5 s is stored as
    // 500000, while 5000 s makes 5000000000 and leaves 705032704. About 4294.97 s is the longest
    // time that fits.
    return quint32(truncated(seconds * 1000000.0));
}

struct FlagOption
{
    char const *name;
    int bit; // -1: the Bluetooth interface word
};

// Names are the keys callers pass to the option methods, and findOption() compares their full
// spelling apart from case, so altering a string here alters what callers must send. Temporal and
// Flicker share bit 12: switching one switches the other.
constexpr FlagOption FlagOptions[] = {
    { "Fiber 2017", 0 },
    { "Analog Output", 1 },
    { "External Trigger", 2 },
    { "RS-232", 3 },
    { "Sensor Heeater", 5 },
    { "User Selectable Meter Emulation", 6 },
    { "Fixed Meter Emulation", 8 },
    { "XbCorrection", 9 },
    { "Extended Temporal", 11 },
    { "Temporal", 12 },
    { "Flicker", 12 },
    { "User Calibration", 15 },
    { "Bluetooth", -1 },
};

struct FieldOption
{
    char const *name;
    int offset;
};

// Each entry is a 16-bit word of the control unit that counts as on when nonzero. BluetoothEnabled
// names the same word that the flag option Bluetooth reaches through its bit of -1.
constexpr FieldOption InterfaceOptions[] = {
    { "USBEnabled", ControlUnitOffset + ControlUnit::UsbSwitch },
    { "BluetoothEnabled", ControlUnitOffset + ControlUnit::BluetoothSwitch },
    { "EthernetEnabled", ControlUnitOffset + ControlUnit::EthernetSwitch },
    { "SDEnabled", ControlUnitOffset + ControlUnit::SdSwitch },
    { "ExternalTriggerEnabled", ControlUnitOffset + ControlUnit::ExternalTriggerSwitch },
};

constexpr FieldOption MemoryOptions[] = {
    { "RAMSize", ControlUnitOffset + ControlUnit::RamSize },
    { "FLASHSize", ControlUnitOffset + ControlUnit::FlashSize },
    { "MaximumMeasurementsInFLASH", ControlUnitOffset + ControlUnit::MaximumMeasurements },
};

template<typename Option, size_t N>
Option const *findOption(Option const (&options)[N], QString const &name)
{
    // The first match wins and an unknown name gives null, which callers must test before using
    // the entry.
    for (Option const &option : options) {
        if (name.compare(QLatin1String(option.name), Qt::CaseInsensitive) == 0)
            return &option;
    }
    return nullptr;
}

template<typename Interface> Interface *at(QList<QSharedPointer<Interface>> const &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index).data() : nullptr;
}

template<typename Interface>
QSharedPointer<Interface> pointerAt(QList<QSharedPointer<Interface>> const &list, int index)
{
    // Stored default ids are used as indexes here, so an id that is negative or past the end of a
    // shorter list yields a null pointer and not a bad access.
    return index >= 0 && index < list.size() ? list.at(index) : QSharedPointer<Interface>();
}

template<typename Interface> QString nameAt(QList<QSharedPointer<Interface>> const &list, int index)
{
    Interface *element = at(list, index);
    return element ? element->name() : QString();
}

} // namespace

// The image is what data() returns, and the lists are record objects made from it or written into
// it. A record's bytes are copied into the image once, in writeTable() or setFilters(), so editing
// a record from a list later does not reach the image until that list is set again.
class KVConfigurationPrivate
{
public:
    KVConfigurationPrivate()
        : image(KVConfiguration::ImageSize)
    {
        // Only the image is prepared; the lists stay empty until setData() or a list setter fills
        // them, so filterCount() is 0 at first although five filter slots are framed.
        makeEmptyImage();
    }

    void makeEmptyImage();
    void rebuildLists();

    // A count field bounded by its table's room: a larger count from outside
    // must not make the builders read the neighbouring tables.
    int boundedCount(Table const &table) const
    {
        int const count = table.countField < 0 ? table.room : image.u16(table.countField);
        return qMin(count, table.room);
    }

    template<typename Record, typename Interface>
    QList<QSharedPointer<Interface>> readTable(Table const &table) const
    {
        QList<QSharedPointer<Interface>> list;
        int const count = boundedCount(table);
        for (int i = 0; i < count; ++i)
            list.append(QSharedPointer<Interface>(
                new Record(image.mid(table.offset + table.entrySize * i, table.entrySize))));
        return list;
    }

    // Replaces a table by copies of the given elements and returns those copies, which the caller
    // must store in the matching list so that list and image agree.
    template<typename Record, typename Interface>
    QList<QSharedPointer<Interface>> writeTable(Table const &table,
                                                QList<QSharedPointer<Interface>> const &given)
    {
        QList<QSharedPointer<Interface>> list;
        // The cut is made on the given list, nulls included, so an element past the table's room
        // is ignored even if nulls before it left slots free.
        int const considered = qMin(given.size(), table.room);
        for (int i = 0; i < considered; ++i) {
            if (!given.at(i))
                continue;
            auto *record = new Record(*given.at(i));
            // The number of records kept so far is the target slot, so nulls leave no gap: A,
            // null, B puts B in slot 1 with a count of 2. The append must come after the write, or
            // the slot would be one too high.
            image.write(table.offset + table.entrySize * list.size(), record->data(),
                        table.entrySize);
            list.append(QSharedPointer<Interface>(record));
        }
        // Slots past the new count keep their old bytes in the image; the count is what hides them
        // from readTable().
        image.setU16(table.countField, quint16(list.size()));
        return list;
    }

    void splitAccessories()
    {
        // Both lists are rebuilt from scratch and share the records of the full list. They must be
        // refreshed whenever accessories is replaced; a record of any other type appears in the
        // full list alone.
        primaryAccessories.clear();
        addOnAccessories.clear();
        for (auto const &accessory : accessories) {
            if (accessory->type() == Colorimeter::PrimaryAccessory)
                primaryAccessories.append(accessory);
            else if (accessory->type() == Colorimeter::AddonAccessory)
                addOnAccessories.append(accessory);
        }
    }

    quint32 optionWord() const { return image.u32(OptionWord); }
    // The bit has to lie within 0 to 31, since a shift by 32 or more on a 32-bit value is
    // undefined; the overloads that take a bit number reduce it modulo 32 first.
    bool optionBit(int bit) const { return (optionWord() >> bit) & 1u; }
    void setOptionBit(int bit, bool on)
    {
        // Reads the whole word and changes one bit, so the other options survive: bit 5 gives the
        // mask 0x20.
        quint32 const mask = 1u << bit;
        image.setU32(OptionWord, on ? (optionWord() | mask) : (optionWord() & ~mask));
    }

    ImageBuffer image;
    // Follows the outcome of the last setData() and nothing else; editing fields of a fresh
    // configuration leaves it empty.
    bool empty = true;
    QList<Colorimeter::SensorType> availableSensorTypes;
    QList<QSharedPointer<Colorimeter::IAperture>> apertures;
    QList<QSharedPointer<Colorimeter::IAccessory>> accessories;
    QList<QSharedPointer<Colorimeter::IAccessory>> primaryAccessories;
    QList<QSharedPointer<Colorimeter::IAccessory>> addOnAccessories;
    QList<QSharedPointer<Colorimeter::IBandwidth>> bandwidths;
    QList<QSharedPointer<Colorimeter::IFilter>> filters;
    QList<QSharedPointer<Colorimeter::INDFilter>> ndFilters;
    // Indexed by blockIndex(). Ranges and speeds are two readings of the same table bytes, chosen
    // in rebuildLists() by the meter type.
    QList<QSharedPointer<Colorimeter::IRange>> ranges[3];
    QList<QSharedPointer<Colorimeter::ISpeed>> speeds[3];
    QList<QSharedPointer<Colorimeter::IElectronicFilter>> electronicFilters[3];
};

void KVConfigurationPrivate::makeEmptyImage()
{
    // Must precede the writes below, which frame each part with its size in the first word and the
    // end marker in the last.
    image.clear();
    image.setU16(0, KVConfiguration::ImageSize);
    image.setI16(4, 1000);
    image.setI16(6, 1);
    image.setU16(EndMarkerOffset, EndMarker);
    image.setU16(ControlUnitOffset, ControlUnit::Size);
    image.setU16(ControlUnitOffset + ControlUnit::MarkerOffset, EndMarker);
    image.setU16(4068, 184);
    image.setU16(4250, EndMarker);
    for (int i = 0; i < FilterTable.room; ++i) {
        image.setU16(FilterTable.offset + 52 * i, 52);
        image.setU16(FilterTable.offset + 52 * i + 50, EndMarker);
    }
    for (int s = 0; s < 3; ++s) {
        image.setU16(blockOffset(s), SensorBlockSize);
        image.setU16(blockOffset(s) + 510, EndMarker);
        Table const ranges = rangeTable(s);
        for (int i = 0; i < ranges.room; ++i) {
            image.setU16(ranges.offset + 52 * i, 52);
            image.setU16(ranges.offset + 52 * i + 50, EndMarker);
        }
    }
}

void KVConfigurationPrivate::rebuildLists()
{
    apertures = readTable<KVAperture, Colorimeter::IAperture>(ApertureTable);
    bandwidths = readTable<KVBandwidth, Colorimeter::IBandwidth>(BandwidthTable);
    accessories = readTable<KVAccessory, Colorimeter::IAccessory>(AccessoryTable);
    splitAccessories();
    filters.clear();
    // A filter's slot is its type, so the slot number is converted and handed to the record along
    // with its bytes, and all five slots are read without a count.
    for (int i = 0; i < FilterTable.room; ++i)
        filters.append(QSharedPointer<Colorimeter::IFilter>(new KVFilter(
            convertToFilterType(short(i)), image.mid(FilterTable.offset + 52 * i, 52))));
    // Read from the image just assigned, because it decides whether the 52-byte entries are parsed
    // as speeds or as ranges.
    bool const speedMeter = image.i16(32) == 2;
    for (int s = 0; s < 3; ++s) {
        if (speedMeter)
            speeds[s] = readTable<KVSpeed, Colorimeter::ISpeed>(rangeTable(s));
        else
            ranges[s] = readTable<KVRange, Colorimeter::IRange>(rangeTable(s));
    }
    ndFilters = readTable<KVNDFilter, Colorimeter::INDFilter>(NDFilterTable);
    for (int s = 0; s < 3; ++s)
        electronicFilters[s] = readTable<KVElectronicFilter, Colorimeter::IElectronicFilter>(
            electronicFilterTable(s));
}

} // namespace Internal

using namespace Internal;
using Colorimeter::SensorId;

KVConfiguration::KVConfiguration()
    : d(new KVConfigurationPrivate)
{ }

KVConfiguration::KVConfiguration(QByteArray const &image)
    : KVConfiguration()
{
    // The result is not reported here, so callers tell a refused image by isEmpty(). A signal
    // emitted at this point has no receivers yet.
    setData(image);
}

KVConfiguration::~KVConfiguration() = default;

QByteArray KVConfiguration::data() const
{
    return d->image.bytes();
}

bool KVConfiguration::setData(QByteArray const &image)
{
    // The size is tested first so that the two words are read from a buffer long enough to hold
    // them.
    if (image.size() != ImageSize || wordAt(image, 0) != ImageSize
        || wordAt(image, EndMarkerOffset) != EndMarker) {
        // A refused image only sets the flag: the previous bytes and lists stay readable, so
        // isEmpty() has to be asked before using the getters.
        d->empty = true;
        return false;
    }
    // The order matters: the lists are parsed out of the new buffer, and the flag is cleared
    // before the signal so that a receiver asking isEmpty() gets the new state.
    d->image.assign(image);
    d->rebuildLists();
    d->availableSensorTypes
        = { Colorimeter::SensorType0, Colorimeter::SensorType1, Colorimeter::SensorType2 };
    d->empty = false;
    emit changed();
    return true;
}

bool KVConfiguration::isEmpty() const
{
    return d->empty;
}
short KVConfiguration::dataVersion() const
{
    return d->image.i16(6);
}
void KVConfiguration::setDataVersion(short version)
{
    d->image.setI16(6, version);
}
short KVConfiguration::dataIdentifier() const
{
    return d->image.i16(4);
}
void KVConfiguration::setDataIdentifier(short identifier)
{
    d->image.setI16(4, identifier);
}

QByteArray KVConfiguration::serialNumber() const
{
    QString const text = d->image.text(10, 9);
    // An 8-character text is shortened to the letter A and its last five characters, so 10012345
    // is reported as A12345; any other length is returned as stored. A number that was set may
    // therefore read back differently.
    if (text.size() == 8)
        return QStringLiteral("A%1").arg(text.right(5)).toLatin1();
    return text.toLatin1();
}

void KVConfiguration::setSerialNumber(QByteArray const &serialNumber)
{
    // The field ends at 19, where the model text starts, and that one ends at 28, where the model
    // number starts, so both widths are fixed at 9.
    d->image.setText(10, 9, textOfBytes(serialNumber));
    emit changed();
}

QByteArray KVConfiguration::model() const
{
    return d->image.text(19, 9).toLatin1();
}

void KVConfiguration::setModel(QByteArray const &model)
{
    d->image.setText(19, 9, textOfBytes(model));
    emit changed();
}

int KVConfiguration::modelNumber() const
{
    return d->image.u16(28);
}

void KVConfiguration::setModelNumber(int number)
{
    if (number == modelNumber())
        return;
    d->image.setU16(28, quint16(number));
    emit changed();
}

int KVConfiguration::subModelNumber() const
{
    return d->image.u16(30);
}

void KVConfiguration::setSubModelNumber(int number)
{
    if (number == subModelNumber())
        return;
    d->image.setU16(30, quint16(number));
    emit changed();
}

QString KVConfiguration::owner() const
{
    return d->image.text(64, 33);
}

void KVConfiguration::setOwner(QString const &owner)
{
    if (owner == this->owner())
        return;
    d->image.setText(64, 33, owner);
    emit changed();
}

QDateTime KVConfiguration::timeStamp() const
{
    return timeFromSeconds(d->image.u32(52));
}

void KVConfiguration::setTimeStamp(QDateTime const &time)
{
    quint32 const seconds = secondsFromTime(time);
    if (seconds == d->image.u32(52))
        return;
    d->image.setU32(52, seconds);
    emit changed();
}

short KVConfiguration::meterType() const
{
    // The stored codes 0, 1 and 2 appear outside as 100, 101 and 102, and any other code as -1.
    switch (d->image.i16(32)) {
    case 0:
        return 100;
    case 1:
        return 101;
    case 2:
        return 102;
    default:
        return -1;
    }
}

void KVConfiguration::setMeterType(short type)
{
    // An unknown type is stored as 0 and then reads back as 100. The range tables are not parsed
    // again here; that happens on the next setData().
    d->image.setI16(32, type == 101 ? 1 : type == 102 ? 2 : 0);
}

unsigned int KVConfiguration::hardwareVendorId() const
{
    return unsigned(d->image.i16(48));
}
void KVConfiguration::setHardwareVendorId(unsigned int id)
{
    d->image.setU16(48, quint16(id & 0xFFFF));
}

double KVConfiguration::calibrationDuePeriod() const
{
    return d->image.u32(8324) / 1000000.0;
}
void KVConfiguration::setCalibrationDuePeriod(double period)
{
    d->image.setU32(8324, microseconds(period));
}

unsigned short KVConfiguration::supportedMatrixVersion() const
{
    // A version of 0 counts as unstated, and the XbCorrection flag in bit 9 then stands for
    // version 1. Setting 0 therefore still reports 1 while that flag is on.
    quint16 const version = d->image.u16(8306);
    return version != 0 ? version : (d->optionBit(9) ? 1 : 0);
}

void KVConfiguration::setSupportedMatrixVersion(unsigned short version)
{
    d->image.setU16(8306, version);
}

bool KVConfiguration::sensorHeaterEnabled() const
{
    return d->optionBit(5);
}

void KVConfiguration::setSensorHeaterEnabled(bool enabled)
{
    // The named option on bit 5 changes the same flag but also emits changed(), which this setter
    // does not.
    if (d->optionBit(5) != enabled)
        d->setOptionBit(5, enabled);
}

bool KVConfiguration::meterEmulationEnabled() const
{
    return d->optionBit(6);
}

void KVConfiguration::setMeterEmulationEnabled(bool enabled)
{
    if (d->optionBit(6) != enabled)
        d->setOptionBit(6, enabled);
}

int KVConfiguration::maximumTemporalCounts() const
{
    int const model = modelNumber();
    return model == 100 || model == 200 || model == 120 ? 65535 : 4095;
}

double KVConfiguration::defaultExposureTime(int mode, SensorId) const
{
    return mode == 0 ? d->image.u32(8320) / 1000000.0 : 0.0;
}

void KVConfiguration::setDefaultExposureTime(int mode, double exposure, SensorId)
{
    if (mode == 0)
        d->image.setU32(8320, microseconds(exposure));
}

// Options

bool KVConfiguration::optionEnabled(short group, QString const &name) const
{
    if (group == 0) {
        if (FlagOption const *option = findOption(FlagOptions, name)) {
            if (option->bit < 0)
                return d->image.u16(ControlUnitOffset + ControlUnit::BluetoothSwitch) != 0;
            return d->optionBit(option->bit);
        }
    } else if (group == 1) {
        if (FieldOption const *option = findOption(InterfaceOptions, name))
            return d->image.u16(option->offset) != 0;
    }
    // An unknown group or name ends here and cannot be told from an option that is off.
    return false;
}

void KVConfiguration::setOptionEnabled(short group, QString const &name, bool on)
{
    int wordOffset = -1;
    if (group == 0) {
        FlagOption const *option = findOption(FlagOptions, name);
        if (!option)
            return;
        // Flag options finish here; only the ones kept in a word of their own go on to the shared
        // write at the end.
        if (option->bit >= 0) {
            bool const was = d->optionBit(option->bit);
            d->setOptionBit(option->bit, on);
            if (was != on)
                emit changed();
            return;
        }
        wordOffset = ControlUnitOffset + ControlUnit::BluetoothSwitch;
    } else if (group == 1) {
        FieldOption const *option = findOption(InterfaceOptions, name);
        if (!option)
            return;
        wordOffset = option->offset;
    } else {
        return;
    }
    // Compared as on or off, not by value: a stored 5 switched on becomes 1 without a signal.
    bool const was = d->image.u16(wordOffset) != 0;
    d->image.setU16(wordOffset, on ? 1 : 0);
    if (was != on)
        emit changed();
}

int KVConfiguration::optionData(short group, QString const &name) const
{
    if (group != 1)
        return 0;
    FieldOption const *option = findOption(MemoryOptions, name);
    return option ? d->image.i16(option->offset) : 0;
}

void KVConfiguration::setOptionData(short group, QString const &name, int value)
{
    if (group != 1)
        return;
    FieldOption const *option = findOption(MemoryOptions, name);
    if (!option)
        return;
    int const previous = d->image.i16(option->offset);
    d->image.setU16(option->offset, quint16(value & 0xFFFF));
    if (previous != value)
        emit changed();
}

bool KVConfiguration::optionEnabled(short group, unsigned int bit) const
{
    // Numbers past 31 wrap round, so 37 asks for bit 5. Unlike the overload by name, the matching
    // setter sends no signal.
    return group == 0 && d->optionBit(int(bit % 32));
}

void KVConfiguration::setOptionEnabled(short group, unsigned int bit, bool on)
{
    if (group == 0)
        d->setOptionBit(int(bit % 32), on);
}

// Optical elements

QList<QSharedPointer<Colorimeter::IAperture>> KVConfiguration::apertures() const
{
    return d->apertures;
}

void KVConfiguration::setApertures(QList<QSharedPointer<Colorimeter::IAperture>> const &apertures)
{
    // Only the record type is spelled out; the interface is deduced from the argument. The list
    // afterwards holds new records, not the caller's objects.
    d->apertures = d->writeTable<KVAperture>(ApertureTable, apertures);
    emit changed();
}

short KVConfiguration::apertureCount() const
{
    return short(d->apertures.size());
}
QString KVConfiguration::apertureName(short index) const
{
    return nameAt(d->apertures, index);
}
short KVConfiguration::defaultApertureId() const
{
    return d->image.i16(8314);
}
void KVConfiguration::setDefaultApertureId(short id)
{
    d->image.setI16(8314, id);
}

QSharedPointer<Colorimeter::IAperture> KVConfiguration::defaultAperture() const
{
    return pointerAt(d->apertures, defaultApertureId());
}

short KVConfiguration::apertureType() const
{
    return d->image.i16(ControlUnitOffset + ControlUnit::ApertureType);
}
void KVConfiguration::setApertureType(short type)
{
    d->image.setI16(ControlUnitOffset + ControlUnit::ApertureType, type);
}

QList<QSharedPointer<Colorimeter::IBandwidth>> KVConfiguration::bandwidths() const
{
    return d->bandwidths;
}
short KVConfiguration::bandwidthCount() const
{
    return short(d->bandwidths.size());
}

void KVConfiguration::setBandwidths(
    QList<QSharedPointer<Colorimeter::IBandwidth>> const &bandwidths)
{
    d->bandwidths = d->writeTable<KVBandwidth>(BandwidthTable, bandwidths);
    emit changed();
}

QList<QSharedPointer<Colorimeter::IAccessory>> KVConfiguration::accessories() const
{
    return d->accessories;
}
QString KVConfiguration::accessoryName(short index) const
{
    return nameAt(d->accessories, index);
}
short KVConfiguration::accessoryCount() const
{
    return short(d->accessories.size());
}

void KVConfiguration::setAccessories(
    QList<QSharedPointer<Colorimeter::IAccessory>> const &accessories)
{
    d->accessories = d->writeTable<KVAccessory>(AccessoryTable, accessories);
    // Without this the primary and add-on lists would go on showing the records just replaced.
    d->splitAccessories();
    emit changed();
}

void KVConfiguration::setDefaultAccessoryId(short id)
{
    d->image.setI16(8310, id);
}
QList<QSharedPointer<Colorimeter::IAccessory>> KVConfiguration::primaryAccessories() const
{
    return d->primaryAccessories;
}
QList<QSharedPointer<Colorimeter::IAccessory>> KVConfiguration::addOnAccessories() const
{
    return d->addOnAccessories;
}
short KVConfiguration::defaultPrimaryAccessoryId() const
{
    return d->image.i16(8310);
}

QSharedPointer<Colorimeter::IAccessory> KVConfiguration::defaultPrimaryAccessory() const
{
    // The id indexes the full accessory list, not primaryAccessories(), so the add-on entries
    // before it count too.
    return pointerAt(d->accessories, defaultPrimaryAccessoryId());
}

QList<QSharedPointer<Colorimeter::IFilter>> KVConfiguration::filters() const
{
    return d->filters;
}

void KVConfiguration::setFilters(QList<QSharedPointer<Colorimeter::IFilter>> const &filters)
{
    d->filters.clear();
    for (int slot = 0; slot < FilterTable.room; ++slot) {
        // Works the other way round from the other tables: it goes slot by slot and looks for a
        // filter of that type, so the order given does not matter and the first of two filters
        // with one type wins.
        Colorimeter::FilterType const type = convertToFilterType(short(slot));
        KVFilter *record = nullptr;
        for (int i = 0; i < qMin(filters.size(), 5); ++i) {
            if (filters.at(i) && filters.at(i)->filterType() == type) {
                record = new KVFilter(*filters.at(i));
                break;
            }
        }
        // A type that was not given gets a record made from no bytes, so the list always has one
        // entry for each of the five slots.
        if (!record)
            record = new KVFilter(type, QByteArray());
        d->image.write(FilterTable.offset + 52 * slot, record->data(), 52);
        d->filters.append(QSharedPointer<Colorimeter::IFilter>(record));
    }
    emit changed();
}

short KVConfiguration::filterCount() const
{
    return short(d->filters.size());
}

QList<QSharedPointer<Colorimeter::IRange>> KVConfiguration::ranges(SensorId sensor) const
{
    // blockIndex() would turn -1 into the first sensor and return its ranges, so it is caught
    // here.
    return int(sensor) == -1 ? QList<QSharedPointer<Colorimeter::IRange>>()
                             : d->ranges[blockIndex(sensor)];
}

QString KVConfiguration::rangeName(short index, SensorId sensor) const
{
    return int(sensor) == -1 ? QString() : nameAt(d->ranges[blockIndex(sensor)], index);
}

short KVConfiguration::rangeCount(SensorId sensor) const
{
    return int(sensor) == -1 ? 0 : short(d->ranges[blockIndex(sensor)].size());
}

void KVConfiguration::setRanges(QList<QSharedPointer<Colorimeter::IRange>> const &ranges,
                                SensorId sensor)
{
    int const block = blockIndex(sensor);
    d->ranges[block] = d->writeTable<KVRange>(rangeTable(block), ranges);
    emit changed();
}

short KVConfiguration::defaultRangeId(SensorId sensor) const
{
    return d->image.i16(7302 + 2 * blockIndex(sensor));
}

void KVConfiguration::setDefaultRangeId(short id, SensorId sensor)
{
    d->image.setI16(7302 + 2 * blockIndex(sensor), id);
}

QSharedPointer<Colorimeter::IRange> KVConfiguration::defaultRange(SensorId sensor) const
{
    return pointerAt(d->ranges[blockIndex(sensor)], defaultRangeId(sensor));
}

QList<QSharedPointer<Colorimeter::ISpeed>> KVConfiguration::speeds() const
{
    // The type is checked on the image each time, so a change through setMeterType() shows or
    // hides the list at once.
    return meterType() == 102 ? d->speeds[0] : QList<QSharedPointer<Colorimeter::ISpeed>>();
}

QString KVConfiguration::speedName(short index) const
{
    return nameAt(d->speeds[0], index);
}
short KVConfiguration::speedCount() const
{
    return short(d->speeds[0].size());
}

void KVConfiguration::setSpeeds(QList<QSharedPointer<Colorimeter::ISpeed>> const &speeds)
{
    // Speeds occupy the first sensor's range table and its count at 7296, so this overwrites the
    // range entries there. The meter type is left alone, and speeds() shows the list only while it
    // is 102.
    d->speeds[0] = d->writeTable<KVSpeed>(rangeTable(0), speeds);
    emit changed();
}

QSharedPointer<Colorimeter::ISpeed> KVConfiguration::defaultSpeed() const
{
    // The default is fixed to the second entry; with fewer than two speeds there is none.
    return d->speeds[0].size() > 1 ? d->speeds[0].at(1) : QSharedPointer<Colorimeter::ISpeed>();
}

QList<QSharedPointer<Colorimeter::INDFilter>> KVConfiguration::NDFilters() const
{
    return d->ndFilters;
}

void KVConfiguration::setNDFilters(QList<QSharedPointer<Colorimeter::INDFilter>> const &filters)
{
    d->ndFilters = d->writeTable<KVNDFilter>(NDFilterTable, filters);
    emit changed();
}

short KVConfiguration::NDFilterCount() const
{
    return short(d->ndFilters.size());
}

QList<QSharedPointer<Colorimeter::IElectronicFilter>> KVConfiguration::electronicFilters() const
{
    return d->electronicFilters[0];
}

void KVConfiguration::setElectronicFilters(
    QList<QSharedPointer<Colorimeter::IElectronicFilter>> const &filters)
{
    d->electronicFilters[0] = d->writeTable<KVElectronicFilter>(electronicFilterTable(0), filters);
    emit changed();
}

short KVConfiguration::electronicFilterCount() const
{
    return short(d->electronicFilters[0].size());
}

// Sensors

short KVConfiguration::sensorCount() const
{
    return d->image.i16(36);
}

void KVConfiguration::setSensorCount(short count) const
{
    // A count outside 0 to maximumSensors() is ignored without notice. The method can be const
    // because the write goes through d.
    if (count >= 0 && count <= maximumSensors())
        d->image.setI16(36, count);
}

Colorimeter::SensorType KVConfiguration::sensorType(SensorId sensor) const
{
    // The image has type words for two sensors only, at 38 and 40, so any other sensor has no
    // type.
    if (sensor != Colorimeter::PrimarySensor && sensor != Colorimeter::SecondSensor)
        return Colorimeter::NoSensorType;
    switch (d->image.i16(sensor == Colorimeter::PrimarySensor ? 38 : 40)) {
    case -1:
        return Colorimeter::NoSensorType;
    case 2:
        return Colorimeter::SensorType1;
    case 3:
        return Colorimeter::SensorType2;
    // Covers the code 1 that setSensorType() writes for this type and also 0, as in a cleared
    // image.
    default:
        return Colorimeter::SensorType0;
    }
}

void KVConfiguration::setSensorType(SensorId sensor, Colorimeter::SensorType type) const
{
    if (sensor != Colorimeter::PrimarySensor && sensor != Colorimeter::SecondSensor)
        return;
    // Codes run one above the type numbers: SensorType0 is 1, SensorType1 is 2, and whatever
    // remains is 3.
    qint16 const code = type == Colorimeter::NoSensorType ? -1
        : type == Colorimeter::SensorType0                ? 1
        : type == Colorimeter::SensorType1                ? 2
                                                          : 3;
    d->image.setI16(sensor == Colorimeter::PrimarySensor ? 38 : 40, code);
}

QString KVConfiguration::sensorName(SensorId sensor) const
{
    switch (sensor) {
    case Colorimeter::PrimarySensor:
        return QStringLiteral("Primary");
    case Colorimeter::SecondSensor:
        return QStringLiteral("Seconday");
    case Colorimeter::ThirdSensor:
        return QStringLiteral("Auxiliary");
    }
    return QString();
}

QList<Colorimeter::SensorType> KVConfiguration::availableSensorTypes() const
{
    return d->availableSensorTypes;
}

// Per-sensor limits

namespace {
// Offset of a mode-, type- or index-selected field, or -1 for a selector
// outside the listed values.
int select(int selector, std::initializer_list<int> offsets)
{
    // With offsets 44 and 60, selector 1 gives 60 and selector 2 gives -1. Callers must test for
    // -1 before adding it to a block offset, or they would land just before the block.
    if (selector < 0 || selector >= int(offsets.size()))
        return -1;
    return *(offsets.begin() + selector);
}
} // namespace

double KVConfiguration::minimumExposureTime(int mode, SensorId sensor) const
{
    int const field = select(mode, { 44, 60 });
    // For the second sensor in mode 1 this reads at 4512 + 512 + 60 = 5084. An unknown mode gives
    // 0 and reads nothing.
    return field < 0 ? 0.0 : d->image.u32(blockOffset(sensor) + field) / 1000000.0;
}

void KVConfiguration::setMinimumExposureTime(int mode, double exposure, SensorId sensor)
{
    int const field = select(mode, { 44, 60 });
    if (field >= 0)
        d->image.setU32(blockOffset(sensor) + field, microseconds(exposure));
}

double KVConfiguration::maximumExposureTime(int mode, SensorId sensor) const
{
    int const field = select(mode, { 48, 64 });
    return field < 0 ? 0.0 : d->image.u32(blockOffset(sensor) + field) / 1000000.0;
}

void KVConfiguration::setMaximumExposureTime(int mode, double exposure, SensorId sensor)
{
    int const field = select(mode, { 48, 64 });
    if (field >= 0)
        d->image.setU32(blockOffset(sensor) + field, microseconds(exposure));
}

unsigned int KVConfiguration::minimumExposureFrames(int mode, SensorId sensor) const
{
    return mode == 0 ? d->image.u32(blockOffset(sensor) + 52) : 0;
}

void KVConfiguration::setMinimumExposureFrames(int mode, unsigned int frames, SensorId sensor)
{
    if (mode == 0)
        d->image.setU32(blockOffset(sensor) + 52, frames);
}

unsigned int KVConfiguration::maximumExposureFrames(int mode, SensorId sensor) const
{
    return mode == 0 ? d->image.u32(blockOffset(sensor) + 56) : 0;
}

void KVConfiguration::setMaximumExposureFrames(int mode, unsigned int frames, SensorId sensor)
{
    if (mode == 0)
        d->image.setU32(blockOffset(sensor) + 56, frames);
}

double KVConfiguration::minimumSyncPeriod(short type, SensorId sensor) const
{
    int const field = select(type, { 296, 340 });
    return field < 0 ? 0.0 : d->image.u32(blockOffset(sensor) + field) / 1000000.0;
}

void KVConfiguration::setMinimumSyncPeriod(short type, double period, SensorId sensor)
{
    int const field = select(type, { 296, 340 });
    if (field >= 0)
        d->image.setU32(blockOffset(sensor) + field, microseconds(period));
}

double KVConfiguration::maximumSyncPeriod(short type, SensorId sensor) const
{
    int const field = select(type, { 300, 344 });
    return field < 0 ? 0.0 : d->image.u32(blockOffset(sensor) + field) / 1000000.0;
}

void KVConfiguration::setMaximumSyncPeriod(short type, double period, SensorId sensor)
{
    int const field = select(type, { 300, 344 });
    if (field >= 0)
        d->image.setU32(blockOffset(sensor) + field, microseconds(period));
}

// A period of 0 states no frequency: 0 Hz, never a division by zero that
// a setup page would show as "inf".
double KVConfiguration::minimumSyncFrequency(short, SensorId sensor) const
{
    // The longest period gives the lowest frequency: 20000 microseconds make 50 Hz. The type
    // argument is not used, so the periods of type 0 count for both.
    quint32 const period = d->image.u32(blockOffset(sensor) + 300);
    return period == 0 ? 0.0 : 1000000.0 / double(period);
}

double KVConfiguration::maximumSyncFrequency(short, SensorId sensor) const
{
    quint32 const period = d->image.u32(blockOffset(sensor) + 296);
    return period == 0 ? 0.0 : 1000000.0 / double(period);
}

double KVConfiguration::syncInTimeout(SensorId sensor) const
{
    return d->image.u16(blockOffset(sensor) + 200) / 1000000.0;
}

void KVConfiguration::setSyncInTimeout(double timeout, SensorId sensor)
{
    // The field has 16 bits, so the longest time is 0.065535 s; 0.1 s is 100000 microseconds and
    // would be kept as 34464. The next two sync times have the same limit.
    d->image.setU16(blockOffset(sensor) + 200, quint16(microseconds(timeout)));
}

double KVConfiguration::syncOutWidth(SensorId sensor) const
{
    return d->image.u16(blockOffset(sensor) + 202) / 1000000.0;
}

void KVConfiguration::setSyncOutWidth(double width, SensorId sensor)
{
    d->image.setU16(blockOffset(sensor) + 202, quint16(microseconds(width)));
}

double KVConfiguration::syncToStartDelay(SensorId sensor) const
{
    return d->image.u16(blockOffset(sensor) + 204) / 1000000.0;
}

void KVConfiguration::setSyncToStartDelay(double delay, SensorId sensor)
{
    d->image.setU16(blockOffset(sensor) + 204, quint16(microseconds(delay)));
}

bool KVConfiguration::supportsAutoSync(SensorId) const
{
    int const model = modelNumber();
    // These models support it whatever the flag says, so setSupportsAutoSync(false) changes the
    // answer only for other models.
    if (model == 100 || model == 200 || model == 110 || model == 120)
        return true;
    return d->optionBit(7);
}

void KVConfiguration::setSupportsAutoSync(bool supported, SensorId) const
{
    d->setOptionBit(7, supported);
}

short KVConfiguration::minimumAverage(SensorId sensor) const
{
    return d->image.i16(blockOffset(sensor) + 348);
}
void KVConfiguration::setMinimumAverage(short average, SensorId sensor) const
{
    d->image.setI16(blockOffset(sensor) + 348, average);
}
short KVConfiguration::maximumAverage(SensorId sensor) const
{
    return d->image.i16(blockOffset(sensor) + 350);
}
void KVConfiguration::setMaximumAverage(short average, SensorId sensor) const
{
    d->image.setI16(blockOffset(sensor) + 350, average);
}

int KVConfiguration::rawCounts(short kind, SensorId sensor) const
{
    // Kind 7 is a signed 32-bit field and so stands apart from the 16-bit ones. The list below is
    // ordered by kind, not by offset: kind 3 is at 306, kind 4 at 140.
    if (kind == 7)
        return d->image.i32(blockOffset(sensor) + 88);
    int const field = select(kind, { 142, 196, 304, 306, 140, 198, 144 });
    return field < 0 ? 0 : d->image.u16(blockOffset(sensor) + field);
}

void KVConfiguration::setRawCounts(short kind, int counts, SensorId sensor)
{
    if (kind == 7) {
        d->image.setI32(blockOffset(sensor) + 88, counts);
        return;
    }
    int const field = select(kind, { 142, 196, 304, 306, 140, 198, 144 });
    if (field >= 0)
        d->image.setU16(blockOffset(sensor) + field, quint16(counts & 0xFFFF));
}

int KVConfiguration::overloadCounts(SensorId sensor) const
{
    return d->image.i32(blockOffset(sensor) + 68);
}
void KVConfiguration::setOverloadCounts(int counts, SensorId sensor)
{
    d->image.setI32(blockOffset(sensor) + 68, counts);
}
int KVConfiguration::weakSignalCounts(SensorId sensor) const
{
    return d->image.i32(blockOffset(sensor) + 108);
}
void KVConfiguration::setWeakSignalCounts(int counts, SensorId sensor)
{
    d->image.setI32(blockOffset(sensor) + 108, counts);
}
int KVConfiguration::lowLightCounts(SensorId sensor) const
{
    return d->image.i32(blockOffset(sensor) + 104);
}
void KVConfiguration::setLowLightCounts(int counts, SensorId sensor)
{
    d->image.setI32(blockOffset(sensor) + 104, counts);
}
int KVConfiguration::highCounts(short, SensorId sensor) const
{
    // The first argument is ignored here and in the low and ideal counts, so each sensor has a
    // single value for all selectors.
    return d->image.i32(blockOffset(sensor) + 96);
}
void KVConfiguration::setHighCounts(short, int counts, SensorId sensor)
{
    d->image.setI32(blockOffset(sensor) + 96, counts);
}
int KVConfiguration::lowCounts(short, SensorId sensor) const
{
    return d->image.i32(blockOffset(sensor) + 92);
}
void KVConfiguration::setLowCounts(short, int counts, SensorId sensor)
{
    d->image.setI32(blockOffset(sensor) + 92, counts);
}
int KVConfiguration::idealCounts(short, SensorId sensor) const
{
    return d->image.i32(blockOffset(sensor) + 100);
}
void KVConfiguration::setIdealCounts(short, int counts, SensorId sensor)
{
    d->image.setI32(blockOffset(sensor) + 100, counts);
}

double KVConfiguration::temperatureData(short index, SensorId sensor) const
{
    // Five floats fill 172 to 191; the bound keeps an index from running on into the fields behind
    // them, such as the raw counts at 196.
    return index >= 0 && index < 5 ? double(d->image.f32(blockOffset(sensor) + 172 + 4 * index))
                                   : 0.0;
}

void KVConfiguration::setTemperatureData(short index, double value, SensorId sensor)
{
    if (index >= 0 && index < 5)
        d->image.setF32(blockOffset(sensor) + 172 + 4 * index, toFloat(value));
}

int KVConfiguration::durationData(short index, SensorId sensor) const
{
    // Two 16-bit and two 32-bit fields in different places share one index, hence the separate
    // cases: 0 and 1 at 330 and 332, 2 and 3 at 112 and 116.
    switch (index) {
    case 0:
        return d->image.u16(blockOffset(sensor) + 330);
    case 1:
        return d->image.u16(blockOffset(sensor) + 332);
    case 2:
        return d->image.i32(blockOffset(sensor) + 112);
    case 3:
        return d->image.i32(blockOffset(sensor) + 116);
    default:
        return 0;
    }
}

void KVConfiguration::setDurationData(short index, int value, SensorId sensor)
{
    switch (index) {
    case 0:
    case 1:
        d->image.setU16(blockOffset(sensor) + 330 + 2 * index, quint16(value & 0xFFFF));
        break;
    case 2:
    case 3:
        d->image.setI32(blockOffset(sensor) + 112 + 4 * (index - 2), value);
        break;
    default:
        break;
    }
}

int KVConfiguration::currentData(short index, SensorId sensor) const
{
    return index == 0 || index == 1 ? d->image.u16(blockOffset(sensor) + 334 + 2 * index) : 0;
}

void KVConfiguration::setCurrentData(short index, int value, SensorId sensor)
{
    if (index == 0 || index == 1)
        d->image.setU16(blockOffset(sensor) + 334 + 2 * index, quint16(value & 0xFFFF));
}

short KVConfiguration::maximumLinearityZones(Colorimeter::LinearityType type, SensorId) const
{
    return type == Colorimeter::ExposureLinearity || type == Colorimeter::TemperatureLinearity ? 5
                                                                                               : 0;
}

short KVConfiguration::linearityZoneCount(Colorimeter::LinearityType type, SensorId sensor) const
{
    // The count is passed through as stored and is not held to maximumLinearityZones() on reading
    // or writing.
    int const field = select(type, { 206, 252 });
    return field < 0 ? 0 : d->image.i16(blockOffset(sensor) + field);
}

void KVConfiguration::setLinearityZoneCount(Colorimeter::LinearityType type, short count,
                                            SensorId sensor)
{
    int const field = select(type, { 206, 252 });
    if (field >= 0)
        d->image.setI16(blockOffset(sensor) + field, count);
}

// Zone indexes are the caller's to keep within 0 to 4; the image buffer still
// refuses any offset outside the image.
double KVConfiguration::linearityZone(Colorimeter::LinearityType type, int zone,
                                      SensorId sensor) const
{
    int const field = select(type, { 212, 256 });
    return field < 0 ? 0.0 : double(d->image.u32(blockOffset(sensor) + field + 4 * zone));
}

void KVConfiguration::setLinearityZone(Colorimeter::LinearityType type, int zone, double value,
                                       SensorId sensor)
{
    int const field = select(type, { 212, 256 });
    // The fraction is dropped and the low 32 bits are kept, so 1999.9 reads back as 1999.
    if (field >= 0)
        d->image.setU32(blockOffset(sensor) + field + 4 * zone, quint32(truncated(value)));
}

double KVConfiguration::noiseReductionFactor(int index, SensorId sensor) const
{
    // The index is not checked against a count. Words run from 308, and index 11 would reach 330,
    // the first duration word, so callers must keep within 0 to 10.
    return d->image.u16(blockOffset(sensor) + 308 + 2 * index);
}

void KVConfiguration::setNoiseReductionFactor(int index, double value, SensorId sensor)
{
    d->image.setU16(blockOffset(sensor) + 308 + 2 * index, quint16(truncated(value)));
}

short KVConfiguration::sensorElements(SensorId sensor) const
{
    return d->image.i16(blockOffset(sensor) + 22);
}
void KVConfiguration::setSensorElements(short elements, SensorId sensor)
{
    d->image.setI16(blockOffset(sensor) + 22, elements);
}
short KVConfiguration::pixelCount(SensorId sensor) const
{
    return d->image.i16(blockOffset(sensor) + 24);
}
void KVConfiguration::setPixelCount(short count, SensorId sensor)
{
    d->image.setI16(blockOffset(sensor) + 24, count);
}

double KVConfiguration::nominalStartWavelength(SensorId sensor) const
{
    return d->image.f32(blockOffset(sensor) + 28);
}
void KVConfiguration::setNominalStartWavelength(double value, SensorId sensor)
{
    d->image.setF32(blockOffset(sensor) + 28, toFloat(value));
}
double KVConfiguration::nominalEndWavelength(SensorId sensor) const
{
    return d->image.f32(blockOffset(sensor) + 32);
}
void KVConfiguration::setNominalEndWavelength(double value, SensorId sensor)
{
    d->image.setF32(blockOffset(sensor) + 32, toFloat(value));
}
double KVConfiguration::nominalWavelengthDelta(SensorId sensor) const
{
    return d->image.f32(blockOffset(sensor) + 36);
}
void KVConfiguration::setNominalWavelengthDelta(double value, SensorId sensor)
{
    d->image.setF32(blockOffset(sensor) + 36, toFloat(value));
}
double KVConfiguration::nominalBandwidth(SensorId sensor) const
{
    return d->image.f32(blockOffset(sensor) + 40);
}
void KVConfiguration::setNominalBandwidth(double value, SensorId sensor)
{
    d->image.setF32(blockOffset(sensor) + 40, toFloat(value));
}

short KVConfiguration::maximumAdatptiveRetries() const
{
    // This and the next three settings have no sensor argument and live in the first sensor's
    // block.
    return d->image.i16(blockOffset(0) + 120);
}
void KVConfiguration::setMaximumAdatptiveRetries(short retries)
{
    d->image.setI16(blockOffset(0) + 120, retries);
}
short KVConfiguration::sensorModel() const
{
    return d->image.i16(blockOffset(0) + 146);
}
void KVConfiguration::setSensorModel(short model)
{
    d->image.setI16(blockOffset(0) + 146, model);
}
double KVConfiguration::sensorHighVoltage() const
{
    return d->image.f32(blockOffset(0) + 148);
}
void KVConfiguration::setSensorHighVoltage(double voltage)
{
    d->image.setF32(blockOffset(0) + 148, toFloat(voltage));
}
double KVConfiguration::defaultTemporalSamplingRate() const
{
    return d->image.f32(blockOffset(0) + 160);
}
void KVConfiguration::setDefaultTemporalSamplingRate(double rate)
{
    d->image.setF32(blockOffset(0) + 160, toFloat(rate));
}

namespace {
double temporalRate(ImageBuffer const &image, int field, double fastDefault, double slowDefault)
{
    int const model = image.u16(28);
    // These two models keep their limits in the third sensor's block: the lower one at 5536 + 164
    // = 5700, against 4676 for the rest.
    bool const fast = model == 110 || model == 210;
    double const stored = image.f32(blockOffset(fast ? 2 : 0) + field);
    // Zero, a negative number and NaN all fail this test and fall through to the defaults.
    if (stored > 0.0)
        return stored;
    // Nothing stored: the limits of the meter's family, whichever way the
    // image numbers the model (a KV-410 without limits sampled nothing:
    // "from 0 to 0").
    int const family = modelFamily(model);
    // Model 420 belongs to family 110, so without stored limits it reports 1000 to 333000; 410
    // belongs to 100 and reports 200 to 1600.
    if (family == 110 || family == 210)
        return fastDefault;
    if (family == 100 || family == 120 || family == 200)
        return slowDefault;
    // Other families have no defaults, so the stored value is returned as it is.
    return stored;
}
} // namespace

double KVConfiguration::minimumTemporalSamplingRate() const
{
    return temporalRate(d->image, 164, 1000.0, 200.0);
}
void KVConfiguration::setMinimumTemporalSamplingRate(double rate)
{
    d->image.setF32(blockOffset(0) + 164, toFloat(rate));
}
double KVConfiguration::maximumTemporalSamplingRate() const
{
    return temporalRate(d->image, 168, 333000.0, 1600.0);
}
void KVConfiguration::setMaximumTemporalSamplingRate(double rate)
{
    d->image.setF32(blockOffset(0) + 168, toFloat(rate));
}

// Network settings

unsigned int KVConfiguration::dhcpIPv4Address() const
{
    // These helpers take the absolute offset of the address field, while the hardware address and
    // network mode helpers below take the start of the control unit.
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::DhcpAddress);
}
unsigned int KVConfiguration::dhcpSubnetMask() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::DhcpMask);
}
unsigned int KVConfiguration::dhcpRouter() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::DhcpRouter);
}
unsigned int KVConfiguration::staticIPv4Address() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::StaticAddress);
}
unsigned int KVConfiguration::staticSubnetMask() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::StaticMask);
}
unsigned int KVConfiguration::staticRouter() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::StaticRouter);
}
unsigned int KVConfiguration::factoryIPv4Address() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::FactoryAddress);
}
unsigned int KVConfiguration::factorySubnetMask() const
{
    return ControlUnit::address(d->image, ControlUnitOffset + ControlUnit::FactoryMask);
}

void KVConfiguration::setStaticIPv4Address(unsigned int address)
{
    ControlUnit::setAddress(d->image, ControlUnitOffset + ControlUnit::StaticAddress, address);
}

void KVConfiguration::setStaticSubnetMask(unsigned int mask)
{
    ControlUnit::setAddress(d->image, ControlUnitOffset + ControlUnit::StaticMask, mask);
}

void KVConfiguration::setStaticRouter(unsigned int address)
{
    ControlUnit::setAddress(d->image, ControlUnitOffset + ControlUnit::StaticRouter, address);
}

void KVConfiguration::setFactoryIPv4Address(unsigned int address)
{
    ControlUnit::setAddress(d->image, ControlUnitOffset + ControlUnit::FactoryAddress, address);
}

void KVConfiguration::setFactorySubnetMask(unsigned int mask)
{
    ControlUnit::setAddress(d->image, ControlUnitOffset + ControlUnit::FactoryMask, mask);
}

QString KVConfiguration::hardwareAddress() const
{
    return ControlUnit::hardwareAddress(d->image, ControlUnitOffset);
}

void KVConfiguration::setHardwareAddress(QString address)
{
    // The separator is found from the text, with a colon taking precedence; a text with neither
    // sign is ignored and leaves the stored address as it was.
    if (address.contains(QLatin1Char(':')))
        ControlUnit::setHardwareAddress(d->image, ControlUnitOffset, address, QLatin1Char(':'));
    else if (address.contains(QLatin1Char('-')))
        ControlUnit::setHardwareAddress(d->image, ControlUnitOffset, address, QLatin1Char('-'));
}

Colorimeter::NetworkMode KVConfiguration::networkMode() const
{
    return ControlUnit::networkMode(d->image, ControlUnitOffset);
}

bool KVConfiguration::isFactoryNetworkSettings() const
{
    return staticIPv4Address() == factoryIPv4Address() && staticSubnetMask() == factorySubnetMask();
}

void KVConfiguration::setOverloadCountsProperty(double value)
{
    // Truncates first, so 1234.9 gives 1234 and NaN gives 0, then keeps the low 32 bits; a direct
    // cast of an out-of-range double to int would be undefined.
    setOverloadCounts(int(qint32(truncated(value))));
}
void KVConfiguration::setWeakSignalCountsProperty(double value)
{
    setWeakSignalCounts(int(qint32(truncated(value))));
}
void KVConfiguration::setLowLightCountsProperty(double value)
{
    setLowLightCounts(int(qint32(truncated(value))));
}

} // namespace Tovani
