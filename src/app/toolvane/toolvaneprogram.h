#pragma once

#include <meter/ichannel.h>

#include <QList>
#include <QString>

#include <functional>

class QApplication;

namespace ToolvaneProgram {

// What the start-up reaches outside the process, replaceable by tests: the
// folder searched for the optional plug-in and the listed serial ports.
struct Surroundings
{
    QString pluginFolder;
    std::function<QList<Meter::IChannel::ChannelPtr>()> ports;
};

// The program's folder and the maker's serial ports at 115200 baud, listed
// from now on on a thread of their own.
Surroundings realSurroundings();

// The purpose line of the program's usage text.
char const *purpose();

// Everything after the application object exists: identity, the framework
// and the meter plug-in, the optional plug-in, the window (which restores
// the meter registry's state), a meter on every port (no virtual meter),
// the title, the window shown, the registry launched, and the event loop.
// Answers the loop's exit code.
int run(QApplication &application, Surroundings const &surroundings);

} // namespace ToolvaneProgram
