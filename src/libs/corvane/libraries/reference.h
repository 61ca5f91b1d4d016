#pragma once

#include <core/iserializable.h>
#include <meter/ireading.h>

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QDataStream;
class QVariant;

namespace Application {

// A named reading that measurements are compared against: a light source, a
// standard illuminant or an observer function, as a spectrum or as
// tristimulus values. With the factor switched on, normalReading() is a copy
// scaled to the luminance Y given by the factor; the stored reading itself is
// never altered.
class Reference : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    Reference();
    // Factor 1, normalization off.
    Reference(QString const &name, Meter::IReadingPtr reading);
    // Normalization on; a factor not above 0 becomes 1.
    Reference(QString const &name, double factor, Meter::IReadingPtr reading);
    ~Reference() override;

    QString name() const;
    void setName(QString const &name);
    Meter::IReadingPtr reading() const;
    void setReading(Meter::IReadingPtr reading);
    // The normalized copy when the factor is on, otherwise the reading.
    Meter::IReadingPtr normalReading() const;
    double normalizingFactor() const;
    // Ignored for a value not above 0 or equal to the current one.
    void setNormalizingFactor(double factor);
    bool isFactorEnabled() const;
    void setFactorEnabled(bool enabled);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

signals:
    void changed();

private:
    friend QVariant const &operator>>(QVariant const &variant, Reference &reference);
    // Drops the normalized copy; normalReading() makes it when asked. A
    // manager makes some thirty factory references, which seldom all
    // serve, and a manager is made for every restored library state.
    void recompute();

    QString m_name;
    double m_normalizingFactor = 1.0;
    bool m_factorEnabled = false;
    Meter::IReadingPtr m_reading;
    // Null until asked for after a change of reading, factor or switch.
    mutable Meter::IReadingPtr m_normalReading;
};

using ReferencePtr = QSharedPointer<Reference>;

QVariant &operator<<(QVariant &variant, Reference const &reference);
QVariant const &operator>>(QVariant const &variant, Reference &reference);
QDataStream &operator<<(QDataStream &stream, Reference const &reference);
QDataStream &operator>>(QDataStream &stream, Reference &reference);

} // namespace Application
