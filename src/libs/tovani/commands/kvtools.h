#pragma once

#include <meter/imetertools.h>

#include <QScopedPointer>

namespace Tovani {

class KVFactoryCommands;

namespace Internal {
class KVToolsPrivate;
} // namespace Internal

// The maker's production commands outside the colorimeter interface, carried
// by the meter's hardware tunnel. Command 100 is the 6-byte serial number of
// the remote hardware: read, write (program) and execute (compare). A base of
// the meter class; callers reach it by casting the meter.
class KVTools : public Meter::IMeterTools
{
public:
    enum Command { RemoteHardwareSerialNumber = 100 };

    KVTools();
    ~KVTools() override;

    // The factory commands of the meter (null detaches).
    void setMeter(KVFactoryCommands *commands);

    int supportsCommand(int command) override;
    bool execute(int command, QByteArray &serial) override;
    bool read(int command, QByteArray &serial) override;
    bool write(int command, QByteArray &serial) override;
    QString error() const override;

private:
    KVTools(KVTools const &) = delete;
    KVTools &operator=(KVTools const &) = delete;

    bool run(int command, QByteArray &serial, bool (KVFactoryCommands::*operation)(QByteArray &));

    QScopedPointer<Internal::KVToolsPrivate> d;
};

} // namespace Tovani
