/*
 * Checks how KVSetup reads a 2048-byte instrument image into typed values and writes edits back to
 * the same offsets. Tests patch a framed blank image at fixed offsets, load it through the
 * constructor or setData, then compare getters, the bytes from data() and the number of changed
 * signals. The offsets are spelled out here as plain numbers, so a change of layout in the record
 * has to be matched in these tests. Each test builds its own record, so no state passes from one
 * to the next.
 */
#include <tovani/testing/imagefixture.h>

#include <testsupport/testregistry.h>
#include <tovani/records/kvsetup.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Tovani;
using Colorimeter::SensorId;

namespace {

// Gives the smallest image that setData accepts: right length, size word at 0 and end marker at
// 2046. Patches made on the result must leave those two words alone unless a refusal is wanted.
ImageFixture setupImage()
{
    ImageFixture image(2048);
    image.frame(2046);
    return image;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to fill its rows. Because Q_OBJECT stands in a .cpp file, the moc output has to be included at
// the end.
class TestSetup : public QObject
{
    Q_OBJECT

private slots:
    void refusedImages_data()
    {
        // Each row breaks just one framing rule, length, marker or size word, so a failing row
        // names the check that was lost.
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("2047 bytes") << setupImage().bytes().left(2047);
        QTest::newRow("2049 bytes") << setupImage().bytes() + QByteArray(1, '\0');
        QTest::newRow("no marker") << setupImage().u16(2046, 0).bytes();
        QTest::newRow("size word") << setupImage().u16(0, 2047).bytes();
    }

    void refusedImages()
    {
        QFETCH(QByteArray, image);
        // The record starts with real content, including one add-on, so that the checks below
        // prove a refused image wipes the old state and does not merely leave a new record blank.
        KVSetup setup(setupImage().i16(16, 4).i16(134, 1).i16(56, 2).bytes());
        QVERIFY(!setup.isEmpty());
        QSignalSpy changed(&setup, &KVSetup::changed);
        QVERIFY(!setup.setData(image));
        QVERIFY(setup.isEmpty());
        // After a refusal data() is all zeros, without even the size word or marker, so those
        // bytes would themselves be refused by setData.
        QCOMPARE(setup.data(), QByteArray(2048, '\0'));
        QCOMPARE(setup.addonAccessoryCount(), short(0));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
    }

    void sameImageAnnouncesNothing()
    {
        QByteArray const image = setupImage().i16(16, 2).bytes();
        KVSetup setup;
        QSignalSpy changed(&setup, &KVSetup::changed);
        QVERIFY(setup.setData(image));
        // The second load of identical bytes still returns true; only the signal is left out.
        QVERIFY(setup.setData(image));
        QCOMPARE(changed.count(), 1);
    }

    void addonListFromImage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("expected");
        // The slots at 56, 58 and 60 hold 7, -1 and 9. A count of 2 looks at the first two and
        // skips the -1, giving just 7; a count of 3 also reaches the 9.
        QTest::newRow("count 2") << 2 << QList<int> { 7 };
        QTest::newRow("count 3") << 3 << QList<int> { 7, 9 };
        QTest::newRow("count 5 stops at the third slot") << 5 << QList<int> { 7, 9 };
        QTest::newRow("count 0") << 0 << QList<int> {};
        // 65535 has the same bits as -1 in 16 bits. It must act as a count that is too large and
        // be capped at three slots, not as a negative one that yields an empty list.
        QTest::newRow("count 65535") << 65535 << QList<int> { 7, 9 };
    }

    void addonListFromImage()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, expected);
        KVSetup setup(
            setupImage().u16(134, quint16(count)).i16(56, 7).i16(58, -1).i16(60, 9).bytes());
        QCOMPARE(int(setup.addonAccessoryCount()), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(int(setup.addonAccessoryId(short(i))), expected.at(i));
        // Both the index just past the end and a negative index answer -1, the same value that
        // marks an unused slot.
        QCOMPARE(setup.addonAccessoryId(short(expected.size())), short(-1));
        QCOMPARE(setup.addonAccessoryId(-1), short(-1));
    }

