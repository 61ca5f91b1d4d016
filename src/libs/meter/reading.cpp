/*
 * Base classes for readings: an empty one, and one that carries a meter's identity. The identity
 * is a shared, constant record, so copying a reading copies only a pointer. Setting another
 * identity swaps the pointer and leaves other readings as they were.
 */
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

struct MeterReading::Identity : QSharedData
{
    QByteArray serialNumber;
    QByteArray model;
};

MeterReading::MeterReading() = default;

// QObject cannot be copied, so the base is built anew and only the identity is taken over.
MeterReading::MeterReading(MeterReading const &other)
    : Reading()
    , m_identity(other.m_identity)
{ }

// Defined here because releasing the record needs the complete Identity type, which the header
// only declares.
MeterReading::~MeterReading() = default;

QSharedPointer<IReading> MeterReading::clone() const
{
    return QSharedPointer<IReading>(new MeterReading(*this));
}

QByteArray MeterReading::serialNumber() const
{
    return m_identity ? m_identity->serialNumber : QByteArray();
}

QByteArray MeterReading::model() const
{
    return m_identity ? m_identity->model : QByteArray();
}

void MeterReading::setMeterIdentity(QByteArray const &serialNumber, QByteArray const &model)
{
    if (serialNumber.isEmpty() && model.isEmpty()) {
        m_identity.reset();
        return;
    }
    // The readings a thread makes one after the other of one meter share
    // the record made for the first.
    thread_local QExplicitlySharedDataPointer<Identity const> last;
    // Only the latest record is remembered: setting meters A, A, B, A on one thread makes three
    // records, the second A sharing the first's.
    if (!last || last->serialNumber != serialNumber || last->model != model) {
        auto *made = new Identity;
        made->serialNumber = serialNumber;
        made->model = model;
        last = QExplicitlySharedDataPointer<Identity const>(made);
    }
    m_identity = last;
}

namespace {

QString const SerialNumberKey = QStringLiteral("SerialNumber");
QString const ModelKey = QStringLiteral("Model");

} // namespace

// An empty part is left out, so reading the data back into a reading that has that part keeps the
// old value instead of clearing it.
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
    // A missing key is filled from the current identity: data with only a model keeps the serial
    // number. With both keys present and empty, the identity is dropped.
    setMeterIdentity(serial != data.constEnd() ? serial->toByteArray() : serialNumber(),
                     meterModel != data.constEnd() ? meterModel->toByteArray() : model());
}

} // namespace Meter
