#include "tessviewprogram.h"

#include "tessviewmainwindow.h"

#include <corvane/corvane.h>
#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <startup/windowplacement.h>
#include <tessellon/patternsapplication.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/tessellonplugin.h>

#include <QApplication>

namespace TessviewProgram {

char const *purpose()
{
    return "the timed on/off test pattern, in a window or full screen.";
}

int run(QApplication &application)
{
    Startup::setApplicationIdentity(QStringLiteral("Tessview"));
    // Before anything reads the settings; the window tells the user.
    Startup::SettingsFile::guard();
    Startup::applyStyleSheet(application, QStringLiteral(":/tessview.css"));

    QStringList const pluginArguments;
    Application::Corvane framework;
    framework.initialize(pluginArguments, nullptr);
    Tessellon::TessellonPlugin patterns;
    patterns.initialize(pluginArguments, nullptr);
    Tessellon::ResponseTimePatternFactory::LoadPatternFactory();

    // The one services object of the program, handed to the window, which
    // adopts it: it and its managers die with the window.
    TessviewMainWindow window(new Tessellon::PatternsApplication);
    window.setWindowTitle(Startup::windowTitle(QStringLiteral("Tessview")));
    Startup::placeOnScreen(&window);
    window.show();
    // Again once shown: the frame the window system draws around the
    // window is known only now.
    Startup::placeOnScreen(&window);
    Startup::SettingsFile::tellProblems(&window);
    return application.exec();
}

} // namespace TessviewProgram
