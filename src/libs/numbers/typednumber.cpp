#include "typednumber.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace Numbers {

namespace {

QString ruleText(char const *text)
{
    return QCoreApplication::translate("Numbers::TypedNumber", text);
}

QString ruleCountText(char const *text, int count)
{
    return QCoreApplication::translate("Numbers::TypedNumber", text, nullptr, count);
}

// A number with that many significant digits (as the general format
// rounds and trims it) written out in plain digits: a typed number takes no
// exponent, so none is shown where one could be typed back.
QString rulePlainText(double value, int precision, QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString const general = locale.toString(value, 'g', precision);
    if (!std::isfinite(value) || !general.contains(locale.exponential(), Qt::CaseInsensitive))
        return general;
    // The digits and the power of ten of the general format, from its
    // C-locale twin.
    QString const scientific = QString::number(value, 'e', qMax(0, precision - 1));
    int const mark = scientific.indexOf(QLatin1Char('e'));
    int const power = scientific.mid(mark + 1).toInt();
    QString digits = scientific.left(mark);
    bool const negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString whole;
    QString fraction;
    if (power < 0) {
        whole = QStringLiteral("0");
        fraction = QString(-power - 1, QLatin1Char('0')) + digits;
    } else if (power + 1 >= digits.size()) {
        whole = digits + QString(power + 1 - digits.size(), QLatin1Char('0'));
    } else {
        whole = digits.left(power + 1);
        fraction = digits.mid(power + 1);
    }
    QString text = negative ? QString(locale.negativeSign()) : QString();
    text += whole;
    if (!fraction.isEmpty())
        text += QString(locale.decimalPoint()) + fraction;
    return text;
}

// A bound as a user would type it: whole numbers in full, others with
// seven significant digits, never with digit grouping nor an exponent.
QString ruleBoundText(double bound, QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (bound == std::floor(bound) && std::fabs(bound) < 1e15)
        return locale.toString(bound, 'f', 0);
    return rulePlainText(bound, 7, locale);
}

// A narrow range is said whole; on a wide one (a float's) only the bound
// the value passed, which is shorter to read.
QString ruleRangeRefusal(double bottom, double top, bool bottomExcluded, double value,
                         QLocale const &locale)
{
    bool const hasBottom = std::isfinite(bottom);
    bool const hasTop = std::isfinite(top);
    QString const low = ruleBoundText(bottom, locale);
    QString const high = ruleBoundText(top, locale);
    if (hasBottom && hasTop && top - bottom <= 1e6)
        return bottomExcluded ? ruleText("Must be above %1 and at most %2.").arg(low, high)
                              : ruleText("Must be from %1 to %2.").arg(low, high);
    bool const tooLow = value < bottom || (bottomExcluded && value <= bottom);
    if (hasBottom && (tooLow || !hasTop))
        return bottomExcluded ? ruleText("Must be above %1.").arg(low)
                              : ruleText("Must be %1 or more.").arg(low);
    if (hasTop)
        return ruleText("Must be at most %1.").arg(high);
    return QString();
}

// The parts of a number written out in the locale: sign, digits before and
// after the point, exponent. Nothing matched when the text is no such number.
// The pattern of each locale's marks is compiled once (per thread), not at
// every key typed into a field.
QRegularExpressionMatch ruleWrittenNumber(QString const &text, QLocale const &locale)
{
    QString const marks
        = QString(locale.decimalPoint()) + locale.negativeSign() + locale.positiveSign();
    static thread_local QHash<QString, QRegularExpression> patterns;
    auto found = patterns.constFind(marks);
    if (found == patterns.constEnd()) {
        QString const point = QRegularExpression::escape(QString(locale.decimalPoint()));
        QString const minus = QRegularExpression::escape(QString(locale.negativeSign()));
        QString const plus = QRegularExpression::escape(QString(locale.positiveSign()));
        found = patterns.insert(
            marks,
            QRegularExpression(
                QStringLiteral("^(%2|%3|-|\\+)?(\\d*)(?:%1(\\d*))?(?:[eE]([+-]?\\d+))?$")
                    .arg(point, minus, plus)));
    }
    return found->match(text);
}

using RuleReading = TypedNumber::Reading;

// One answer to an exponent in every number field: a number box cannot
// show one (it writes its own digits back), so no field takes one.
QString ruleExponentRefusal()
{
    return ruleText("Type the number in plain digits, without an exponent.");
}

// Digits followed by an exponent mark without its digits ("1e", "2.5e-"):
// a number on its way to an exponent.
bool ruleUnfinishedExponent(QString const &text, QLocale const &locale)
{
    QString const point = QRegularExpression::escape(QString(locale.decimalPoint()));
    QRegularExpression const pattern(
        QStringLiteral("^[-+%2%3]?(\\d+(%1\\d*)?|%1\\d+)[eE][-+]?$")
            .arg(point, QRegularExpression::escape(QString(locale.negativeSign())),
                 QRegularExpression::escape(QString(locale.positiveSign()))));
    return pattern.match(text).hasMatch();
}

// A text of digits with a mark between them that is not the decimal point
// (a decimal comma where the point is read, or the reverse, or digit
// grouping): the mark, so that the reason names it; a null character when
// the text is not such a number.
QChar ruleForeignMark(QString const &text, QLocale const &locale)
{
    static QString const marks = QStringLiteral(",.'\u00a0\u202f\u2019");
    QChar const point = locale.decimalPoint();
    QChar foreign;
    bool digit = false;
    for (QChar const c : text) {
        if (c.isDigit()) {
            digit = true;
        } else if (marks.contains(c) || c == locale.groupSeparator()) {
            if (c != point && foreign.isNull())
                foreign = c;
        } else if (c != QLatin1Char('e') && c != QLatin1Char('E') && c != QLatin1Char('+')
                   && c != QLatin1Char('-') && c != locale.negativeSign()
                   && c != locale.positiveSign()) {
            return QChar();
        }
    }
    return digit ? foreign : QChar();
}

// Reads the text whole as a number of the locale. A number written out that
// a double cannot hold reads as infinite, or as 0, with `beyond` set, so
// that the range says why it is refused.
RuleReading ruleReadNumber(QString const &typed, QLocale const &locale)
{
    RuleReading reading;
    QString const text = typed.trimmed();
    if (text.isEmpty()) {
        reading.refusal = ruleText("Enter a number.");
        return reading;
    }
    QRegularExpressionMatch const match = ruleWrittenNumber(text, locale);
    QString const whole = match.captured(2);
    QString const fraction = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) {
        QString word = text.toLower();
        if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-')))
            word.remove(0, 1);
        bool const infinite = word == QLatin1String("inf") || word == QLatin1String("infinity");
        QChar const foreign = ruleForeignMark(text, locale);
        if (infinite)
            reading.refusal = ruleText("Not a finite number.");
        else if (ruleUnfinishedExponent(text, locale))
            reading.refusal = ruleExponentRefusal();
        else if (!foreign.isNull())
            reading.refusal
                = ruleText("Write decimals after \"%1\", without \"%2\" between digits.")
                      .arg(locale.decimalPoint())
                      .arg(foreign);
        else
            reading.refusal = ruleText("Not a number.");
        return reading;
    }
    bool const negative = !match.captured(1).isEmpty() && match.captured(1) != QLatin1String("+")
        && match.captured(1) != QString(locale.positiveSign());
    // An exponent too long for a number reads as the largest one: the value
    // is then out of any range anyway.
    QString const exponentText = match.captured(4);
    reading.exponent = !exponentText.isEmpty();
    bool exponentOk = true;
    qlonglong exponent = exponentText.isEmpty() ? 0 : exponentText.toLongLong(&exponentOk);
    if (!exponentOk)
        exponent = exponentText.startsWith(QLatin1Char('-')) ? -1000000000LL : 1000000000LL;
    reading.decimals = int(qBound(0LL, qlonglong(fraction.size()) - exponent, 1000000000LL));

