/*
 * Decodes a meter reading from a fixed 5120-byte image into values, spectra and temporal series.
 * The two record setters check and store the image, drop what was derived from the previous one,
 * then build new results from the stored bytes. Simple accessors decode their field straight from
 * the image, while pixel arrays and further tristimulus sets are computed on first request and
 * cached. A temporal block has to follow its record, because mode, interval and scaling come from
 * there. The serialization functions at the end pass record and blocks through a map and load them
 * back with the same setters.
 */
#include "kvreading.h"

#include <tovani/images/codetables.h>
#include <tovani/images/imagebuffer.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QDataStream>
#include <QDateTime>
#include <QHash>
#include <QVariant>

#include <cmath>

namespace Tovani {
namespace Internal {

namespace {

// Byte offsets into the record, except SampleCount, SpectralPoints and PixelArraySize, which count
// elements, and BlockSamples, which is an offset into a temporal block.
constexpr int ResultKind = 66;
constexpr int TimeStamp = 72;
constexpr int ColorimeterModeField = 414;
constexpr int ExtendedCount = 720;
constexpr int ExtendedType = 722;
constexpr int SamplingInterval = 1252;
constexpr int CalibrationFactor = 1272;
// This area has two uses, depending on the mode: 1024 two-byte temporal samples or 401 four-byte
// spectral amplitudes.
constexpr int Samples = 1452;
constexpr int SampleCount = 1024;
constexpr int SpectralPoints = 401;
// The arrays adjoin: 401 amplitudes of 4 bytes from 1452 end at 3056, and 512 light pixels of 2
// bytes from 3056 end at 4080, where the dark pixels start.
constexpr int LightPixels = 3056;
constexpr int DarkPixels = 4080;
constexpr int PixelArraySize = 512;
constexpr int BlockSamples = 8;

// Tristimulus sets: red lobe, Y, Z, blue lobe.
Spectrane::Tristimulus tristimulusAt(ImageBuffer const &record, int offset, bool luminanceOnly)
{
    // A luminance-only set is read from its second float alone, so the set at 960 uses just the
    // value at 964.
    if (luminanceOnly)
        return Spectrane::Tristimulus::fromY(record.f32(offset + 4));
    // The arguments are not in storage order: for the set at 960 they come from 960 (red lobe),
    // 972 (blue lobe), 964 (Y) and 968 (Z).
    return Spectrane::Tristimulus::fromXYZ(record.f32(offset), record.f32(offset + 12),
                                           record.f32(offset + 4), record.f32(offset + 8));
}

// Reads count unsigned 16-bit values and divides each one. Callers that want to multiply by a
// factor pass its reciprocal, so the divisor must not be zero.
QVector<double> scaledSamples(ImageBuffer const &source, int offset, int count, double divisor)
{
    QVector<double> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = double(source.u16(offset + 2 * i)) / divisor;
    return samples;
}

quint32 currentSeconds()
{
    return secondsFromTime(QDateTime::currentDateTimeUtc());
}

} // namespace

// Holds the stored images and everything derived from them. The owner pointer lets the derivation
// reuse the public accessors, which in turn read the record kept here.
class KVReadingPrivate
{
public:
    explicit KVReadingPrivate(KVReading *owner)
        : record(KVReading::RecordSize)
        , owner(owner)
    { }
    virtual ~KVReadingPrivate() = default;

    // Must run whenever the record is replaced, or the lazy caches would go on answering for the
    // old one. It leaves channel1 alone, so the record setters clear that themselves.
    void dropDerived()
    {
        channel0.clear();
        spectrum.reset();
        temporal.reset();
        for (auto &cache : pixels)
            cache.clear();
    }

    // Builds a plain series for mode 2, a flicker series for mode 1 and a null pointer for other
    // modes.
    QSharedPointer<Spectrane::Temporal> createTemporal(int mode, QVector<double> const &samples,
                                                       double interval, double factor) const
    {
        // These limits and the photometric type are read from the record through the owner, so the
        // record must already be assigned when this is called.
        double const minimum = owner->temporalMinimumCount();
        double const maximum = owner->temporalMaximumCount();
        Spectrane::PhotometricType const photometric = owner->accessoryPhotometricMode();
        if (mode == 2)
            return QSharedPointer<Spectrane::Temporal>(
                new Spectrane::Temporal(interval, samples, minimum, maximum, factor, photometric));
        if (mode == 1)
            return QSharedPointer<Spectrane::Temporal>(new Spectrane::Flicker(
                interval, samples, minimum, maximum, owner->maximumFlickerSearchFrequency(), factor,
                photometric));
        return QSharedPointer<Spectrane::Temporal>();
    }

