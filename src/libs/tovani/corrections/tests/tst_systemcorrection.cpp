/*
 * Checks the system correction record byte by byte against images that ImageFixture writes at
 * fixed offsets. The neutral image from emptySystemImage() is the common base: a test patches
 * fields in it, then either loads the result and reads it through the getters, or calls the
 * setters and compares data() with it. The offsets are spelled out here rather than taken from the
 * class, so a shifted field in the class shows as a mismatch. Each test builds its own correction,
 * so their order does not matter.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvmeteremulationcorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;
using Colorimeter::FilterType;
using Colorimeter::LinearityType;

namespace {

// The image that a correction without accepted data must return: 1024 bytes in which the factors
// are 1.0, so that applying them changes nothing. The tests also load it as an acceptable image,
// so a change here moves both the expected bytes and the input of the tests below.
QByteArray emptySystemImage()
{
    ImageFixture f(1024);
    f.frame(1020).u16(4, 1012).u16(6, 1).f32(32, float(1.0 / 5500.0));
    for (int i = 0; i < 5; ++i)
        f.f32(76 + 4 * i, 1.0f);
    // One block of 72 bytes per filter, at 100, 172 and 244, ending at 316 where the photometric
    // factor starts. The eight floats are two tables of four range factors. Range r, filter f and
    // table t lie at 100 + 72 * f + 16 * t + 4 * r, so rangeFactor(3, FilterType(2), 1) reads
    // offset 272.
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 8; ++i)
            f.f32(100 + 72 * s + 4 * i, 1.0f);
        for (int i = 0; i < 5; ++i)
            f.f32(132 + 72 * s + 4 * i, 1.0f);
    }
    f.f32(316, 1.0f).f32(340, 1.0f);
    for (int i = 0; i < 5; ++i)
        f.f32(320 + 4 * i, 1.0f);
    f.u8(348, 20).u8(350, 10).u8(351, 10).u8(353, 140);
    return f;
}

} // namespace

// Qt Test runs the private slots as test functions, so a new test needs no entry in a list.
class TestSystemCorrection : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecord()
    {
        // The braces matter: with round brackets the line would declare a function taking a
        // function that returns a QByteArray, not an object.
        KVSystemCorrection correction { QByteArray() };
        QVERIFY(correction.isEmpty());
        QCOMPARE(correction.data(), emptySystemImage());
        QCOMPARE(correction.modelNumber(), 0);
        QCOMPARE(correction.rangeFactor(3, FilterType(2), 1), 1.0f);
        QCOMPARE(correction.overallFactor(), 1.0f);
        QCOMPARE(correction.chromaticityFactor().X(), 1.0);
        // The template sets nothing at offset 344, so the time reads as zero seconds since the
        // epoch, a valid date rather than a null one.
        QCOMPARE(correction.timeStamp(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
        QVERIFY(!correction.meterEmulation(0));
    }

    // Loads a patched image and checks that it comes back unchanged except for the emulation
    // headers, which the class fills in itself. Values differ from the template, so a getter that
    // read the wrong offset would not find them by chance.
    void acceptedImageNormalisesEmulationHeaders()
    {
        QByteArray const bytes = ImageFixture(emptySystemImage())
                                     .raw(8, "SN0001")
                                     .raw(17, "KV-420")
                                     .u16(26, 420)
                                     .u16(28, 2)
                                     .u32(36 + 8, 123)
                                     .u32(56 + 16, 70000)
                                     .f32(116 + 72 * 2 + 12, 1.25f)
                                     .u16(152 + 72 + 6, 300)
                                     .u16(160 + 72 + 6, 900)
                                     .f32(324, 0.5f)
                                     .u32(344, 500)
                                     .u16(364 + 64 * 3 + 8, 77)
                                     .u16(900, 0x3333);
        KVSystemCorrection correction(bytes);
        QVERIFY(!correction.isEmpty());
        ImageFixture expected(bytes);
        // Eight emulation blocks of 64 bytes run from 364 to 875. Loading sets their first fields
        // to fixed values, but keeps the rest: the ID 77 at 364 + 64 * 3 + 8 = 564 survives, and
        // so does the word at 900, past the last block.
        for (int e = 0; e < 8; ++e)
            expected.u16(364 + 64 * e, 64).u16(364 + 64 * e + 4, 1026).u16(364 + 64 * e + 6, 1);
        QCOMPARE(correction.data(), expected.bytes());
        QCOMPARE(correction.serialNumber(), QByteArray("SN0001"));
        QCOMPARE(correction.modelNumber(), 420);
        QCOMPARE(correction.subModelNumber(), 2);
        // Each linearity type has five zones of 4 bytes, from 36 and from 56. Zone 2 of type 0 is
        // at 44; zone 4 of type 1 is at 72 and holds 70000, more than 16 bits can.
        QCOMPARE(correction.linearityZone(LinearityType(0), 2), 123.0);
        QCOMPARE(correction.linearityZone(LinearityType(1), 4), 70000.0);
        QCOMPARE(correction.rangeFactor(3, FilterType(2), 1), 1.25f);
        QCOMPARE(correction.minimumOffset(3, FilterType(1)), quint16(300));
        QCOMPARE(correction.maximumOffset(3, FilterType(1)), quint16(900));
        QCOMPARE(correction.chromaticityFactor(FilterType(1)), 0.5f);
        // The float at 324 is both the factor of filter 1 and X, because the slots are stored in
        // the order Y, X, Z.
        QCOMPARE(correction.chromaticityFactor().X(), 0.5);
        QCOMPARE(correction.timeStamp().toSecsSinceEpoch(), qint64(500));
        QVERIFY(correction.meterEmulation(3));
        QCOMPARE(correction.meterEmulation(3)->ID(), quint16(77));
        // Valid emulation indexes are 0 to 7; others give null.
        QVERIFY(!correction.meterEmulation(8));
        QVERIFY(!correction.meterEmulation(-1));
    }

    // Changes one field after another and compares the whole image at the end, so a setter that
    // also touched a neighbouring byte would fail the test.
    void settersWriteTheExpectedBytes()
    {
        KVSystemCorrection correction { QByteArray() };
        correction.setSerialNumber("SN99");
        correction.setModel("KV-510");
        correction.setModelNumber(510);
        correction.setSubModelNumber(3);
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(42, Qt::UTC));
        correction.setOverallFactor(0.75f);
        correction.setPhotometricFactor(1.5f);
        correction.setChromaticityFactor(FilterType(4), 0.25f);
        // X, Y, Z = 2, 3, 4 must land as 3, 2, 4 at 320, 324 and 328. The call comes after the one
        // for filter 4 and must leave that slot, at 336, alone.
        correction.setChromaticityFactor(Spectrane::XYZ(2.0, 3.0, 4.0));
        correction.setRangeFactor(1, FilterType(0), 0, 1.5f);
        correction.setRangeFactor(2, FilterType(2), 1, 0.5f);
        correction.setMinimumOffset(0, FilterType(1), 100);
        correction.setMaximumOffset(3, FilterType(2), 4000);
        // The fraction is dropped, not rounded: 12.9 is stored as 12.
        correction.setLinearityZone(LinearityType(0), 2, 12.9);
        correction.setLinearityZone(LinearityType(1), 0, 500.0);

        QByteArray const expected = ImageFixture(emptySystemImage())
                                        .raw(8, "SN99")
                                        .raw(17, "KV-510")
                                        .u16(26, 510)
                                        .u16(28, 3)
                                        .u32(344, 42)
                                        .f32(340, 0.75f)
                                        .f32(316, 1.5f)
                                        .f32(320 + 16, 0.25f)
                                        .f32(320, 3.0f)
                                        .f32(324, 2.0f)
                                        .f32(328, 4.0f)
                                        .f32(100 + 4, 1.5f)
                                        .f32(116 + 144 + 8, 0.5f)
                                        .u16(152 + 72, 100)
                                        .u16(160 + 144 + 6, 4000)
                                        .u32(36 + 8, 12)
                                        .u32(56, 500);
        QCOMPARE(correction.data(), expected);
        // Setters do not make a record count as filled; the record was never given an accepted
        // image, so it stays empty even with changed bytes.
        QVERIFY(correction.isEmpty());
    }

    void valuesBeyondTheirFieldsAreClampedOrRefused()
    {
        KVSystemCorrection correction { QByteArray() };
        QByteArray const before = correction.data();

        // Out-of-range tables, channels and fuzzy-equal factors change nothing.
        correction.setRangeFactor(0, FilterType(0), 2, 5.0f);
        correction.setRangeFactor(4, FilterType(0), 0, 5.0f);
        correction.setRangeFactor(-1, FilterType(0), 0, 5.0f);
        correction.setRangeFactor(0, FilterType(3), 0, 5.0f);
        // This index is valid, but 1.000001 is fuzzily equal to the stored 1.0, so nothing is
        // written. The later call with 1.5 uses the same slot and does write.
        correction.setRangeFactor(0, FilterType(0), 0, 1.000001f);
        correction.setMinimumOffset(7, FilterType(0), 5);
        correction.setMaximumOffset(0, FilterType(-1), 5);
        correction.setChromaticityFactor(FilterType(5), 5.0f);
        correction.setLinearityZone(LinearityType(2), 0, 5.0);
        correction.setLinearityZone(LinearityType(0), 5, 5.0);
        QCOMPARE(correction.data(), before);
        // Reads outside the tables give 0, not the neutral 1.0, so a caller that multiplies by
        // such a factor gets zero.
        QCOMPARE(correction.rangeFactor(0, FilterType(0), 2), 0.0f);
        QCOMPARE(correction.rangeFactor(9, FilterType(0), 0), 0.0f);
        QCOMPARE(correction.linearityZone(LinearityType(2), 0), 0.0);
        QCOMPARE(correction.maximumLinearityZones(LinearityType(2)), 0);

        // 16-bit fields: the stored value is the nearest one the field holds.
        correction.setLinearityZone(LinearityType(0), 0, 70000.0);
        QCOMPARE(correction.linearityZone(LinearityType(0), 0), 65535.0);
        correction.setLinearityZone(LinearityType(0), 0, -1.0);
        QCOMPARE(correction.linearityZone(LinearityType(0), 0), 0.0);
        // NaN compares false with both limits, so a plain range check would let it through; the
        // expected result is 0.
        correction.setLinearityZone(LinearityType(0), 0, std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(correction.linearityZone(LinearityType(0), 0), 0.0);
        // Clamping, not wrapping: keeping the low 16 bits would give 120 here, and 65533 for the
        // -3 below.
        correction.setModelNumber(65536 + 120);
        QCOMPARE(correction.modelNumber(), 65535);
        correction.setSubModelNumber(-3);
        QCOMPARE(correction.subModelNumber(), 0);
        correction.setRangeFactor(0, FilterType(0), 0, 1.5f);
        QCOMPARE(correction.rangeFactor(0, FilterType(0), 0), 1.5f);
    }

    // An emulation pointer stays the same object while images are accepted, and reads and writes
    // the current image of its correction.
    void emulationViewsOutliveLaterImages()
    {
        QByteArray const bytes = emptySystemImage();
        KVSystemCorrection correction(bytes);
        auto *first = correction.meterEmulation(0);
        QVERIFY(first);
        QVERIFY(correction.setData(ImageFixture(bytes).u16(364 + 8, 5)));
        QCOMPARE(correction.meterEmulation(0), first);
        QCOMPARE(first->ID(), quint16(5));

        auto *editor = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(
            correction.meterEmulation(2));
        QVERIFY(editor);
        // The write goes through the view into the image of the correction: block 2 starts at 364
        // + 128 = 492, and the overall factor lies 48 bytes into it, at 540, as a float.
        editor->setOverall(2.0);
        QCOMPARE(ImageFixture::f32At(correction.data(), 364 + 128 + 48), 2.0f);

        // A refused image drops the views.
        QVERIFY(!correction.setData(bytes.left(10)));
        QVERIFY(!correction.meterEmulation(0));
        QCOMPARE(correction.data(), emptySystemImage());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VISTREL_TEST(TestSystemCorrection)
#include "tst_systemcorrection.moc"