    QByteArray const plain = QStringLiteral("%1.%2e%3")
                                 .arg(whole.isEmpty() ? QStringLiteral("0") : whole,
                                      fraction.isEmpty() ? QStringLiteral("0") : fraction)
                                 .arg(exponent)
                                 .toLatin1();
    double value = 0.0;
    std::from_chars_result const result
        = std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Which way it left the range: the power of ten of its first digit.
        QString const digits = whole + fraction;
        int const first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
        qlonglong const power = exponent + (whole.size() - 1) - first;
        value = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        reading.beyond = true;
    } else if (result.ec != std::errc() || result.ptr != plain.constData() + plain.size()) {
        reading.refusal = ruleText("Not a number.");
        return reading;
    }
    reading.value = negative ? -value : value;
    return reading;
}

} // namespace

TypedNumber::Limits TypedNumber::Limits::chromaticity()
{
    Limits limits;
    limits.top = 0.9999;
    limits.decimals = 4;
    limits.singlePrecision = true;
    return limits;
}

TypedNumber::Limits TypedNumber::Limits::luminance()
{
    Limits limits;
    limits.top = largestLuminance;
    limits.singlePrecision = true;
    return limits;
}

TypedNumber::Limits TypedNumber::Limits::factor()
{
    Limits limits;
    limits.top = std::numeric_limits<double>::infinity();
    limits.bottomExcluded = true;
    limits.singlePrecision = true;
    return limits;
}

