#include "reading.h"

namespace Meter {

Reading::Reading()
    : QObject(nullptr)
{ }

Reading::~Reading() = default;

void Reading::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void Reading::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

int Reading::type() const
{
    return 0;
}

QSharedPointer<IReading> Reading::clone() const
{
    return QSharedPointer<IReading>(new Reading);
}

QDateTime Reading::timeStamp() const
{
    return QDateTime();
}

bool Reading::isEmpty() const
{
    return true;
}

MeterReading::MeterReading() = default;

MeterReading::MeterReading(MeterReading const &)
    : Reading()
{ }

MeterReading::~MeterReading() = default;

QSharedPointer<IReading> MeterReading::clone() const
{
    return QSharedPointer<IReading>(new MeterReading(*this));
}

QByteArray MeterReading::serialNumber() const
{
    return QByteArray();
}

QByteArray MeterReading::model() const
{
    return QByteArray();
}

} // namespace Meter
