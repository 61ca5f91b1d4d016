/*
 * Declares a tristimulus value that carries a name, together with the free operators that store
 * and restore it through QVariant and QDataStream.
 */
#pragma once

#include "tristimulus.h"

#include <QMetaType>
#include <QString>

class QDataStream;
class QVariant;

namespace Spectrane {

// A named white point.
class Illuminant : public Tristimulus
{
public:
    // Q_DECLARE_METATYPE requires a public default constructor and copy constructor.
    Illuminant();
    Illuminant(QString const &name, double X, double Y, double Z);
    Illuminant(QString const &name, Tristimulus const &white);
    Illuminant(Illuminant const &) = default;
    Illuminant &operator=(Illuminant const &) = default;

    QString name() const;
    void setName(QString const &name);

private:
    QString m_name;
};

void operator<<(QVariant &variant, Illuminant const &illuminant);
void operator>>(QVariant const &variant, Illuminant &illuminant);
QDataStream &operator<<(QDataStream &stream, Illuminant const &illuminant);
QDataStream &operator>>(QDataStream &stream, Illuminant &illuminant);

} // namespace Spectrane

// Stands outside the namespace, as the macro specialises a global Qt template, and so needs the
// qualified name.
Q_DECLARE_METATYPE(Spectrane::Illuminant)
