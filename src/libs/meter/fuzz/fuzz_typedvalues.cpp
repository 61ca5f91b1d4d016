// Feeds outside text to the one rule of typed fields and to the one check
// of a number for a meter, under limits and in a locale from the input.
//
// Every rule: a text is taken exactly when its refusal is empty, and a
// refused one is Intermediate, never Invalid (no key is dropped); a refusal
// is a sentence, and under limits a form could have (bounds that are
// numbers, in order, and where the rule keeps floats, finite ones well
// inside a float's range) never names the largest float ("3.402823e+38"),
// a bound no one chose for a quantity. Limits no form has (reversed, none,
// or at a float's end) are held to the verdict alone: the float's range is
// then all the bounds there are.
//
// Numbers (number, integer): a text taken reads as a finite number within
// the bounds (above the bottom where it is excluded), a whole one for a
// whole-number rule, one a float keeps (none closer to 0 than the smallest
// normal float, none beyond the largest) where the rule keeps floats; a
// plain number written with the locale's marks reads as the C library reads
// it with a point; a refused one reads as no number; the number a taken
// text stands for, written with 17 digits, reads back as that number.
//
// Addresses: taken exactly when four decimal numbers 0 to 255 stand with
// dots between (blanks around aside), and then Qt reads the same address.
// Names: taken exactly when not empty, at most the length, and of Latin-1
// alone where the rule asks.
//
// The check of a number for a meter: a text it takes is a number within the
// bounds of its kind (a factor from 0.001 to 1000, a matrix cell from -1000
// to 1000, a reference above 0 and at most 1e9, a dark offset a whole
// number 0 to 65535); that number checked as a number is taken as itself;
// a form's field of the kind refuses exactly what the check refuses, in the
// same words.
//
// Input: u8 the rule (modulo 9: number, integer, address, name, then the
// meter's kinds positive float, dark offset, factor, reference, matrix
// cell), u8 the locale (modulo 4: C, de_DE, fr_FR, en_US); for the number
// rules f64 bottom, f64 top, u8 flags (bit 0 bottom excluded, bit 1 single
// precision, bit 2 empty taken, bits 4-7 decimals + 1, 0 for any); for the
// name rule u8 the length, u8 Latin-1 only (bit 0); then the text (UTF-8).

#include <meter/valuecheck.h>
#include <numbers/typednumber.h>
#include <utils/fields/typedfieldvalidator.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace FuzzTypedValues {

using Utils::TypedFieldValidator;

QString const localeNames[] = { QStringLiteral("C"), QStringLiteral("de_DE"),
                                QStringLiteral("fr_FR"), QStringLiteral("en_US") };

void checkRefusalWords(QString const &refusal, bool chosenBounds = true)
{
    if (refusal.isEmpty())
        return;
    Testing::fuzzCheck(refusal.endsWith(QLatin1Char('.')), refusal);
    if (chosenBounds)
        Testing::fuzzCheck(!refusal.contains(QStringLiteral("402823")), refusal);
}

// Whether a form could make a rule of these limits.
bool formLimits(TypedFieldValidator::Limits const &limits)
{
    if (std::isnan(limits.bottom) || std::isnan(limits.top) || limits.bottom > limits.top)
        return false;
    double const inside = double(std::numeric_limits<float>::max()) / 1e3;
    auto const fits
        = [inside](double bound) { return std::isinf(bound) || std::fabs(bound) <= inside; };
    return !limits.singlePrecision || (fits(limits.bottom) && fits(limits.top));
}

// The rule's verdict agrees with its refusal, and a refused text is never
// Invalid.
void checkVerdict(TypedFieldValidator const &rule, QString const &text, bool chosenBounds = true)
{
    QString copy = text;
    int position = copy.size();
    QValidator::State const state = rule.validate(copy, position);
    QString const refusal = rule.refusal(text);
    Testing::fuzzCheck(state != QValidator::Invalid, text);
    Testing::fuzzCheck((state == QValidator::Acceptable) == refusal.isEmpty(), text);
    Testing::fuzzCheck(copy == text, QStringLiteral("the text changed: ") + text);
    checkRefusalWords(refusal, chosenBounds);
}

