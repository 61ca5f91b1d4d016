/*
 * Checks the small records: a placeholder that accepts nothing, and the match correction,
 * reference illuminant and phosphor images of 72, 68 and 76 bytes. Each of the three images starts
 * with its own size and ends with the marker 0xABCD, and a table-driven test runs the same bad
 * inputs through all of them. The other tests change fields and compare bytes, or build a record
 * from another one through its interface, which copies values but leaves the new record empty.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvcorrection.h>
#include <tovani/corrections/kvmatchcorrection.h>
#include <tovani/corrections/kvreferenceilluminant.h>
#include <tovani/corrections/kvrgbphosphor.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;

class TestSmallCorrections : public QObject
{
    Q_OBJECT

private slots:
    void placeholderCorrectionHoldsNothing()
    {
        KVCorrection correction;
        QVERIFY(correction.isEmpty());
        // The 72 bytes would be a well-framed match correction, so the refusal is due to the class
        // and not to the input.
        QVERIFY(!correction.setData(ImageFixture(72).frame(70)));
        QVERIFY(correction.data().isEmpty());
        correction.setSerialNumber("SN1");
        QVERIFY(correction.serialNumber().isEmpty());
    }

    void matchCorrectionImage()
    {
        // The bytes after the zero in the name test that reading stops there, and the 3 at 53 that
        // any non-zero byte counts as initialised.
        QByteArray const bytes = ImageFixture(72)
                                     .frame(70)
                                     .i16(4, 5)
                                     .i16(6, 2)
                                     .i16(8, 7)
                                     .raw(10, QByteArray("Lamp A\0junk", 11))
                                     .f32(32, 0.5f)
                                     .f32(36, 0.25f)
                                     .f32(40, 0.75f)
                                     .f32(44, 0.125f)
                                     .u8(52, 1)
                                     .u8(53, 3);
        KVMatchCorrection match(bytes);
        QVERIFY(!match.isEmpty());
        QCOMPARE(match.name(), QStringLiteral("Lamp A"));
        QCOMPARE(match.identifier(), QByteArray("7"));
        Spectrane::Tristimulus const t = match.tristimulus();
        QCOMPARE(t.Y(), 0.5);
        QCOMPARE(t.Xr(), 0.25);
        QCOMPARE(t.Z(), 0.75);
        QCOMPARE(t.Xb(), 0.125);
        QVERIFY(match.isEnabled());
        QVERIFY(match.isInitialized());

        // The arguments are Xr, Xb, Y, Z, so 1, 2, 3, 4 is stored as 3, 1, 4, 2 from offset 32 on.
        match.setTristimulus(Spectrane::Tristimulus(1.0, 2.0, 3.0, 4.0));
        match.setEnabled(false);
        match.setIdentifierIndex(-5);
        QCOMPARE(match.identifier(), QByteArray("-5"));
        // Starting from the original bytes shows what the setters must leave alone, such as the
        // rest of the name field after its zero and the 3 at 53.
        QByteArray expected = ImageFixture(72)
                                  .raw(0, bytes)
                                  .i16(8, -5)
                                  .f32(32, 3.0f)
                                  .f32(36, 1.0f)
                                  .f32(40, 4.0f)
                                  .f32(44, 2.0f)
                                  .u32(48, 0)
                                  .u8(52, 0);
        QCOMPARE(match.data(), expected);
    }

    // Qt Test calls this slot first and runs the test of the same name once per row. The kind
    // picks the class, and the last column is the word the class puts at offset 6 of its empty
    // image: 1 for a match correction, 0 for the other two.
    void refusedImagesGiveTheEmptyImage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("dataVersion");
        QTest::newRow("match") << 0 << 72 << 1;
        QTest::newRow("illuminant") << 1 << 68 << 0;
        QTest::newRow("phosphor") << 2 << 76 << 0;
    }

    void refusedImagesGiveTheEmptyImage()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(int, dataVersion);
        // Returns the fallback image if the class refused the bytes, and an empty array if it
        // accepted them. An empty result therefore means success, and a refusal can be compared
        // with the expected image in one step.
        auto make = [kind](QByteArray const &bytes) -> QByteArray {
            if (kind == 0)
                return KVMatchCorrection(bytes).isEmpty() ? KVMatchCorrection(bytes).data()
                                                          : QByteArray();
            if (kind == 1)
                return KVReferenceIlluminant(bytes).isEmpty() ? KVReferenceIlluminant(bytes).data()
                                                              : QByteArray();
            return KVRGBPhosphor(bytes).isEmpty() ? KVRGBPhosphor(bytes).data() : QByteArray();
        };
        QByteArray const empty = ImageFixture(size).frame(size - 2).i16(6, qint16(dataVersion));
        // Non-zero content at offset 8 makes the good image differ from the empty one, so an image
        // that was refused cannot be mistaken for it.
        QByteArray const good = ImageFixture(size).frame(size - 2).i16(8, 3);
        QVERIFY(make(good).isEmpty()); // accepted: not empty
        // The four refusals are one byte too few, one byte too many, a marker that is off by one,
        // and a size word left at zero.
        QCOMPARE(make(good.left(size - 1)), empty);
        QCOMPARE(make(good + '\0'), empty);
        QCOMPARE(make(ImageFixture(size).u16(0, quint16(size)).u16(size - 2, 0xABCC)), empty);
        QCOMPARE(make(ImageFixture(size).u16(size - 2, 0xABCD)), empty);
    }

    void matchCorrectionCopiedFromAnInterfaceStaysEmpty()
    {
        KVMatchCorrection source(ImageFixture(72)
                                     .frame(70)
                                     .i16(4, 9)
                                     .i16(6, 4)
                                     .i16(8, 2)
                                     .raw(10, "Source")
                                     .f32(32, 0.1f)
                                     .u8(52, 1)
                                     .u8(53, 1));
        // The cast selects the constructor that takes the interface; without it the copy
        // constructor would run and the test would check something else.
        KVMatchCorrection copy(static_cast<Colorimeter::IMatchCorrection const &>(source));
        QVERIFY(copy.isEmpty());
        QCOMPARE(copy.dataIdentifier(), short(9));
        QCOMPARE(copy.dataVersion(), short(4));
        QCOMPARE(copy.identifierIndex(), short(2));
        QCOMPARE(copy.name(), QStringLiteral("Source"));
        QCOMPARE(copy.tristimulus().Y(), double(0.1f));
        // Both flags are set in the source, yet neither is carried over.
        QVERIFY(!copy.isEnabled());
        QVERIFY(!copy.isInitialized());
        // The copied bytes form a complete image: once passed through setData() they are accepted
        // and the record is no longer empty.
        QVERIFY(copy.setData(copy.data()));
        QVERIFY(!copy.isEmpty());
    }

    void referenceIlluminantImage()
    {
        // The description field runs from 31 to 43, and these 13 letters fill it without a closing
        // zero. Reading has to stop at the end of the field, or the float at 44 would be taken as
        // text.
        QByteArray const bytes = ImageFixture(68)
                                     .frame(66)
                                     .raw(10, "D65")
                                     .raw(31, "ABCDEFGHIJKLM")
                                     .f32(44, 0.3127f)
                                     .f32(48, 0.329f)
                                     .f32(52, 100.0f)
                                     .u16(56, 0x4242);
        KVReferenceIlluminant illuminant(bytes);
        QCOMPARE(illuminant.name(), QStringLiteral("D65"));
        QCOMPARE(illuminant.description(), QStringLiteral("ABCDEFGHIJKLM"));
        QCOMPARE(illuminant.CIEx(), double(0.3127f));
        QCOMPARE(illuminant.CIEy(), double(0.329f));
        QCOMPARE(illuminant.Y(), 100.0);
        QVERIFY(qAbs(illuminant.tristimulus().Y() - 100.0) < 1e-9);

        // The arguments are Y, x, y, but the image keeps x at 44, y at 48 and Y at 52.
        illuminant.setTristimulus(50.0, 0.25, 0.5);
        illuminant.setDescription(QStringLiteral("Daylight"));
        QByteArray const expected = ImageFixture(68)
                                        .raw(0, bytes)
                                        .raw(31, QByteArray("Daylight\0\0\0\0\0", 13))
                                        .f32(44, 0.25f)
                                        .f32(48, 0.5f)
                                        .f32(52, 50.0f);
        QCOMPARE(illuminant.data(), expected);

        // The values and the frame are carried over, but the description is not.
        KVReferenceIlluminant copy(
            static_cast<Colorimeter::IReferenceIlluminant const &>(illuminant));
        QVERIFY(copy.isEmpty());
        QVERIFY(copy.description().isEmpty());
        QCOMPARE(copy.Y(), 50.0);
        QCOMPARE(ImageFixture::u16At(copy.data(), 66), quint16(0xABCD));
    }

    void phosphorKeepsChromaticityOnly()
    {
        // The six floats are x and y for red, green and blue in turn, from 32 to 55; there is no
        // place for a luminance.
        QByteArray const bytes = ImageFixture(76)
                                     .frame(74)
                                     .f32(32, 0.64f)
                                     .f32(36, 0.33f)
                                     .f32(40, 0.3f)
                                     .f32(44, 0.6f)
                                     .f32(48, 0.15f)
                                     .f32(52, 0.06f);
        KVRGBPhosphor phosphor(bytes);
        QCOMPARE(phosphor.redCIEx(), double(0.64f));
        QCOMPARE(phosphor.greenCIEy(), double(0.6f));
        QCOMPARE(phosphor.blueCIEx(), double(0.15f));
        QCOMPARE(phosphor.red().Y(), 1.0);

        // The luminance 20.0 is lost, and Y reads 1.0 as before. The chromaticity passes through a
        // float, so 0.7 is compared with a tolerance.
        phosphor.setRed(Spectrane::Tristimulus::fromYxy(20.0, 0.7, 0.3));
        QCOMPARE(phosphor.red().Y(), 1.0);
        QVERIFY(qAbs(phosphor.redCIEx() - 0.7) < 1e-6);
        phosphor.setGreen(0.1, 0.2);
        phosphor.setBlue(0.3, 0.4);
        QByteArray const data = phosphor.data();
        QCOMPARE(ImageFixture::f32At(data, 40), 0.1f);
        QCOMPARE(ImageFixture::f32At(data, 44), 0.2f);
        QCOMPARE(ImageFixture::f32At(data, 48), 0.3f);
        QCOMPARE(ImageFixture::f32At(data, 52), 0.4f);
        // The setters must not write past the last coordinate, which ends at 55.
        QCOMPARE(data.mid(56), bytes.mid(56));

        KVRGBPhosphor copy(static_cast<Colorimeter::IRGBPhosphor const &>(phosphor));
        QVERIFY(copy.isEmpty());
        QCOMPARE(copy.data().mid(32, 24), data.mid(32, 24));
    }
};

VISTREL_TEST(TestSmallCorrections)
#include "tst_smallcorrections.moc"
