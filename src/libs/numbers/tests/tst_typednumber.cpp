/*
 * Runs typed texts through the named limits of typed numbers and checks whether each is taken and
 * which reason a refusal gives. QTest feeds the rows of each _data function one by one to the test
 * of the same name. The first table states the reason and value expected; the second holds only
 * texts, because there two sets of limits must give the same answer.
 */
#include <numbers/typednumber.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>
#include <limits>

using Numbers::TypedNumber;
using Limits = TypedNumber::Limits;

namespace {

// Goes through the data table as an int, which QTest can store without a metatype declared for the
// enum.
enum Rule { Chromaticity, Luminance, Factor };

Limits ruleNamed(int rule)
{
    // Factor is reached through default, so a rule added to the enum without its own case would be
    // tested as a factor.
    switch (rule) {
    case Chromaticity:
        return Limits::chromaticity();
    case Luminance:
        return Limits::luminance();
    default:
        return Limits::factor();
    }
}

// A number written out in plain digits: `zeros` zeros after the point, then
// a 1 ("0.0001" for 3), or a 1 followed by that many zeros when negative.
QString plainDigits(int zeros)
{
    // For example, -39 gives 1e39, above the largest float (about 3.4e38) but well within a
    // double.
    if (zeros < 0)
        return QString(QStringLiteral("1") + QString(-zeros, QLatin1Char('0')));
    return QString(QStringLiteral("0.") + QString(zeros, QLatin1Char('0')) + QStringLiteral("1"));
}

} // namespace

class TestTypedNumber : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each row; under a default locale with a decimal comma, "0.9999"
    // would be refused for its point.
    void init()
    {
        // The one locale of typed numbers is the default one.
        QLocale::setDefault(QLocale::c());
    }

    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // The rules forms share by name: a chromaticity coordinate 0 to 0.9999
    // with at most 4 decimals, a luminance 0 to a billion, a factor above 0;
    // each kept in single precision.
    void namedRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("value");

        // Marks the rows that expect a refusal, as TypedNumber::number returns NaN for a refused
        // text.
        double const none = std::numeric_limits<double>::quiet_NaN();
        QString const chromaticityRange = QStringLiteral("Must be from 0 to 0.9999.");
        QTest::newRow("x, largest") << int(Chromaticity) << "0.9999" << QString() << 0.9999;
        QTest::newRow("x, 0") << int(Chromaticity) << "0" << QString() << 0.0;
        QTest::newRow("x, 1") << int(Chromaticity) << "1" << chromaticityRange << none;
        QTest::newRow("x, below 0") << int(Chromaticity) << "-0.0001" << chromaticityRange << none;
        QTest::newRow("x, fifth decimal")
            << int(Chromaticity) << "0.31271" << QStringLiteral("At most 4 decimals.") << none;
        // 0.3 is in range and has few enough decimals: the exponent alone refuses it, before
        // either is checked.
        QTest::newRow("x, exponent")
            << int(Chromaticity) << "3e-1"
            << QStringLiteral("Type the number in plain digits, without an exponent.") << none;
        QTest::newRow("Y, a billion") << int(Luminance) << "1000000000" << QString() << 1e9;
        QTest::newRow("Y, 0") << int(Luminance) << "0" << QString() << 0.0;
        // A float would round this to 1000000000, so the row also holds the comparison to double
        // precision. The range is wider than 1e6, so the reason names only the bound passed.
        QTest::newRow("Y, above a billion")
            << int(Luminance) << "1000000001" << QStringLiteral("Must be at most 1000000000.")
            << none;
        QTest::newRow("Y, below 0")
            << int(Luminance) << "-1" << QStringLiteral("Must be 0 or more.") << none;
        QTest::newRow("factor, 0.5") << int(Factor) << "0.5" << QString() << 0.5;
        QTest::newRow("factor, 0")
            << int(Factor) << "0" << QStringLiteral("Must be above 0.") << none;
        QTest::newRow("factor, beyond a float")
            << int(Factor) << plainDigits(-39) << QStringLiteral("Too large to be kept.") << none;
        // 1e-46 is still a nonzero double, so it is refused for being below the smallest normal
        // float, not for reading as 0.
        QTest::newRow("factor, below the smallest float")
            << int(Factor) << plainDigits(45) << QStringLiteral("Too close to 0 to be kept.")
            << none;
        QTest::newRow("factor, empty")
            << int(Factor) << "" << QStringLiteral("Enter a number.") << none;
    }

    void namedRules()
    {
        QFETCH(int, rule);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(double, value);

        Limits const limits = ruleNamed(rule);
        QCOMPARE(TypedNumber::refusal(text, limits), refusal);
        double const taken = TypedNumber::number(text, limits);
        if (std::isnan(value))
            QVERIFY2(std::isnan(taken), qPrintable(QString::number(taken, 'g', 17)));
        else
            QCOMPARE(taken, value);
    }

    // The named rules keep single precision where the forms' own rules did
    // not (a chromaticity of the matrix and match wizards, the inspection's
    // references of 10 decimals): no text is refused or taken otherwise, nor
    // for another reason.
    void namedRulesRefuseAsTheFormsRulesDid_data()
    {
        QTest::addColumn<QString>("text");
        // plainDigits(3) and (4) have 4 and 5 decimals, either side of the chromaticity limit; (9)
        // and (10) do the same for 10 decimals. The 400s leave the range of a double, reading as 0
        // or infinity.
        QStringList const texts = { QStringLiteral("0.5"),
                                    QStringLiteral("0.9999"),
                                    QStringLiteral("-0"),
                                    QStringLiteral(" 0.3127 "),
                                    QStringLiteral("1000000000"),
                                    plainDigits(3),
                                    plainDigits(4),
                                    plainDigits(9),
                                    plainDigits(10),
                                    plainDigits(45),
                                    plainDigits(400),
                                    plainDigits(-39),
                                    plainDigits(-400),
                                    QStringLiteral("-") + plainDigits(45),
                                    QStringLiteral("1e-50"),
                                    QStringLiteral("0,5"),
                                    QStringLiteral("inf"),
                                    QStringLiteral("abc"),
                                    QString() };
        // The length tells apart texts that start alike: plainDigits(45) and plainDigits(400)
        // share their first 12 characters but have 48 and 403.
        for (QString const &text : texts)
            QTest::newRow(
                qPrintable(QStringLiteral("%1 characters: %2").arg(text.size()).arg(text.left(12))))
                << text;
    }

    void namedRulesRefuseAsTheFormsRulesDid()
    {
        QFETCH(QString, text);

        Limits handWritten;
        handWritten.top = 0.9999;
        handWritten.decimals = 4;
        QCOMPARE(TypedNumber::refusal(text, Limits::chromaticity()),
                 TypedNumber::refusal(text, handWritten));

        Limits luminance = Limits::luminance();
        // Decimals are checked before closeness to 0, so with 10 allowed, 1e-46 is refused for its
        // decimals under both limits. Without this cap, only the single-precision one would call
        // it too close to 0.
        luminance.decimals = 10;
        handWritten.top = 1e9;
        handWritten.decimals = 10;
        QCOMPARE(TypedNumber::refusal(text, luminance), TypedNumber::refusal(text, handWritten));
    }
};

VISTREL_TEST(TestTypedNumber)
#include "tst_typednumber.moc"
