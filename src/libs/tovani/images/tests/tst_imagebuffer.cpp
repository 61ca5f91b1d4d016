/*
 * Exercises ImageBuffer, a fixed-size byte image with typed fields at byte offsets, and the free
 * functions around it. Images built by ImageFixture serve as the reference: they are read through
 * the buffer's getters, compared with what its setters write, and passed to isImage, which judges
 * length, size word and end marker. The remaining tests pin the limits: offsets outside the image,
 * numbers too large for their target, and times a 32-bit count of seconds cannot hold.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/images/imagebuffer.h>

#include <testsupport/testregistry.h>

#include <QTest>

#include <limits>

using Tovani::ImageBuffer;

class TestImageBuffer : public QObject
{
    Q_OBJECT

private slots:
    void readsAndWritesLittleEndianFields()
    {
        // The fields have different widths and bytes, so a swapped byte order or a wrong sign
        // shows: 0xFE must come back as 254 and the word at 2 as -2.
        QByteArray const bytes = ImageFixture(32)
                                     .u16(0, 32)
                                     .i16(2, -2)
                                     .u32(4, 0x01020304)
                                     .f32(8, 1.5f)
                                     .f64(12, -0.25)
                                     .u8(20, 0xFE)
                                     .u16(30, 0xABCD);
        ImageBuffer image(32);
        QVERIFY(image.assign(bytes));
        QCOMPARE(int(image.u16(0)), 32);
        QCOMPARE(int(image.i16(2)), -2);
        QCOMPARE(image.u32(4), quint32(0x01020304));
        QCOMPARE(image.f32(8), 1.5f);
        QCOMPARE(image.f64(12), -0.25);
        QCOMPARE(int(image.u8(20)), 0xFE);
        QVERIFY(Tovani::isImage(bytes, 32, 30));

        ImageBuffer written(32);
        written.setU16(0, 32);
        written.setI16(2, -2);
        written.setU32(4, 0x01020304);
        written.setF32(8, 1.5f);
        written.setF64(12, -0.25);
        written.setU8(20, 0xFE);
        written.setU16(30, 0xABCD);
        // Bytes 22 to 29 are set by neither side, so the comparison also needs both to start with
        // the same filler.
        QCOMPARE(written.bytes(), bytes);
    }

    void accessOutsideTheImageIsHarmless_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("negative") << -1;
        QTest::newRow("past the end") << 16;
        // Adding a field's width to this offset exceeds the int range (2147483646 + 2), so a
        // bounds check written as offset + width would overflow.
        QTest::newRow("far away") << std::numeric_limits<int>::max() - 1;
        QTest::newRow("most negative") << std::numeric_limits<int>::min();
    }

    void accessOutsideTheImageIsHarmless()
    {
        QFETCH(int, offset);
        ImageBuffer image(16);
        // A non-zero filling makes a stray write of zeros visible.
        image.fill(0, 16, char(0x5A));
        QByteArray const before = image.bytes();
        image.setU16(offset, 1);
        image.setU32(offset, 1);
        image.setF64(offset, 1.0);
        image.setText(offset, 9, QStringLiteral("SERIALNUM"));
        // At offset -1 most of these 40 bytes would land inside the image; the write must be
        // dropped whole, not trimmed to start at 0.
        image.write(offset, QByteArray(40, 'x'));
        image.fill(offset, 9, 0);
        QCOMPARE(image.bytes(), before);
        QCOMPARE(image.u32(offset), quint32(0));
        QCOMPARE(image.f64(offset), 0.0);
        QVERIFY(image.text(offset, 9).isEmpty());
        QVERIFY(image.mid(offset, 2).isEmpty());
    }

    void writeIsCutAtTheImageEnd()
    {
        ImageBuffer image(8);
        image.write(6, QByteArray("abcd"));
        // Only "ab" fits at 6 and 7. The explicit length 8 is needed because the literal begins
        // with zero bytes.
        QCOMPARE(image.bytes(), QByteArray("\0\0\0\0\0\0ab", 8));
    }

    void acceptanceTest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good") << ImageFixture(52).frame(50).bytes() << true;
        // The rejected rows from here on each spoil one property. Here the image is a byte short,
        // so the marker moves to 49, where it still fits.
        QTest::newRow("short") << ImageFixture(51).u16(0, 52).u16(49, 0xABCD).bytes() << false;
        QTest::newRow("long") << ImageFixture(53).u16(0, 52).u16(50, 0xABCD).bytes() << false;
        QTest::newRow("size word") << ImageFixture(52).u16(0, 50).u16(50, 0xABCD).bytes() << false;
        QTest::newRow("marker") << ImageFixture(52).u16(0, 52).u16(50, 0xABCC).bytes() << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void acceptanceTest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QCOMPARE(Tovani::isImage(bytes, 52, 50), accepted);
    }

    void narrowingAndClamping()
    {
        using namespace Tovani;
        QCOMPARE(toFloat(1e300), std::numeric_limits<float>::infinity());
        QCOMPARE(toFloat(-1e300), -std::numeric_limits<float>::infinity());
        QCOMPARE(toFloat(0.1), 0.1f);
        QCOMPARE(int(clampToU16(70000.0)), 65535);
        QCOMPARE(int(clampToU16(-1.0)), 0);
        QCOMPARE(int(clampToU16(std::numeric_limits<double>::quiet_NaN())), 0);
        QCOMPARE(int(clampToU16(12.9)), 12);
        // 65656 must stop at 65535; a plain cast to 16 bits would give 120.
        QCOMPARE(int(clampToU16(qint64(65536 + 120))), 65535);
        QCOMPARE(int(clampToI16(qint64(40000))), 32767);
        QVERIFY(fuzzyEqualShifted(1.0f, 1.000001f));
        QVERIFY(!fuzzyEqualShifted(1.0f, 1.01f));
        QVERIFY(!fuzzyEqualShifted(1.0f, std::numeric_limits<float>::quiet_NaN()));
    }

    void timeStamps()
    {
        using namespace Tovani;
        QCOMPARE(timeFromSeconds(0), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(secondsFromTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC)),
                 quint32(86400));
        // All bits set stands for "no time": an invalid time gives it, and so does one before
        // 1970, whose count of seconds would be negative.
        QCOMPARE(secondsFromTime(QDateTime()), quint32(0xFFFFFFFF));
        QCOMPARE(secondsFromTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0), Qt::UTC)),
                 quint32(0xFFFFFFFF));
    }
};

VISTREL_TEST(TestImageBuffer)
#include "tst_imagebuffer.moc"
