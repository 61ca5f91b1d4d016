#include "valuecheck.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>
#include <limits>

namespace Meter {

namespace {

QString tr(char const *text)
{
    return QCoreApplication::translate("Meter::ValueCheck", text);
}

bool isInfinityWord(QString const &text)
{
    QString word = text.trimmed().toLower();
    if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-')))
        word.remove(0, 1);
    return word == QLatin1String("inf") || word == QLatin1String("infinity");
}

// A number written out in the locale that the locale could not hold in a
// double: its digits say which way it left the range. 0 when the text is
// not such a number.
double outOfRange(QString const &text, QLocale const &locale)
{
    QString const point = QRegularExpression::escape(QString(locale.decimalPoint()));
    QRegularExpression const pattern(
        QStringLiteral("^([+-]?)(\\d*)(?:%1(\\d*))?[eE]([+-]?\\d+)$").arg(point));
    QRegularExpressionMatch const match = pattern.match(text);
    if (!match.hasMatch())
        return 0.0;
    QString const digits = match.captured(2) + match.captured(3);
    if (digits.isEmpty() || !digits.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return 0.0;
    double const sign = match.captured(1) == QLatin1String("-") ? -1.0 : 1.0;
    bool const huge = !match.captured(4).startsWith(QLatin1Char('-'));
    return sign
        * (huge ? std::numeric_limits<double>::infinity()
                : std::numeric_limits<double>::denorm_min());
}

} // namespace

ValueCheck ValueCheck::text(QString const &text, Kind kind, QLocale locale)
{
    QString const typed = text.trimmed();
    if (typed.isEmpty())
        return refused(tr("No value was entered."));
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double const value = locale.toDouble(typed, &ok);
    if (ok)
        return check(value, typed, kind);
    double const beyond = outOfRange(typed, locale);
    if (beyond != 0.0)
        return check(beyond, typed, kind);
    return refused(tr("\"%1\" is not a number.").arg(typed));
}

ValueCheck ValueCheck::number(double value, Kind kind)
{
    return check(value, QString::number(value, 'g', 9), kind);
}

ValueCheck ValueCheck::variant(QVariant const &value, Kind kind)
{
    if (value.userType() == QMetaType::QString)
        return text(value.toString(), kind, QLocale::c());
    if (!value.isValid() || value.isNull())
        return refused(tr("No value was entered."));
    bool ok = false;
    double const number = value.toDouble(&ok);
    if (!ok)
        return refused(tr("\"%1\" is not a number.").arg(value.toString()));
    return ValueCheck::number(number, kind);
}

double ValueCheck::smallest(Kind kind)
{
    return kind == UnsignedWord ? 0.0 : double(std::numeric_limits<float>::min());
}

double ValueCheck::largest(Kind kind)
{
    return kind == UnsignedWord ? 65535.0 : double(std::numeric_limits<float>::max());
}

QString ValueCheck::boundText(double bound, Kind kind)
{
    // Seven digits keep the shown bound inside the float range: 3.402823e+38
    // and 1.175494e-38 can themselves be written.
    return kind == UnsignedWord ? QString::number(qlonglong(bound))
                                : QString::number(bound, 'g', 7);
}

ValueCheck ValueCheck::check(double value, QString const &shown, Kind kind)
{
    if (std::isnan(value))
        return refused(tr("\"%1\" is not a number.").arg(shown));
    if (std::isinf(value) && isInfinityWord(shown))
        return refused(tr("\"%1\" is not a finite number.").arg(shown));
    if (kind == PositiveFloat && !(value > 0.0))
        return refused(tr("\"%1\" is not above 0; the value must be above 0.").arg(shown));
    if (kind == UnsignedWord && value < 0.0)
        return refused(tr("\"%1\" is below 0; the value must be 0 or more.").arg(shown));
    if (value > largest(kind))
        return refused(tr("\"%1\" is more than the meter can hold (at most %2).")
                           .arg(shown, boundText(largest(kind), kind)));
    if (kind == UnsignedWord && value != std::floor(value))
        return refused(tr("\"%1\" is not a whole number.").arg(shown));
    if (value < smallest(kind))
        return refused(tr("\"%1\" is closer to 0 than the meter can hold (at least %2).")
                           .arg(shown, boundText(smallest(kind), kind)));
    ValueCheck accepted;
    accepted.m_value = value;
    return accepted;
}

ValueCheck ValueCheck::refused(QString const &reason)
{
    ValueCheck refusal;
    refusal.m_refusal = reason;
    return refusal;
}

} // namespace Meter