TypedNumber::Reading TypedNumber::read(QString const &text)
{
    return ruleReadNumber(text, numberLocale());
}

QString TypedNumber::refusal(QString const &text, Limits const &limits)
{
    QLocale const locale = numberLocale();
    RuleReading const reading = ruleReadNumber(text, locale);
    bool const whole = limits.decimals == 0;
    if (!reading.refusal.isEmpty()) {
        // A field of whole numbers says so, whatever mark stands between
        // the digits.
        QChar const foreign = whole ? ruleForeignMark(text.trimmed(), locale) : QChar();
        if (!foreign.isNull() && reading.refusal != ruleExponentRefusal())
            return ruleText("Must be a whole number, without \"%1\" between digits.").arg(foreign);
        return reading.refusal;
    }
    if (reading.exponent)
        return ruleExponentRefusal();
    double const value = reading.value;
    double const largest = double(std::numeric_limits<float>::max());
    double const top = limits.singlePrecision ? qMin(limits.top, largest) : limits.top;
    double const bottom = limits.singlePrecision ? qMax(limits.bottom, -largest) : limits.bottom;
    // Digits written out that no double holds so close to 0: said so, where
    // 0 itself would be in range (or is the excluded bottom).
    bool const vanishing = reading.beyond && value == 0.0;
    if (vanishing && bottom <= 0.0 && top >= 0.0)
        return ruleText("Too close to 0 to be kept.");
    // Beyond what a float keeps where the field's own bound lies further
    // (or there is none): said so, never with the float's largest number as
    // a bound, which no one chose for the quantity.
    bool const floatBound = value > 0.0 ? !(limits.top <= largest) : !(limits.bottom >= -largest);
    if (limits.singlePrecision && !(std::fabs(value) <= largest) && floatBound)
        return ruleText("Too large to be kept.");
    if (!std::isfinite(value)) {
        bool const bounded = value > 0.0 ? std::isfinite(top) : std::isfinite(bottom);
        return bounded ? ruleRangeRefusal(bottom, top, limits.bottomExcluded, value, locale)
                       : ruleText("Too large to be kept.");
    }
    if (value < bottom || value > top || (limits.bottomExcluded && value <= bottom))
        return ruleRangeRefusal(bottom, top, limits.bottomExcluded, value, locale);
    if (limits.decimals >= 0 && reading.decimals > limits.decimals)
        return whole ? ruleText("Must be a whole number.")
                     : ruleCountText("At most %n decimals.", limits.decimals);
    bool const tiny = value != 0.0 && limits.singlePrecision
        && std::fabs(value) < double(std::numeric_limits<float>::min());
    if (vanishing || tiny)
        return ruleText("Too close to 0 to be kept.");
    return QString();
}

double TypedNumber::number(QString const &text, Limits const &limits)
{
    if (!refusal(text, limits).isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    return read(text).value;
}

QLocale TypedNumber::numberLocale()
{
    // The default locale is the system's unless a test sets another.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

void TypedNumber::showNumbersAsTyped()
{
    QLocale::setDefault(numberLocale());
}

QString TypedNumber::numberText(double value, char format, int precision)
{
    if (format == 'g' || format == 'G')
        return rulePlainText(value, precision, numberLocale());
    return numberLocale().toString(value, format, precision);
}

QString TypedNumber::shownNumbers(QString const &written)
{
    QChar const point = numberLocale().decimalPoint();
    if (point == QLatin1Char('.'))
        return written;
    QString shown = written;
    for (int at = 1; at + 1 < shown.size(); ++at)
        if (shown.at(at) == QLatin1Char('.') && shown.at(at - 1).isDigit()
            && shown.at(at + 1).isDigit())
            shown[at] = point;
    return shown;
}

} // namespace Numbers