    void reloadingDoesNotDuplicateAddons()
    {
        KVSetup setup(setupImage().u16(134, 1).i16(56, 5).bytes());
        // The second image differs at offset 16, so it is not skipped as identical and the add-on
        // list really is rebuilt. A list that was appended to without clearing would count 2.
        QVERIFY(setup.setData(setupImage().u16(134, 1).i16(56, 5).i16(16, 1).bytes()));
        QCOMPARE(setup.addonAccessoryCount(), short(1));
    }

    void editingAddons()
    {
        KVSetup setup(setupImage().bytes());
        QSignalSpy changed(&setup, &KVSetup::changed);
        setup.setAddonAccessoryId(0, 4);
        // An index past the end appends instead of leaving a gap: after indexes 0, 5 and 9 the
        // list is 4, 6, 8.
        setup.setAddonAccessoryId(5, 6);
        setup.setAddonAccessoryId(9, 8);
        QCOMPARE(changed.count(), 3);
        // The list is full at three, so 10 finds no room, and 6 is already listed. Neither call
        // changes or announces anything.
        setup.setAddonAccessoryId(9, 10);
        setup.setAddonAccessoryId(9, 6);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(setup.addonAccessoryCount(), short(3));
        // Writing -1 removes the entry and closes the gap: 4, 6, 8 becomes 4, 8, and the freed
        // last slot at 60 goes back to -1.
        setup.setAddonAccessoryId(1, -1);
        QCOMPARE(changed.count(), 4);
        QByteArray image = setup.data();
        QCOMPARE(ImageFixture::i16At(image, 134), qint16(2));
        QCOMPARE(ImageFixture::i16At(image, 56), qint16(4));
        QCOMPARE(ImageFixture::i16At(image, 58), qint16(8));
        QCOMPARE(ImageFixture::i16At(image, 60), qint16(-1));

        // Id 4 is already listed, yet the call returns true and the signal count still rises to 5.
        QVERIFY(setup.setAddonAccessoryEnabled(4, true));
        QCOMPARE(changed.count(), 5);
        // Disabling an id that is not listed fails. Enabling 11 then fills the third slot, which
        // is why 12 is turned away next.
        QVERIFY(!setup.setAddonAccessoryEnabled(11, false));
        QVERIFY(setup.setAddonAccessoryEnabled(11, true));
        QVERIFY(!setup.setAddonAccessoryEnabled(12, true));
        QVERIFY(!setup.setAddonAccessoryEnabled(-3, true));
        QVERIFY(setup.isAddonAccessoryEnabled(11));
        QVERIFY(!setup.isAddonAccessoryEnabled(-1));
        QVERIFY(setup.setAddonAccessoryEnabled(4, false));
        QCOMPARE(setup.addonAccessoryId(0), short(8));
        setup.clearAddonAccessories();
        int const announced = changed.count();
        // Clearing a list that is already empty is silent.
        setup.clearAddonAccessories();
        QCOMPARE(changed.count(), announced);
        image = setup.data();
        QCOMPARE(ImageFixture::i16At(image, 134), qint16(0));
        for (int slot = 0; slot < 3; ++slot)
            QCOMPARE(ImageFixture::i16At(image, 56 + 2 * slot), qint16(-1));
    }

