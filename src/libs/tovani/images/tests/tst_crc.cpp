/*
 * Checks the CRC routines against fixed values and against each other. The byte-wise Crc16 is
 * pinned to constants first; the word-wise Crc16Array and Crc16Array3 are then held to it over the
 * same data.
 */
#include <testsupport/testregistry.h>
#include <tovani/images/crc.h>

#include <QTest>

class TestCrc : public QObject
{
    Q_OBJECT

private slots:
    void catalogueCheckValues()
    {
        QByteArray const digits("123456789");
        QCOMPARE(Crc8CCITT(0, digits.constData(), 9), quint8(0xF4));
        QCOMPARE(Crc16(0, digits.constData(), 9), quint16(0xBB3D));
        // A lone 1 bit in the last place makes Crc8CCITT return its polynomial, 0x07.
        quint8 one = 1;
        QCOMPARE(Crc8CCITT(0, &one, 1), quint8(0x07));
        QCOMPARE(Crc16(0, &one, 1), quint16(0xC0C1));
    }

    void crc16ContinuesFromInitialValue()
    {
        QByteArray const digits("123456789");
        // The CRC of the first four bytes becomes the start value for the other five; the result
        // must equal one pass over all nine.
        quint16 const head = Crc16(0, digits.constData(), 4);
        QCOMPARE(Crc16(head, digits.constData() + 4, 5), quint16(0xBB3D));
    }

    void threeResultsOverOneWord()
    {
        QByteArray const abcd("abcd");
        // Non-zero contents show that the results are overwritten and not used as start values.
        quint16 out[3] = { 1, 1, 1 };
        Crc16Array3(1, abcd.constData(), out);
        QCOMPARE(out[0], quint16(0x3997));
        QCOMPARE(out[1], quint16(0xB969));
        QCOMPARE(out[2], quint16(0x8B28));
        // The second result covers the bytes at offsets 0 and 2 of the word, the third those at 1
        // and 3.
        QCOMPARE(out[1], Crc16(0, "ac", 2));
        QCOMPARE(out[2], Crc16(0, "bd", 2));
    }

    void zeroWordsGiveZeros()
    {
        quint16 out[3] = { 7, 7, 7 };
        Crc16Array3(0, nullptr, out);
        QCOMPARE(out[0], quint16(0));
        QCOMPARE(out[1], quint16(0));
        QCOMPARE(out[2], quint16(0));
        QCOMPARE(Crc16Array(0, nullptr), quint16(0));
    }

    void arrayFormsAgreeWithByteForm()
    {
        QByteArray data;
        for (int i = 0; i < 4003; ++i)
            data.append(char((i * 37 + 11) & 0xFF));
        // 4003 / 4 gives 1000 words, so the comparisons cover bytes 0 to 3999.
        quint32 const words = quint32(data.size() / 4);
        QCOMPARE(Crc16Array(words, data.constData()), Crc16(0, data.constData(), words * 4));
        quint16 out[3];
        Crc16Array3(words, data.constData(), out);
        QCOMPARE(out[0], Crc16(0, data.constData(), words * 4));
        QByteArray even, odd;
        for (quint32 i = 0; i < words * 4; ++i)
            (i % 2 ? odd : even).append(data[int(i)]);
        QCOMPARE(out[1], Crc16(0, even.constData(), quint32(even.size())));
        QCOMPARE(out[2], Crc16(0, odd.constData(), quint32(odd.size())));
        // The trailing 3 bytes of the 4003 are outside every word.
        QByteArray changedTail = data;
        changedTail[4002] = char(~changedTail[4002]);
        quint16 again[3];
        Crc16Array3(words, changedTail.constData(), again);
        QCOMPARE(again[0], out[0]);
    }
};

VISTREL_TEST(TestCrc)
#include "tst_crc.moc"
