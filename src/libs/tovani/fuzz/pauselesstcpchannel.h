#pragma once

#include <meter/imessage.h>
#include <meter/tcpchannel.h>

namespace FuzzSimulatorRig {

// A TCP channel that sends each command without the pause the command
// layer leaves between a command and the read of its reply (10 ms unless a
// command asks for another), as the scripted-meter targets' channels do:
// the simulated meter in this process answers as soon as it is asked, and
// the pause took most of an input's time. The product's pause is not
// changed; the reply is still waited for as long as the command allows.
class PauselessTcpChannel : public Meter::TcpChannel
{
public:
    PauselessTcpChannel(QHostAddress const &address, quint16 port)
        : Meter::TcpChannel(address, port)
    { }

    bool executeMessage(Meter::IMessage *message, short attempts) override
    {
        if (message)
            message->setPause(0);
        return Meter::TcpChannel::executeMessage(message, attempts);
    }
};

} // namespace FuzzSimulatorRig
