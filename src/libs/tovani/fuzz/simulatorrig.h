#pragma once

// The simulated meter served over TCP in the fuzz target's process and the
// meter front opened on it once, for the targets of operations on an open
// meter that change what the meter holds between inputs (the images it
// keeps, what it hands out).

#include "pauselesstcpchannel.h"

#include <kvimages.h>
#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace FuzzSimulatorRig {

struct Rig
{
    explicit Rig(char const *target)
    {
        static int argc = 1;
        static char *argv[] = { const_cast<char *>(target), nullptr };
        // The system's zone named as the C library takes it when TZ is
        // unset: unset, every local time it works out reads the zone's name
        // afresh into a new copy, freeing the one of the input before.
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
        application.reset(new QCoreApplication(argc, argv));
        simulator.reset(new KVSimulator(KVImages::Meter()));
        if (!simulator->listenTcp())
            qFatal("the simulated meter does not listen");
        meter.reset(new Tovani::KVColorimeter("KV-510"));
        Meter::IChannel::ChannelPtr channel(
            new PauselessTcpChannel(QHostAddress::LocalHost, simulator->port()));
        meter->setChannel(channel);
        if (!meter->open())
            qFatal("the meter does not open on the simulated meter");
    }

    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<KVSimulator> simulator;
    std::unique_ptr<Tovani::KVColorimeter> meter;
    QTemporaryDir folder;
};

// Ends an input with nothing of it left for the next to free: the meter's
// thread done with the last exchange (its buffers let go), the commands the
// simulated meter recorded and the requests its peer kept dropped. libFuzzer
// counts an input's allocations against its frees; with the commands and
// requests kept until a later input let them go, and the meter's thread
// freeing an exchange's buffers after the input had returned, inputs were
// taken for leaks and libFuzzer gave up its leak check after a thousand of
// them.
struct InputEnd
{
    explicit InputEnd(KVSimulator &meter)
        : simulator(meter)
    { }
    ~InputEnd()
    {
        simulator.peer()->settle();
        simulator.clearCommands();
        simulator.peer()->clearRequests();
    }
    InputEnd(InputEnd const &) = delete;
    InputEnd &operator=(InputEnd const &) = delete;

    KVSimulator &simulator;
};

} // namespace FuzzSimulatorRig
