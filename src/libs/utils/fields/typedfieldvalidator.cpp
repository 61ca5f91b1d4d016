/*
 * Judges the text of a typed field and words the reason when it is not taken. A factory function
 * fixes the kind of rule, the setters adjust it and emit changed(), and refusal() picks the check
 * for that kind. validate() only turns the answer of refusal() into a validator state, while
 * toNumber() and numberOf() read the value. Number texts go through Numbers::TypedNumber with the
 * stored limits, so the refusal and the value follow the same limits.
 */
#include "typedfieldvalidator.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace Utils {

namespace {

// A free function has no tr(), so the translation context is spelled out. Placeholders such as %1
// are filled by the callers after the lookup, because the untranslated text is the key.
QString ruleText(char const *text)
{
    return QCoreApplication::translate("Utils::TypedFieldValidator", text);
}

} // namespace

TypedFieldValidator::TypedFieldValidator(Kind kind, QObject *parent)
    : QValidator(parent)
    , m_kind(kind)
{ }

TypedFieldValidator *TypedFieldValidator::number(double bottom, double top, QObject *parent)
{
    auto *validator = new TypedFieldValidator(Number, parent);
    validator->m_limits.bottom = bottom;
    validator->m_limits.top = top;
    return validator;
}

TypedFieldValidator *TypedFieldValidator::number(Limits const &limits, QObject *parent)
{
    auto *validator = new TypedFieldValidator(Number, parent);
    validator->m_limits = limits;
    return validator;
}

TypedFieldValidator *TypedFieldValidator::integer(double bottom, double top, QObject *parent)
{
    auto *validator = new TypedFieldValidator(Number, parent);
    validator->m_limits.bottom = bottom;
    validator->m_limits.top = top;
    // No digits after the decimal point is what makes this a whole number. The kind stays Number,
    // so toNumber() and numberOf() serve it without a case of their own.
    validator->m_limits.decimals = 0;
    return validator;
}

TypedFieldValidator *TypedFieldValidator::ipv4Address(QObject *parent)
{
    return new TypedFieldValidator(Address, parent);
}

TypedFieldValidator *TypedFieldValidator::name(int maximumLength, QObject *parent)
{
    auto *validator = new TypedFieldValidator(Name, parent);
    // A negative length becomes 0, which nameRefusal() reads as no limit.
    validator->m_maximumLength = qMax(0, maximumLength);
    return validator;
}

// An empty Rule refuses nothing: refusal() checks the function before calling it.
TypedFieldValidator *TypedFieldValidator::custom(Rule rule, QObject *parent)
{
    auto *validator = new TypedFieldValidator(Custom, parent);
    validator->m_rule = std::move(rule);
    return validator;
}

// changed() is QValidator's notice that a text may now be judged differently. It comes after both
// bounds are stored, so a listener that checks again at once meets the complete new range.
void TypedFieldValidator::setRange(double bottom, double top)
{
    m_limits.bottom = bottom;
    m_limits.top = top;
    emit changed();
}

void TypedFieldValidator::setDecimals(int decimals)
{
    m_limits.decimals = decimals;
    emit changed();
}

void TypedFieldValidator::setBottomExcluded(bool excluded)
{
    m_limits.bottomExcluded = excluded;
    emit changed();
}

void TypedFieldValidator::setSinglePrecision(bool single)
{
    m_limits.singlePrecision = single;
    emit changed();
}

void TypedFieldValidator::setEmptyAllowed(bool allowed)
{
    m_emptyAllowed = allowed;
    emit changed();
}

void TypedFieldValidator::setLatin1Only(bool only)
{
    m_latin1Only = only;
    emit changed();
}

QValidator::State TypedFieldValidator::validate(QString &text, int &) const
{
    return refusal(text).isEmpty() ? Acceptable : Intermediate;
}