    void fieldsOfTheImage()
    {
        ImageFixture image = setupImage();
        // Per-sensor fields repeat every 512 bytes, so 512 + 114 belongs to the second sensor and
        // 1024 + 310 to the third. Times are stored as whole microseconds.
        image.i16(16, 3).raw(18, "Aperture 1").i16(36, 2).i16(182, 5).i16(190, 4).u32(276, 16666);
        image.u32(280, 0xA2).i16(288, 10).i16(290, 900).i16(292, 1).u8(301, 7).u8(308, 2).u8(309,
                                                                                             1);
        image.u8(312, 3).u8(313, 10).raw(314, "ND 2").i16(326, 2).f32(340, 0.f).raw(346, "My CMF");
        image.i16(114, 1)
            .raw(116, "Range 1")
            .i16(512 + 114, 2)
            .raw(512 + 116, "Second range long text");
        image.u32(140, 12500)
            .u32(140 + 20, 7)
            .i16(180, 1)
            .u32(512 + 144, 250000)
            .i16(1024 + 310, 1);
        image.u32(368, 3000000)
            .raw(1544, "12345678")
            .raw(1553, "KV-610")
            .u16(1562, 200)
            .raw(1766, "Bench meter");
        KVSetup setup(image.bytes());
        QCOMPARE(setup.apertureId(), short(3));
        QCOMPARE(setup.apertureName(), QString("Aperture 1"));
        QCOMPARE(setup.primaryAccessoryId(), short(2));
        QCOMPARE(setup.average(), short(5));
        QCOMPARE(setup.syncMode(), Colorimeter::PALSync);
        // The stored period of 16666 microseconds gives 1000000 / 16666, about 60.0024 Hz, so the
        // result is not exactly 60.
        QVERIFY(std::fabs(setup.syncFrequency() - 60.0024) < 1e-4);
        // The word at 280 packs several settings: 0xA2 is 0x80 + 0x20 + 0x02, where 0x02 is the
        // manual ND filter and the other two bits set the ignore flags.
        QCOMPARE(setup.NDFilterMode(), Colorimeter::ManualNDFilter);
        QVERIFY(setup.isIgnoreWeakSignal());
        QVERIFY(setup.isIgnoreOverload());
        QCOMPARE(setup.customPixelRangeStartIndex(), 10);
        QCOMPARE(setup.customPixelRangeEndIndex(), 900);
        QVERIFY(setup.isCustomPixelRangeEnabled());
        QCOMPARE(setup.bandwidthId(), short(7));
        QCOMPARE(setup.bandwidthName(), QString("10"));
        QCOMPARE(setup.matrixCorrection(), short(2));
        QCOMPARE(setup.NDFilterId(), short(3));
        QCOMPARE(setup.NDFilterName(), QString("ND 2"));
        // The image holds 0 at 340, which reads as the default of 150.
        QCOMPARE(setup.maximumFlickerSearchFrequency(), 150.0);
        QCOMPARE(setup.userColorMatchingFunctionName(), QString("My CMF"));
        QCOMPARE(setup.rangeId(), short(1));
        // Speed has no value of its own here: id and name answer the same as the range.
        QCOMPARE(setup.speedId(), short(1));
        QCOMPARE(setup.rangeName(), QString("Range 1"));
        QCOMPARE(setup.speedName(), QString("Range 1"));
        QCOMPARE(setup.rangeId(Colorimeter::SecondSensor), short(2));
        QCOMPARE(setup.rangeName(Colorimeter::SecondSensor), QString("Second range long text"));
        QCOMPARE(setup.exposure(Colorimeter::PhotopicFilter), 0.0125);
        // Exposures take four bytes per filter from 140, so filter 5 sits at 160 and its 7
        // microseconds read as 0.000007 s. Filter 6 is past the last one and gives 0.
        QCOMPARE(setup.exposure(Colorimeter::FilterType5), 0.000007);
        QCOMPARE(setup.exposure(Colorimeter::FilterType(6)), 0.0);
        QCOMPARE(setup.exposure(Colorimeter::RedFilter, Colorimeter::SecondSensor), 0.25);
        QCOMPARE(setup.rangeMode(Colorimeter::ThirdSensor), Colorimeter::ManualRange);
        QCOMPARE(setup.maximumAdaptiveExposure(), 3.0);
        // The serial number is not returned as stored: the eight characters 12345678 come out as
        // the six of A45678.
        QCOMPARE(setup.serialNumber(), QByteArray("A45678"));
        QCOMPARE(setup.model(), QByteArray("KV-610"));
        QCOMPARE(setup.modelNumber(), 200);
        QCOMPARE(setup.alias(), QString("Bench meter"));
        QCOMPARE(setup.sensorMode(), Colorimeter::NoSensorMode);
        QVERIFY(setup.electronicName().isEmpty());
    }

