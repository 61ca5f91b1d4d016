#pragma once

// Numbers as the screen shows them, judged apart from the product's rules:
// which decimal marks the texts a user reads hold, a number read there, and
// that number typed into a field as a user types it.

#include <numbers/typednumber.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextDocument>

#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>

namespace TestSupport {

// The default locale (the one the programs take from the system, as they
// start) for the life of a test case, then the one before.
class ShownLocale
{
public:
    explicit ShownLocale(QLocale const &locale)
    {
        QLocale::setDefault(locale);
        Numbers::TypedNumber::showNumbersAsTyped();
    }
    ~ShownLocale() { QLocale::setDefault(m_before); }
    ShownLocale(ShownLocale const &) = delete;
    ShownLocale &operator=(ShownLocale const &) = delete;

private:
    QLocale m_before;
};

// The given locale as the default one for the life of a test, then the one
// before: as a test program has the system's locale, with the system's
// number options (whole numbers grouped), not the typed numbers' form that
// the programs take as they start (ShownLocale). A test class that holds one
// as its first member has it in all its functions, whatever the machine's
// locale.
class DefaultLocale
{
public:
    explicit DefaultLocale(QLocale locale)
    {
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        QLocale::setDefault(locale);
    }
    ~DefaultLocale() { QLocale::setDefault(m_before); }
    DefaultLocale(DefaultLocale const &) = delete;
    DefaultLocale &operator=(DefaultLocale const &) = delete;

private:
    QLocale m_before;
};

// A text as a user reads it: rich text as its plain words.
inline QString shownPlainText(QString const &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Dates and times hold marks between digits that are no decimal marks.
inline bool shownIsDateOrTime(QString const &text)
{
    static QRegularExpression const date(
        QStringLiteral("\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4}|\\d{1,2}:\\d{2}"));
    return date.match(text).hasMatch();
}

// The numbers written with a mark between digits in the texts: one line
// for each whose mark is not the default locale's decimal mark, or that
// holds more than one (digit grouping). Dates and times are passed over.
inline QStringList foreignDecimalMarks(QStringList const &texts)
{
    QStringList problems;
    QChar const point = QLocale().decimalPoint();
    static QRegularExpression const marked(QStringLiteral("\\d+(?:[.,'\\x{a0}]\\d+)+"));
    for (QString const &each : texts) {
        QString const text = shownPlainText(each);
        if (shownIsDateOrTime(text))
            continue;
        QRegularExpressionMatchIterator it = marked.globalMatch(text);
        while (it.hasNext()) {
            QString const number = it.next().captured();
            int marks = 0;
            bool foreign = false;
            for (QChar const c : number) {
                if (c.isDigit())
                    continue;
                ++marks;
                foreign = foreign || c != point;
            }
            if (foreign || marks > 1)
                problems << QStringLiteral("\"%1\" in \"%2\"").arg(number, text.left(80));
        }
    }
    return problems;
}

// A number as written in the default locale, read apart from the product:
// its decimal mark made a point, read by the C++ stream of the classic
// locale. NaN when it is no such number.
inline double shownValue(QString const &written)
{
    QString text = written.trimmed();
    text.replace(QLocale().decimalPoint(), QLatin1Char('.'));
    std::istringstream stream(text.toStdString());
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    return stream.fail() || !stream.eof() ? std::numeric_limits<double>::quiet_NaN() : value;
}

// The first number with decimals the texts show whose value fits; empty
// when they show none.
inline QString decimalNumberIn(QStringList const &texts, std::function<bool(double)> const &fits)
{
    QString const point = QRegularExpression::escape(QString(QLocale().decimalPoint()));
    QRegularExpression const number(QStringLiteral("-?\\d+%1\\d+").arg(point));
    for (QString const &each : texts) {
        QString const text = shownPlainText(each);
        if (shownIsDateOrTime(text))
            continue;
        QRegularExpressionMatchIterator it = number.globalMatch(text);
        while (it.hasNext()) {
            QString const found = it.next().captured();
            if (fits(shownValue(found)))
                return found;
        }
    }
    return QString();
}

// Typed into the field as a user does: what it holds selected and typed
// over, then the field left with Tab.
inline void typeInto(QWidget *field, QString const &text)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *box = qobject_cast<QAbstractSpinBox *>(field))
        box->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The number the field took: a number box's value, a typed line's reading as
// written.
inline double typedValue(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        auto const *rule = qobject_cast<Utils::TypedFieldValidator const *>(edit->validator());
        return rule ? rule->toNumber(edit->text()) : std::numeric_limits<double>::quiet_NaN();
    }
    return field->property("value").toDouble();
}

} // namespace TestSupport
