#include "reading.h"

#include <QVariant>
#include <QtEndian>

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

namespace {

constexpr int identityLengthSize = int(sizeof(quint32));

// The identity's one array: the readings a thread makes one after the other
// of one meter share the array made for the first.
QByteArray joinedIdentity(QByteArray const &serialNumber, QByteArray const &model)
{
    if (serialNumber.isEmpty() && model.isEmpty())
        return QByteArray();
    QByteArray joined(identityLengthSize, Qt::Uninitialized);
    qToLittleEndian(quint32(serialNumber.size()), joined.data());
    joined.append(serialNumber);
    joined.append(model);
    thread_local QByteArray last;
    if (joined == last)
        return last;
    last = joined;
    return joined;
}

int serialNumberLength(QByteArray const &identity)
{
    if (identity.size() < identityLengthSize)
        return 0;
    return int(qFromLittleEndian<quint32>(identity.constData()));
}

} // namespace

MeterReading::MeterReading() = default;

MeterReading::MeterReading(MeterReading const &other)
    : Reading()
    , m_identity(other.m_identity)
{ }

MeterReading::~MeterReading() = default;

QSharedPointer<IReading> MeterReading::clone() const
{
    return QSharedPointer<IReading>(new MeterReading(*this));
}

QByteArray MeterReading::serialNumber() const
{
    if (m_identity.isEmpty())
        return QByteArray();
    return m_identity.mid(identityLengthSize, serialNumberLength(m_identity));
}

QByteArray MeterReading::model() const
{
    if (m_identity.isEmpty())
        return QByteArray();
    return m_identity.mid(identityLengthSize + serialNumberLength(m_identity));
}

void MeterReading::setMeterIdentity(QByteArray const &serialNumber, QByteArray const &model)
{
    m_identity = joinedIdentity(serialNumber, model);
}

namespace {

QString const SerialNumberKey = QStringLiteral("SerialNumber");
QString const ModelKey = QStringLiteral("Model");

} // namespace

void MeterReading::writeMeterIdentity(QMap<QString, QVariant> &data) const
{
    QByteArray const serial = serialNumber();
    if (!serial.isEmpty())
        data.insert(SerialNumberKey, serial);
    QByteArray const meterModel = model();
    if (!meterModel.isEmpty())
        data.insert(ModelKey, meterModel);
}

void MeterReading::readMeterIdentity(QMap<QString, QVariant> const &data)
{
    auto const serial = data.constFind(SerialNumberKey);
    auto const meterModel = data.constFind(ModelKey);
    if (serial == data.constEnd() && meterModel == data.constEnd())
        return;
    setMeterIdentity(serial != data.constEnd() ? serial->toByteArray() : serialNumber(),
                     meterModel != data.constEnd() ? meterModel->toByteArray() : model());
}

} // namespace Meter
