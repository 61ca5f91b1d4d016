/*
 * Stores and restores named correction factors. Both persistent forms share one path: the stream
 * operators wrap a variant, and the variant operators build or read a map that nests the factors
 * under the name. Reading replaces the name and the factors together, so nothing of the target's
 * earlier state remains.
 */
#include "matchcorrection.h"

#include <QDataStream>
#include <QVariant>

namespace Spectrane {

MatchCorrection::MatchCorrection() = default;

MatchCorrection::MatchCorrection(QString const &name, double X, double Y, double Z)
    : Tristimulus(X, Y, Z)
    , m_name(name)
{ }

MatchCorrection::MatchCorrection(QString const &name, Tristimulus const &factors)
    : Tristimulus(factors)
    , m_name(name)
{ }

MatchCorrection::MatchCorrection(MatchCorrection const &other) = default;

MatchCorrection &MatchCorrection::operator=(MatchCorrection const &other) = default;

MatchCorrection::~MatchCorrection() = default;

MatchCorrection *MatchCorrection::clone() const
{
    return new MatchCorrection(*this);
}

void MatchCorrection::setTristimulus(Tristimulus const &factors)
{
    // Xr and Xb are copied separately, which keeps the split of X that a single X value would
    // lose.
    setXr(factors.Xr());
    setXb(factors.Xb());
    setY(factors.Y());
    setZ(factors.Z());
}

QVariant &operator<<(QVariant &variant, MatchCorrection const &correction)
{
    QVariant factors;
    // The cast selects the Tristimulus operator; without it this line would call the present
    // function again without end.
    factors << static_cast<Tristimulus const &>(correction);
    QVariantMap map;
    map.insert(QStringLiteral("Name"), correction.name());
    map.insert(QStringLiteral("Tristimulus"), factors);
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, MatchCorrection &correction)
{
    QVariantMap const map = variant.toMap();
    Tristimulus factors;
    map.value(QStringLiteral("Tristimulus"), QVariantMap()) >> factors;
    correction.setName(map.value(QStringLiteral("Name")).toString());
    // Assigns the base part only, attributes included, so the name set just before stays.
    static_cast<Tristimulus &>(correction) = factors;
    return variant;
}

QDataStream &operator<<(QDataStream &stream, MatchCorrection const &correction)
{
    QVariant variant;
    variant << correction;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, MatchCorrection &correction)
{
    QVariant variant;
    stream >> variant;
    variant >> correction;
    return stream;
}

} // namespace Spectrane