    // The field is in millionths: a stored 250 gives 0.00025.
    double interval() const { return double(record.f32(SamplingInterval)) / 1000000.0; }

    // Stores a temporal block and rebuilds the series from it. The mode, interval and calibration
    // factor come from the current record, so a block set before its record would be read with the
    // wrong settings.
    bool takeBlock(QByteArray const &block, int size, int sampleCount, ImageBuffer &stored,
                   bool &present)
    {
        // Only the exact size is accepted; otherwise the stored block and the series stay as they
        // were.
        if (block.size() != size)
            return false;
        stored = ImageBuffer(size);
        stored.assign(block);
        present = true;
        double const factor = record.f32(CalibrationFactor);
        bool const scaled = factor > 0.0;
        // Dividing by the reciprocal multiplies by the factor: with 0.5 the divisor is 2, and a
        // raw 100 becomes 50. A zero, negative or NaN factor leaves the samples unscaled and hands
        // 1.0 to the series.
        QVector<double> const samples
            = scaledSamples(stored, BlockSamples, sampleCount, scaled ? 1.0 / factor : 1.0);
        temporal = createTemporal(record.i16(ColorimeterModeField), samples, interval(),
                                  scaled ? factor : 1.0);
        return true;
    }

    // Fills the three pixel caches in one go. For result kinds other than 2 they stay empty, which
    // pixels() returns as an empty vector.
    void updatePixels()
    {
        if (record.u16(ResultKind) != 2)
            return;
        // The stored count is capped at the array size; a larger one would run from the light
        // pixels into the dark ones.
        int const count = qMin<int>(record.u16(808), PixelArraySize);
        for (auto &cache : pixels)
            cache.resize(count);
        for (int i = 0; i < count; ++i) {
            quint32 const light = record.u16(LightPixels + 2 * i);
            quint32 const dark = record.u16(DarkPixels + 2 * i);
            pixels[0][i] = int(light);
            pixels[1][i] = int(dark);
            // The unsigned difference wraps and the cast brings the sign back: light 100 and dark
            // 130 give -30, so the net values can be negative.
            pixels[2][i] = int(light - dark);
        }
    }

    // A text field read up to its NUL, never past its width.
    QString text(int offset, int width) const
    {
        QByteArray const bytes = record.mid(offset, width);
        int const end = bytes.indexOf('\0');
        return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    }

