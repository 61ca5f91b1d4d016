// The measuring program "Vistrel App".
#include "vistrelappmainwindow.h"
#include "vistrelplugins.h"

#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <startup/windowplacement.h>

#include <corvane/devices/metermanager.h>
#include <meter/serialchannel.h>
#include <pexaro/pexaroapplication.h>

#include <QApplication>
#include <QDir>
#include <QPluginLoader>

int main(int argc, char *argv[])
{
    // The command line is read before the window system is reached (help,
    // version and a wrong option need no display, and a missing display is
    // said plainly); the application is then made and handed over.
    return Startup::runProgram(
        argc, argv, QStringLiteral("Vistrel App"),
        "measuring light and colour with the maker's meters.",
        [](QApplication &application) {
            // The serial ports are looked up on a thread of their own while
            // the window is built: the look-up (some 20 ms) goes through the
            // system's device tree, and on two processors the two overlap.
            Meter::SerialChannel::listPortsAhead();
            Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
            // Before anything reads the settings; the window tells the user.
            Startup::SettingsFile::guard();
            Startup::applyStyleSheet(application, QStringLiteral(":/vistrel.css"));

            // The one services object of the program, handed to the
            // plug-ins and to the window, which adopts it: it and its
            // managers die with the window.
            auto *const services = new Pexaro::PexaroApplication;
            VistrelPlugins const plugins(*services);

            QDir const folder(QCoreApplication::applicationDirPath());
            QPluginLoader loader;
            Startup::startOptionalPlugin(folder.absolutePath(), QStringList(), loader);

            VistrelAppMainWindow window(services);
            Startup::offerMeters(services->meterManager(),
                                 Meter::SerialChannel::availableChannels(true, true));
            window.setWindowTitle(
                Startup::windowTitle(QStringLiteral("Vistrel App") + QChar(0x2122)));
            window.show();
            // Again once shown, as the other programs do: the frame the
            // window system draws around the window is known only now.
            Startup::placeOnScreen(&window);
            services->launch();

            try {
                application.exec();
            } catch (...) {
                // Keep what the user has not saved; the next start brings it back.
                window.backupWorkspace();
                window.saveState();
            }
            return 0;
        },
        Startup::DrawsWithoutOpenGL);
}
