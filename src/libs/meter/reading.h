#pragma once

#include <meter/ireading.h>

#include <QObject>

namespace Meter {

// The empty reading every reading class builds on.
class Reading : public QObject, public virtual IReading
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable Meter::IReading)

public:
    Reading();
    ~Reading() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    int type() const override;
    QSharedPointer<IReading> clone() const override;
    QDateTime timeStamp() const override;
    bool isEmpty() const override;
};

class MeterReading : public Reading, public virtual IMeterReading
{
    Q_OBJECT
    Q_INTERFACES(Meter::IMeterReading)

public:
    MeterReading();
    MeterReading(MeterReading const &other);
    ~MeterReading() override;

    QSharedPointer<IReading> clone() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
};

} // namespace Meter
