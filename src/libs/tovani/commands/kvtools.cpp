#include "kvtools.h"

#include "kvcommandlayer.h"

#include <QCoreApplication>
#include <QPointer>

namespace Tovani {

namespace Internal {

class KVToolsPrivate
{
public:
    QPointer<KVCommandLayer> meter;
    QString error;
};

} // namespace Internal

KVTools::KVTools()
    : d(new Internal::KVToolsPrivate)
{ }

KVTools::~KVTools()
{
    d->meter.clear();
}

void KVTools::setMeter(KVCommandLayer *commandLayer)
{
    d->meter = commandLayer;
}

int KVTools::supportsCommand(int command)
{
    return command == RemoteHardwareSerialNumber ? 1 | 2 | 4 : 0;
}

bool KVTools::execute(int command, QByteArray &serial)
{
    return run(command, serial, &KVCommandLayer::compareRemoteHardwareSerialNumber);
}

bool KVTools::read(int command, QByteArray &serial)
{
    return run(command, serial, &KVCommandLayer::readRemoteHardwareSerialNumber);
}

bool KVTools::write(int command, QByteArray &serial)
{
    return run(command, serial, &KVCommandLayer::writeRemoteHardwareSerialNumber);
}

QString KVTools::error() const
{
    return d->error;
}

bool KVTools::run(int command, QByteArray &serial, bool (KVCommandLayer::*operation)(QByteArray &))
{
    d->error.clear();
    if (command != RemoteHardwareSerialNumber)
        return false;
    KVCommandLayer *layer = d->meter.data();
    if (!layer || !layer->meter()) {
        d->error
            = QCoreApplication::translate("Tovani::KVTools", "No meter to send the command to");
        return false;
    }
    if ((layer->*operation)(serial))
        return true;
    d->error = layer->meter()->lastStatus().toString();
    return false;
}

} // namespace Tovani
