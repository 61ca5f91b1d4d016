#include "valuecheck.h"

#include <utils/fields/typedfieldvalidator.h>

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

// What the meter keeps, as the rule's limits.
Utils::TypedFieldValidator::Limits valueCheckLimits(ValueCheck::Kind kind)
{
    Utils::TypedFieldValidator::Limits limits;
    limits.bottom = ValueCheck::smallest(kind);
    limits.top = ValueCheck::largest(kind);
    if (kind == ValueCheck::PositiveFloat) {
        // Above 0, and a normal float: the rule says "too close to 0" for
        // what lies between 0 and the smallest one.
        limits.bottom = 0.0;
        limits.bottomExcluded = true;
        limits.singlePrecision = true;
    } else {
        limits.decimals = 0;
    }
    return limits;
}

} // namespace

ValueCheck ValueCheck::text(QString const &text, Kind kind)
{
    using Utils::TypedFieldValidator;
    QString const refusal = TypedFieldValidator::numberRefusal(text, valueCheckLimits(kind));
    if (!refusal.isEmpty())
        return refused(refusal);
    ValueCheck accepted;
    accepted.m_value = TypedFieldValidator::read(text).value;
    return accepted;
}

ValueCheck ValueCheck::number(double value, Kind kind)
{
    // Written out whole in the one locale (17 digits give the double back
    // exactly), and checked as that text.
    return text(Utils::TypedFieldValidator::numberText(value, 'g', 17), kind);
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

ValueCheck ValueCheck::refused(QString const &reason)
{
    ValueCheck refusal;
    refusal.m_refusal = reason;
    return refusal;
}

} // namespace Meter
