/*
 * Simulates a device that is permanently open and keeps no state: reads return constants, and
 * model or scaling writes are dropped. Output writes are left to the base class, which refuses
 * them.
 */
#include "virtualdaq.h"

namespace Daq {

VirtualDaq::VirtualDaq() = default;

VirtualDaq::~VirtualDaq() = default;

QList<QByteArray> VirtualDaq::supportedModels()
{
    // Must stay equal to the text in model(), or the device would report a model missing from its
    // own list.
    return { QByteArrayLiteral("KV USB-900") };
}

QByteArray VirtualDaq::model() const
{
    return QByteArrayLiteral("KV USB-900");
}

void VirtualDaq::setModel(QByteArray const &) { }

QList<QByteArray> VirtualDaq::availableModels() const
{
    return supportedModels();
}

bool VirtualDaq::isOpen() const
{
    return true;
}

bool VirtualDaq::open()
{
    return false;
}

bool VirtualDaq::close()
{
    return false;
}

int VirtualDaq::channels() const
{
    return 4;
}

DaqUnits VirtualDaq::setUnits(int) const
{
    return DaqUnits();
}

void VirtualDaq::setUnits(int, DaqUnits const &) { }

} // namespace Daq
