// Numbers typed for a meter: what is taken, and why the rest is refused.
// The float bounds are IEEE 754 single precision's published ones (largest
// 3.40282347e+38, smallest normal 1.17549435e-38); a dark offset is a
// 16-bit unsigned word (0..65535).
#include <meter/valuecheck.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QVariant>

#include <limits>

using Meter::ValueCheck;

// QTest columns hold their cells by metatype, so Kind has to be declared as one before addColumn,
// the row's << and QFETCH can use it below.
Q_DECLARE_METATYPE(ValueCheck::Kind)

class ValueCheckTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // Qt Test runs this before typedText and then calls typedText once per row. Each row must
    // stream its cells in the order and with the types of the columns: text, kind, locale, number,
    // refusal. A refused row still gives 0.0 as its number, because typedText compares the value
    // in every case.
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ValueCheck::Kind>("kind");
        QTest::addColumn<QString>("locale");
        // Either the number taken, or the refusal in words.
        QTest::addColumn<double>("taken");
        // An empty refusal means the text is accepted. The number alone cannot tell, since 0.0
        // stands both for a refusal and for an accepted 0, as in "cell 0" and "offset 0".
        QTest::addColumn<QString>("refusal");

        ValueCheck::Kind const factor = ValueCheck::PositiveFloat;
        ValueCheck::Kind const offset = ValueCheck::UnsignedWord;
        QString const c = QStringLiteral("C");
        QTest::newRow("factor 1.25") << "1.25" << factor << c << 1.25 << "";
        QTest::newRow("factor with blanks") << " 2.5 " << factor << c << 2.5 << "";
        // Numbers are typed in plain digits: an exponent is refused as in
        // every number field.
        QString const exponent
            = QStringLiteral("Type the number in plain digits, without an exponent.");
        // Builds very large and very small numbers without an exponent, which would be refused
        // before their size mattered: "1" + zeros(39) is 10 to the 39, and "0." + zeros(38) + "1"
        // is 10 to the -39.
        auto const zeros = [](int count) { return QString(count, QLatin1Char('0')); };
        QTest::newRow("factor written with an exponent") << "1e3" << factor << c << 0.0 << exponent;
        // Eight digits and 31 zeros make 39 digits, so the text is 3.4028234e38, just under the
        // largest float.
        QTest::newRow("largest float")
            << "34028234" + zeros(31) << factor << c << 3.4028234e38 << "";
        // After 37 zeros the first 1 is the 38th decimal, which gives 1.1754944e-38, just above
        // the smallest normal float.
        QTest::newRow("smallest normal float")
            << "0." + zeros(37) + "11754944" << factor << c << 1.1754944e-38 << "";
        QTest::newRow("inf") << "inf" << factor << c << 0.0 << "Not a finite number.";
        QTest::newRow("-inf") << "-inf" << factor << c << 0.0 << "Not a finite number.";
        QTest::newRow("NaN") << "NaN" << factor << c << 0.0 << "Not a number.";
        // 10 to the 308 still fits a double, while 10 to the 400 further down does not. Both must
        // get the same refusal, so an overflow while reading the text may not come out as "Not a
        // finite number."
        QTest::newRow("10 to the 308: beyond a float")
            << "1" + zeros(308) << factor << c << 0.0 << "Too large to be kept.";
        QTest::newRow("10 to the 39: just beyond a float")
            << "1" + zeros(39) << factor << c << 0.0 << "Too large to be kept.";
        QTest::newRow("10 to the 400: beyond a double")
            << "1" + zeros(400) << factor << c << 0.0 << "Too large to be kept.";
        QTest::newRow("10 to the -39: below a normal float")
            << "0." + zeros(38) + "1" << factor << c << 0.0 << "Too close to 0 to be kept.";
        // A double turns this into 0, yet the refusal must differ from that of a typed "0": the
        // digits are not all zero, so "Must be above 0." would mislead.
        QTest::newRow("10 to the -400: below a double")
            << "0." + zeros(399) + "1" << factor << c << 0.0 << "Too close to 0 to be kept.";
        // Too large for a float as well, but the way it is written is refused ahead of its size.
        QTest::newRow("1e39") << "1e39" << factor << c << 0.0 << exponent;
        QTest::newRow("-3") << "-3" << factor << c << 0.0 << "Must be above 0.";
        QTest::newRow("0") << "0" << factor << c << 0.0 << "Must be above 0.";
        QTest::newRow("-0") << "-0" << factor << c << 0.0 << "Must be above 0.";
        QTest::newRow("letters") << "abc" << factor << c << 0.0 << "Not a number.";
        // Not a complete number, yet it gets the exponent's refusal and not "Not a number."
        QTest::newRow("an exponent without digits") << "1e" << factor << c << 0.0 << exponent;
        QTest::newRow("empty") << "" << factor << c << 0.0 << "Enter a number.";
        QTest::newRow("blanks") << "   " << factor << c << 0.0 << "Enter a number.";
        // A comma is no decimal point in C and no digit grouping either: it
        // is never read as 15 or as 1500.
        QString const pointOnly
            = QStringLiteral("Write decimals after \".\", without \",\" between digits.");
        QTest::newRow("comma in C") << "1,5" << factor << c << 0.0 << pointOnly;
        QTest::newRow("grouping in C") << "1,500" << factor << c << 0.0 << pointOnly;
        QTest::newRow("German comma") << "1,5" << factor << "de_DE" << 1.5 << "";
        // Grouping is refused rather than read as 1000 or as 1. The refusal names the locale's own
        // signs, so comma and point swap places compared with the C rows.
        QTest::newRow("German grouping")
            << "1.000" << factor << "de_DE" << 0.0
            << "Write decimals after \",\", without \".\" between digits.";
        QTest::newRow("German exponent") << "1,5e39" << factor << "de_DE" << 0.0 << exponent;
        QTest::newRow("German beyond a float")
            << "15" + zeros(38) << factor << "de_DE" << 0.0 << "Too large to be kept.";

        // The quantities' own bounds: a factor within three decades of 1, a
        // reference at most a billion, a matrix cell within 1000 of 0.
        ValueCheck::Kind const span = ValueCheck::Factor;
        QString const factorSpan = QStringLiteral("Must be from 0.001 to 1000.");
        // Both ends of the span belong to it: 1000 and 0.001 are taken, 1000.1 and 0.0009 are not.
        QTest::newRow("factor 1000") << "1000" << span << c << 1000.0 << "";
        QTest::newRow("factor 0.001") << "0.001" << span << c << 0.001 << "";
        QTest::newRow("factor 1000.1") << "1000.1" << span << c << 0.0 << factorSpan;
        QTest::newRow("factor 0.0009") << "0.0009" << span << c << 0.0 << factorSpan;
        // For this kind the span's refusal replaces the general ones: 0 does not get "Must be
        // above 0.", nor 10 to the 39 "Too large to be kept."
        QTest::newRow("factor 0") << "0" << span << c << 0.0 << factorSpan;
        QTest::newRow("factor 10 to the 39") << "1" + zeros(39) << span << c << 0.0 << factorSpan;
        ValueCheck::Kind const reference = ValueCheck::Reference;
        QTest::newRow("reference 1e9") << "1" + zeros(9) << reference << c << 1e9 << "";
        // 11 and eight zeros make 1.1e9, over the inclusive bound of 1e9 taken in the row before.
        QTest::newRow("reference 1.1e9")
            << "11" + zeros(8) << reference << c << 0.0 << "Must be at most 1000000000.";
        QTest::newRow("reference 0") << "0" << reference << c << 0.0 << "Must be above 0.";
        ValueCheck::Kind const cell = ValueCheck::MatrixCell;
        QTest::newRow("cell -1000") << "-1000" << cell << c << -1000.0 << "";
        QTest::newRow("cell 0") << "0" << cell << c << 0.0 << "";
        QTest::newRow("cell -1000.5")
            << "-1000.5" << cell << c << 0.0 << "Must be from -1000 to 1000.";

        QTest::newRow("offset 0") << "0" << offset << c << 0.0 << "";
        QTest::newRow("offset 65535") << "65535" << offset << c << 65535.0 << "";
        QTest::newRow("offset 1e3") << "1e3" << offset << c << 0.0 << exponent;
        QTest::newRow("offset 65536")
            << "65536" << offset << c << 0.0 << "Must be from 0 to 65535.";
        QTest::newRow("offset -3") << "-3" << offset << c << 0.0 << "Must be from 0 to 65535.";
        QTest::newRow("offset 12.5") << "12.5" << offset << c << 0.0 << "Must be a whole number.";
        // Must neither be taken as offset 0, which is what a double would make of it, nor be
        // refused as not whole.
        QTest::newRow("offset 10 to the -400")
            << "0." + zeros(399) + "1" << offset << c << 0.0 << "Too close to 0 to be kept.";
        QTest::newRow("offset inf") << "inf" << offset << c << 0.0 << "Not a finite number.";
        QTest::newRow("offset 10 to the 39")
            << "1" + zeros(39) << offset << c << 0.0 << "Must be from 0 to 65535.";
        QTest::newRow("offset nan") << "nan" << offset << c << 0.0 << "Not a number.";
    }

    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(ValueCheck::Kind, kind);
        QFETCH(QString, locale);
        QFETCH(double, taken);
        QFETCH(QString, refusal);
        // The one locale of typed numbers is the default one.
        QLocale const before;
        // ValueCheck::text gets no locale argument, so the row's locale has to be the default one
        // during the call. The old default is saved first and put back before the comparisons,
        // because a failing QCOMPARE returns at once and would leave, say, de_DE set for the
        // following rows.
        QLocale::setDefault(QLocale(locale));
        ValueCheck const result = ValueCheck::text(typed, kind);
        QLocale::setDefault(before);
        QCOMPARE(result.refusal(), refusal);
        QCOMPARE(result.isAccepted(), refusal.isEmpty());
        // QCOMPARE allows doubles a tiny relative difference, but against 0.0 it allows none, so a
        // refused text must give a value equal to 0.
        QCOMPARE(result.value(), taken);
    }

    // A number given as a number, and a table cell's value either way.
    void numbersAndVariants_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<double>("taken");
        QTest::addColumn<QString>("refusal");
        double const infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("1.25") << QVariant(1.25) << 1.25 << "";
        // A finite double beyond a float's range. Given as a number it is refused for its size,
        // whereas the text "1e39" below is refused for its exponent.
        QTest::newRow("1e308") << QVariant(1e308) << 0.0 << "Too large to be kept.";
        QTest::newRow("infinity") << QVariant(infinity) << 0.0 << "Not a finite number.";
        // This variant holds an int, not a double, so whole-number variants are covered too.
        QTest::newRow("-3") << QVariant(-3) << 0.0 << "Must be above 0.";
        QTest::newRow("text 2.75") << QVariant(QStringLiteral("2.75")) << 2.75 << "";
        QTest::newRow("text 1e39") << QVariant(QStringLiteral("1e39")) << 0.0
                                   << "Type the number in plain digits, without an exponent.";
        // An invalid variant is refused in the same words as an empty text.
        QTest::newRow("nothing") << QVariant() << 0.0 << "Enter a number.";
    }

    void numbersAndVariants()
    {
        QFETCH(QVariant, given);
        QFETCH(double, taken);
        QFETCH(QString, refusal);
        ValueCheck const result = ValueCheck::variant(given, ValueCheck::PositiveFloat);
        QCOMPARE(result.refusal(), refusal);
        QCOMPARE(result.value(), taken);
    }

    // Every number the check takes as a factor is one a 32-bit float holds
    // without turning into infinity or 0.
    void takenFactorsFitAFloat()
    {
        QStringList const typedNumbers { QStringLiteral("34028234") + QString(31, QLatin1Char('0')),
                                         QStringLiteral("0.") + QString(37, QLatin1Char('0'))
                                             + QStringLiteral("11754944"),
                                         QStringLiteral("0.001"), QStringLiteral("65535") };
        for (QString const &typed : typedNumbers) {
            ValueCheck const result = ValueCheck::text(typed, ValueCheck::PositiveFloat);
            QVERIFY2(result.isAccepted(), qPrintable(typed));
            // The narrowing rounds to the nearest float: 3.4028234e38 becomes exactly the largest
            // float and 1.1754944e-38 exactly the smallest normal one, so the limits below must
            // include equality.
            float const stored = float(result.value());
            QVERIFY(stored > 0.0f);
            QVERIFY(stored <= std::numeric_limits<float>::max());
            // For floating types min() is the smallest positive normal number, not the most
            // negative one, so this also rules out subnormal results.
            QVERIFY(stored >= std::numeric_limits<float>::min());
        }
    }
};

VISTREL_TEST(ValueCheckTest)
#include "tst_valuecheck.moc"
