/*
 * Exercises KVConfiguration, a record that reads and writes its fields at fixed offsets of a
 * 9216-byte binary image. Tests build an image with the helpers in the anonymous namespace, load
 * it through the constructor or setData, and compare getter results with the bytes written. In the
 * other direction they call setters and lists and check the bytes that data() returns, often with
 * a signal spy on changed. Slots ending in _data supply the rows for the slot of the same name, as
 * Qt Test expects. The tests share no state, since each builds its own records, so they do not
 * depend on running order.
 */
#include <tovani/testing/imagefixture.h>

#include <testsupport/testregistry.h>
#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvfilter.h>
#include <tovani/records/kvrange.h>
#include <tovani/records/kvspeed.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Tovani;
using Colorimeter::SensorId;

namespace {

// Loading demands exactly this length: the refusedImages rows one byte shorter and one byte longer
// must both fail.
constexpr int Size = 9216;

// A framed configuration image with the fixed sub-records in place.
ImageFixture configurationImage()
{
    // Starts from a full-length image so that tests overwrite single fields and leave the rest
    // zero. The end marker goes to 9212, not into the last two bytes as in the element entries.
    ImageFixture image(Size);
    image.frame(9212);
    // Two embedded blocks, each opening with its own length and closing with the marker in its
    // last word: 3812 + 256 - 2 = 4066 and 4068 + 184 - 2 = 4250.
    image.u16(3812, 256).u16(4066, 0xABCD).u16(4068, 184).u16(4250, 0xABCD);
    // Five 52-byte filter slots follow at 4252 and end at 4252 + 5 * 52 = 4512, where the sensor
    // blocks begin.
    for (int i = 0; i < 5; ++i)
        image.u16(4252 + 52 * i, 52).u16(4252 + 52 * i + 50, 0xABCD);
    // Three 512-byte sensor blocks run from 4512 to 6048. Behind them lie three groups of eight
    // 52-byte range entries, 416 bytes per sensor, which end at 6048 + 3 * 416 = 7296, the offset
    // of the first range count.
    for (int s = 0; s < 3; ++s) {
        // The marker sits in the last word of the block, so for s = 1 the block starts at 5024 and
        // the marker is at 5534.
        image.u16(4512 + 512 * s, 512).u16(4512 + 512 * s + 510, 0xABCD);
        for (int i = 0; i < 8; ++i)
            image.u16(6048 + 416 * s + 52 * i, 52).u16(6048 + 416 * s + 52 * i + 50, 0xABCD);
    }
    return image;
}

// An element entry whose bytes tell it apart from its neighbours.
QByteArray configurationElement(int size, int tag, qint16 accessoryType = 0)
{
    // Sizes used here are 44, 52 and 116 bytes. In each the marker takes the final word, hence
    // size - 2.
    ImageFixture entry(size);
    entry.frame(size - 2);
    // Consecutive tags share a value (tag 10 writes 10 and 11, tag 11 writes 11 and 12), but the
    // pair at 20 and 21 still differs, so a list read in the wrong order or with the wrong stride
    // fails the comparison.
    entry.u8(20, quint8(tag)).u8(21, quint8(tag + 1));
    // The type word at 36 is written just for 116-byte entries; for other sizes the accessoryType
    // argument has no effect.
    if (size == 116)
        entry.i16(36, accessoryType);
    // The fixture converts to its bytes on return, so callers can pass the result straight to
    // raw() or to a record constructor.
    return entry;
}

// Builds a record that differs from its siblings by name alone, since the tag is 0 throughout. The
// pointer stays typed as Record until setName has run and is then handed to the shared pointer,
// which owns it from there on.
template<typename Record, typename Interface>
QSharedPointer<Interface> named(int size, QString const &name, qint16 accessoryType = 0)
{
    auto *record = new Record(configurationElement(size, 0, accessoryType));
    record->setName(name);
    return QSharedPointer<Interface>(record);
}

} // namespace

