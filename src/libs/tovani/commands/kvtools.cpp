/*
 * Runs the one supported tool command by handing the serial number to a member function of the
 * factory commands, chosen by execute(), read() or write(). All three go through run(), which
 * keeps the error text of the latest call.
 */
#include "kvtools.h"

#include "kvexchange.h"
#include "kvfactorycommands.h"

#include <colorimeter/icolorimeter.h>

#include <QCoreApplication>

namespace Tovani {

namespace Internal {

class KVToolsPrivate
{
public:
    KVFactoryCommands *commands = nullptr;
    QString error;
};

} // namespace Internal

KVTools::KVTools()
    : d(new Internal::KVToolsPrivate)
{ }

KVTools::~KVTools() = default;

void KVTools::setMeter(KVFactoryCommands *commands)
{
    d->commands = commands;
}

// The bits add up to 7 for the supported command; any other gets 0.
int KVTools::supportsCommand(int command)
{
    return command == RemoteHardwareSerialNumber ? 1 | 2 | 4 : 0;
}

bool KVTools::execute(int command, QByteArray &serial)
{
    return run(command, serial, &KVFactoryCommands::compareRemoteHardwareSerialNumber);
}

bool KVTools::read(int command, QByteArray &serial)
{
    return run(command, serial, &KVFactoryCommands::readRemoteHardwareSerialNumber);
}

bool KVTools::write(int command, QByteArray &serial)
{
    return run(command, serial, &KVFactoryCommands::writeRemoteHardwareSerialNumber);
}

QString KVTools::error() const
{
    return d->error;
}

bool KVTools::run(int command, QByteArray &serial,
                  bool (KVFactoryCommands::*operation)(QByteArray &))
{
    // Cleared first, so an unsupported command returns false with an empty error text.
    d->error.clear();
    if (command != RemoteHardwareSerialNumber)
        return false;
    KVFactoryCommands *commands = d->commands;
    // Without factory commands or a meter there is no status to take an error from, so a text is
    // set here.
    Colorimeter::IColorimeter *meter = commands ? commands->exchange().meter() : nullptr;
    if (!meter) {
        d->error
            = QCoreApplication::translate("Tovani::KVTools", "No meter to send the command to");
        return false;
    }
    if ((commands->*operation)(serial))
        return true;
    // The operation answers only true or false; the reason comes from the meter's last status.
    d->error = meter->lastStatus().toString();
    return false;
}

} // namespace Tovani
