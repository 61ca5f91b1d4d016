/*
 * Adds a name to a tristimulus white point and converts the pair to and from QVariant and
 * QDataStream. The stream operators work through the QVariant map, so its two keys define both
 * stored forms.
 */
#include "illuminant.h"

#include <QDataStream>
#include <QVariant>

namespace Spectrane {

Illuminant::Illuminant() = default;

Illuminant::Illuminant(QString const &name, double X, double Y, double Z)
    : Tristimulus(X, Y, Z)
    , m_name(name)
{ }

Illuminant::Illuminant(QString const &name, Tristimulus const &white)
    : Tristimulus(white)
    , m_name(name)
{ }

QString Illuminant::name() const
{
    return m_name;
}

void Illuminant::setName(QString const &name)
{
    m_name = name;
}

void operator<<(QVariant &variant, Illuminant const &illuminant)
{
    QVariant white;
    // The cast picks the Tristimulus operator; without it this operator would call itself without
    // end.
    white << static_cast<Tristimulus const &>(illuminant);
    QVariantMap map;
    map.insert(QStringLiteral("Name"), illuminant.name());
    map.insert(QStringLiteral("Tristimulus"), white);
    variant = map;
}

void operator>>(QVariant const &variant, Illuminant &illuminant)
{
    QVariantMap const map = variant.toMap();
    illuminant.setName(map.value(QStringLiteral("Name")).toString());
    Tristimulus white;
    map.value(QStringLiteral("Tristimulus")) >> white;
    // Assigns only the base part, so the name set above is kept.
    static_cast<Tristimulus &>(illuminant) = white;
}

QDataStream &operator<<(QDataStream &stream, Illuminant const &illuminant)
{
    QVariant v;
    v << illuminant;
    return stream << v;
}

QDataStream &operator>>(QDataStream &stream, Illuminant &illuminant)
{
    QVariant v;
    stream >> v;
    v >> illuminant;
    return stream;
}

} // namespace Spectrane
