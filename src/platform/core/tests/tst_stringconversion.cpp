/*
 * Tests StringConversion, which stores text in byte fields of a fixed width and reads it back.
 * Text that is too long is cut at the width, and text that fills the field exactly has no room for
 * an end mark, so the reader has to stop at the width. The tests also cover fields that are used
 * again, fields that touch each other, and null pointers or widths that are not positive.
 */
#include <core/stringconversion.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <array>

using Core::StringConversion;

class TestStringConversion : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsAndCutsAtTheWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");

        QTest::newRow("fits") << "KV-510" << 9 << "KV-510";
        QTest::newRow("exactly the width") << "123456789" << 9 << "123456789";
        QTest::newRow("cut at the width") << "1234567890AB" << 9 << "123456789";
        QTest::newRow("empty") << "" << 17 << "";
        // A character beyond ASCII must come back as the same single character.
        QTest::newRow("latin-1") << QString::fromUtf8("Lamp \u00b5W") << 13
                                 << QString::fromUtf8("Lamp \u00b5W");
        QTest::newRow("width one") << "AB" << 1 << "A";
    }

    void roundTripsAndCutsAtTheWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);

        // Guard bytes on both sides catch writes outside the field.
        std::array<unsigned char, 64> image;
        image.fill(0xEE);
        // The field starts at byte 8. With a width of 9 it covers 8 to 16, which leaves 0 to 7 and
        // 17 to 63 as guards; the widest row, 17, ends at 24.
        StringConversion::toChar(text, image.data() + 8, width);
        // When the text fills the field, the next byte is a guard, so a reader that ran past the
        // width would add 0xEE characters to the result.
        QCOMPARE(StringConversion::fromChar(image.data() + 8, width), expected);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(int(image[size_t(i)]), 0xEE);
        for (size_t i = size_t(8 + width); i < image.size(); ++i)
            QCOMPARE(int(image[i]), 0xEE);
    }

    void shorterTextHidesTheLongerOne()
    {
        std::array<unsigned char, 21> field {};
        StringConversion::toChar(QStringLiteral("A long illuminant"), field.data(), 21);
        // Only 3 of the 17 old characters are overwritten. Without an end mark or clearing, the
        // field would read "D65ong illuminant".
        StringConversion::toChar(QStringLiteral("D65"), field.data(), 21);
        QCOMPARE(StringConversion::fromChar(field.data(), 21), QStringLiteral("D65"));
    }

    void backToBackFieldsStayApart()
    {
        std::array<unsigned char, 18> image {};
        StringConversion::toChar(QStringLiteral("SN0000001"), image.data(), 9);
        // The first text fills all its 9 bytes, and this one starts right behind it. Reading the
        // first field beyond its width would give "SN0000001KV-610".
        StringConversion::toChar(QStringLiteral("KV-610"), image.data() + 9, 9);
        QCOMPARE(StringConversion::fromChar(image.data(), 9), QStringLiteral("SN0000001"));
        QCOMPARE(StringConversion::fromChar(image.data() + 9, 9), QStringLiteral("KV-610"));
    }

    void zeroFieldsAndBadArgumentsReadEmpty()
    {
        std::array<unsigned char, 10> field {};
        // A zero in the first byte means empty text, not ten zero characters.
        QVERIFY(StringConversion::fromChar(field.data(), 10).isEmpty());
        QVERIFY(StringConversion::fromChar(nullptr, 10).isEmpty());
        QVERIFY(StringConversion::fromChar(field.data(), 0).isEmpty());
        QVERIFY(StringConversion::fromChar(field.data(), -3).isEmpty());
        // Storing to a null pointer or with a negative width must do nothing; the last check shows
        // that the field is still all zero.
        StringConversion::toChar(QStringLiteral("x"), nullptr, 10);
        StringConversion::toChar(QStringLiteral("x"), field.data(), -1);
        QVERIFY(StringConversion::fromChar(field.data(), 10).isEmpty());
    }
};

VISTREL_TEST(TestStringConversion)
#include "tst_stringconversion.moc"
