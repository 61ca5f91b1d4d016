// The measuring program "Vistrel App".
#include "startup.h"
#include "vistrelappmainwindow.h"

#include <corvane/corvane.h>
#include <corvane/metermanager.h>
#include <meter/serialchannel.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The command line is read before the window system is reached: help,
    // version and a wrong option need no display, and a missing display is
    // said plainly instead of ending the program in Qt's abort.
    Startup::setApplicationIdentity();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Startup::CommandLine const command = Startup::readCommandLine(arguments);
    if (!command.start) {
        QTextStream(stdout) << command.output;
        QTextStream(stderr) << command.error;
        return command.exitCode;
    }
    QString const problem = Startup::displayProblem(
        arguments, qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
        qEnvironmentVariable("WAYLAND_DISPLAY"));
    if (!problem.isEmpty()) {
        QTextStream(stderr) << QFileInfo(arguments.first()).fileName() << ": " << problem << "\n";
        return 1;
    }

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    Startup::setApplicationIdentity();
    Startup::applyStyleSheet(application);

    QStringList const pluginArguments;
    Application::Internal::Corvane framework;
    framework.initialize(pluginArguments, nullptr);
    Pexaro::Internal::PexaroPlugin workspacePlugin;
    workspacePlugin.initialize(pluginArguments, nullptr);
    workspacePlugin.launch();

    QDir const folder(QCoreApplication::applicationDirPath());
    QPluginLoader loader;
    Startup::startOptionalPlugin(folder.absolutePath(), pluginArguments, loader);

    VistrelAppMainWindow window;
    Startup::offerMeters(Pexaro::PexaroApplication::instance()->meterManager(),
                         Meter::SerialChannel::availableChannels(true, true));
    window.setWindowTitle(Startup::windowTitle());
    window.show();
    Pexaro::PexaroApplication::instance()->launch();

    try {
        application.exec();
    } catch (...) {
        // Keep what the user has not saved; the next start brings it back.
        window.backupWorkspace();
        window.saveState();
    }
    return 0;
}
