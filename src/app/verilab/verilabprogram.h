#pragma once

#include <meter/ichannel.h>

#include <QList>

#include <functional>

class QApplication;

namespace Application {
class IApplication;
class MeterManager;
} // namespace Application

namespace VerilabProgram {

// What the start-up reaches outside the process, replaceable by tests: the
// listed serial ports, and what runs once the plug-ins are up (a test's
// meter factories take their models' places there); nothing by default.
struct Surroundings
{
    std::function<QList<Meter::IChannel::ChannelPtr>()> ports;
    std::function<void()> afterPlugins;
};

// The maker's serial ports at 115200 baud, looked up on a thread of their
// own from the call on; `ports` waits for the look-up.
Surroundings realSurroundings();

// The purpose line of the program's usage text.
char const *purpose();

// The plug-ins' entry objects, alive from start-up until the window is
// gone. Building it runs them in the fixed order (framework, calibration,
// lamps, meters), handing the calibration plug-in the program's services,
// and registers the saved measurements' classes.
class Plugins
{
public:
    explicit Plugins(Application::IApplication &application);
    ~Plugins();

private:
    struct Entries;
    Entries *m_entries;
};

// Offers the first listed port (only the first) to the meter registry as a
// "KV-410" meter, closed and not selected, whatever its USB vendor; nothing
// when no factory serves that model, and never the virtual meter.
void offerFirstPort(Application::MeterManager *meters,
                    QList<Meter::IChannel::ChannelPtr> const &ports);

// Everything after the application object exists: identity, style sheet,
// plug-ins, the window, the first port's meter, the title, the window
// shown, the calibration application launched and the event loop. Answers
// the loop's exit code.
int run(QApplication &application, Surroundings const &surroundings);

} // namespace VerilabProgram