// The fixture class has no members, so whatever a slot needs it must build itself. Qt Test finds
// the tests as private slots through the meta-object; a method moved out of that section would
// silently stop running.
class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // A record without a loaded image reports isEmpty, yet data() must still give a complete,
    // framed image. This is what lets a setter work on a new record and the result be loaded
    // again.
    void newRecordHoldsTheEmptyImage()
    {
        KVConfiguration configuration;
        QVERIFY(configuration.isEmpty());
        QByteArray const image = configuration.data();
        QCOMPARE(image.size(), Size);
        QCOMPARE(ImageFixture::u16At(image, 0), quint16(9216));
        // The words at 4 and 6 are what identityFields reads back as dataIdentifier and
        // dataVersion, so a new record starts with identifier 1000 and version 1.
        QCOMPARE(ImageFixture::i16At(image, 4), qint16(1000));
        QCOMPARE(ImageFixture::i16At(image, 6), qint16(1));
        QCOMPARE(ImageFixture::u16At(image, 9212), quint16(0xABCD));
        QCOMPARE(ImageFixture::u16At(image, 3812), quint16(256));
        QCOMPARE(ImageFixture::u16At(image, 4066), quint16(0xABCD));
        QCOMPARE(ImageFixture::u16At(image, 4068), quint16(184));
        QCOMPARE(ImageFixture::u16At(image, 4250), quint16(0xABCD));
        // The loops repeat the layout of configurationImage() on purpose: the helper writes the
        // frames by hand, and here the record must have produced the same ones itself.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(ImageFixture::u16At(image, 4252 + 52 * i), quint16(52));
            QCOMPARE(ImageFixture::u16At(image, 4252 + 52 * i + 50), quint16(0xABCD));
        }
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(ImageFixture::u16At(image, 4512 + 512 * s), quint16(512));
            QCOMPARE(ImageFixture::u16At(image, 4512 + 512 * s + 510), quint16(0xABCD));
            for (int i = 0; i < 8; ++i) {
                QCOMPARE(ImageFixture::u16At(image, 6048 + 416 * s + 52 * i), quint16(52));
                QCOMPARE(ImageFixture::u16At(image, 6048 + 416 * s + 52 * i + 50), quint16(0xABCD));
            }
        }
        // Aperture, accessory, bandwidth, electronic and ND filter slots stay zero.
        QCOMPARE(image.mid(100, 3712), QByteArray(3712, '\0'));
        // The region checked above, 100 to 3812, is 8 apertures, 20 accessories and 4 bandwidths
        // of 116 bytes: 32 * 116 = 3712. The 624 bytes here have room for twelve 52-byte entries
        // and end at 7932, where their counts start.
        QCOMPARE(image.mid(7308, 624), QByteArray(624, '\0'));
        // Eight ND filter entries of 44 bytes make 352 and end at 8296, the offset of their count.
        QCOMPARE(image.mid(7944, 352), QByteArray(352, '\0'));
        // The meter type is the stored code plus 100, so an unset code reads as 100, not as 0.
        QCOMPARE(configuration.meterType(), short(100));
        QVERIFY(configuration.serialNumber().isEmpty());
        QVERIFY(configuration.apertures().isEmpty());
        QVERIFY(configuration.filters().isEmpty());
        QVERIFY(configuration.availableSensorTypes().isEmpty());
    }

    // Each row breaks one condition of a valid image and keeps the others, so a row that passes
    // points to the check that is gone.
    void refusedImages_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte short") << configurationImage().bytes().left(Size - 1);
        QTest::newRow("one byte long") << configurationImage().bytes() + QByteArray(1, '\0');
        // The length in bytes is right here but the size word at 0 disagrees with it, so checking
        // the array length alone is not enough.
        QTest::newRow("wrong size word") << configurationImage().u16(0, 9215).bytes();
        QTest::newRow("no end marker") << configurationImage().u16(9212, 0xABCC).bytes();
    }

    // A refused image must leave the previous content in place and emit nothing. What does change
    // is isEmpty, which turns true: it tells how the last load went, not whether the record holds
    // data.
    void refusedImages()
    {
        QFETCH(QByteArray, image);
        // The record starts with one aperture, count 1 at 8304 and its entry at 100, so that a
        // refusal which cleared or half-loaded the lists would show in apertureCount.
        KVConfiguration configuration(
            configurationImage().u16(8304, 1).raw(100, configurationElement(116, 7)).bytes());
        QVERIFY(!configuration.isEmpty());
        QByteArray const before = configuration.data();
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        QVERIFY(!configuration.setData(image));
        QVERIFY(configuration.isEmpty());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(configuration.data(), before);
        QCOMPARE(configuration.apertureCount(), short(1));
    }

    // Reads the identity fields back from known offsets, then checks that loading and returning an
    // image leaves its bytes alone.
    void identityFields()
    {
        QByteArray const image = configurationImage()
                                     .raw(10, "12345678")
                                     .raw(19, "KV-510")
                                     .u16(28, 210)
                                     .u16(30, 3)
                                     .i16(32, 1)
                                     .i16(48, -2)
                                     .u32(52, 1700000000)
                                     .raw(64, "Lab 4")
                                     .u32(8320, 250000)
                                     .u32(8324, 31536000)
                                     .i16(4, 17)
                                     .i16(6, 4);
        KVConfiguration configuration;
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        QVERIFY(configuration.setData(image));
        // One load gives one signal, however many fields differ from the previous image.
        QCOMPARE(changed.count(), 1);
        // An eight-character serial number loses its first three characters and gets an A in
        // front: 12345678 becomes A45678.
        QCOMPARE(configuration.serialNumber(), QByteArray("A45678"));
        QCOMPARE(configuration.model(), QByteArray("KV-510"));
        QCOMPARE(configuration.modelNumber(), 210);
        QCOMPARE(configuration.subModelNumber(), 3);
        QCOMPARE(configuration.meterType(), short(101));
        QCOMPARE(configuration.owner(), QString("Lab 4"));
        QCOMPARE(configuration.timeStamp().toTime_t(), 1700000000u);
        // Times are stored as whole microseconds and returned in seconds: 250000 gives 0.25.
        // Selector 1 has no stored field and reads as 0.
        QCOMPARE(configuration.defaultExposureTime(0), 0.25);
        QCOMPARE(configuration.defaultExposureTime(1), 0.0);
        // The due period uses the same factor of a million: 31536000 in the field reads as 31.536.
        QCOMPARE(configuration.calibrationDuePeriod(), 31.536);
        QCOMPARE(configuration.dataIdentifier(), short(17));
        QCOMPARE(configuration.dataVersion(), short(4));
        // The whole image must survive, including fields no getter has read here, such as the -2
        // at 48.
        QCOMPARE(configuration.data(), image);
    }

    // Serial numbers are rewritten at a length of exactly eight, so the rows next to it, seven and
    // nine, must come back as they are.
    void serialNumberRule_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("eight characters") << QByteArray("KV123456") << QByteArray("A23456");
        QTest::newRow("seven characters") << QByteArray("KV12345") << QByteArray("KV12345");
        // Nine characters fill the field from 10 up to the model at 19 and leave no room for a
        // closing zero, so the reader has to stop at the field width.
        QTest::newRow("nine characters") << QByteArray("KV1234567") << QByteArray("KV1234567");
    }

    void serialNumberRule()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, expected);
        KVConfiguration configuration(configurationImage().raw(10, field).bytes());
        QCOMPARE(configuration.serialNumber(), expected);
    }

    // Writing and reading treat unknown values differently. Setting 7 stores code 0, which reads
    // as 100, while a code 7 already in the image reads as -1.
    void meterTypeCodes()
    {
        KVConfiguration configuration;
        configuration.setMeterType(102);
        QCOMPARE(ImageFixture::i16At(configuration.data(), 32), qint16(2));
        configuration.setMeterType(101);
        QCOMPARE(ImageFixture::i16At(configuration.data(), 32), qint16(1));
        configuration.setMeterType(7);
        QCOMPARE(ImageFixture::i16At(configuration.data(), 32), qint16(0));
        KVConfiguration stored(configurationImage().i16(32, 7).bytes());
        QCOMPARE(stored.meterType(), short(-1));
    }

    // Setters fall into two groups: those for model numbers, owner, serial number and model emit
    // changed when the value differs, while the later ones write their fields silently.
    void settersWriteTheirFieldsAndSignalOnlyOnChange()
    {
        KVConfiguration configuration(configurationImage().bytes());
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        // These calls write the values the fields already hold, so no signal may follow.
        configuration.setModelNumber(0);
        configuration.setSubModelNumber(0);
        configuration.setOwner(QString());
        QCOMPARE(changed.count(), 0);
        configuration.setModelNumber(120);
        configuration.setOwner("Bench");
        // The length 7 is given explicitly because QByteArray would otherwise end the text at the
        // embedded zero. The stored field must have K1 and then a zero.
        configuration.setSerialNumber(QByteArray("K1\0junk", 7));
        configuration.setModel("KV-430");
        QCOMPARE(changed.count(), 4);
        // From here on the count must stay at 4, though the bytes do change. Selector 2 has no
        // field, so 9.0 must not overwrite the 1.5 s written for selector 0.
        configuration.setDefaultExposureTime(0, 1.5);
        configuration.setDefaultExposureTime(2, 9.0);
        // Conversion to microseconds cuts the fraction: 2.0000009 is 2000000.9 and is stored as
        // 2000000.
        configuration.setCalibrationDuePeriod(2.0000009);
        // The field has 16 bits, so just the low word is kept: 0x12345 becomes 0x2345.
        configuration.setHardwareVendorId(0x12345);
        configuration.setSupportedMatrixVersion(3);
        QCOMPARE(changed.count(), 4);
        QByteArray const image = configuration.data();
        QCOMPARE(ImageFixture::u16At(image, 28), quint16(120));
        QCOMPARE(image.mid(64, 5), QByteArray("Bench"));
        QCOMPARE(image.mid(10, 3), QByteArray("K1\0", 3));
        QCOMPARE(image.mid(19, 6), QByteArray("KV-430"));
        QCOMPARE(ImageFixture::u32At(image, 8320), 1500000u);
        QCOMPARE(ImageFixture::u32At(image, 8324), 2000000u);
        QCOMPARE(ImageFixture::u16At(image, 48), quint16(0x2345));
        QCOMPARE(ImageFixture::u16At(image, 8306), quint16(3));
        // This limit is derived from the model number, not stored: 65535 for model 120 and 4095
        // for model 110.
        QCOMPARE(configuration.maximumTemporalCounts(), 65535);
        configuration.setModelNumber(110);
        QCOMPARE(configuration.maximumTemporalCounts(), 4095);
    }

    // The last two rows use sensor values with no block of their own. Reads and writes for them go
    // to block 0, so callers never get an offset outside the three blocks.
    void sensorBlocks_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<int>("block");
        QTest::newRow("primary") << 0 << 0;
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("third") << 2 << 2;
        QTest::newRow("unknown reads the first") << 5 << 0;
        QTest::newRow("none reads the first") << -1 << 0;
    }

    // Fills one sensor block by offset and reads it through the getters, then fills a second
    // record through the setters. Comparing the two images ties both directions to the same
    // layout.
    void sensorBlocks()
    {
        QFETCH(int, sensor);
        QFETCH(int, block);
        // Blocks start at 4512, 5024 and 5536. Offsets added to base below are relative to the
        // block.
        int const base = 4512 + 512 * block;
        ImageFixture image = configurationImage();
        image.i16(base + 22, 3).i16(base + 24, 1024).f32(base + 28, 380.f).f32(base + 32, 780.f);
        image.u32(base + 44, 1000).u32(base + 48, 30000000).u32(base + 60, 500).u32(base + 64, 600);
        image.u32(base + 52, 2).u32(base + 56, 99).u32(base + 68, 4000).u32(base + 88, 70000);
        image.u16(base + 142, 0xFFFE).u16(base + 196, 11).u16(base + 304, 12).u16(base + 144, 16);
        image.u32(base + 296, 2000)
            .u32(base + 300, 50000)
            .u32(base + 340, 3000)
            .u32(base + 344, 4000);
        image.u16(base + 200, 1500).i16(base + 348, 1).i16(base + 350, 50);
        // Zone 1 holds 4000000000, above the signed 32-bit limit, so the zone values have to be
        // read as unsigned.
        image.i16(base + 206, 2).u32(base + 212, 100).u32(base + 216, 4000000000u);
        image.u16(base + 330, 65535).u32(base + 112, 77).u16(base + 336, 9).f32(base + 180, 21.5f);
        image.u16(base + 312, 8);
        SensorId const id = SensorId(sensor);
        KVConfiguration configuration(image.bytes());
        QCOMPARE(configuration.sensorElements(id), short(3));
        QCOMPARE(configuration.pixelCount(id), short(1024));
        QCOMPARE(configuration.nominalStartWavelength(id), 380.0);
        QCOMPARE(configuration.nominalEndWavelength(id), 780.0);
        QCOMPARE(configuration.minimumExposureTime(0, id), 0.001);
        QCOMPARE(configuration.maximumExposureTime(0, id), 30.0);
        QCOMPARE(configuration.minimumExposureTime(1, id), 0.0005);
        QCOMPARE(configuration.maximumExposureTime(1, id), 0.0006);
        // Exposure times exist for selectors 0 and 1 and exposure frames for selector 0. Others
        // read as 0 and do not fall back to a neighbouring field.
        QCOMPARE(configuration.minimumExposureTime(2, id), 0.0);
        QCOMPARE(configuration.minimumExposureFrames(0, id), 2u);
        QCOMPARE(configuration.maximumExposureFrames(0, id), 99u);
        QCOMPARE(configuration.maximumExposureFrames(1, id), 0u);
        QCOMPARE(configuration.overloadCounts(id), 4000);
        // Raw counts for selector 7 take 32 bits, which 70000 needs. Selectors 0, 1, 2 and 6 are
        // 16-bit words at scattered offsets, and 0xFFFE must come back positive.
        QCOMPARE(configuration.rawCounts(7, id), 70000);
        QCOMPARE(configuration.rawCounts(0, id), 0xFFFE);
        QCOMPARE(configuration.rawCounts(1, id), 11);
        QCOMPARE(configuration.rawCounts(2, id), 12);
        QCOMPARE(configuration.rawCounts(6, id), 16);
        QCOMPARE(configuration.rawCounts(8, id), 0);
        QCOMPARE(configuration.minimumSyncPeriod(0, id), 0.002);
        QCOMPARE(configuration.maximumSyncPeriod(1, id), 0.004);
        // Frequencies are the inverse of periods, so the lowest comes from the longest: 1e6 /
        // 50000 = 20 and 1e6 / 2000 = 500. Selector 7 changes nothing, since the type-0 periods
        // are used whatever is passed.
        QCOMPARE(configuration.minimumSyncFrequency(7, id), 20.0);
        QCOMPARE(configuration.maximumSyncFrequency(7, id), 500.0);
        QCOMPARE(configuration.syncInTimeout(id), 0.0015);
        QCOMPARE(configuration.minimumAverage(id), short(1));
        QCOMPARE(configuration.maximumAverage(id), short(50));
        QCOMPARE(configuration.linearityZoneCount(Colorimeter::ExposureLinearity, id), short(2));
        QCOMPARE(configuration.linearityZone(Colorimeter::ExposureLinearity, 1, id), 4000000000.0);
        QCOMPARE(configuration.linearityZoneCount(Colorimeter::LevelLinearity, id), short(0));
        // Duration 0 is a 16-bit word at 330 and duration 2 a 32-bit word at 112; 65535 checks
        // that the first is read unsigned.
        QCOMPARE(configuration.durationData(0, id), 65535);
        QCOMPARE(configuration.durationData(2, id), 77);
        QCOMPARE(configuration.currentData(1, id), 9);
        QCOMPARE(configuration.temperatureData(2, id), 21.5);
        QCOMPARE(configuration.temperatureData(5, id), 0.0);
        QCOMPARE(configuration.noiseReductionFactor(2, id), 8.0);

        // Setters write the same fields; selectors outside the table write nothing.
        KVConfiguration written(configurationImage().bytes());
        // Several arguments below are chosen to be altered on the way in: 0x1FFFE keeps its low 16
        // bits, 0xFFFE, while 100.7 and 8.9 lose their fractions and become 100 and 8.
        written.setSensorElements(3, id);
        written.setPixelCount(1024, id);
        written.setNominalStartWavelength(380.0, id);
        written.setNominalEndWavelength(780.0, id);
        written.setMinimumExposureTime(0, 0.001, id);
        written.setMaximumExposureTime(0, 30.0, id);
        written.setMinimumExposureTime(1, 0.0005, id);
        written.setMaximumExposureTime(1, 0.0006, id);
        // Selector 2 has no minimum exposure field, so 123.0 must leave no trace. The same holds
        // for frames selector 1 and raw count selector 9 further down.
        written.setMinimumExposureTime(2, 123.0, id);
        written.setMinimumExposureFrames(0, 2, id);
        written.setMaximumExposureFrames(0, 99, id);
        written.setMaximumExposureFrames(1, 5, id);
        written.setOverloadCounts(4000, id);
        written.setRawCounts(7, 70000, id);
        written.setRawCounts(0, 0x1FFFE, id);
        written.setRawCounts(1, 11, id);
        written.setRawCounts(2, 12, id);
        written.setRawCounts(6, 16, id);
        written.setRawCounts(9, 16, id);
        written.setMinimumSyncPeriod(0, 0.002, id);
        written.setMaximumSyncPeriod(0, 0.05, id);
        written.setMinimumSyncPeriod(1, 0.003, id);
        written.setMaximumSyncPeriod(1, 0.004, id);
        written.setSyncInTimeout(0.0015, id);
        written.setMinimumAverage(1, id);
        written.setMaximumAverage(50, id);
        written.setLinearityZoneCount(Colorimeter::ExposureLinearity, 2, id);
        written.setLinearityZone(Colorimeter::ExposureLinearity, 0, 100.7, id);
        written.setLinearityZone(Colorimeter::ExposureLinearity, 1, 4000000000.0, id);
        written.setDurationData(0, 65535, id);
        written.setDurationData(2, 77, id);
        written.setCurrentData(1, 9, id);
        written.setTemperatureData(2, 21.5, id);
        written.setNoiseReductionFactor(2, 8.9, id);
        // Comparing complete images also catches a setter that writes its own field correctly but
        // touches another sensor block or a table.
        QCOMPARE(written.data(), image.bytes());
    }

    // The sync frequency limits are 1e6 over the type-0 periods in us; a
    // period of 0 (a configuration that states none) gives 0 Hz for that
    // limit, never an infinity a setup page would show.
    void syncFrequencyLimits_data()
    {
        QTest::addColumn<quint32>("minimumPeriod");
        QTest::addColumn<quint32>("maximumPeriod");
        QTest::addColumn<double>("minimumFrequency");
        QTest::addColumn<double>("maximumFrequency");
        QTest::newRow("both stated") << 2000u << 50000u << 20.0 << 500.0;
        // A missing shortest period affects the maximum frequency alone; the minimum still comes
        // from the longest period, 50000 us.
        QTest::newRow("no shortest period") << 0u << 50000u << 20.0 << 0.0;
        QTest::newRow("no longest period") << 2000u << 0u << 0.0 << 500.0;
        QTest::newRow("none stated") << 0u << 0u << 0.0 << 0.0;
        // The largest 32-bit period must be taken as unsigned: read as signed it would be -1 and
        // the frequency would turn negative.
        QTest::newRow("one microsecond") << 1u << 0xFFFFFFFFu << 1e6 / 4294967295.0 << 1e6;
    }

    // Selector and sensor are fixed, so the two periods at 296 and 300 of the first block are the
    // sole input that varies.
    void syncFrequencyLimits()
    {
        QFETCH(quint32, minimumPeriod);
        QFETCH(quint32, maximumPeriod);
        QFETCH(double, minimumFrequency);
        QFETCH(double, maximumFrequency);
        KVConfiguration const configuration(configurationImage()
                                                .u32(4512 + 296, minimumPeriod)
                                                .u32(4512 + 300, maximumPeriod)
                                                .bytes());
        double const low = configuration.minimumSyncFrequency(0, Colorimeter::PrimarySensor);
        double const high = configuration.maximumSyncFrequency(0, Colorimeter::PrimarySensor);
        // Checked before the values so that a division by zero is reported as such. The comparison
        // with an expected 0.0 then demands an exact zero, because QCOMPARE uses a relative
        // tolerance for doubles.
        QVERIFY(std::isfinite(low));
        QVERIFY(std::isfinite(high));
        QCOMPARE(low, minimumFrequency);
        QCOMPARE(high, maximumFrequency);
    }

    // The model number decides which sensor block holds the rates and which limits replace a
    // stored 0. Model 110 ignores the 50 in block 0, finds 0 in block 2 and falls back to 1000 and
    // 333000; model 210 finds 70 in block 2 and returns that.
    void temporalRatesByModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<float>("block0");
        QTest::addColumn<float>("block2");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("110 falls back") << 110 << 50.f << 0.f << 1000.0 << 333000.0;
        QTest::newRow("210 reads block 2") << 210 << 50.f << 70.f << 70.0 << 70.0;
        QTest::newRow("120 falls back") << 120 << 0.f << 0.f << 200.0 << 1600.0;
        QTest::newRow("200 reads block 0") << 200 << 30.f << 0.f << 30.0 << 30.0;
        // Without a fallback for the model, a stored 0 is returned unchanged.
        QTest::newRow("300 keeps zero") << 300 << 0.f << 0.f << 0.0 << 0.0;
        // The models as the driver numbers them, after their names: with
        // nothing stored a KV-410 has the limits of the family 100, a KV-420
        // those of 110; a KV-610 (300) has none.
        QTest::newRow("410 falls back as 100") << 410 << 0.f << 0.f << 200.0 << 1600.0;
        QTest::newRow("410 reads block 0") << 410 << 30.f << 70.f << 30.0 << 30.0;
        QTest::newRow("420 falls back as 110") << 420 << 0.f << 0.f << 1000.0 << 333000.0;
        QTest::newRow("610 keeps zero as 300") << 610 << 0.f << 0.f << 0.0 << 0.0;
    }

    void temporalRatesByModel()
    {
        QFETCH(int, model);
        QFETCH(float, block0);
        QFETCH(float, block2);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        // Each block gets one value for both its minimum (164) and maximum (168), which is why
        // both expected figures match when a stored rate is used. Block 2 starts at 4512 + 2 * 512
        // = 5536.
        KVConfiguration configuration(configurationImage()
                                          .u16(28, quint16(model))
                                          .f32(4512 + 164, block0)
                                          .f32(4512 + 168, block0)
                                          .f32(5536 + 164, block2)
                                          .f32(5536 + 168, block2)
                                          .bytes());
        QCOMPARE(configuration.minimumTemporalSamplingRate(), minimum);
        QCOMPARE(configuration.maximumTemporalSamplingRate(), maximum);
    }

    // Both features have two sources. Auto sync comes from the model number or an option bit; the
    // matrix version comes from its own field, or from an option bit while that field is 0.
    void autoSyncAndMatrixVersionFallBackOnOptionBits()
    {
        KVConfiguration configuration(configurationImage().u16(28, 300).bytes());
        QVERIFY(!configuration.supportsAutoSync());
        QCOMPARE(configuration.supportedMatrixVersion(), quint16(0));
        // The two calls set bits 7 and 9 of the word at 44: 0x80 + 0x200 = 0x280. Bit 7 answers
        // for auto sync on the third sensor too, and bit 9 gives matrix version 1.
        configuration.setSupportsAutoSync(true);
        configuration.setOptionEnabled(0, 9u, true);
        QVERIFY(configuration.supportsAutoSync(SensorId(2)));
        QCOMPARE(configuration.supportedMatrixVersion(), quint16(1));
        QCOMPARE(ImageFixture::u32At(configuration.data(), 44), quint32(0x280));
        // A version stored in the field takes precedence over the 1 implied by bit 9, which is
        // still set.
        configuration.setSupportedMatrixVersion(4);
        QCOMPARE(configuration.supportedMatrixVersion(), quint16(4));
        // Model 110 supports auto sync with no option bit set.
        KVConfiguration autoSyncModel(configurationImage().u16(28, 110).bytes());
        QVERIFY(autoSyncModel.supportsAutoSync());
    }

    // Names are looked up without regard to case and belong to a group. Most group 0 names here
    // stand for a bit in the 32-bit word at 44; the group 1 names stand for 16-bit words that hold
    // 1 when on.
    void optionsByName_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<quint32>("bitOrWordValue");
        QTest::newRow("fiber") << 0 << "Fiber 2017" << 44 << 0x1u;
        // The name has to match the table in the record letter for letter, spelling included.
        QTest::newRow("heater") << 0 << "sensor heeater" << 44 << 0x20u;
        QTest::newRow("temporal") << 0 << "TEMPORAL" << 44 << 0x1000u;
        QTest::newRow("flicker shares temporal") << 0 << "Flicker" << 44 << 0x1000u;
        QTest::newRow("user calibration") << 0 << "User Calibration" << 44 << 0x8000u;
        // This group 0 name uses the same word at 3832 as bluetoothenabled in group 1, so
        // switching either one changes what both report.
        QTest::newRow("bluetooth flag is a word") << 0 << "Bluetooth" << 3832 << 1u;
        QTest::newRow("usb") << 1 << "USBEnabled" << 3830 << 1u;
        QTest::newRow("bluetooth switch") << 1 << "bluetoothenabled" << 3832 << 1u;
        QTest::newRow("trigger") << 1 << "ExternalTriggerEnabled" << 3838 << 1u;
    }

    void optionsByName()
    {
        QFETCH(int, group);
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(quint32, bitOrWordValue);
        KVConfiguration configuration(configurationImage().bytes());
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        QVERIFY(!configuration.optionEnabled(short(group), name));
        configuration.setOptionEnabled(short(group), name, true);
        // The repeated call checks that a switch already on does not signal a second time.
        configuration.setOptionEnabled(short(group), name, true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(configuration.optionEnabled(short(group), name));
        QByteArray const image = configuration.data();
        // Bits are read from a 32-bit word and switches from 16-bit words; reading a switch as 32
        // bits would mix in the word after it.
        quint32 const stored
            = offset == 44 ? ImageFixture::u32At(image, 44) : ImageFixture::u16At(image, offset);
        QCOMPARE(stored, bitOrWordValue);
        configuration.setOptionEnabled(short(group), name, false);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!configuration.optionEnabled(short(group), name));
    }

    void optionEdgeCases()
    {
        // A switch counts as on for any non-zero word, so the 5 at 3836 reads as enabled.
        KVConfiguration configuration(configurationImage().u16(3836, 5).u32(44, 0x20).bytes());
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        QVERIFY(configuration.optionEnabled(1, QString("SDEnabled")));
        // Enabling it again gives no signal, as the state is the same, but the stored 5 is still
        // replaced by 1.
        configuration.setOptionEnabled(1, QString("SDEnabled"), true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ImageFixture::u16At(configuration.data(), 3836), quint16(1));
        // A name is valid just within its own group, and groups other than 0 and 1 have no
        // options. Reads then give false, and writes are ignored without a signal.
        QVERIFY(!configuration.optionEnabled(0, QString("USBEnabled")));
        QVERIFY(!configuration.optionEnabled(2, QString("Temporal")));
        configuration.setOptionEnabled(0, QString("No such option"), true);
        configuration.setOptionEnabled(3, QString("Temporal"), true);
        QCOMPARE(changed.count(), 0);
        // Bit numbers wrap at 32: 37 addresses bit 5, mask 0x20, which is the heater bit set
        // above.
        QVERIFY(configuration.optionEnabled(0, 37u));
        QVERIFY(configuration.sensorHeaterEnabled());
        QVERIFY(!configuration.optionEnabled(2, 5u));
        // Setting an option by bit number does not signal, unlike setting it by name. Bit 15 is
        // mask 0x8000, the one behind the user calibration name.
        configuration.setOptionEnabled(0, 15u, true);
        QCOMPARE(changed.count(), 0);
        QVERIFY(configuration.optionEnabled(0, QString("user calibration")));

        QCOMPARE(configuration.optionData(0, "RAMSize"), 0);
        configuration.setOptionData(1, "FLASHSize", 40000);
        QCOMPARE(changed.count(), 1);
        // The size is kept in 16 bits and read back as signed, so 40000 returns as -25536.
        QCOMPARE(configuration.optionData(1, "flashsize"), 40000 - 65536);
        // Neither call may signal: the first writes the 0 already there, the second names a group
        // that has no such data.
        configuration.setOptionData(1, "RAMSize", 0);
        configuration.setOptionData(0, "RAMSize", 12);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ImageFixture::u16At(configuration.data(), 3840), quint16(0));
    }

    // Each table has its own place for entries, count and default index. The entries carry
    // distinct tags, so the comparisons show that count, start offset and stride fit together.
    void elementListsFollowTheTables()
    {
        ImageFixture image = configurationImage();
        // Three apertures with default index 2, which is the last of them.
        image.u16(8304, 3).i16(8314, 2);
        for (int i = 0; i < 3; ++i)
            image.raw(100 + 116 * i, configurationElement(116, 10 + i));
        image.u16(8300, 3).i16(8310, 1);
        // Type 0 makes an accessory a primary one and type 1 an add-on; the mix lets the split
        // lists differ from the full one.
        qint16 const types[] = { 0, 1, 0 };
        for (int i = 0; i < 3; ++i)
            image.raw(1028 + 116 * i, configurationElement(116, 20 + i, types[i]));
        image.u16(8302, 2)
            .raw(3348, configurationElement(116, 30))
            .raw(3464, configurationElement(116, 31));
        // Filters have no count: the slot decides which filter an entry is, and five are reported
        // whether filled or not.
        image.raw(4252 + 52 * 2, configurationElement(52, 40));
        // Range counts and default indexes are arrays of 16-bit words with one per sensor, hence
        // the + 2 for the second sensor, whose entries start 416 bytes into the table.
        image.u16(7296 + 2, 2)
            .i16(7302 + 2, 1)
            .raw(6048 + 416, configurationElement(52, 50))
            .raw(6048 + 416 + 52, configurationElement(52, 51));
        image.u16(8296, 1).raw(7944, configurationElement(44, 60));
        image.u16(7932, 1).raw(7308, configurationElement(52, 70));
        KVConfiguration configuration(image.bytes());

        QCOMPARE(configuration.apertureCount(), short(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(configuration.apertures().at(i)->data(), configurationElement(116, 10 + i));
        // The default is the very object in the list, since comparing shared pointers compares
        // addresses.
        QCOMPARE(configuration.defaultAperture(), configuration.apertures().at(2));
        // Three apertures have indexes 0 to 2, so 3 is the first value out of range. It must give
        // a null pointer, as must -1.
        configuration.setDefaultApertureId(3);
        QVERIFY(configuration.defaultAperture().isNull());
        configuration.setDefaultApertureId(-1);
        QVERIFY(configuration.defaultAperture().isNull());
        QVERIFY(configuration.apertureName(7).isNull());

        QCOMPARE(configuration.accessoryCount(), short(3));
        QCOMPARE(configuration.primaryAccessories().size(), 2);
        QCOMPARE(configuration.addOnAccessories().size(), 1);
        QCOMPARE(configuration.addOnAccessories().at(0), configuration.accessories().at(1));
        // Default index 1 counts within the full accessory list. Counted among the primaries alone
        // it would give the entry at index 2.
        QCOMPARE(configuration.defaultPrimaryAccessory(), configuration.accessories().at(1));

        QCOMPARE(configuration.bandwidthCount(), short(2));
        QCOMPARE(configuration.filterCount(), short(5));
        QCOMPARE(configuration.filters().at(2)->data(), configurationElement(52, 40));
        // The filter type follows from the slot: nothing was written to slot 4 beyond its frame.
        QCOMPARE(configuration.filters().at(4)->filterType(), Colorimeter::FilterType5);
        QCOMPARE(configuration.rangeCount(), short(0));
        QCOMPARE(configuration.rangeCount(Colorimeter::SecondSensor), short(2));
        QCOMPARE(configuration.defaultRange(Colorimeter::SecondSensor)->data(),
                 configurationElement(52, 51));
        // Lists do not fall back to the first sensor the way the sensor block fields do; an
        // unknown sensor has no ranges.
        QVERIFY(configuration.ranges(SensorId(-1)).isEmpty());
        QCOMPARE(configuration.rangeCount(SensorId(-1)), short(0));
        QVERIFY(configuration.speeds().isEmpty());
        QCOMPARE(configuration.speedCount(), short(0));
        QCOMPARE(configuration.NDFilterCount(), short(1));
        QCOMPARE(configuration.electronicFilterCount(), short(1));
        QCOMPARE(configuration.availableSensorTypes().size(), 3);
    }

    // Ranges and speeds are read from one table and one count. Meter code 2 turns the entries into
    // speeds, code 1 into ranges, and the other list stays empty.
    void meterTypeChoosesRangesOrSpeeds()
    {
        ImageFixture image = configurationImage();
        image.u16(7296, 2)
            .raw(6048, configurationElement(52, 1))
            .raw(6100, configurationElement(52, 2));
        // A fresh fixture is made from the bytes for each meter type, so the base image stays
        // unchanged for the second case.
        KVConfiguration speeds(ImageFixture(image.bytes()).i16(32, 2).bytes());
        QCOMPARE(speeds.speeds().size(), 2);
        // The image names no default speed, and entry 1 is expected all the same.
        QCOMPARE(speeds.defaultSpeed(), speeds.speeds().at(1));
        QCOMPARE(speeds.defaultSpeedId(), short(1));
        QVERIFY(speeds.ranges().isEmpty());
        KVConfiguration ranges(ImageFixture(image.bytes()).i16(32, 1).bytes());
        QCOMPARE(ranges.rangeCount(), short(2));
        QVERIFY(ranges.speeds().isEmpty());
        QCOMPARE(ranges.speedCount(), short(0));

        // A speed list written on a range meter is counted but not handed out.
        ranges.setSpeeds(
            { QSharedPointer<Colorimeter::ISpeed>(new KVSpeed(configurationElement(52, 9))) });
        QCOMPARE(ranges.speedCount(), short(1));
        QVERIFY(ranges.speeds().isEmpty());
        // The range objects built at load stay in place although a speed list has been set on the
        // same record.
        QCOMPARE(ranges.rangeCount(), short(2));
    }

    // Counts from outside the program may be anything: they are bounded by the
    // room of their table, so no builder reads into a neighbouring table.
    void oversizedCountsAreBounded()
    {
        ImageFixture image = configurationImage();
        // 0xFFFF must be read as unsigned before it is limited; as a signed value it would be -1
        // and slip under an upper bound. The other counts exceed their tables by one or, for the
        // ranges, by 32.
        image.u16(8304, 0xFFFF)
            .u16(8300, 21)
            .u16(8302, 5)
            .u16(8296, 9)
            .u16(7296 + 4, 40)
            .u16(7932 + 4, 5);
        KVConfiguration configuration(image.bytes());
        QCOMPARE(configuration.apertureCount(), short(8));
        QCOMPARE(configuration.accessoryCount(), short(20));
        QCOMPARE(configuration.bandwidthCount(), short(4));
        QCOMPARE(configuration.NDFilterCount(), short(8));
        QCOMPARE(configuration.rangeCount(Colorimeter::ThirdSensor), short(8));
    }

    // Covers how lists are stored: null entries are dropped, surplus ones cut off, objects copied,
    // and the count word kept in step with the entries.
    void writingListsBack()
    {
        KVConfiguration configuration(configurationImage().bytes());
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        // The null sits in the middle so that closing the gap is visible: R0, R1, R3 and R4 take
        // slots 0 to 3, and R3 is found at index 2.
        QList<QSharedPointer<Colorimeter::IRange>> ranges;
        for (int i = 0; i < 5; ++i)
            ranges << (i == 2 ? QSharedPointer<Colorimeter::IRange>()
                              : named<KVRange, Colorimeter::IRange>(52, QString("R%1").arg(i)));
        configuration.setRanges(ranges, Colorimeter::SecondSensor);
        QCOMPARE(changed.count(), 1);
        QByteArray image = configuration.data();
        QCOMPARE(ImageFixture::u16At(image, 7298), quint16(4));
        QCOMPARE(image.mid(6048 + 416 + 52 * 2, 52), ranges.at(3)->data());
        QCOMPARE(configuration.rangeCount(Colorimeter::SecondSensor), short(4));
        QCOMPARE(configuration.rangeName(2, Colorimeter::SecondSensor), QString("R3"));
        QVERIFY(configuration.ranges(Colorimeter::SecondSensor).at(0) != ranges.at(0));
        // The list holds copies: a later change of the caller's object stays out.
        ranges.at(0).dynamicCast<KVRange>()->setName("changed");
        QCOMPARE(configuration.rangeName(0, Colorimeter::SecondSensor), QString("R0"));
        // Loading the record's own bytes rebuilds the list from the image, which proves the names
        // were written there and not just held in objects.
        QVERIFY(configuration.setData(configuration.data()));
        QCOMPARE(configuration.rangeName(3, Colorimeter::SecondSensor), QString("R4"));

        QList<QSharedPointer<Colorimeter::IRange>> ten;
        for (int i = 0; i < 10; ++i)
            ten << QSharedPointer<Colorimeter::IRange>(new KVRange(configurationElement(52, i)));
        // With no sensor given the list goes to the primary one. Ten ranges are cut to the eight
        // that fit, and the second sensor keeps its four.
        configuration.setRanges(ten);
        QCOMPARE(configuration.rangeCount(), short(8));
        QCOMPARE(ImageFixture::u16At(configuration.data(), 7296), quint16(8));
        QCOMPARE(configuration.rangeCount(Colorimeter::SecondSensor), short(4));

        QList<QSharedPointer<Colorimeter::IAperture>> apertures;
        for (int i = 0; i < 10; ++i)
            apertures << named<KVAperture, Colorimeter::IAperture>(116, QString("A%1").arg(i));
        configuration.setApertures(apertures);
        QCOMPARE(configuration.apertureCount(), short(8));
        // The eighth aperture starts at 100 + 812 = 912 and ends at 1028, right where the
        // accessories begin; a ninth would overwrite the first of them.
        QCOMPARE(configuration.data().mid(100 + 116 * 7, 116), apertures.at(7)->data());
        // The accessory table that follows is untouched.
        QCOMPARE(configuration.data().mid(1028, 116), QByteArray(116, '\0'));
        // An empty list must reset the count, or the next load would build apertures from entries
        // left in the table.
        configuration.setApertures({});
        QCOMPARE(ImageFixture::u16At(configuration.data(), 8304), quint16(0));
        QVERIFY(configuration.setData(configuration.data()));
        QCOMPARE(configuration.apertureCount(), short(0));

        QList<QSharedPointer<Colorimeter::IAccessory>> accessories;
        accessories << QSharedPointer<Colorimeter::IAccessory>(
            new KVAccessory(configurationElement(116, 1, 1)))
                    << QSharedPointer<Colorimeter::IAccessory>(
                           new KVAccessory(configurationElement(116, 2, 0)));
        configuration.setAccessories(accessories);
        QCOMPARE(configuration.primaryAccessories().size(), 1);
        QCOMPARE(configuration.addOnAccessories().size(), 1);
        QCOMPARE(ImageFixture::u16At(configuration.data(), 8300), quint16(2));
    }

    // A filter is stored by its type, not by its position in the given list: one blue filter at
    // index 0 ends up in slot 2.
    void writingFiltersBySlot()
    {
        KVConfiguration configuration(configurationImage().bytes());
        auto *given = new KVFilter(Colorimeter::BlueFilter, configurationElement(52, 0));
        given->setName("Blue glass");
        // The expected bytes are taken before the object passes to the shared pointer, which owns
        // it from the next call on.
        QByteArray const blue = given->data();
        configuration.setFilters({ QSharedPointer<Colorimeter::IFilter>(given) });
        QCOMPARE(configuration.filterCount(), short(5));
        QByteArray const image = configuration.data();
        QCOMPARE(image.mid(4252 + 104, 52), blue);
        // Slots without a given filter must hold a framed empty entry, not 52 zero bytes.
        ImageFixture emptyFilter(52);
        emptyFilter.frame(50);
        for (int slot : { 0, 1, 3, 4 })
            QCOMPARE(image.mid(4252 + 52 * slot, 52), emptyFilter.bytes());
        QCOMPARE(configuration.filters().at(2)->filterType(), Colorimeter::BlueFilter);
        QCOMPARE(configuration.filters().at(2)->name(), QString("Blue glass"));
    }

    void sensors()
    {
        // The words at 36, 38 and 40 are the sensor count and the types of the first and second
        // sensor.
        KVConfiguration configuration(
            configurationImage().i16(36, 2).i16(38, 3).i16(40, -1).bytes());
        QCOMPARE(configuration.sensorCount(), short(2));
        // Counts outside the range are ignored and not clamped: after 4 and -1 the count is still
        // 2, while 3 is accepted.
        configuration.setSensorCount(4);
        configuration.setSensorCount(-1);
        QCOMPARE(configuration.sensorCount(), short(2));
        configuration.setSensorCount(3);
        QCOMPARE(configuration.sensorCount(), short(3));
        // Types are stored one higher than their number: 3 reads as SensorType2 and SensorType0 is
        // written as 1. The -1 at 40 reads as no type.
        QCOMPARE(configuration.sensorType(), Colorimeter::SensorType2);
        QCOMPARE(configuration.sensorType(Colorimeter::SecondSensor), Colorimeter::NoSensorType);
        QCOMPARE(configuration.sensorType(Colorimeter::ThirdSensor), Colorimeter::NoSensorType);
        configuration.setSensorType(Colorimeter::SecondSensor, Colorimeter::SensorType0);
        QCOMPARE(ImageFixture::i16At(configuration.data(), 40), qint16(1));
        QByteArray const before = configuration.data();
        // The third sensor has no type field, so setting one must leave the image as it was.
        configuration.setSensorType(Colorimeter::ThirdSensor, Colorimeter::SensorType1);
        QCOMPARE(configuration.data(), before);
        QCOMPARE(configuration.sensorName(Colorimeter::SecondSensor), QString("Seconday"));
        QCOMPARE(configuration.sensorName(Colorimeter::ThirdSensor), QString("Auxiliary"));
        QVERIFY(configuration.sensorName(SensorId(4)).isEmpty());
    }

    // These fields lie inside the 256-byte block at 3812, so the record has to keep that block and
    // the full image in step.
    void embeddedNetworkSettings()
    {
        KVConfiguration configuration(configurationImage()
                                          .u8(3896, 192)
                                          .u8(3897, 168)
                                          .u8(3898, 1)
                                          .u8(3899, 20)
                                          .u8(3926, 1)
                                          .raw(3912, QByteArray::fromHex("001a2b3c4d5e"))
                                          .bytes());
        // The first byte is the most significant: 192, 168, 1, 20 are 0xC0, 0xA8, 0x01, 0x14.
        QCOMPARE(configuration.staticIPv4Address(), 0xC0A80114u);
        QCOMPARE(configuration.networkMode(), Colorimeter::DhcpNetwork);
        QCOMPARE(configuration.hardwareAddress(), QString("00:1a:2b:3c:4d:5e"));
        // The setter takes hyphens as well as the colons the getter returns, and a group that is
        // not hexadecimal becomes 0.
        configuration.setHardwareAddress("01-02-03-04-05-zz");
        QCOMPARE(configuration.data().mid(3912, 6), QByteArray::fromHex("010203040500"));
        // Five groups are not a hardware address, so the call is ignored and the earlier six bytes
        // remain.
        configuration.setHardwareAddress("01-02-03-04-05");
        QCOMPARE(configuration.data().mid(3912, 6), QByteArray::fromHex("010203040500"));
        QSignalSpy changed(&configuration, &KVConfiguration::changed);
        configuration.setFactoryIPv4Address(0x0A000001);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(configuration.data().mid(3918, 4), QByteArray::fromHex("0a000001"));
        QVERIFY(!configuration.isFactoryNetworkSettings());
    }

    // Reaches the fields by name through the meta-object, as callers without the C++ type do.
    void propertiesReachTheFields()
    {
        KVConfiguration configuration(configurationImage().bytes());
        // setProperty returns true just for a declared property; a misspelt name would create a
        // dynamic one and return false. The fraction is cut, so 4095.9 is stored as 4095.
        QVERIFY(configuration.setProperty("overloadCounts", 4095.9));
        QCOMPARE(configuration.overloadCounts(), 4095);
        QVERIFY(configuration.setProperty("pixelCount", 256));
        QCOMPARE(configuration.property("pixelCount").toInt(), 256);
        // The call names two arguments and leaves out the sensor, so the meta-object must also
        // offer the form with the default sensor. The time goes to the primary block.
        QVERIFY(QMetaObject::invokeMethod(&configuration, "setMinimumExposureTime", Q_ARG(int, 0),
                                          Q_ARG(double, 0.5)));
        QCOMPARE(configuration.minimumExposureTime(0), 0.5);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included below,
// after the class is complete.
VISTREL_TEST(TestConfiguration)
#include "tst_configuration.moc"