// A plain number in the locale's marks, read by the C library: NaN when the
// text is no such number.
double plainNumber(QString const &text, QLocale const &locale)
{
    QString const point = QRegularExpression::escape(QString(locale.decimalPoint()));
    QRegularExpression const plain(
        QStringLiteral("^[+-]?[0-9]{1,30}(%1[0-9]{0,30})?([eE][+-]?[0-9]{1,3})?$").arg(point));
    QString const trimmed = text.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    QByteArray c = trimmed.toLatin1();
    c.replace(locale.decimalPoint().toLatin1(), '.');
    return std::strtod(c.constData(), nullptr);
}

void checkNumber(TypedFieldValidator const &rule, TypedFieldValidator::Limits const &limits,
                 bool emptyTaken, QString const &text, QLocale const &locale)
{
    checkVerdict(rule, text, formLimits(limits));
    bool const taken = rule.refusal(text).isEmpty();
    double const value = rule.toNumber(text);
    if (!taken || text.trimmed().isEmpty()) {
        Testing::fuzzCheck(std::isnan(value), text);
        Testing::fuzzCheck(taken == (emptyTaken && text.trimmed().isEmpty()), text);
        return;
    }
    Testing::fuzzCheck(std::isfinite(value), text);
    Testing::fuzzCheck(value >= limits.bottom && value <= limits.top, text);
    if (limits.bottomExcluded)
        Testing::fuzzCheck(value > limits.bottom, text);
    if (limits.decimals == 0)
        Testing::fuzzCheck(value == std::trunc(value), text);
    if (limits.singlePrecision)
        Testing::fuzzCheck(
            std::fabs(value) <= double(std::numeric_limits<float>::max())
                && (value == 0.0 || std::fabs(value) >= double(std::numeric_limits<float>::min())),
            text);
    double const c = plainNumber(text, locale);
    if (!std::isnan(c))
        Testing::fuzzCheck(c == value,
                           QStringLiteral("%1 read as %2, the C library reads %3")
                               .arg(text)
                               .arg(value, 0, 'g', 17)
                               .arg(c, 0, 'g', 17));
    Numbers::TypedNumber::Reading const again
        = Numbers::TypedNumber::read(Numbers::TypedNumber::numberText(value, 'g', 17));
    Testing::fuzzCheck(again.refusal.isEmpty() && again.value == value, text);
}

void checkAddress(QString const &text)
{
    std::unique_ptr<TypedFieldValidator> const rule(TypedFieldValidator::ipv4Address(nullptr));
    checkVerdict(*rule, text);
    bool const taken = rule->refusal(text).isEmpty();
    QStringList const parts = text.trimmed().split(QLatin1Char('.'));
    bool dotted = parts.size() == 4;
    for (QString const &part : parts) {
        bool digits = !part.isEmpty() && part.size() <= 3;
        for (QChar const c : part)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        dotted = dotted && digits && part.toInt() <= 255;
    }
    Testing::fuzzCheck(taken == dotted, text);
    if (!taken)
        return;
    QStringList decimal;
    for (QString const &part : parts)
        decimal << QString::number(part.toInt());
    QHostAddress const address(decimal.join(QLatin1Char('.')));
    Testing::fuzzCheck(address.protocol() == QAbstractSocket::IPv4Protocol, text);
}

void checkName(Testing::FuzzInput &input, QString const &text)
{
    int const length = qMax(input.byte(), 0);
    bool const latin1 = (qMax(input.byte(), 0) & 1) != 0;
    std::unique_ptr<TypedFieldValidator> const rule(TypedFieldValidator::name(length, nullptr));
    rule->setLatin1Only(latin1);
    checkVerdict(*rule, text);
    bool fits = !text.isEmpty() && (length == 0 || text.size() <= length);
    if (latin1)
        for (uint const c : text.toUcs4())
            fits = fits && c <= 0xff;
    Testing::fuzzCheck(rule->refusal(text).isEmpty() == fits, text);
}