QString TypedFieldValidator::refusal(QString const &text) const
{
    // Tested before the kind, so an optional field of any kind, a custom rule included, also takes
    // a text of nothing but spaces.
    if (m_emptyAllowed && text.trimmed().isEmpty())
        return QString();
    switch (m_kind) {
    case Number:
        return numberRefusal(text);
    case Address:
        return addressRefusal(text);
    case Name:
        return nameRefusal(text);
    case Custom:
        return m_rule ? m_rule(text) : QString();
    }
    return QString();
}

// A permitted empty text also gives NaN: refusal() takes it, yet it stands for no number. Callers
// cannot tell from NaN alone whether the text was refused.
double TypedFieldValidator::toNumber(QString const &text) const
{
    if (m_kind != Number || (m_emptyAllowed && text.trimmed().isEmpty()))
        return std::numeric_limits<double>::quiet_NaN();
    return Numbers::TypedNumber::number(text, m_limits);
}

double TypedFieldValidator::numberOf(QLineEdit const *field, double refused)
{
    // A null field, a field without a validator and a validator of another class all leave this
    // null and end in the caller's fallback.
    auto const *rule
        = field ? qobject_cast<TypedFieldValidator const *>(field->validator()) : nullptr;
    if (!rule)
        return refused;
    QString const text = field->text();
    if (rule->m_kind == Custom) {
        // A rule of the form's own (one that also takes the text the form
        // showed, say) says whether the text is taken; what it stands for
        // is read by the one reader all the same.
        if (!rule->refusal(text).isEmpty())
            return refused;
        // Read without m_limits, since the custom rule has already judged the text; only a text
        // that is no finite number still falls back.
        Numbers::TypedNumber::Reading const reading = Numbers::TypedNumber::read(text);
        return reading.refusal.isEmpty() && std::isfinite(reading.value) ? reading.value : refused;
    }
    // Address and Name rules give NaN here too, so they end in the fallback. Under single
    // precision a typed 0.1 comes back as about 0.10000000149, the nearest float widened again.
    double const number = rule->toNumber(text);
    if (std::isnan(number))
        return refused;
    // Taken as the field keeps it: a rule of single precision keeps a float.
    return rule->m_limits.singlePrecision ? double(float(number)) : number;
}

QString TypedFieldValidator::numberRefusal(QString const &text) const
{
    return Numbers::TypedNumber::refusal(text, m_limits);
}

QString TypedFieldValidator::addressRefusal(QString const &text) const
{
    // Only this copy is trimmed. Spaces around an address are tolerated but remain in the field,
    // so whoever uses the field's text still meets them.
    QString const typed = text.trimmed();
    if (typed.isEmpty())
        return ruleText("Enter an address.");
    // Static, so the pattern is built once. At most three ASCII digits per part keep toInt() far
    // from overflow; the pattern alone still lets 256 to 999 through.
    static QRegularExpression const shape(
        QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    QRegularExpressionMatch const match = shape.match(typed);
    if (!match.hasMatch())
        return ruleText("Four numbers 0 to 255 with dots between, like 192.168.0.10.");
    for (int part = 1; part <= 4; ++part) {
        if (match.captured(part).toInt() > 255)
            return ruleText("Each number must be 0 to 255, not %1.").arg(match.captured(part));
    }
    return QString();
}

// The name is judged untrimmed, so leading and trailing spaces count toward its length. The first
// failing check gives the reason.
QString TypedFieldValidator::nameRefusal(QString const &text) const
{
    if (text.isEmpty())
        return ruleText("Enter a name.");
    if (m_maximumLength > 0 && text.size() > m_maximumLength)
        return ruleText("At most %1 characters, not %2.").arg(m_maximumLength).arg(text.size());
    if (m_latin1Only) {
        // UCS-4 joins surrogate pairs, so the message can show the whole offending character
        // instead of half of one. The last Latin-1 code is 0xff: é (0xe9) passes, € (0x20ac) is
        // refused.
        for (uint const c : text.toUcs4()) {
            if (c > 0xff)
                return ruleText("\"%1\" cannot be stored: use Latin letters, digits and signs.")
                    .arg(QString::fromUcs4(&c, 1));
        }
    }
    return QString();
}

} // namespace Utils
