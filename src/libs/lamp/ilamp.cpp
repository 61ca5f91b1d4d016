/*
 * Supplies the defaults for the methods that the lamp interface does not leave pure: empty
 * identity, not programmable and closed. Here open() and close() return false and emit no signal,
 * and setModel() drops its argument.
 */
#include "ilamp.h"

namespace Lamp {

ILamp::ILamp()
    : QObject(nullptr)
{ }

ILamp::~ILamp() = default;

QByteArray ILamp::serialNumber() const
{
    return QByteArray();
}

QByteArray ILamp::model() const
{
    return QByteArray();
}

QString ILamp::provider() const
{
    return QString();
}

QString ILamp::version() const
{
    return QString();
}

void ILamp::setModel(QByteArray const &) { }

bool ILamp::isProgrammable() const
{
    return false;
}

QList<QByteArray> ILamp::availableModels() const
{
    return {};
}

bool ILamp::isOpen() const
{
    return false;
}

bool ILamp::open()
{
    return false;
}

bool ILamp::close()
{
    return false;
}

} // namespace Lamp
