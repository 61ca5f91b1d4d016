#include "verilabprogram.h"

#include "calibrationmainwindow.h"

#include <corvane/corvane.h>
#include <corvane/devices/metermanager.h>
#include <lumentor/lumentorplugin.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/shell/calibratorplugin.h>
#include <mensurix/registerclasses.h>
#include <meter/serialchannel.h>
#include <sondrel/sondrelplugin.h>
#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <startup/windowplacement.h>

#include <QApplication>

namespace VerilabProgram {

Surroundings realSurroundings()
{
    Surroundings surroundings;
    // The ports are looked up on a thread of their own from now on, while
    // the plug-ins start and the window is built: the look-up goes through
    // the system's device tree, and on two processors the two overlap.
    Meter::SerialChannel::listPortsAhead();
    surroundings.ports = [] { return Meter::SerialChannel::availableChannels(true, true); };
    return surroundings;
}

char const *purpose()
{
    return "calibrating, inspecting and testing the maker's meters on the factory bench.";
}

struct Plugins::Entries
{
    QStringList const arguments;
    Application::Corvane framework;
    Calibrator::CalibratorPlugin calibration;
    Lumentor::LumentorPlugin lamps;
    Sondrel::SondrelPlugin meters;
};

Plugins::Plugins(Application::IApplication &application)
    : m_entries(new Entries)
{
    m_entries->framework.initialize(m_entries->arguments, nullptr);
    m_entries->calibration.initialize(application, m_entries->arguments, nullptr);
    m_entries->lamps.initialize(m_entries->arguments, nullptr);
    m_entries->lamps.launch();
    m_entries->meters.initialize(m_entries->arguments, nullptr);
    m_entries->meters.launch();
    // Saved measurements of every kind reopen in the Test and Inspect modes.
    Measurements::registerClasses();
}

Plugins::~Plugins()
{
    delete m_entries;
}

void offerFirstPort(Application::MeterManager *meters,
                    QList<Meter::IChannel::ChannelPtr> const &ports)
{
    if (!meters || ports.isEmpty())
        return;
    // The bench's meter is the maker's, whatever the port's vendor says.
    meters->addMeter(QByteArrayLiteral("KV-410"), ports.first(), false, false);
}

int run(QApplication &application, Surroundings const &surroundings)
{
    Startup::setApplicationIdentity(QStringLiteral("Verilab"));
    // Before anything reads the settings; the window tells the user.
    Startup::SettingsFile::guard();
    Startup::applyStyleSheet(application, QStringLiteral(":/verilab.css"));

    // The one services object of the program, handed to the plug-ins and to
    // the window, which adopts it: it and its managers die with the window.
    auto *const services = new Calibrator::CalibrationApplication;
    Plugins plugins(*services);
    if (surroundings.afterPlugins)
        surroundings.afterPlugins();
    CalibrationMainWindow window(services);
    // Taken once the window is built, so that a look-up under way overlaps it.
    QList<Meter::IChannel::ChannelPtr> const ports
        = surroundings.ports ? surroundings.ports() : QList<Meter::IChannel::ChannelPtr>();
    offerFirstPort(services->meterManager(), ports);
    window.setWindowTitle(Startup::windowTitle(QStringLiteral("Verilab")));
    // The saved (or first) geometry may lie partly off this screen: the
    // editors' buttons at the bottom must stay within reach.
    Startup::placeOnScreen(&window);
    window.show();
    // Again once shown: the frame the window system draws around the
    // window is known only now.
    Startup::placeOnScreen(&window);
    Startup::SettingsFile::tellProblems(&window);
    services->launch();
    return application.exec();
}

} // namespace VerilabProgram
