/*
 * Checks the wavelength correction record, and at the end the smaller band state record, against
 * images written field by field. The record holds scalar fields and four maps, and the tests
 * follow both forms of a map: the vector returned by its getter and the fixed area it fills in
 * data(). The two may differ in length after a setter call and agree again once an image is
 * loaded. Refused images, defaults and narrowing of values are covered too, and a table of rows
 * drives the choice of the primary band.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvwavelengthcorrection.h>

#include <colorimeter/wavelengthcorrectionband.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;

namespace {

// The 8192-byte image expected from an empty record. The map areas follow each other: 512 floats
// from 104 to 2151, 401 shorts from 2152 to 2953, two spare bytes, then 1203 floats (three for
// each of the 401 pixels) from 2956 to 7767. Start pixels count up from 1; the floats are 1.0.
QByteArray emptyWavelengthImage()
{
    ImageFixture f(8192);
    f.frame(8188).i16(6, 1);
    for (int i = 0; i < 512; ++i)
        f.f32(104 + 4 * i, 1.0f);
    for (int i = 0; i < 401; ++i)
        f.i16(2152 + 2 * i, qint16(i + 1));
    for (int i = 0; i < 1203; ++i)
        f.f32(2956 + 4 * i, 1.0f);
    return f;
}

} // namespace

class TestWavelengthCorrection : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecordHasEmptyMaps()
    {
        KVWavelengthCorrection correction { QByteArray() };
        QVERIFY(correction.isEmpty());
        QCOMPARE(correction.data(), emptyWavelengthImage());
        // The maps are empty although data() shows filled areas: the defaults exist in the image
        // alone, and the vectors get their content from an accepted image or a setter.
        QVERIFY(correction.startPixelMap().isEmpty());
        QVERIFY(correction.badPixelMap().isEmpty());
        QVERIFY(correction.centerWavelengthMap().isEmpty());
        QVERIFY(correction.virtualPixelMapCoefficients().isEmpty());
        // Without maps there is nothing to calculate from; the call must report failure and leave
        // the image as it was.
        QVERIFY(!correction.calculate());
        QCOMPARE(correction.data(), emptyWavelengthImage());
    }

    // Gives the scalars distinct values and the maps a different value at each index, so that a
    // swapped field or a shifted index is noticed. The last element of each map is checked, since
    // that is where a wrong length shows.
    void decodesAnImageBuiltFieldByField()
    {
        ImageFixture f(8192);
        f.frame(8188).raw(8, "SN7").raw(17, "KV-610").u32(28, 3600);
        f.i32(32, -1).i32(36, 2).i32(40, 3).i32(44, 10).i32(48, 500).i32(52, 512).i32(56, 401);
        f.f32(60, 380.0f).f32(64, 780.0f).f32(68, 1.0f).f32(72, 555.5f).i32(88, 2);
        for (int i = 0; i < 512; ++i)
            f.f32(104 + 4 * i, 300.0f + i);
        for (int i = 0; i < 401; ++i)
            f.i16(2152 + 2 * i, qint16(1000 - i));
        // Eighths are exact in binary floating point, so the comparison needs no tolerance: index
        // 1202 holds 150.25.
        for (int i = 0; i < 1203; ++i)
            f.f32(2956 + 4 * i, float(i) / 8);
        // The bad pixel area has 15 shorts, so 7768 + 28 is its last element, index 14. The word
        // at 7800 lies beyond the area and must still come back in data().
        f.i16(7768, 17).i16(7768 + 28, -3).u16(7800, 0x5A5A);
        QByteArray const bytes = f;

        KVWavelengthCorrection correction(bytes);
        QVERIFY(!correction.isEmpty());
        QCOMPARE(correction.data(), bytes);
        QCOMPARE(correction.serialNumber(), QByteArray("SN7"));
        QCOMPARE(correction.model(), QByteArray("KV-610"));
        QCOMPARE(correction.timeStamp().toSecsSinceEpoch(), qint64(3600));
        QCOMPARE(correction.calibrationID(), -1);
        QCOMPARE(correction.accessoryID(), 2);
        QCOMPARE(correction.lampID(), 3);
        QCOMPARE(correction.firstUsablePixel(), 10);
        QCOMPARE(correction.lastUsablePixel(), 500);
        QCOMPARE(correction.sensorElements(), 512);
        QCOMPARE(correction.pixelCount(), 401);
        QCOMPARE(correction.nominalStartWavelength(), 380.0);
        QCOMPARE(correction.nominalEndWavelength(), 780.0);
        QCOMPARE(correction.nominalWavelengthDelta(), 1.0);
        QCOMPARE(correction.centerWavelength(), 555.5f);
        QCOMPARE(correction.badPixelCount(), 2);
        QCOMPARE(correction.centerWavelengthMap().size(), 512);
        QCOMPARE(correction.centerWavelengthMap().at(511), 811.0f);
        QCOMPARE(correction.startPixelMap().size(), 401);
        QCOMPARE(correction.startPixelMap().at(400), short(600));
        QCOMPARE(correction.virtualPixelMapCoefficients().size(), 1203);
        QCOMPARE(correction.virtualPixelMapCoefficients().at(1202), 1202.0f / 8);
        // The map has the full 15 entries although the stored count is 2; the count does not cut
        // it.
        QCOMPARE(correction.badPixelMap().size(), 15);
        QCOMPARE(correction.badPixelMap().at(0), short(17));
        QCOMPARE(correction.badPixelMap().at(14), short(-3));
    }

    // Setters store what the field type can hold, without checking that the value makes sense, as
    // the pixel count of -2 shows.
    void scalarSettersWriteTheirFields()
    {
        KVWavelengthCorrection correction { emptyWavelengthImage() };
        correction.setNominalStartWavelength(0.1);
        // The field is a float, so 1e300 becomes infinity; likewise 0.1 reads back as the double
        // value of 0.1f, not as 0.1.
        correction.setNominalEndWavelength(1e300);
        correction.setPixelCount(-2);
        correction.setLampID(7);
        correction.setCenterWavelength(600.25f);
        correction.setBadPixelCount(4);
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(10, Qt::UTC));
        // The serial number has 9 bytes, from 8 to 16, because the model starts at 17; the text is
        // cut to SERIAL-NU.
        correction.setSerialNumber("SERIAL-NUMBER-TOO-LONG");
        QCOMPARE(correction.nominalStartWavelength(), double(0.1f));
        QCOMPARE(correction.data(),
                 QByteArray(ImageFixture(emptyWavelengthImage())
                                .raw(8, "SERIAL-NU")
                                .u32(28, 10)
                                .i32(40, 7)
                                .i32(56, -2)
                                .f32(60, 0.1f)
                                .f32(64, std::numeric_limits<float>::infinity())
                                .f32(72, 600.25f)
                                .i32(88, 4)));
    }

    // Sets maps longer and shorter than their areas. The getters checked return the vectors at
    // full length, while the image takes as many elements as fit and fills the rest with zeros.
    void mapsKeepWhatTheyAreGivenAndTheImageWhatFits()
    {
        KVWavelengthCorrection correction { emptyWavelengthImage() };
        QVector<short> starts(500);
        for (int i = 0; i < starts.size(); ++i)
            starts[i] = short(2 * i);
        correction.setStartPixelMap(starts);
        correction.setBadPixelMap({ 5, 6, 7 });
        correction.setCenterWavelengthMap(QVector<float>(600, 2.0f));
        correction.setVirtualPixelMapCoefficients({});
        QCOMPARE(correction.startPixelMap(), starts);
        QCOMPARE(correction.centerWavelengthMap().size(), 600);

        QByteArray const data = correction.data();
        // Index 400 is the last start pixel that fits, with the value 2 * 400 = 800. Index 401
        // would put 802 at offset 2954, which is checked next.
        QCOMPARE(ImageFixture::i16At(data, 2152 + 2 * 400), qint16(800));
        QCOMPARE(ImageFixture::u16At(data, 2954), quint16(0)); // nothing spills past the area
        QCOMPARE(ImageFixture::i16At(data, 7768 + 4), qint16(7));
        for (int i = 3; i < 15; ++i)
            QCOMPARE(ImageFixture::i16At(data, 7768 + 2 * i), qint16(0));
        QCOMPARE(ImageFixture::f32At(data, 104 + 4 * 511), 2.0f);
        // The empty vector wrote zeros over the 1.0 defaults, so a short map does not leave old
        // values behind.
        for (int i = 0; i < 1203; ++i)
            QCOMPARE(ImageFixture::f32At(data, 2956 + 4 * i), 0.0f);
        QCOMPARE(ImageFixture::u16At(data, 8188), quint16(0xABCD));

        // An accepted image replaces the maps by what it holds.
        QVERIFY(correction.setData(data));
        QCOMPARE(correction.startPixelMap().size(), 401);
        QCOMPARE(correction.startPixelMap().at(400), short(800));
    }

    void refusedImageEmptiesAGoodRecord()
    {
        KVWavelengthCorrection correction { emptyWavelengthImage() };
        QVERIFY(!correction.isEmpty());
        // Clearing the end marker at 8188 is enough to have an image of the right size refused,
        // and the refusal discards the earlier content instead of keeping it.
        QVERIFY(!correction.setData(ImageFixture(emptyWavelengthImage()).u16(8188, 0)));
        QVERIFY(correction.isEmpty());
        QVERIFY(correction.startPixelMap().isEmpty());
        QCOMPARE(correction.data(), emptyWavelengthImage());
    }

    // Qt Test calls this function first and then runs primaryWavelengthBand() once per row. A
    // lower pixel of -1 marks rows in which no band is expected.
    void primaryWavelengthBand_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        // The number decides here although the name says KV-410; in the next row the number is 0
        // and the name decides.
        QTest::newRow("KV-550 by number") << QByteArray("KV-410") << 550 << 115 << 152;
        QTest::newRow("KV-550 by name") << QByteArray("KV-550") << 0 << 115 << 152;
        QTest::newRow("KV-610") << QByteArray("KV-610") << 610 << 250 << 280;
        // KV-6100 begins with KV-610 but must not match it: the whole name counts.
        QTest::newRow("other") << QByteArray("KV-6100") << 410 << -1 << -1;
    }

    void primaryWavelengthBand()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, modelNumber);
        QFETCH(int, lower);
        QFETCH(int, upper);
        KVWavelengthCorrection correction { QByteArray() };
        correction.setModel(model);
        short count = 0;
        auto band = correction.primaryWavelengthBand(modelNumber, count);
        // The count is set to 3 even when no band is returned, so it does not tell whether there
        // is one.
        QCOMPARE(count, short(3));
        if (lower < 0) {
            QVERIFY(!band);
            return;
        }
        // QVERIFY returns from the function on failure, so the null pointer is not dereferenced
        // below.
        QVERIFY(band);
        QCOMPARE(band->lowerPixel(), lower);
        QCOMPARE(band->upperPixel(), upper);
        QCOMPARE(band->peakWavelength(), 587.5622);
        QVERIFY(band->useForAverage());
    }

    void bandState()
    {
        KVWavelengthCorrectionState state;
        QVERIFY(state.isEmpty());
        QCOMPARE(state.maximumBandCount(), 7);
        QCOMPARE(state.data(), QByteArray(ImageFixture(28848).frame(28844).u16(2, 1)));
        // The fields lie 4 bytes lower than in the wavelength image: serial number, model and time
        // at 4, 13 and 24 instead of 8, 17 and 28.
        QByteArray const bytes
            = ImageFixture(28848).frame(28844).raw(4, "SN9").raw(13, "KV-610").u32(24, 99);
        QVERIFY(state.setData(bytes));
        QCOMPARE(state.serialNumber(), QByteArray("SN9"));
        QCOMPARE(state.model(), QByteArray("KV-610"));
        QCOMPARE(state.timeStamp().toSecsSinceEpoch(), qint64(99));
        QVERIFY(!state.setData(bytes.left(100)));
        QVERIFY(state.isEmpty());
        // The band limit does not come from the image, so it is still 7 after a refusal.
        QCOMPARE(state.maximumBandCount(), 7);
    }
};

VISTREL_TEST(TestWavelengthCorrection)
#include "tst_wavelengthcorrection.moc"
