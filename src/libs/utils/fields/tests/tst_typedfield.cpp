// The one rule for typed fields: every key reaches the text, a text the
// field does not take is refused with its reason under the field (floating
// over the window: nothing else moves or resizes for it), and a spin box
// neither drops a key nor puts a number back over what was typed.
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using Utils::TypedField;
using Utils::TypedFieldValidator;

Q_DECLARE_METATYPE(std::function<TypedFieldValidator *(QObject *)>)

namespace {

using MakeRule = std::function<TypedFieldValidator *(QObject *)>;

double const floatMax = double(std::numeric_limits<float>::max());

// Selects what the field holds and types the text as keys, as a user does.
void retype(QWidget *field, QString const &text)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *box = qobject_cast<QAbstractSpinBox *>(field))
        box->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

QRect areaIn(QWidget const *widget, QWidget const *window)
{
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

} // namespace

class TestTypedField : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // Each rule against the texts that Qt's validators turned into other
    // numbers; the reasons are the sentences a user reads.
    void rules_data()
    {
        QTest::addColumn<MakeRule>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");

        MakeRule const chromaticity = [](QObject *parent) {
            auto *rule = TypedFieldValidator::number(0.0, 0.9999, parent);
            rule->setDecimals(4);
            return rule;
        };
        MakeRule const luminance = [](QObject *parent) {
            auto *rule = TypedFieldValidator::number(0.0, floatMax, parent);
            rule->setSinglePrecision(true);
            return rule;
        };
        MakeRule const factor = [](QObject *parent) {
            auto *rule = TypedFieldValidator::number(0.0, floatMax, parent);
            rule->setSinglePrecision(true);
            rule->setBottomExcluded(true);
            return rule;
        };
        MakeRule const duration
            = [](QObject *parent) { return TypedFieldValidator::integer(1, 1000, parent); };
        MakeRule const any = [](QObject *parent) {
            return TypedFieldValidator::number(-std::numeric_limits<double>::infinity(),
                                               std::numeric_limits<double>::infinity(), parent);
        };
        MakeRule const address
            = [](QObject *parent) { return TypedFieldValidator::ipv4Address(parent); };
        MakeRule const name = [](QObject *parent) { return TypedFieldValidator::name(20, parent); };
        MakeRule const meterName = [](QObject *parent) {
            auto *rule = TypedFieldValidator::name(33, parent);
            rule->setLatin1Only(true);
            return rule;
        };

        QString const range = QStringLiteral("Must be from 0 to 0.9999.");
        QString const exponent
            = QStringLiteral("Type the number in plain digits, without an exponent.");
        QTest::newRow("chromaticity") << chromaticity << "0.3127" << QString();
        QTest::newRow("chromaticity, exponent within the decimals")
            << chromaticity << "3.127e-1" << exponent;
        QTest::newRow("chromaticity, blanks around") << chromaticity << " 0.5 " << QString();
        QTest::newRow("chromaticity, fifth decimal") << chromaticity << "0.31271"
                                                     << "At most 4 decimals.";
        QTest::newRow("chromaticity, minus") << chromaticity << "-3" << range;
        QTest::newRow("chromaticity, 1") << chromaticity << "1" << range;
        QTest::newRow("chromaticity, 1e39") << chromaticity << "1e39" << exponent;
        QTest::newRow("chromaticity, 1e999") << chromaticity << "1e999" << exponent;
        QTest::newRow("chromaticity, -1e999") << chromaticity << "-1e999" << exponent;
        QTest::newRow("chromaticity, inf") << chromaticity << "inf"
                                           << "Not a finite number.";
        QTest::newRow("chromaticity, -infinity") << chromaticity << "-Infinity"
                                                 << "Not a finite number.";
        QTest::newRow("chromaticity, nan") << chromaticity << "nan"
                                           << "Not a number.";
        QTest::newRow("chromaticity, empty") << chromaticity << ""
                                             << "Enter a number.";
        QTest::newRow("chromaticity, letters") << chromaticity << "abc"
                                               << "Not a number.";
        QTest::newRow("chromaticity, decimal comma")
            << chromaticity << "0,5"
            << "Write decimals after \".\", without \",\" between digits.";
        QTest::newRow("luminance, grouping")
            << luminance << "1,000"
            << "Write decimals after \".\", without \",\" between digits.";
        QTest::newRow("luminance, 1.5e3") << luminance << "1.5e3" << exponent;
        QTest::newRow("luminance, exponent without digits") << luminance << "1e" << exponent;
        QTest::newRow("luminance, exponent without its power") << luminance << "2.5e-" << exponent;
        QTest::newRow("chromaticity, two points") << chromaticity << "0.3.1"
                                                  << "Not a number.";
        QTest::newRow("chromaticity, 300 digits")
            << chromaticity << QString(300, QLatin1Char('7')) << range;

        QString const floatTop
            = QStringLiteral("Must be at most 340282300000000000000000000000000000000.");
        QString const tenTo38 = QStringLiteral("1") + QString(38, QLatin1Char('0'));
        QTest::newRow("luminance, 10 to the 38 written out") << luminance << tenTo38 << QString();
        QTest::newRow("luminance, 0") << luminance << "0" << QString();
        QTest::newRow("luminance, 10 to the 39 is no float")
            << luminance << tenTo38 + QStringLiteral("0") << floatTop;
        QTest::newRow("luminance, 10 to the 999")
            << luminance << QStringLiteral("1") + QString(999, QLatin1Char('0')) << floatTop;
        QTest::newRow("luminance, -3") << luminance << "-3"
                                       << "Must be 0 or more.";
        QTest::newRow("luminance, -1e999") << luminance << "-1e999" << exponent;
        QTest::newRow("luminance, below the smallest float")
            << luminance << QStringLiteral("0.") + QString(39, QLatin1Char('0')) + "1"
            << "Too close to 0 to be kept.";
        QTest::newRow("luminance, below the smallest double")
            << luminance << QStringLiteral("0.") + QString(998, QLatin1Char('0')) + "1"
            << "Too close to 0 to be kept.";
        QTest::newRow("factor, 0") << factor << "0"
                                   << "Must be above 0.";
        QTest::newRow("factor, 1.5") << factor << "1.5" << QString();

        QString const durations = QStringLiteral("Must be from 1 to 1000.");
        QTest::newRow("duration, 100") << duration << "100" << QString();
        QTest::newRow("duration, 99999") << duration << "99999" << durations;
        QTest::newRow("duration, -5") << duration << "-5" << durations;
        QTest::newRow("duration, 0") << duration << "0" << durations;
        QTest::newRow("duration, 2.5") << duration << "2.5"
                                       << "Must be a whole number.";
        QTest::newRow("duration, 1e3") << duration << "1e3" << exponent;

        QTest::newRow("any number, -3") << any << "-3" << QString();
        QTest::newRow("any number, 10 to the 300 written out")
            << any << QStringLiteral("1") + QString(300, QLatin1Char('0')) << QString();
        QTest::newRow("any number, 10 to the 999 written out")
            << any << QStringLiteral("1") + QString(999, QLatin1Char('0'))
            << "Too large to be kept.";

        QTest::newRow("address") << address << "192.168.0.10" << QString();
        QTest::newRow("address, leading zeros") << address << "010.000.001.001" << QString();
        QTest::newRow("address, 999") << address << "999.1.1.1"
                                      << "Each number must be 0 to 255, not 999.";
        QTest::newRow("address, 256 last") << address << "10.0.0.256"
                                           << "Each number must be 0 to 255, not 256.";
        QString const shape
            = QStringLiteral("Four numbers 0 to 255 with dots between, like 192.168.0.10.");
        QTest::newRow("address, three parts") << address << "10.0.1" << shape;
        QTest::newRow("address, letters") << address << "abc" << shape;
        QTest::newRow("address, 1e39") << address << "1e39" << shape;
        QTest::newRow("address, empty") << address << ""
                                        << "Enter an address.";

        QTest::newRow("name") << name << "N/N/N" << QString();
        QTest::newRow("name, 20") << name << QString(20, QLatin1Char('n')) << QString();
        QTest::newRow("name, 21") << name << QString(21, QLatin1Char('n'))
                                  << "At most 20 characters, not 21.";
        QTest::newRow("name, 300")
            << name << QString(300, QLatin1Char('n')) << "At most 20 characters, not 300.";
        QTest::newRow("name, empty") << name << ""
                                     << "Enter a name.";
        QTest::newRow("meter name, Latin-1")
            << meterName << QStringLiteral("Z\u00fcrich 2") << QString();
        QTest::newRow("meter name, euro sign")
            << meterName << QStringLiteral("Lab \u20ac")
            << QStringLiteral("\"\u20ac\" cannot be stored: use Latin letters, digits and signs.");
    }

    void rules()
    {
        QFETCH(MakeRule, rule);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QObject owner;
        TypedFieldValidator *validator = rule(&owner);
        validator->setLocale(QLocale::c());
        QCOMPARE(validator->refusal(text), refusal);
        QString typed = text;
        int position = typed.size();
        QCOMPARE(validator->validate(typed, position),
                 refusal.isEmpty() ? QValidator::Acceptable : QValidator::Intermediate);
        // Nothing typed is ever changed by the rule.
        QCOMPARE(typed, text);
    }

    // The number a taken text stands for is the one written; a refused
    // text stands for none. In a locale with a decimal comma the point is
    // no decimal point.
    void numbers()
    {
        QObject owner;
        TypedFieldValidator *rule
            = TypedFieldValidator::number(-std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::infinity(), &owner);
        rule->setLocale(QLocale::c());
        QCOMPARE(rule->toNumber(QStringLiteral("-3")), -3.0);
        QCOMPARE(rule->toNumber(QStringLiteral("1") + QString(39, QLatin1Char('0'))), 1e39);
        QVERIFY(std::isnan(rule->toNumber(QStringLiteral("1e39"))));
        QCOMPARE(rule->toNumber(QStringLiteral("0.3127")), 0.3127);
        QVERIFY(std::isnan(rule->toNumber(QStringLiteral("1e999"))));
        QVERIFY(std::isnan(rule->toNumber(QStringLiteral("abc"))));
        QVERIFY(std::isnan(rule->toNumber(QString())));

        // The one locale of typed numbers is the default one (the
        // system's), whatever locale a form gives its validator.
        TestSupport::ShownLocale const german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(rule->toNumber(QStringLiteral("1,5")), 1.5);
        QCOMPARE(rule->toNumber(QStringLiteral("1,000")), 1.0);
        QCOMPARE(rule->refusal(QStringLiteral("1.5")),
                 QStringLiteral("Write decimals after \",\", without \".\" between digits."));
        QVERIFY(std::isnan(rule->toNumber(QStringLiteral("1.000"))));
        QVERIFY(std::isnan(rule->toNumber(QStringLiteral("1.5e3"))));
        QVERIFY(std::isnan(rule->toNumber(QStringLiteral("1,5e3"))));
        TypedFieldValidator *limited = TypedFieldValidator::number(0.0, 0.9999, &owner);
        QCOMPARE(limited->refusal(QStringLiteral("2")),
                 QStringLiteral("Must be from 0 to 0,9999."));
    }

    // A form takes a field's number as the field keeps it: a field of single
    // precision (a profile's, a meter's) keeps the float nearest the text,
    // others the double; under a rule of the form's own, the number a text
    // it takes reads as; a text the field refuses, a taken text that is no
    // number, or a field without a number rule, gives what the form asked
    // for in its stead.
    void numberOfAField()
    {
        QWidget form;
        auto *single = new QLineEdit(&form);
        TypedField::check(
            single, TypedFieldValidator::number(TypedFieldValidator::Limits::luminance(), single));
        auto *plain = new QLineEdit(&form);
        TypedField::check(plain, TypedFieldValidator::number(0.0, 10.0, plain));
        auto *name = new QLineEdit(&form);
        TypedField::check(name, TypedFieldValidator::name(8, name));

        single->setText(QStringLiteral("0.1"));
        plain->setText(QStringLiteral("0.1"));
        name->setText(QStringLiteral("0.1"));
        QCOMPARE(TypedFieldValidator::numberOf(single), double(0.1f));
        QVERIFY(double(0.1f) != 0.1);
        QCOMPARE(TypedFieldValidator::numberOf(plain), 0.1);
        QVERIFY(std::isnan(TypedFieldValidator::numberOf(name)));
        QCOMPARE(TypedFieldValidator::numberOf(name, 0.0), 0.0);
        QCOMPARE(TypedFieldValidator::numberOf(nullptr, -1.0), -1.0);

        // Refused: beyond the field's range, though it reads as a number.
        single->setText(QStringLiteral("2000000000"));
        plain->setText(QStringLiteral("11"));
        QVERIFY(std::isnan(TypedFieldValidator::numberOf(single)));
        QCOMPARE(TypedFieldValidator::numberOf(single, 0.0), 0.0);
        QCOMPARE(TypedFieldValidator::numberOf(plain, 0.0), 0.0);

        // A rule of the form's own: it takes the text the form showed
        // (beyond the bounds it checks what is typed against), an empty
        // field, and numbers from 0 to 1.
        auto *own = new QLineEdit(&form);
        QString const shown = QStringLiteral("1.25");
        TypedField::check(own,
                          TypedFieldValidator::custom(
                              [shown](QString const &text) {
                                  if (text.isEmpty() || text == shown)
                                      return QString();
                                  return Numbers::TypedNumber::refusal(text, { 0.0, 1.0 });
                              },
                              own));
        own->setText(QStringLiteral("0.5"));
        QCOMPARE(TypedFieldValidator::numberOf(own), 0.5);
        own->setText(shown);
        QCOMPARE(TypedFieldValidator::numberOf(own), 1.25);
        own->setText(QStringLiteral("2"));
        QCOMPARE(TypedFieldValidator::numberOf(own, -1.0), -1.0);
        own->setText(QString());
        QVERIFY(std::isnan(TypedFieldValidator::numberOf(own)));
    }

    // The words of a refusal fit the field: one of whole numbers says it
    // takes whole numbers whatever mark stands between the digits, one of
    // decimals names its decimal mark, and an exponent gets one answer in
    // every number field (typed line or number box, whole or not), before
    // its range is looked at.
    void refusalWording_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QString const exponent
            = QStringLiteral("Type the number in plain digits, without an exponent.");
        QString const wholeComma
            = QStringLiteral("Must be a whole number, without \",\" between digits.");
        QString const wholePoint
            = QStringLiteral("Must be a whole number, without \".\" between digits.");
        QString const pointComma
            = QStringLiteral("Write decimals after \".\", without \",\" between digits.");
        QString const commaPoint
            = QStringLiteral("Write decimals after \",\", without \".\" between digits.");
        struct Case
        {
            char const *locale;
            char const *typed;
            QString whole;
            QString decimal;
        };
        QList<Case> const cases {
            { "C", "1,5", wholeComma, pointComma },
            { "C", "1,000", wholeComma, pointComma },
            { "C", "1.5", QStringLiteral("Must be a whole number."), QString() },
            { "C", "1e2", exponent, exponent },
            { "C", "1.5e3", exponent, exponent },
            { "C", "1e39", exponent, exponent },
            { "C", "1e", exponent, exponent },
            { "C", "-3", QStringLiteral("Must be from 1 to 1000."),
              QStringLiteral("Must be from 0 to 1000.") },
            { "de_DE", "1.5", wholePoint, commaPoint },
            { "de_DE", "1.000", wholePoint, commaPoint },
            { "de_DE", "1,5", QStringLiteral("Must be a whole number."), QString() },
            { "de_DE", "1,5e3", exponent, exponent },
        };
        for (char const *kind : { "whole line", "whole box", "decimal line", "decimal box" })
            for (Case const &each : cases)
                QTest::addRow("%s, %s, %s", kind, each.locale, each.typed)
                    << kind << each.locale << each.typed
                    << (QByteArray(kind).startsWith("whole") ? each.whole : each.decimal);
    }

    void refusalWording()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestSupport::ShownLocale const shown { QLocale(locale) };
        bool const whole = kind.startsWith(QLatin1String("whole"));
        QWidget form;
        auto *layout = new QFormLayout(&form);
        QWidget *field = nullptr;
        if (kind.endsWith(QLatin1String("line"))) {
            auto *edit = new QLineEdit(&form);
            TypedFieldValidator *rule = whole ? TypedFieldValidator::integer(1, 1000, &form)
                                              : TypedFieldValidator::number(0, 1000, &form);
            if (!whole)
                rule->setDecimals(2);
            TypedField::check(edit, rule);
            field = edit;
        } else if (whole) {
            auto *box = new QSpinBox(&form);
            box->setRange(1, 1000);
            field = box;
        } else {
            auto *box = new QDoubleSpinBox(&form);
            box->setRange(0, 1000);
            box->setDecimals(2);
            field = box;
        }
        layout->addRow(QStringLiteral("Value"), field);
        if (auto *box = qobject_cast<QAbstractSpinBox *>(field))
            TypedField::check(box);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        retype(field, typed);
        QCOMPARE(TypedField::refusal(field), refusal);
        if (!refusal.isEmpty())
            QVERIFY(TypedField::of(field)->reasonLabel()->text().endsWith(refusal));
    }

    // Every kind of number box, in a locale with a decimal point and in one
    // with a decimal comma: a text with the other mark between its digits
    // (digit grouping, or the other locale's decimal mark) is refused with
    // its reason and the box keeps its value; Qt's own boxes read "1,5" as
    // 15 and "1,000" as 1000 in C.
    void spinBoxRefusesOtherMarks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        for (char const *kind :
             { "whole", "whole with suffix", "decimals 2", "decimals 0", "decimals 3 with prefix" })
            for (char const *locale : { "C", "de_DE" }) {
                // The mark that is not the locale's decimal point.
                char const *const marked[2][2] = { { "1,5", "1,000" }, { "1.5", "1.000" } };
                bool const german = qstrcmp(locale, "de_DE") == 0;
                for (char const *typed : marked[german ? 1 : 0])
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(kind, locale, typed)))
                        << kind << locale << typed;
            }
    }

    void spinBoxRefusesOtherMarks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        TestSupport::ShownLocale const shown { QLocale(locale) };
        QChar const mark = typed.at(1);
        QString const point
            = locale == QLatin1String("C") ? QStringLiteral(".") : QStringLiteral(",");
        QWidget form;
        auto *layout = new QFormLayout(&form);
        QAbstractSpinBox *box = nullptr;
        if (kind.startsWith(QLatin1String("whole"))) {
            auto *whole = new QSpinBox(&form);
            whole->setRange(0, 100000);
            whole->setValue(7);
            if (kind.endsWith(QLatin1String("suffix")))
                whole->setSuffix(QStringLiteral(" s"));
            box = whole;
        } else {
            auto *real = new QDoubleSpinBox(&form);
            real->setDecimals(kind.at(9).digitValue());
            real->setRange(0.0, 100000.0);
            real->setValue(7.0);
            if (kind.endsWith(QLatin1String("prefix")))
                real->setPrefix(QStringLiteral("x "));
            box = real;
        }
        layout->addRow(QStringLiteral("Value"), box);
        auto *next = new QLineEdit(&form);
        layout->addRow(QStringLiteral("Other"), next);
        TypedField *watch = TypedField::check(box);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy values(
            box,
            kind.startsWith(QLatin1String("whole"))
                ? QMetaMethod::fromSignal(qOverload<int>(&QSpinBox::valueChanged))
                : QMetaMethod::fromSignal(qOverload<double>(&QDoubleSpinBox::valueChanged)));

        retype(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        bool const whole
            = kind.startsWith(QLatin1String("whole")) || kind == QLatin1String("decimals 0");
        QCOMPARE(
            watch->reasonLabel()->text(),
            whole
                ? QStringLiteral("Must be a whole number, without \"%1\" between digits.").arg(mark)
                : QStringLiteral("Write decimals after \"%1\", without \"%2\" between "
                                 "digits.")
                      .arg(point, QString(mark)));
        QCOMPARE(TypedField::refusal(box), watch->reasonLabel()->text());
        QVERIFY(watch->reasonLabel()->isVisible());
        QVERIFY(box->text().contains(typed));
        QCOMPARE(box->property("value").toDouble(), 7.0);
        if (!values.isEmpty())
            QCOMPARE(values.last().first().toDouble(), 7.0);
    }

    // What a number box takes is the number its text is written as: in
    // each locale its own decimal mark, no exponent (the box cannot show
    // one), and the value is the text's.
    void spinBoxTakesTheWrittenNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("taken");
        QTest::addColumn<QString>("refusal");
        QString const exponent
            = QStringLiteral("Type the number in plain digits, without an exponent.");
        QTest::newRow("C, 1.5") << "C"
                                << "1.5" << 1.5 << QString();
        QTest::newRow("C, 1000") << "C"
                                 << "1000" << 1000.0 << QString();
        QTest::newRow("C, 1.5e3") << "C"
                                  << "1.5e3" << 7.0 << exponent;
        QTest::newRow("C, 1e") << "C"
                               << "1e" << 7.0 << exponent;
        QTest::newRow("de_DE, 1,5") << "de_DE"
                                    << "1,5" << 1.5 << QString();
        QTest::newRow("de_DE, 1,000") << "de_DE"
                                      << "1,000" << 1.0 << QString();
        QTest::newRow("de_DE, 1,5e3") << "de_DE"
                                      << "1,5e3" << 7.0 << exponent;
    }

    void spinBoxTakesTheWrittenNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, taken);
        QFETCH(QString, refusal);
        TestSupport::ShownLocale const shown { QLocale(locale) };
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *box = new QDoubleSpinBox(&form);
        box->setDecimals(3);
        box->setRange(0.0, 100000.0);
        box->setValue(7.0);
        layout->addRow(QStringLiteral("Value"), box);
        auto *next = new QLineEdit(&form);
        layout->addRow(QStringLiteral("Other"), next);
        TypedField::check(box);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        retype(box, typed);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(TypedField::refusal(box), refusal);
        QCOMPARE(box->value(), taken);
        if (!refusal.isEmpty())
            QCOMPARE(box->text(), typed);
    }

    // Typed key by key into a form: the text is kept as typed, the reason
    // stands under the field, no edit is finished while it is refused, and
    // the form knows. A good text takes the reason away.
    void lineEditKeepsTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("1e39") << "1e39"
                              << "Type the number in plain digits, without an exponent.";
        QTest::newRow("-3") << "-3"
                            << "Must be 0 or more.";
        QTest::newRow("inf") << "inf"
                             << "Not a finite number.";
        QTest::newRow("letters") << "abc"
                                 << "Not a number.";
        QTest::newRow("emptied") << ""
                                 << "Enter a number.";
    }

    void lineEditKeepsTheText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *other = new QLineEdit(&form);
        layout->addRow(QStringLiteral("Name"), other);
        auto *field = new QLineEdit(QStringLiteral("12.5"), &form);
        layout->addRow(QStringLiteral("Y"), field);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &form);
        layout->addRow(buttons);
        auto *rule = TypedFieldValidator::number(0.0, floatMax, &form);
        rule->setSinglePrecision(true);
        rule->setLocale(QLocale::c());
        TypedField *watch = TypedField::check(field, rule);
        QVERIFY(watch);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(TypedField::allAccepted(&form));
        QLabel *reason = watch->reasonLabel();
        QVERIFY(!reason->isVisible());
        QRect const buttonsArea = areaIn(buttons, &form);

        QSignalSpy finished(field, &QLineEdit::editingFinished);
        QSignalSpy accepted(watch, &TypedField::acceptedChanged);
        retype(field, typed);
        QCOMPARE(field->text(), typed);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(field->text(), typed);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(TypedField::refusal(field), refusal);
        QCOMPARE(TypedField::firstRefusal(&form), refusal);
        QVERIFY(reason->isVisible());
        QVERIFY(reason->text().endsWith(refusal));
        QVERIFY(!accepted.isEmpty());
        QCOMPARE(accepted.last().first().toBool(), false);
        QCOMPARE(areaIn(buttons, &form), buttonsArea);

        retype(field, QStringLiteral("350"));
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(finished.count(), 1);
        QVERIFY(TypedField::allAccepted(&form));
        QVERIFY(!reason->isVisible());
        QCOMPARE(rule->toNumber(field->text()), 350.0);
    }

    // An empty field nobody typed into asks quietly (the form cannot go on);
    // text the program puts there that the rule refuses is said at once. A
    // field the form hides, disables or makes read-only counts for nothing,
    // and hiding it hides its line; a read-only one looks read-only.
    void whatCounts()
    {
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *field = new QLineEdit(&form);
        layout->addRow(QStringLiteral("x"), field);
        auto *rule = TypedFieldValidator::number(0.0, 0.9999, &form);
        rule->setLocale(QLocale::c());
        TypedField *watch = TypedField::check(field, rule);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(TypedField::firstRefusal(&form), QStringLiteral("Enter a number."));
        QVERIFY(!watch->reasonLabel()->isVisible());

        field->setText(QStringLiteral("1.5"));
        QVERIFY(watch->reasonLabel()->isVisible());
        QCOMPARE(watch->reasonLabel()->text(), QStringLiteral("Must be from 0 to 0.9999."));

        // Read-only, it takes nothing and looks it: drawn on the window's
        // colour, not the white of a field that takes typing.
        QColor const editable = field->palette().color(QPalette::Base);
        QVERIFY(editable != form.palette().color(QPalette::Window));
        field->setReadOnly(true);
        QVERIFY(TypedField::allAccepted(&form));
        QVERIFY(!watch->reasonLabel()->isVisible());
        QCOMPARE(field->palette().color(QPalette::Base), form.palette().color(QPalette::Window));
        field->setReadOnly(false);
        QCOMPARE(field->palette().color(QPalette::Base), editable);
        field->setEnabled(false);
        QVERIFY(TypedField::allAccepted(&form));
        field->setEnabled(true);
        QVERIFY(!TypedField::allAccepted(&form));

        field->hide();
        QVERIFY(TypedField::allAccepted(&form));
        QVERIFY(!watch->reasonLabel()->isVisible());
        field->show();
        QVERIFY(field->isVisible());
        QVERIFY(watch->reasonLabel()->isVisible());
        QVERIFY(!TypedField::allAccepted(&form));
    }

    // A fixed-size dialog (a form of three fields and its buttons, the last
    // field at the foot, free room between): a refused text in any field
    // shows its reason floating, whole, inside the window, over no field and
    // no button (under the first field lies the second: the reason goes to
    // the room the dialog keeps above its buttons, led by the field's name),
    // in the field's tool tip too after the form's own, and lets clicks
    // through; the field is framed while refused; nothing else moves or
    // resizes, neither then nor when a taken text is typed back.
    void reasonMovesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // Whether the reason stands apart from its field (led by its name).
        QTest::addColumn<bool>("apart");
        QString const long_ = QStringLiteral("N/").repeated(150);
        for (char const *field : { "x", "y", "z" }) {
            // Under X lies Y, and above X no room: its reason stands apart,
            // in the room the dialog keeps above its buttons, just under Y,
            // where Y's own lies; above Z the free room.
            bool const apart = QLatin1String(field) == QLatin1String("x");
            QTest::addRow("%s, 300 characters", field)
                << field << long_ << QStringLiteral("Not a number.") << apart;
            QTest::addRow("%s, 1e39", field)
                << field << QStringLiteral("1e39")
                << QStringLiteral("Type the number in plain digits, without an exponent.") << apart;
            QTest::addRow("%s, -3", field)
                << field << QStringLiteral("-3") << QStringLiteral("Must be 0 or more.") << apart;
        }
    }

    void reasonMovesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(bool, apart);
        QDialog dialog;
        dialog.setFixedSize(230, 320);
        auto *column = new QVBoxLayout(&dialog);
        auto *form = new QFormLayout;
        column->addLayout(form);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        column->addWidget(buttons);
        column->addStretch();
        auto *foot = new QFormLayout;
        column->addLayout(foot);
        QMap<QString, QLineEdit *> fields;
        for (char const *name : { "x", "y", "z" }) {
            auto *edit = new QLineEdit(QStringLiteral("0.5"));
            edit->setObjectName(QLatin1String(name));
            edit->setToolTip(QStringLiteral("The value %1").arg(QLatin1String(name)));
            auto *rule = TypedFieldValidator::number(0.0, floatMax, &dialog);
            rule->setSinglePrecision(true);
            rule->setLocale(QLocale::c());
            (QLatin1String(name) == QLatin1String("z") ? foot : form)
                ->addRow(QString::fromLatin1(name).toUpper(), edit);
            TypedField::check(edit, rule);
            fields.insert(QLatin1String(name), edit);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(TypedField::allAccepted(&dialog));
        QLineEdit *edit = fields.value(field);
        QLabel *reason = TypedField::of(edit)->reasonLabel();
        QMap<QWidget *, QRect> const before = TestSupport::widgetPlaces(&dialog);

        retype(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(TypedField::refusal(edit), refusal);
        QCOMPARE(TestSupport::widgetPlaces(&dialog), before);
        QVERIFY(reason->isVisible());
        QRect const place = areaIn(reason, &dialog);
        QRect const fieldPlace = areaIn(edit, &dialog);
        QString const where = QStringLiteral("%1, %2, %3, %4")
                                  .arg(place.x())
                                  .arg(place.y())
                                  .arg(place.width())
                                  .arg(place.height());
        QVERIFY2(dialog.rect().contains(place), qPrintable(where));
        QVERIFY(reason->height() >= reason->heightForWidth(reason->width()));
        QMap<QWidget *, QRect> const inputs = TestSupport::inputPlaces(&dialog);
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
            QVERIFY2(!it.value().intersects(place),
                     qPrintable(where
                                + QStringLiteral(" over %1 at %2, %3, %4, %5")
                                      .arg(it.key()->metaObject()->className())
                                      .arg(it.value().x())
                                      .arg(it.value().y())
                                      .arg(it.value().width())
                                      .arg(it.value().height())));
        // Beside its field it says the reason alone; apart from it, led by
        // the field's name.
        QCOMPARE(reason->text(),
                 apart ? QStringLiteral("%1: %2").arg(field.toUpper(), refusal) : refusal);
        if (!apart)
            QVERIFY(place.bottom() < fieldPlace.top() || place.top() > fieldPlace.bottom());
        // The field is framed in the reason's colour.
        auto *frame = dialog.findChild<QWidget *>(QStringLiteral("typedFieldFrame"));
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(areaIn(frame, &dialog), fieldPlace);
        // A click there reaches what lies under the reason.
        QVERIFY(dialog.childAt(place.center()) != reason);
        // The tool tip says why, after the form's own words.
        QPoint const middle = edit->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, edit->mapToGlobal(middle));
        QCoreApplication::sendEvent(edit, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("The value %1\n%2").arg(field, refusal));
        QToolTip::hideText();
        QCOMPARE(edit->toolTip(), QStringLiteral("The value %1").arg(field));

        retype(edit, QStringLiteral("0.25"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(TypedField::allAccepted(&dialog));
        QVERIFY(!reason->isVisible());
        QVERIFY(!frame->isVisible());
        QCOMPARE(TestSupport::widgetPlaces(&dialog), before);
    }

    // A reason follows its field: a scroll of the area that holds it, and
    // out of sight with the field (scrolled out of view, hidden, its tab
    // page left) and back with it.
    void reasonFollowsTheField()
    {
        QWidget window;
        window.resize(260, 200);
        auto *column = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        column->addWidget(tabs);
        auto *scroll = new QScrollArea;
        tabs->addTab(scroll, QStringLiteral("Fields"));
        tabs->addTab(new QWidget, QStringLiteral("Other"));
        auto *content = new QWidget;
        auto *form = new QFormLayout(content);
        QList<QLineEdit *> edits;
        for (int row = 0; row < 12; ++row) {
            auto *edit = new QLineEdit(QStringLiteral("1"));
            auto *rule = TypedFieldValidator::number(0.0, 10.0, &window);
            rule->setLocale(QLocale::c());
            TypedField::check(edit, rule);
            form->addRow(QStringLiteral("Row %1").arg(row), edit);
            edits << edit;
        }
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit *edit = edits.at(1);
        QLabel *reason = TypedField::of(edit)->reasonLabel();
        retype(edit, QStringLiteral("11"));
        QVERIFY(reason->isVisible());
        auto const under = [&] {
            return areaIn(reason, &window).top() == areaIn(edit, &window).bottom() + 1
                && areaIn(reason, &window).left() == areaIn(edit, &window).left();
        };
        QVERIFY(under());
        int const top = areaIn(reason, &window).top();

        scroll->verticalScrollBar()->setValue(10);
        QTRY_VERIFY(under());
        QCOMPARE(areaIn(reason, &window).top(), top - 10);
        QVERIFY(reason->isVisible());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTRY_VERIFY(!reason->isVisible());
        scroll->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(reason->isVisible());
        QVERIFY(under());

        edit->hide();
        QVERIFY(!reason->isVisible());
        edit->show();
        QTRY_VERIFY(reason->isVisible());
        tabs->setCurrentIndex(1);
        QVERIFY(!reason->isVisible());
        tabs->setCurrentIndex(0);
        QTRY_VERIFY(reason->isVisible());
        QVERIFY(under());

        // The window narrowed: the line wraps inside it, whole.
        window.resize(160, 200);
        QTRY_VERIFY(areaIn(reason, &window).right() < window.width());
        QVERIFY(reason->height() >= reason->heightForWidth(reason->width()));
    }

    // A length limit is said, not enforced by cutting: the field keeps all
    // it is given and shows the limit.
    void lengthLimitIsShown()
    {
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *field = new QLineEdit(&form);
        field->setMaxLength(17);
        layout->addRow(QStringLiteral("Name"), field);
        TypedField *watch = TypedField::check(field, TypedFieldValidator::name(17, &form));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(field->toolTip(), QStringLiteral("At most 17 characters."));
        QString const long_
            = QString(150, QLatin1Char('N')).replace(QLatin1Char('N'), QStringLiteral("N/"));
        field->setText(long_);
        QCOMPARE(field->text(), long_);
        QCOMPARE(watch->reasonLabel()->text(), QStringLiteral("At most 17 characters, not 300."));
        QVERIFY(watch->reasonLabel()->isVisible());
    }

    // A spin box from 1 to 1000 holding 100: what Qt made of the typed
    // text, and what it is now.
    void spinBoxKeepsTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QString const range = QStringLiteral("Must be from 1 to 1000.");
        // Qt: "999", "5", back to "100".
        QTest::newRow("99999") << "99999" << range;
        QTest::newRow("-5") << "-5" << range;
        QTest::newRow("0") << "0" << range;
        QTest::newRow("1e39") << "1e39"
                              << "Type the number in plain digits, without an exponent.";
        QTest::newRow("letters") << "abc"
                                 << "Not a number.";
        QTest::newRow("emptied") << ""
                                 << "Enter a number.";
    }

    void spinBoxKeepsTheText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *box = new QSpinBox(&form);
        box->setRange(1, 1000);
        box->setValue(100);
        layout->addRow(QStringLiteral("On"), box);
        auto *next = new QLineEdit(&form);
        layout->addRow(QStringLiteral("Other"), next);
        TypedField *watch = TypedField::check(box);
        QVERIFY(watch);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy values(box, qOverload<int>(&QSpinBox::valueChanged));

        retype(box, typed);
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), typed);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(box->text(), typed);
        QCOMPARE(TypedField::refusal(box), refusal);
        QVERIFY(watch->reasonLabel()->isVisible());
        QCOMPARE(watch->reasonLabel()->text(), refusal);
        // The value is the one before the typing, whatever the digits on
        // the way were ("9", "99" and "999" are numbers of the box).
        QCOMPARE(box->value(), 100);
        if (!values.isEmpty())
            QCOMPARE(values.last().first().toInt(), 100);

        retype(box, QStringLiteral("250"));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->value(), 250);
        QCOMPARE(box->text(), QStringLiteral("250"));
        QVERIFY(!watch->reasonLabel()->isVisible());
        QVERIFY(TypedField::allAccepted(&form));
    }

    // A date field under the same rule: a text that is no date in the
    // field's format, or one outside its dates, stays as typed and is
    // refused with the reason; the date stays the one before. A date in the
    // format is taken as that date.
    void dateField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("taken");
        QTest::addColumn<QString>("refusal");
        QDate const before(2030, 1, 5);
        QString const notADate = QStringLiteral("Not a date: write it like Jan/5/2030.");
        QTest::newRow("1,5") << "1,5" << before << notADate;
        QTest::newRow("letters") << "letters" << before << notADate;
        QTest::newRow("day 32") << "Jan/32/2030" << before << notADate;
        QTest::newRow("before the first date")
            << "Jan/1/2030" << before << "Must be Jan/2/2030 or later.";
        QTest::newRow("a date") << "Mar/7/2031" << QDate(2031, 3, 7) << QString();
    }

    void dateField()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, taken);
        QFETCH(QString, refusal);
        TestSupport::ShownLocale const shown { QLocale::c() };
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *box = new QDateTimeEdit(&form);
        box->setDisplayFormat(QStringLiteral("MMM/d/yyyy"));
        box->setMinimumDate(QDate(2030, 1, 2));
        box->setDate(QDate(2030, 1, 5));
        layout->addRow(QStringLiteral("Due"), box);
        auto *next = new QLineEdit(&form);
        layout->addRow(QStringLiteral("Other"), next);
        TypedField *watch = TypedField::check(box);
        QVERIFY(watch);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(TypedField::allAccepted(&form));
        // The user selects the whole date and types over it.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Return);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(TypedField::refusal(box), refusal);
        QCOMPARE(box->date(), taken);
        if (!refusal.isEmpty()) {
            QCOMPARE(box->text(), typed);
            QVERIFY(watch->reasonLabel()->isVisible());
            QCOMPARE(watch->reasonLabel()->text(), refusal);
        }
    }

    // The decimals and the suffix of a double spin box are its own rule.
    void doubleSpinBox()
    {
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *box = new QDoubleSpinBox(&form);
        box->setRange(0.0, 10.0);
        box->setDecimals(2);
        box->setSuffix(QStringLiteral(" ms"));
        box->setValue(5.0);
        box->setLocale(QLocale::c());
        layout->addRow(QStringLiteral("Exposure"), box);
        TypedField::checkSpinBoxes(&form);
        TypedField *watch = TypedField::of(box);
        QVERIFY(watch);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The suffix stays out of the selection.
        retype(box, QStringLiteral("1.234"));
        QCOMPARE(box->text(), QStringLiteral("1.234 ms"));
        QCOMPARE(TypedField::refusal(box), QStringLiteral("At most 2 decimals."));
        retype(box, QStringLiteral("-1"));
        QCOMPARE(TypedField::refusal(box), QStringLiteral("Must be from 0 to 10."));
        QCOMPARE(box->value(), 5.0);
        retype(box, QStringLiteral("7.25"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->value(), 7.25);
        QVERIFY(TypedField::allAccepted(&form));
    }

    // The two texts over every kind of number box the programs
    // use: whole and with decimals, with a prefix or a suffix, and with a
    // special value text (an exposure's "Auto", a duration's "Off"), shown
    // or not. Qt's own boxes read "1,5" as 15 and "1,000" as 1000; each box
    // here refuses both with the reason under it, keeps the text and keeps
    // the value it had, whether left by Enter or by going to the next field.
    void everySpinBoxKindRefusesGroupedDigits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        for (char const *kind :
             { "whole", "whole with prefix", "whole with special text",
               "whole showing its special text", "decimals 0", "decimals 2",
               "decimals 2 with suffix", "decimals 3 with prefix and suffix",
               "decimals 1 with special text", "decimals 1 showing its special text" })
            for (char const *typed : { "1,5", "1,000" })
                for (bool const byEnter : { true, false })
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1, %2, %3")
                            .arg(QLatin1String(kind), QLatin1String(typed),
                                 byEnter ? QStringLiteral("Enter") : QStringLiteral("left"))))
                        << kind << typed << byEnter;
    }

    void everySpinBoxKindRefusesGroupedDigits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        TestSupport::ShownLocale const shown { QLocale::c() };
        bool const whole = kind.startsWith(QLatin1String("whole"));
        bool const special = kind.endsWith(QLatin1String("special text"));
        // A box showing its special text holds its minimum.
        bool const atMinimum = kind.contains(QLatin1String("showing"));
        double const before = atMinimum ? 0.0 : 7.0;
        QWidget form;
        auto *layout = new QFormLayout(&form);
        QAbstractSpinBox *box = nullptr;
        if (whole) {
            auto *number = new QSpinBox(&form);
            number->setRange(0, 100000);
            if (kind.contains(QLatin1String("prefix")))
                number->setPrefix(QStringLiteral("n = "));
            if (special)
                number->setSpecialValueText(QStringLiteral("Off"));
            number->setValue(int(before));
            box = number;
        } else {
            auto *number = new QDoubleSpinBox(&form);
            number->setDecimals(kind.at(9).digitValue());
            number->setRange(0.0, 100000.0);
            if (kind.contains(QLatin1String("prefix")))
                number->setPrefix(QStringLiteral("t = "));
            if (kind.contains(QLatin1String("suffix")))
                number->setSuffix(QStringLiteral(" ms"));
            if (special)
                number->setSpecialValueText(QStringLiteral("Auto"));
            number->setValue(before);
            box = number;
        }
        layout->addRow(QStringLiteral("Value"), box);
        auto *next = new QLineEdit(&form);
        layout->addRow(QStringLiteral("Other"), next);
        TypedField::checkSpinBoxes(&form);
        TypedField *watch = TypedField::of(box);
        QVERIFY(watch);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (atMinimum)
            QCOMPARE(box->text(), box->specialValueText());
        QSignalSpy values(
            box,
            whole ? QMetaMethod::fromSignal(qOverload<int>(&QSpinBox::valueChanged))
                  : QMetaMethod::fromSignal(qOverload<double>(&QDoubleSpinBox::valueChanged)));

        retype(box, typed);
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());

        // Written in the C locale: "." is its decimal mark, and no digits
        // are grouped; a box of whole numbers says it takes whole numbers.
        bool const noDecimals = whole || kind.contains(QLatin1String("decimals 0"));
        QString const reason = noDecimals
            ? QStringLiteral("Must be a whole number, without \",\" between digits.")
            : QStringLiteral("Write decimals after \".\", without \",\" between digits.");
        QCOMPARE(TypedField::refusal(box), reason);
        QVERIFY(watch->reasonLabel()->isVisible());
        QVERIFY(watch->reasonLabel()->text().endsWith(reason));
        QVERIFY2(box->text().contains(typed), qPrintable(box->text()));
        QCOMPARE(box->property("value").toDouble(), before);
        for (QList<QVariant> const &value : values)
            QCOMPARE(value.first().toDouble(), before);
        QVERIFY(!TypedField::allAccepted(&form));
    }

    // A box that goes out of sight holding a refused text (its panel or
    // window hidden, a pop-up closed) keeps the value it had: Qt's box
    // reads its text as it hides, and "1,5" became 15 and "1,000" 1000,
    // written into a KV-900 whose setup pop-up closed.
    void hiddenBoxKeepsItsValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("1,5") << "1,5";
        QTest::newRow("1,000") << "1,000";
    }

    void hiddenBoxKeepsItsValue()
    {
        QFETCH(QString, typed);
        TestSupport::ShownLocale const shown { QLocale::c() };
        QWidget form;
        auto *layout = new QFormLayout(&form);
        auto *box = new QDoubleSpinBox(&form);
        box->setRange(0.0, 100000.0);
        box->setDecimals(2);
        box->setValue(7.0);
        layout->addRow(QStringLiteral("Y"), box);
        TypedField::check(box);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy values(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
        retype(box, typed);
        QVERIFY(!TypedField::refusal(box).isEmpty());
        form.hide();
        QCOMPARE(box->value(), 7.0);
        bool const untouched
            = std::all_of(values.cbegin(), values.cend(),
                          [](QList<QVariant> const &value) { return value.first() == 7.0; });
        QVERIFY(untouched);
    }
};

VISTREL_TEST(TestTypedField)
#include "tst_typedfield.moc"