    void settersStoreAndAnnounceChanges()
    {
        // The model number at 1562 decides where the temporal settings go: 210 puts them in the
        // third block, at 1024 + 328 and 1024 + 280, while 200 further down uses 328 itself.
        KVSetup setup(setupImage().u16(1562, 210).bytes());
        QSignalSpy changed(&setup, &KVSetup::changed);
        setup.setExposure(Colorimeter::PhotopicFilter, 0.0125);
        setup.setExposure(Colorimeter::PhotopicFilter, 0.0125);
        setup.setSyncFrequency(60.0);
        setup.setSyncMode(Colorimeter::NTSCSync);
        setup.setNDFilterMode(Colorimeter::ManualNDFilter);
        setup.setTemporalSamplingRate(5000.0);
        setup.setTemporalSamplingRate(5000.001);
        setup.setTemporalFilterMode(Colorimeter::TemporalFilterOff);
        setup.setCustomPixelRangeIndex(3, 4);
        setup.setCustomPixelRangeIndex(3, 4);
        setup.setAlias("Meter A");
        setup.setAlias("Meter A");
        setup.setBandwidthId(0x105);
        setup.setMaximumFlickerSearchFrequency(0.0);
        // One signal each for exposure, sync frequency, sync mode, ND filter, sampling rate,
        // temporal filter, pixel range, alias and bandwidth. The repeated values, the rate that
        // differs by only 0.001 and the 0.0 flicker limit add none.
        QCOMPARE(changed.count(), 9);
        QByteArray const image = setup.data();
        QCOMPARE(ImageFixture::u32At(image, 140), 12500u);
        // 1000000 / 60 is 16666.67, and the fraction is cut off rather than rounded up.
        QCOMPARE(ImageFixture::u32At(image, 276), 16666u);
        QCOMPARE(ImageFixture::i16At(image, 190), qint16(3));
        QCOMPARE(ImageFixture::u32At(image, 280), 2u);
        QCOMPARE(ImageFixture::f32At(image, 1024 + 328), 5000.f);
        QCOMPARE(ImageFixture::f32At(image, 328), 0.f);
        QCOMPARE(ImageFixture::u32At(image, 1024 + 280), 0x100u);
        QCOMPARE(setup.temporalFilterMode(), Colorimeter::TemporalFilterOff);
        QCOMPARE(image.mid(1766, 7), QByteArray("Meter A"));
        // Only the low byte is kept, so 0x105 is stored as 5.
        QCOMPARE(setup.bandwidthId(), short(5));
        QCOMPARE(setup.maximumFlickerSearchFrequency(), 150.0);
        QCOMPARE(setup.exposure(Colorimeter::PhotopicFilter), 0.0125);
        setup.setTemporalFilterMode(Colorimeter::TemporalFilterOn);
        QCOMPARE(setup.temporalFilterMode(), Colorimeter::NoTemporalFilterMode);

        KVSetup slow(setupImage().u16(1562, 200).bytes());
        slow.setTemporalSamplingRate(400.0);
        QCOMPARE(ImageFixture::f32At(slow.data(), 328), 400.f);
        // A period of 0 states no frequency.
        KVSetup zeroPeriod(setupImage().bytes());
        QCOMPARE(zeroPeriod.syncFrequency(), 0.0);
    }
};

VISTREL_TEST(TestSetup)
#include "tst_setup.moc"
