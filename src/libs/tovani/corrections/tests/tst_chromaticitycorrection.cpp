/*
 * Checks the chromaticity record byte by byte against images assembled independently with
 * ImageFixture. emptyChromaticityImage() supplies the expected default image, and the tests patch
 * single offsets in it, either to feed the record and read values back or to predict what the
 * setters write. Further tests cover values and indices that must be ignored, the changed signal,
 * and arrays that must be refused. A change in the layout therefore has to be made both in the
 * helper and in the offsets used by the tests.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvchromaticitycorrection.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

using namespace Tovani;
using Colorimeter::LinearityType;
using Colorimeter::SensorId;

namespace {

// The empty image, built here from its field table.
QByteArray emptyChromaticityImage()
{
    ImageFixture f(3072);
    f.frame(3068).u16(6, 1);
    // Twenty accessory records lie 36 bytes apart with six floats each: the photometric factor at
    // 32, then five filter factors from 36. The last float is at 32 + 36 * 19 + 20 = 736, just
    // below the sensor blocks at 748.
    for (int a = 0; a < 20; ++a) {
        for (int i = 0; i < 6; ++i)
            f.f32(32 + 36 * a + 4 * i, 1.0f);
    }
    for (int s = 0; s < 4; ++s) {
        // Each sensor has a 472-byte block with its own size word and end marker. Four of them run
        // from 748 to 748 + 4 * 472 = 2636, where the next single field follows.
        int const block = 748 + 472 * s;
        f.u16(block, 472).u16(block + 6, 1).u16(block + 468, 0xABCD);
        for (int t = 0; t < 3; ++t) {
            // One zone table per linearity type, 108 bytes apart: the count at 36, ten zones from
            // 40 and ten factors from 80, relative to the block.
            f.i16(block + 36 + 108 * t, 10);
            for (int z = 0; z < 10; ++z)
                f.f32(block + 40 + 108 * t + 4 * z, 1.0f).f32(block + 80 + 108 * t + 4 * z, 1.0f);
        }
        f.f32(2644 + 4 * s, 1.0f);
    }
    for (int i = 0; i < 8; ++i)
        f.f32(2664 + 4 * i, 1.0f);
    f.f32(2636, 1.0f);
    return f;
}

} // namespace

class TestChromaticityCorrection : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecord()
    {
        // Braces are needed: with parentheses around QByteArray() the line would declare a
        // function.
        KVChromaticityCorrection correction { QByteArray() };
        QVERIFY(correction.isEmpty());
        QCOMPARE(correction.data(), emptyChromaticityImage());
        QCOMPARE(correction.overallFactor(SensorId(1)), 1.0f);
        QCOMPARE(correction.linearityZoneCount(LinearityType(2), SensorId(0)), short(10));
        QCOMPARE(correction.linearityZone(LinearityType(0), 9, SensorId(2)), 1.0);
        Spectrane::Tristimulus const nd = correction.NDFilterFactor();
        QCOMPARE(nd.X(), 1.0);
        QCOMPARE(nd.Y(), 1.0);
        QCOMPARE(nd.Z(), 1.0);
        // The stored zero seconds read as the start of the Unix epoch in UTC.
        QCOMPARE(correction.timeStamp(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));

        // An empty image handed back is accepted as it stands.
        QVERIFY(correction.setData(correction.data()));
        QVERIFY(!correction.isEmpty());
    }

    void readsFieldsAtTheirOffsets()
    {
        // Each offset is spelled out as base plus stride times index, so the index can be matched
        // with the accessor call below. For example 36 + 36 * 2 + 4 * 1 = 112 is accessory 2,
        // filter 1.
        QByteArray const bytes = ImageFixture(emptyChromaticityImage())
                                     .raw(8, "SN1234567")
                                     .raw(17, "KV-510")
                                     .f32(36 + 36 * 2 + 4 * 1, 0.95f)
                                     .f32(32 + 36 * 19, 1.25f)
                                     .u32(2640, 1000)
                                     .f32(2644 + 4, 0.0f)
                                     .f32(2644 + 8, 1.5f)
                                     .f32(2664 + 4 * 7, 0.5f)
                                     .i16(748 + 472 + 36 + 108, 4)
                                     .f32(748 + 472 + 40 + 108 + 8, 12.5f)
                                     .f32(748 + 472 + 80 + 108 + 8, 0.8f)
                                     .u16(748 + 472 * 2 + 32, 3)
                                     .u16(748 + 472 * 2 + 34, 5);
        KVChromaticityCorrection correction(bytes);
        QVERIFY(!correction.isEmpty());
        QCOMPARE(correction.data(), bytes);
        QCOMPARE(correction.serialNumber(), QByteArray("SN1234567"));
        QCOMPARE(correction.model(), QByteArray("KV-510"));
        QCOMPARE(correction.internalAccessoryChromaticityFactor(2, Colorimeter::FilterType(1)),
                 0.95f);
        // The same stored float comes back as X, which ties filter 1 to X; filter 0 is Y and
        // filter 2 is Z, as the setter test shows.
        QCOMPARE(correction.internalAccessoryChromaticityFactor(2).X(), double(0.95f));
        QCOMPARE(correction.internalAccessoryPhotometricFactor(19), 1.25);
        QCOMPARE(correction.timeStamp().toSecsSinceEpoch(), qint64(1000));
        // A stored factor that is not positive reads as 1.
        QCOMPARE(correction.overallFactor(SensorId(1)), 1.0f);
        QCOMPARE(correction.overallFactor(SensorId(2)), 1.5f);
        QCOMPARE(correction.NDFilterFactor(Colorimeter::FilterType(7)), 0.5f);
        // Sensor 1, type 1: 748 + 472 + 36 + 108 = 1364 holds the count, replacing the default of
        // 10.
        QCOMPARE(correction.linearityZoneCount(LinearityType(1), SensorId(1)), short(4));
        QCOMPARE(correction.linearityZone(LinearityType(1), 2, SensorId(1)), 12.5);
        QCOMPARE(correction.linearityFactor(LinearityType(1), 2, SensorId(1)), double(0.8f));
        QCOMPARE(correction.accessoryUsedForLinearity(SensorId(2)), 3);
        QCOMPARE(correction.apertureUsedForLinearity(SensorId(2)), 5);
    }

    void settersWriteTheExpectedBytes()
    {
        KVChromaticityCorrection correction { QByteArray() };
        QSignalSpy changed(&correction, &Colorimeter::IChromaticityCorrection::changed);

        // Five bytes with a zero in the middle: the text must be cut there, so just "AB" is
        // expected in the image.
        correction.setSerialNumber(QByteArray("AB\0CD", 5));
        correction.setModel("KV-420");
        correction.setOverallFactor(2.0f, SensorId(2));
        correction.setNDFilterFactor(Colorimeter::FilterType(4), 0.25f);
        // Tristimulus takes X, Y, Z, but the image stores Y first, so 3, 2, 4 is expected as 2, 3,
        // 4 from offset 2664.
        correction.setNDFilterFactor(Spectrane::Tristimulus(3.0, 2.0, 4.0));
        correction.setInternalAccessoryPhotometricFactor(1, 0.5);
        correction.setInternalAccessoryChromaticityFactor(3, Colorimeter::FilterType(4), 0.75f);
        correction.setInternalAccessoryChromaticityFactor(4, Spectrane::Tristimulus(6.0, 5.0, 7.0));
        correction.setAccessoryUsedForLinearity(2, SensorId(1));
        // The field is 16 bits wide without a sign, so 70000 has to be limited to 65535 and not
        // wrapped to 4464.
        correction.setApertureUsedForLinearity(70000, SensorId(1));
        correction.setLinearityZoneCount(LinearityType(2), 7, SensorId(0));
        correction.setLinearityZone(LinearityType(0), 3, 40.0, SensorId(1));
        correction.setLinearityFactor(LinearityType(1), 9, 1.5, SensorId(2));
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(5000, Qt::UTC));

        ImageFixture expected(emptyChromaticityImage());
        // Serial number and model are repeated in each of the four sensor blocks, so five places
        // change. The loop variable is the offset of the serial number; the model follows nine
        // bytes later.
        for (int block : { 8, 748 + 8, 748 + 472 + 8, 748 + 944 + 8, 748 + 1416 + 8 })
            expected.raw(block, "AB").raw(block + 9, "KV-420");
        expected.f32(2644 + 8, 2.0f)
            .f32(2664 + 16, 0.25f)
            .f32(2664, 2.0f)
            .f32(2664 + 4, 3.0f)
            .f32(2664 + 8, 4.0f)
            .f32(32 + 36, 0.5f)
            .f32(36 + 36 * 3 + 16, 0.75f)
            .f32(36 + 36 * 4, 5.0f)
            .f32(36 + 36 * 4 + 4, 6.0f)
            .f32(36 + 36 * 4 + 8, 7.0f)
            .u16(748 + 472 + 32, 2)
            .u16(748 + 472 + 34, 65535)
            .i16(748 + 36 + 216, 7)
            .f32(748 + 472 + 40 + 12, 40.0f)
            .f32(748 + 944 + 80 + 108 + 36, 1.5f)
            .u32(2640, 5000);
        QCOMPARE(correction.data(), expected.bytes());
        // Just the overall factor and the time stamp announce a change; the other setters called
        // above write silently.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
        // Editing does not make the record count as loaded.
        QVERIFY(correction.isEmpty());
    }

    void refusedAndFuzzyEqualValuesChangeNothing()
    {
        KVChromaticityCorrection correction { QByteArray() };
        QSignalSpy changed(&correction, &Colorimeter::IChromaticityCorrection::changed);
        QByteArray const before = correction.data();

        correction.setOverallFactor(0.0f, SensorId(0));
        correction.setOverallFactor(-1.0f, SensorId(0));
        // Differs from the stored 1 by about one millionth and is treated as equal; the 1.01
        // further down is far enough away to be written.
        correction.setOverallFactor(1.000001f, SensorId(0));
        correction.setNDFilterFactor(Colorimeter::FilterType(1), 0.0f);
        // The linearity types run from 0 to 2, so 3 and -1 name no table.
        correction.setLinearityZone(LinearityType(3), 0, 9.0, SensorId(0));
        correction.setLinearityFactor(LinearityType(-1), 0, 9.0, SensorId(0));
        correction.setLinearityZoneCount(LinearityType(3), 2, SensorId(0));
        // Equal to the time already stored, hence no write and no signal.
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        // Indices beyond the tables are refused rather than written elsewhere.
        correction.setInternalAccessoryPhotometricFactor(20, 9.0);
        correction.setInternalAccessoryPhotometricFactor(-1, 9.0);
        correction.setInternalAccessoryChromaticityFactor(0, Colorimeter::FilterType(5), 9.0f);
        correction.setInternalAccessoryChromaticityFactor(25,
                                                          Spectrane::Tristimulus(9.0, 9.0, 9.0));
        correction.setNDFilterFactor(Colorimeter::FilterType(-1), 9.0f);
        // Zone 10 would fall at 748 + 40 + 40 = 828, which is factor 0 of the same table, and
        // factor -1 would fall on zone 9.
        correction.setLinearityZone(LinearityType(0), 10, 9.0, SensorId(0));
        correction.setLinearityFactor(LinearityType(0), -1, 9.0, SensorId(0));
        QCOMPARE(correction.data(), before);
        QCOMPARE(changed.count(), 0);
        // Reading outside the tables gives neutral values: factor 1, zone 0 and count 0.
        QCOMPARE(correction.linearityFactor(LinearityType(3), 0, SensorId(0)), 1.0);
        QCOMPARE(correction.linearityZone(LinearityType(3), 0, SensorId(0)), 0.0);
        QCOMPARE(correction.linearityZoneCount(LinearityType(3), SensorId(0)), short(0));

        correction.setOverallFactor(1.01f, SensorId(0));
        QCOMPARE(changed.count(), 1);
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(77, Qt::UTC));
        // The repeated time is the point here: the second call must not raise the count to 3.
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(77, Qt::UTC));
        QCOMPARE(changed.count(), 2);
    }

    // Qt Test runs the slot of the same name without the suffix once for each row. The rows vary
    // one condition at a time.
    void refusedImagesResetToTheEmptyImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray const good = emptyChromaticityImage();
        QTest::newRow("no marker") << QByteArray(ImageFixture(good).u16(3068, 0x1234));
        QTest::newRow("size word") << QByteArray(ImageFixture(good).u16(0, 3070));
        // Dropping the last byte leaves size word and marker intact, since the marker starts at
        // 3068, so the length alone must cause the refusal.
        QTest::newRow("short") << good.left(3071);
        QTest::newRow("empty") << QByteArray();
    }

    void refusedImagesResetToTheEmptyImage()
    {
        QFETCH(QByteArray, bytes);
        // Starts from an accepted image with a factor of 3, so the final comparison proves a real
        // reset and not just an untouched default.
        KVChromaticityCorrection correction(ImageFixture(emptyChromaticityImage()).f32(2644, 3.0f));
        QVERIFY(!correction.isEmpty());
        QVERIFY(!correction.setData(bytes));
        QVERIFY(correction.isEmpty());
        QCOMPARE(correction.data(), emptyChromaticityImage());
    }
};

// Q_OBJECT is used in a source file, so the generated moc code has to be included after the class.
VISTREL_TEST(TestChromaticityCorrection)
#include "tst_chromaticitycorrection.moc"
