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
#include <QOpenGLContext>

#include <thread>

namespace TessviewProgram {

char const *purpose()
{
    return "the timed on/off test pattern, in a window or full screen.";
}

int run(QApplication &application)
{
    // The window system's OpenGL (on X11 GLX with its driver, a third of the
    // time to the first map) is loaded as the first window is made; only the
    // pattern's display, which joins the window once it is exposed, draws
    // with it. Loaded on a thread of its own while the plug-ins start and
    // the window is built, it is there when the window is made, which waits
    // for it: nothing makes a window or asks for OpenGL before.
    std::thread openGL;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        openGL = std::thread([] { QOpenGLContext::supportsThreadedOpenGL(); });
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
    if (openGL.joinable())
        openGL.join();
    Startup::placeOnScreen(&window);
    window.show();
    // Again once shown: the frame the window system draws around the
    // window is known only now.
    Startup::placeOnScreen(&window);
    Startup::SettingsFile::tellProblems(&window);
    return application.exec();
}

} // namespace TessviewProgram