void checkMeterValue(Meter::ValueCheck::Kind kind, QString const &text, QLocale const &locale)
{
    using Meter::ValueCheck;
    ValueCheck const checked = ValueCheck::text(text, kind);
    checkRefusalWords(checked.refusal());
    std::unique_ptr<TypedFieldValidator> const field(
        TypedFieldValidator::number(ValueCheck::limits(kind), nullptr));
    Testing::fuzzCheck(field->refusal(text) == checked.refusal(), text);
    checkNumber(*field, ValueCheck::limits(kind), false, text, locale);
    if (!checked.isAccepted()) {
        Testing::fuzzCheck(checked.value() == 0.0, text);
        return;
    }
    double const value = checked.value();
    struct Bounds
    {
        double bottom, top;
        bool bottomExcluded;
    };
    Bounds const bounds[] = { { 0.0, double(std::numeric_limits<float>::max()), true },
                              { 0.0, 65535.0, false },
                              { 0.001, 1000.0, false },
                              { 0.0, 1e9, true },
                              { -1000.0, 1000.0, false } };
    Bounds const &b = bounds[int(kind)];
    Testing::fuzzCheck(value >= b.bottom && value <= b.top && (!b.bottomExcluded || value > 0.0),
                       QStringLiteral("%1 taken as %2 for a value of kind %3")
                           .arg(text)
                           .arg(value, 0, 'g', 17)
                           .arg(int(kind)));
    ValueCheck const again = ValueCheck::number(value, kind);
    Testing::fuzzCheck(again.isAccepted() && again.value() == value, text);
}

} // namespace FuzzTypedValues

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzTypedValues;
    Testing::FuzzInput input(data, size);
    int const rule = qMax(input.byte(), 0) % 9;
    QLocale const locale(localeNames[qMax(input.byte(), 0) % 4]);
    // The one locale of typed numbers is the default one.
    QLocale const before;
    QLocale::setDefault(locale);
    TypedFieldValidator::Limits limits;
    bool emptyTaken = false;
    if (rule <= 1) {
        limits.bottom = input.take<double>();
        limits.top = input.take<double>();
        int const flags = qMax(input.byte(), 0);
        limits.bottomExcluded = flags & 1;
        limits.singlePrecision = flags & 2;
        emptyTaken = flags & 4;
        limits.decimals = rule == 1 ? 0 : (flags >> 4) - 1;
    }
    QByteArray const name = rule == 3 ? input.bytes(2) : QByteArray();
    QString const text = QString::fromUtf8(input.rest());
    if (rule <= 1) {
        // No number lies between bounds that are none or reversed; the rule
        // is made as the forms make it.
        std::unique_ptr<TypedFieldValidator> const made(
            rule == 1 ? TypedFieldValidator::integer(limits.bottom, limits.top, nullptr)
                      : TypedFieldValidator::number(limits.bottom, limits.top, nullptr));
        made->setDecimals(limits.decimals);
        made->setBottomExcluded(limits.bottomExcluded);
        made->setSinglePrecision(limits.singlePrecision);
        made->setEmptyAllowed(emptyTaken);
        if (!std::isnan(limits.bottom) && !std::isnan(limits.top))
            checkNumber(*made, limits, emptyTaken, text, locale);
        else
            checkVerdict(*made, text, false);
    } else if (rule == 2) {
        checkAddress(text);
    } else if (rule == 3) {
        Testing::FuzzInput nameInput(reinterpret_cast<uint8_t const *>(name.constData()),
                                     size_t(name.size()));
        checkName(nameInput, text);
    } else {
        checkMeterValue(Meter::ValueCheck::Kind(rule - 4), text, locale);
    }
    QLocale::setDefault(before);
    return 0;
}
