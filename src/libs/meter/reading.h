#pragma once

#include <meter/ireading.h>

#include <QExplicitlySharedDataPointer>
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

// A reading that names the meter it came from: no meter (empty serial
// number and model) unless one is set, as a meter without records of its
// own (the virtual colorimeter) sets its own.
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
    void setMeterIdentity(QByteArray const &serialNumber, QByteArray const &model);

protected:
    // The identity in a reading's persistent form: the keys "SerialNumber"
    // and "Model", written only when the reading names a meter; a key that
    // is absent leaves its part as it was.
    void writeMeterIdentity(QMap<QString, QVariant> &data) const;
    void readMeterIdentity(QMap<QString, QVariant> const &data);

private:
    // The serial number and the model in one record, none for no meter:
    // shared by the readings of one meter, so that each keeps one pointer
    // and a call gives its arrays without making new ones (the meters list
    // and the data columns ask on every paint).
    struct Identity;
    QExplicitlySharedDataPointer<Identity const> m_identity;
};

} // namespace Meter
