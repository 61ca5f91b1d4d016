#pragma once

#include <QByteArray>
#include <QString>

namespace Meter {

// Service commands of an instrument, addressed by the driver's numbers.
class IMeterTools
{
public:
    virtual ~IMeterTools() = default;

    // Capability flags of a command, 0 when it is not supported: flag 1
    // allows reading it, flag 4 writing it.
    virtual int supportsCommand(int command) = 0;
    virtual bool execute(int command, QByteArray &data) = 0;
    virtual bool read(int command, QByteArray &data) = 0;
    virtual bool write(int command, QByteArray &data) = 0;
    virtual QString error() const = 0;
};

} // namespace Meter
