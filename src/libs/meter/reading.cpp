#include "reading.h"

#include <QVariant>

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

MeterReading::MeterReading(MeterReading const &other)
    : Reading()
    , m_serialNumber(other.m_serialNumber)
    , m_model(other.m_model)
{ }

MeterReading::~MeterReading() = default;

QSharedPointer<IReading> MeterReading::clone() const
{
    return QSharedPointer<IReading>(new MeterReading(*this));
}

QByteArray MeterReading::serialNumber() const
{
    return m_serialNumber;
}

QByteArray MeterReading::model() const
{
    return m_model;
}

void MeterReading::setMeterIdentity(QByteArray const &serialNumber, QByteArray const &model)
{
    m_serialNumber = serialNumber;
    m_model = model;
}

namespace {

QString const SerialNumberKey = QStringLiteral("SerialNumber");
QString const ModelKey = QStringLiteral("Model");

} // namespace

void MeterReading::writeMeterIdentity(QMap<QString, QVariant> &data) const
{
    if (!m_serialNumber.isEmpty())
        data.insert(SerialNumberKey, m_serialNumber);
    if (!m_model.isEmpty())
        data.insert(ModelKey, m_model);
}

void MeterReading::readMeterIdentity(QMap<QString, QVariant> const &data)
{
    if (data.contains(SerialNumberKey))
        m_serialNumber = data.value(SerialNumberKey).toByteArray();
    if (data.contains(ModelKey))
        m_model = data.value(ModelKey).toByteArray();
}

} // namespace Meter
