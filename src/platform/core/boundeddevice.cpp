/*
 * Forwards reads and seeks to a borrowed device and rejects writes; without a device it has size 0
 * and reads fail.
 */
#include "boundeddevice.h"

namespace Core {

BoundedReadDevice::BoundedReadDevice(QIODevice *device)
    : m_device(device)
{ }

bool BoundedReadDevice::isSequential() const
{
    return !m_device || m_device->isSequential();
}

qint64 BoundedReadDevice::size() const
{
    return m_device ? m_device->size() : 0;
}

bool BoundedReadDevice::seek(qint64 position)
{
    // The end itself is a valid position: with 100 bytes, 100 passes and 101 is refused.
    if (!m_device || position < 0 || (!isSequential() && position > size()))
        return false;
    return QIODevice::seek(position) && m_device->seek(position);
}

qint64 BoundedReadDevice::readData(char *data, qint64 maxSize)
{
    return m_device ? m_device->read(data, maxSize) : -1;
}

qint64 BoundedReadDevice::writeData(char const *, qint64)
{
    return -1;
}

} // namespace Core
