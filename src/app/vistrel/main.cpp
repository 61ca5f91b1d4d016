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
#include <QPluginLoader>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    Startup::setApplicationIdentity();
    Startup::applyStyleSheet(application);

    QStringList const arguments;
    Application::Internal::Corvane framework;
    framework.initialize(arguments, nullptr);
    Pexaro::Internal::PexaroPlugin workspacePlugin;
    workspacePlugin.initialize(arguments, nullptr);
    workspacePlugin.launch();

    QDir const folder(QCoreApplication::applicationDirPath());
    QPluginLoader loader;
    Startup::startOptionalPlugin(folder.absolutePath(), arguments, loader);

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
