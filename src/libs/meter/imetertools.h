#pragma once

#include <QByteArray>
#include <QString>

namespace Meter {

// Service commands of an instrument, addressed by the driver's numbers.
class IMeterTools
{
public:
    virtual ~IMeterTools() = default;

    virtual bool supportsCommand(int command) = 0;
    virtual bool execute(int command, QByteArray &data) = 0;
    virtual bool read(int command, QByteArray &data) = 0;
    virtual bool write(int command, QByteArray &data) = 0;
    virtual QString error() const = 0;
};

} // namespace Meter
