#include "toolvaneprogram.h"

#include "toolvanemainwindow.h"

#include <corvane/corvane.h>
#include <corvane/devices/metermanager.h>
#include <meter/serialchannel.h>
#include <sondrel/sondrelplugin.h>
#include <sondrel/toolvaneapplication.h>
#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <startup/windowplacement.h>

#include <QApplication>
#include <QPluginLoader>

namespace ToolvaneProgram {

Surroundings realSurroundings()
{
    // The ports are listed on a thread of their own from now on, while the
    // window is built, once for the meters offered on them and the
    // Connection pane's port list.
    Meter::SerialChannel::listPortsAhead();
    return { QCoreApplication::applicationDirPath(),
             [] { return Meter::SerialChannel::availableChannels(true, true); } };
}

char const *purpose()
{
    return "looking after the maker's meters: backup, restore, upgrade and setup.";
}

int run(QApplication &application, Surroundings const &surroundings)
{
    Startup::setApplicationIdentity(QStringLiteral("Toolvane"));
    // Before anything reads the settings; the window tells the user.
    Startup::SettingsFile::guard();

    QStringList const pluginArguments;
    Application::Corvane framework;
    framework.initialize(pluginArguments, nullptr);
    Sondrel::SondrelPlugin meters;
    meters.initialize(pluginArguments, nullptr);
    meters.launch();

    // The outside maker's plug-in only through the checked loader: the
    // platform's file name, the program's folder, no link out of it, not
    // writable by others.
    QPluginLoader loader;
    Startup::startOptionalPlugin(surroundings.pluginFolder, pluginArguments, loader);

    // The one services object of the program, handed to the window, which
    // adopts it: it and its managers die with the window.
    auto *const services = new Sondrel::ToolvaneApplication;
    ToolvaneMainWindow window(services);
    Startup::offerMeters(services->meterManager(),
                         surroundings.ports ? surroundings.ports()
                                            : QList<Meter::IChannel::ChannelPtr>(),
                         Startup::NoVirtualMeter);
    window.setWindowTitle(Startup::windowTitle(QStringLiteral("Toolvane")));
    Startup::quitWhenClosed(application, &window);
    Startup::placeOnScreen(&window);
    window.show();
    // Again once shown: the frame the window system draws around the
    // window is known only now.
    Startup::placeOnScreen(&window);
    Startup::SettingsFile::tellProblems(&window);
    services->launch();
    return application.exec();
}

} // namespace ToolvaneProgram
