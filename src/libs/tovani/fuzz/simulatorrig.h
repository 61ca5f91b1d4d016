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

} // namespace FuzzSimulatorRig
