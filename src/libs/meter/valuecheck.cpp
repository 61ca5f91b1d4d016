#include "valuecheck.h"

#include <QCoreApplication>
#include <QVariant>

#include <cmath>
#include <limits>

namespace Meter {

namespace {

QString tr(char const *text)
{
    return QCoreApplication::translate("Meter::ValueCheck", text);
}

} // namespace

ValueCheck ValueCheck::text(QString const &text, Kind kind)
{
    using Numbers::TypedNumber;
    QString const refusal = TypedNumber::refusal(text, limits(kind));
    if (!refusal.isEmpty())
        return refused(refusal);
    ValueCheck accepted;
    accepted.m_value = TypedNumber::read(text).value;
    return accepted;
}

ValueCheck ValueCheck::number(double value, Kind kind)
{
    // Written out whole in the one locale (17 digits give the double back
    // exactly), and checked as that text.
    return text(Numbers::TypedNumber::numberText(value, 'g', 17), kind);
}

ValueCheck ValueCheck::variant(QVariant const &value, Kind kind)
{
    if (value.userType() == QMetaType::QString)
        return text(value.toString(), kind);
    if (!value.isValid() || value.isNull())
        return text(QString(), kind);
    bool ok = false;
    double const number = value.toDouble(&ok);
    if (!ok)
        return refused(tr("Not a number."));
    return ValueCheck::number(number, kind);
}

double ValueCheck::smallest(Kind kind)
{
    switch (kind) {
    case UnsignedWord:
        return 0.0;
    case Factor:
        return 1.0 / factorSpan;
    case MatrixCell:
        return -factorSpan;
    case PositiveFloat:
    case Reference:
        break;
    }
    return double(std::numeric_limits<float>::min());
}

double ValueCheck::largest(Kind kind)
{
    switch (kind) {
    case UnsignedWord:
        return 65535.0;
    case Factor:
    case MatrixCell:
        return factorSpan;
    case Reference:
        return largestReference;
    case PositiveFloat:
        break;
    }
    return double(std::numeric_limits<float>::max());
}

Numbers::TypedNumber::Limits ValueCheck::limits(Kind kind)
{
    Numbers::TypedNumber::Limits limits;
    limits.bottom = smallest(kind);
    limits.top = largest(kind);
    if (kind == UnsignedWord) {
        limits.decimals = 0;
        return limits;
    }
    limits.singlePrecision = true;
    // The float's own largest number is what a float keeps, no bound of the
    // quantity: the rule says "too large to be kept" beyond it.
    if (kind == PositiveFloat)
        limits.top = std::numeric_limits<double>::infinity();
    if (kind == PositiveFloat || kind == Reference) {
        // Above 0, and a normal float: the rule says "too close to 0" for
        // what lies between 0 and the smallest one.
        limits.bottom = 0.0;
        limits.bottomExcluded = true;
    }
    return limits;
}

ValueCheck ValueCheck::refused(QString const &reason)
{
    ValueCheck refusal;
    refusal.m_refusal = reason;
    return refusal;
}

} // namespace Meter