    ImageBuffer record;
    ImageBuffer block4K;
    bool has4K = false;
    ImageBuffer block6K;
    bool has6K = false;
    // Tristimulus sets keyed by the color matching function type as an integer. Besides the stored
    // sets, channel0 collects those that tristimulus() computes from the spectrum.
    QHash<int, Spectrane::Tristimulus> channel0;
    QHash<int, Spectrane::Tristimulus> channel1;
    QSharedPointer<Spectrane::Spectrum> spectrum;
    QSharedPointer<Spectrane::Temporal> temporal;
    // Indexed by pixel data type: 0 light, 1 dark, 2 light minus dark.
    QVector<int> pixels[3];
    KVReading *owner;
};

} // namespace Internal

using namespace Internal;

KVReading::KVReading()
    : d(new KVReadingPrivate(this))
{ }

// The size alone decides how the bytes are read. With another size, or when the setter refuses the
// record, the reading stays as the default constructor made it.
KVReading::KVReading(QByteArray const &record)
    : KVReading()
{
    if (record.size() == ColorRecordSize)
        setColorRecord(record);
    else if (record.size() == RecordSize)
        setMeasurementRecord(record);
}

// A copy carries everything the original holds: the image, the channel-1
// values of an expanded colour record and the extended blocks with the
// temporal series made from them.
KVReading::KVReading(KVReading const &other)
    : KVReading()
{
    // The record goes first: setting it clears channel1, and extendedDatatType() below reads its
    // answer from it.
    setMeasurementRecord(other.data());
    d->channel1 = other.d->channel1;
    // The original may hold more sets than the record yields here: those computed on demand, or
    // those of a colour record whose mode field is 1 or 2, for which setMeasurementRecord() reads
    // none.
    if (other.d->channel0.size() > d->channel0.size())
        d->channel0 = other.d->channel0;
    if (other.d->has4K && extendedDatatType() == 1)
        setTemporal4K(other.d->block4K.bytes());
    else if (other.d->has6K && extendedDatatType() == 2)
        setTemporal6K(other.d->block6K.bytes());
}

// Defined here, where KVReadingPrivate is complete and the scoped pointer can delete it.
KVReading::~KVReading() = default;

QSharedPointer<Meter::IReading> KVReading::clone() const
{
    return QSharedPointer<Meter::IReading>(new KVReading(*this));
}

// Takes a full record and derives its results by mode: 2 gives a temporal series, 1 a flicker
// series, and any other mode gives tristimulus sets, with a spectrum for result kind 2. A refused
// record changes nothing.
bool KVReading::setMeasurementRecord(QByteArray const &record)
{
    if (!isImage(record, RecordSize, RecordSize - 4))
        return false;
    d->record.assign(record);
    // A record without a time gets the current one, so data() can differ from the bytes passed in.
    // This has to be done on the stored image, as the argument is const.
    if (d->record.u32(TimeStamp) == 0)
        d->record.setU32(TimeStamp, currentSeconds());
    d->dropDerived();
    d->channel1.clear();

    int const mode = d->record.i16(ColorimeterModeField);
    bool const extended = d->record.u16(ExtendedType) != 0;
    if (mode == 2) {
        // With an extended type the samples arrive in a separate block, and temporal() stays null
        // until that block is set.
        if (!extended)
            d->temporal = d->createTemporal(2, scaledSamples(d->record, Samples, SampleCount, 1.0),
                                            d->interval(), 1.0);
    } else if (mode == 1) {
        if (!extended) {
            int const model = d->record.u16(34);
            double const factor = d->record.f32(CalibrationFactor);
            // Models 110 and 210 keep their raw samples and a factor of 1.0 even when the record
            // holds a calibration factor.
            bool const scaled = model != 110 && model != 210 && factor > 0.0;
            d->temporal = d->createTemporal(
                1, scaledSamples(d->record, Samples, SampleCount, scaled ? 1.0 / factor : 1.0),
                d->interval(), scaled ? factor : 1.0);
        }
    } else {
        bool const luminanceOnly = d->record.u16(ResultKind) == 0;
        // Keys 0 and 1 are function types, each with its own stored set. Later calls to
        // tristimulus() find these and do not recompute them from the spectrum.
        d->channel0.insert(0, tristimulusAt(d->record, 960, luminanceOnly));
        d->channel0.insert(1, tristimulusAt(d->record, 1092, luminanceOnly));
        if (d->record.u16(ResultKind) == 2) {
            QVector<double> amplitudes(SpectralPoints);
            for (int i = 0; i < SpectralPoints; ++i)
                amplitudes[i] = d->record.f32(Samples + 4 * i);
            d->spectrum.reset(new Spectrane::Spectrum(d->record.f32(816), d->record.f32(820),
                                                      d->record.f32(824), amplitudes));
        }
    }
    return true;
}

// Expands a 1280-byte colour record into the 5120-byte layout, so that the accessors work with one
// set of offsets. The pieces are copied to their new places and the headers that the short form
// lacks are written around them.
bool KVReading::setColorRecord(QByteArray const &record)
{
    if (!isImage(record, ColorRecordSize, ColorRecordSize - 4))
        return false;
    ImageBuffer &image = d->record;
    // The first word holds the size, and the end marker sits four bytes before the end, here at
    // 5116. The two sections written below follow the same pattern.
    image.setU16(0, RecordSize);
    image.setU16(4, 1001);
    image.setU16(6, 1);
    image.setU16(RecordSize - 4, EndMarker);
    image.write(8, record.mid(8, 88));
    // The time at 72 lies inside the 88 bytes just copied from offset 8, so it can be tested only
    // after that copy.
    if (image.u32(TimeStamp) == 0)
        image.setU32(TimeStamp, currentSeconds());
    image.write(96, record.mid(96, 704));
    // The last 264 bytes before the regrouping point move up by 148: source offset 800 lands at
    // 948, leaving 800 to 947 for the two inserted sections.
    image.write(948, record.mid(800, 264));
    // The fill covers 802 to 947 and must come before the section fields, which it would otherwise
    // erase.
    image.fill(802, 146, 0);
    // A 60-byte section from 800 to 859, with its marker at 800 + 60 - 4 = 856.
    image.setU16(800, 60);
    image.setU16(804, 1009);
    image.setU16(806, 1);
    image.setU16(856, EndMarker);
    // An 88-byte section from 860 to 947, with its marker at 860 + 88 - 4 = 944.
    image.setU16(860, 88);
    image.setU16(864, 1009);
    image.setU16(866, 1);
    image.setU16(944, EndMarker);

    d->dropDerived();
    d->channel1.clear();
    bool const luminanceOnly = image.u16(ResultKind) == 0;
    d->channel0.insert(0, tristimulusAt(image, 960, luminanceOnly));
    d->channel0.insert(1, tristimulusAt(image, 1092, luminanceOnly));
    // The channel 1 sets lie 68 bytes after their channel 0 partners: 960 + 68 = 1028 and 1092 +
    // 68 = 1160.
    d->channel1.insert(0, tristimulusAt(image, 1028, luminanceOnly));
    d->channel1.insert(1, tristimulusAt(image, 1160, luminanceOnly));
    return true;
}

bool KVReading::setTemporal4K(QByteArray const &block)
{
    return d->takeBlock(block, Temporal4KSize, 4096, d->block4K, d->has4K);
}

bool KVReading::setTemporal6K(QByteArray const &block)
{
    return d->takeBlock(block, Temporal6KSize, 6144, d->block6K, d->has6K);
}

QByteArray KVReading::data() const
{
    return d->record.bytes();
}
int KVReading::extendedDatatType() const
{
    return d->record.u16(ExtendedType);
}
// The count the record states, which can exceed the number of blocks kept; extendedData() returns
// empty bytes for indexes past the first.
int KVReading::extendedDataCount() const
{
    return extendedDatatType() == 0 ? 0 : d->record.u16(ExtendedCount);
}
bool KVReading::hasExtendedData() const
{
    return extendedDatatType() != 0;
}

// Returns the block that matches the type in the record, or empty bytes if the index is out of
// range or no such block was set.
QByteArray KVReading::extendedData(int index) const
{
    if (index < 0 || index >= StoredExtendedBlocks)
        return QByteArray();
    if (extendedDatatType() == 2 && d->has6K)
        return d->block6K.bytes();
    if (extendedDatatType() == 1 && d->has4K)
        return d->block4K.bytes();
    return QByteArray();
}

// The record's extended type picks the expected block size, so the record must be set first. With
// type 0 or an unknown type the block is refused.
bool KVReading::setExtendedData(int index, QByteArray const &block)
{
    if (index < 0 || index >= StoredExtendedBlocks)
        return false;
    if (extendedDatatType() == 2)
        return setTemporal6K(block);
    if (extendedDatatType() == 1)
        return setTemporal4K(block);
    return false;
}

int KVReading::temporalMinimumCount() const
{
    return d->record.u16(1266);
}

int KVReading::temporalMaximumCount() const
{
    int const stored = d->record.u16(1268);
    // A limit stored in the record wins; only a zero falls back to the value for the model, and to
    // 0 for a model not listed.
    if (stored != 0)
        return stored;
    int const model = d->record.u16(34);
    if (model == 100 || model == 120 || model == 200)
        return 65535;
    if (model == 110 || model == 210)
        return 4095;
    return 0;
}

// Identity and conditions

QDateTime KVReading::timeStamp() const
{
    return QDateTime::fromTime_t(d->record.u32(TimeStamp));
}
bool KVReading::isEmpty() const
{
    return d->record.u16(0) == 0;
}

QByteArray KVReading::serialNumber() const
{
    QString const text = d->text(16, 9);
    // An eight-character serial number is shortened to an A and its last five characters:
    // "12345678" becomes "A45678". Other lengths are returned unchanged.
    if (text.size() == 8)
        return QStringLiteral("A%1").arg(text.right(5)).toLatin1();
    return text.toLatin1();
}

QByteArray KVReading::model() const
{
    return d->text(25, 9).toLatin1();
}
QString KVReading::aperture() const
{
    return d->text(106, 18);
}
QString KVReading::bandwidth() const
{
    return QString::number(d->record.u8(401));
}

QStringList KVReading::accessories() const
{
    QString const primary = d->text(126, 18);
    // An empty field gives an empty list, not a list with one empty name.
    return primary.isEmpty() ? QStringList() : QStringList { primary };
}

// The record has room for three add-on names; a larger count stops there.
QStringList KVReading::filters() const
{
    QStringList names;
    int const count = qMin<int>(d->record.u16(222), 3);
    for (int i = 0; i < count; ++i) {
        // The fields start at 150, 167 and 184. Empty ones are skipped, so the list can be shorter
        // than the count and its indexes need not match the slots.
        QString const name = d->text(150 + 17 * i, 17);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

Spectrane::PhotometricType KVReading::accessoryPhotometricMode() const
{
    return convertToPhotometricType(d->record.i16(226));
}

Spectrane::RadiometricType KVReading::accessoryRadiometricMode() const
{
    return convertToRadiometricType(d->record.i16(224));
}

Colorimeter::RangeMode KVReading::rangeMode() const
{
    if (d->record.u16(ResultKind) == 2)
        return Colorimeter::NoRangeMode;
    return convertToRangeMode(d->record.i16(398));
}

// The text at 204 is shared: for result kind 2 it is the speed, otherwise the range. The accessor
// that does not apply returns an empty string.
QString KVReading::range() const
{
    return d->record.u16(ResultKind) == 2 ? QString() : d->text(204, 18);
}
QString KVReading::speed() const
{
    return d->record.u16(ResultKind) == 2 ? d->text(204, 18) : QString();
}
Colorimeter::NDFilterMode KVReading::NDFilterMode() const
{
    return Colorimeter::NoNDFilterMode;
}
QString KVReading::NDFilter() const
{
    return d->text(402, 12);
}
Colorimeter::ExposureMode KVReading::exposureMode() const
{
    return convertToExposureMode(d->record.i16(268));
}

double KVReading::exposureTime(int slot) const
{
    // Five 32-bit slots hold millionths, slot 4 at 228 + 16 = 244. A slot outside 0 to 4 gives
    // 0.0.
    return slot >= 0 && slot < 5 ? d->record.u32(228 + 4 * slot) / 1000000.0 : 0.0;
}

double KVReading::exposureFrames(int slot) const
{
    return slot >= 0 && slot < 5 ? double(d->record.u32(248 + 4 * slot)) : 0.0;
}

short KVReading::energyMode() const
{
    return short(convertToEnergyMode(d->record.i16(274)));
}
Colorimeter::TriggerMode KVReading::triggerMode() const
{
    return convertToTriggerMode(d->record.i16(276));
}

Colorimeter::SyncMode KVReading::syncMode() const
{
    int const mode = d->record.i16(ColorimeterModeField);
    // Flicker and temporal records report no synchronization, whatever the field at 278 holds.
    if (mode == 1 || mode == 2)
        return Colorimeter::NoSync;
    return convertToSyncMode(d->record.i16(278));
}

double KVReading::syncFrequency() const
{
    // A period that is not a positive finite number states no frequency.
    float const period = d->record.f32(696);
    // The period is in millionths of a second: 20000 gives 50.0.
    return std::isfinite(period) && period > 0.0f ? 1000000.0 / double(period) : 0.0;
}

Colorimeter::ViewShutterMode KVReading::viewShutterMode() const
{
    return convertToViewShutterMode(d->record.i16(280));
}

Colorimeter::AverageMode KVReading::averageMode() const
{
    return convertToAverageMode(d->record.i16(272));
}
short KVReading::averageCount() const
{
    return short(d->record.u16(270));
}

double KVReading::maximumFlickerSearchFrequency() const
{
    float const stored = d->record.f32(428);
    // A zero, negative or NaN value falls back to 120. The flicker series is built with this
    // limit.
    return stored > 0.0f ? double(stored) : 120.0;
}

double KVReading::temperature(int index)
{
    if (index == 0)
        return d->record.f32(284);
    if (index == 1)
        return d->record.f32(288);
    return 0.0;
}

Colorimeter::MeterEmulation KVReading::meterEmulation() const
{
    return convertToMeterEmulation(d->record.i16(422));
}

QString KVReading::meterEmulationDescription() const
{
    return convertToMeterEmulationDescription(meterEmulation());
}

int KVReading::maximumPixelData() const
{
    int const model = d->record.u16(34);
    return model == 250 || model == 300 ? 57200 : 0;
}

QVector<int> KVReading::pixels(Colorimeter::PixelDataType type) const
{
    // The type is used as an array index below, so anything outside 0 to 2 must be turned away
    // first.
    if (type < 0 || type > 2)
        return QVector<int>();
    // The cache is filled on first use, although the method is const. A record without pixels
    // leaves it empty and is examined again on each call.
    if (d->pixels[type].isEmpty())
        d->updatePixels();
    return d->pixels[type];
}

int KVReading::firstPixelIndex() const
{
    return d->record.u16(812);
}
int KVReading::lastPixelIndex() const
{
    return d->record.u16(814);
}

int KVReading::tristimulusPixels(Colorimeter::FilterType filter, short channel,
                                 Colorimeter::PixelDataType type) const
{
    if (filter < 0 || filter > 4 || channel < 0 || channel > 1 || type < 0 || type > 1)
        return 0;
    // Five 4-byte counters per type, two types per channel: filter 2, channel 1, type 1 is at 616
    // + 40 + 20 + 8 = 684.
    return int(d->record.u32(616 + 40 * channel + 20 * type + 4 * int(filter)));
}

bool KVReading::isCustomPixelRangeEnabled() const
{
    return d->record.u16(380) != 0;
}
int KVReading::customPixelRangeStartIndex() const
{
    return d->record.i16(376);
}
int KVReading::customPixelRangeEndIndex() const
{
    return d->record.i16(378);
}

int KVReading::peakRawPixel(Colorimeter::PixelDataType type, int *index) const
{
    QVector<int> const values = pixels(type);
    // Fewer than two values count as no data: the peak is 0 and the index -1. The index pointer
    // may be null.
    if (values.size() < 2) {
        if (index)
            *index = -1;
        return 0;
    }
    // Starting from the first value, not from zero, gives the right peak even if all net values
    // are negative. The strict comparison keeps the first of equal peaks: 5, 9, 9 gives index 1.
    int peak = values.at(0);
    int at = 0;
    for (int i = 1; i < values.size(); ++i) {
        if (values.at(i) > peak) {
            peak = values.at(i);
            at = i;
        }
    }
    if (index)
        *index = at;
    return peak;
}

Spectrane::Tristimulus KVReading::tristimulus(Spectrane::ColorMatchingFunctionType type) const
{
    auto const cached = d->channel0.constFind(int(type));
    if (cached != d->channel0.constEnd())
        return cached.value();
    // Without a spectrum there is nothing to compute from, and the default value is returned
    // without being cached.
    if (!d->spectrum)
        return Spectrane::Tristimulus();
    Spectrane::Tristimulus const value = d->spectrum->tristimulus(type);
    d->channel0.insert(int(type), value);
    return value;
}

Spectrane::Tristimulus
KVReading::tristimulusChannel(short channel, Spectrane::ColorMatchingFunctionType type) const
{
    if (channel == 0)
        return tristimulus(type);
    // Channel 1 is filled from colour records and carried over by copying; for a type without a
    // set the default value is returned.
    if (channel == 1)
        return d->channel1.value(int(type), Spectrane::Tristimulus());
    return Spectrane::Tristimulus();
}

Spectrane::Tristimulus
KVReading::tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const
{
    // Computed anew on each call, since the cache is keyed by function type and a caller's own
    // function has none.
    return d->spectrum ? d->spectrum->tristimulus(cmf) : Spectrane::Tristimulus();
}

QSharedPointer<Spectrane::Spectrum> KVReading::spectrum() const
{
    return d->spectrum;
}
QSharedPointer<Spectrane::Temporal> KVReading::temporal() const
{
    return d->temporal;
}

// Serialization

namespace {

// These keys are part of the stored form; changing one makes data written earlier unreadable.
QString const DataKey = QStringLiteral("Data");
QString const ExtendedDataKey = QStringLiteral("ExtendedData");

void takeRecord(KVReading &reading, QByteArray const &record)
{
    if (record.size() == KVReading::ColorRecordSize)
        reading.setColorRecord(record);
    else if (record.size() == KVReading::RecordSize)
        reading.setMeasurementRecord(record);
}

void takeBlocks(KVReading &reading, QVariant const &blocks)
{
    QList<QVariant> const list = blocks.toList();
    if (list.isEmpty())
        return;
    // Only the first block is taken, in line with StoredExtendedBlocks. Its size is checked by the
    // setter, which ignores a block that does not fit.
    QByteArray const block = list.at(0).toByteArray();
    if (reading.extendedDatatType() == 2)
        reading.setTemporal6K(block);
    else if (reading.extendedDatatType() == 1)
        reading.setTemporal4K(block);
}

} // namespace

void KVReading::serialize(QMap<QString, QVariant> &data, Core::ISerializationContext *) const
{
    data[DataKey] = this->data();
    if (extendedDatatType() == 0)
        return;
    QList<QVariant> blocks;
    // One entry is written per counted block. With a count of 3, entries 1 and 2 are empty byte
    // arrays, because only block 0 is kept.
    for (int i = 0; i < extendedDataCount(); ++i)
        blocks << extendedData(i);
    data[ExtendedDataKey] = blocks;
}

void KVReading::deserialize(QMap<QString, QVariant> const &data, Core::ISerializationContext *)
{
    // The record must be loaded before the blocks, as its type field decides how they are read. A
    // missing key yields empty bytes, which takeRecord() passes over.
    takeRecord(*this, qvariant_cast<QByteArray>(data.value(DataKey)));
    if (extendedDatatType() == 0 || !data.contains(ExtendedDataKey))
        return;
    takeBlocks(*this, data.value(ExtendedDataKey));
}

// Replaces the variant's content with the map from serialize(). The null context is fine here,
// because serialize() does not use it.
QVariant &operator<<(QVariant &variant, KVReading const &reading)
{
    QMap<QString, QVariant> map;
    reading.serialize(map, nullptr);
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, KVReading &reading)
{
    QMap<QString, QVariant> const map = variant.toMap();
    if (map.contains(DataKey))
        takeRecord(reading, map.value(DataKey).toByteArray());
    if (reading.extendedDatatType() != 0 && map.contains(ExtendedDataKey))
        takeBlocks(reading, map.value(ExtendedDataKey));
    return variant;
}

// Writes the reading as one map variant; readReadingVariant() below has to accept exactly this
// shape, so the two must change together.
QDataStream &operator<<(QDataStream &stream, KVReading const &reading)
{
    QVariant variant;
    variant << reading;
    stream << variant;
    return stream;
}

namespace {

// The header of one variant in the stream: its type and, from Qt 4.2 on,
// the null flag.
bool readVariantType(QDataStream &stream, quint32 *type)
{
    stream >> *type;
    if (stream.version() >= QDataStream::Qt_4_2) {
        qint8 isNull = 0;
        // The flag is not used but has to be consumed, or the next read would start one byte too
        // early.
        stream >> isNull;
    }
    return stream.status() == QDataStream::Ok;
}

// Reads, element by element, exactly the variant a reading writes: a map
// whose values are bytes or lists of bytes. Qt's own variant reading would
// reserve room for as many list elements as the bytes claim (gigabytes for
// a damaged count) before it reads one; here nothing is reserved, text and
// bytes come in Qt's chunked reads, and any other value marks the stream
// corrupt.
bool readReadingVariant(QDataStream &stream, QVariantMap *map)
{
    quint32 type = 0;
    if (!readVariantType(stream, &type) || type != QVariant::Map)
        return false;
    quint32 entries = 0;
    stream >> entries;
    // The status test ends the loop as soon as the stream runs out, however large the claimed
    // count is. The list loop below relies on the same test.
    for (quint32 entry = 0; entry < entries && stream.status() == QDataStream::Ok; ++entry) {
        QString key;
        stream >> key;
        if (!readVariantType(stream, &type))
            return false;
        if (type == QVariant::ByteArray) {
            QByteArray bytes;
            stream >> bytes;
            map->insert(key, bytes);
        } else if (type == QVariant::List) {
            quint32 count = 0;
            stream >> count;
            QVariantList list;
            for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                if (!readVariantType(stream, &type) || type != QVariant::ByteArray)
                    return false;
                QByteArray bytes;
                stream >> bytes;
                list.append(bytes);
            }
            map->insert(key, list);
        } else {
            return false;
        }
    }
    return stream.status() == QDataStream::Ok;
}

} // namespace

QDataStream &operator>>(QDataStream &stream, KVReading &reading)
{
    QVariantMap map;
    // The reading is touched only after the whole map has been read, so a failed read leaves it
    // unchanged.
    if (!readReadingVariant(stream, &map)) {
        // A refused type leaves the stream status at Ok, so the error is set here; a status such
        // as reading past the end is kept.
        if (stream.status() == QDataStream::Ok)
            stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QVariant(map) >> reading;
    return stream;
}

} // namespace Tovani
