#pragma once

#include <spectrane/colorimetry/tristimulus.h>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QDataStream;
class QVariant;

namespace Spectrane {

// A named set of tristimulus correction factors (reference over measured
// for X, Y and Z), read through the Tristimulus accessors.
class MatchCorrection : public Tristimulus
{
public:
    MatchCorrection();
    MatchCorrection(QString const &name, double X, double Y, double Z);
    MatchCorrection(QString const &name, Tristimulus const &factors);
    MatchCorrection(MatchCorrection const &other);
    MatchCorrection &operator=(MatchCorrection const &other);
    virtual ~MatchCorrection();

    virtual MatchCorrection *clone() const;

    QString name() const { return m_name; }
    void setName(QString const &name) { m_name = name; }
    // Takes the components, not the attributes, of `factors`.
    void setTristimulus(Tristimulus const &factors);

private:
    QString m_name;
};

// Persistent form: a map under "Name" and "Tristimulus".
QVariant &operator<<(QVariant &variant, MatchCorrection const &correction);
QVariant const &operator>>(QVariant const &variant, MatchCorrection &correction);
QDataStream &operator<<(QDataStream &stream, MatchCorrection const &correction);
QDataStream &operator>>(QDataStream &stream, MatchCorrection &correction);

typedef QSharedPointer<MatchCorrection> MatchCorrectionPtr;

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::MatchCorrection)
Q_DECLARE_METATYPE(Spectrane::MatchCorrectionPtr)
