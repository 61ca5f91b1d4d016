#pragma once

#include <meter/ichannel.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Utils {
struct MessageBoxRequest;
}

class QApplication;
class QWidget;
class QPluginLoader;

namespace Application {
class MeterManager;
}

// The steps of the programs' start-up that do not need a main window, shared
// by the measuring program and the companion programs and kept apart from
// their main() so that tests run them.
namespace Startup {

// The organisation, the program's name, the version and the settings format
// (INI) the program runs under.
void setApplicationIdentity(QString const &applicationName);

// Applies the style sheet resource (text up to the first NUL byte), such as
// ":/vistrel.css"; nothing when it cannot be opened.
void applyStyleSheet(QApplication &application, QString const &resource);

// What the command line asks for, read before the window system is reached
// (so that --help works without a display): go on and start, or end at once
// with the exit code after printing `output` (to standard output) or
// `error` (to standard error). Qt's own options (-platform, -style, ...)
// are left to the application object.
struct CommandLine
{
    bool start = true;
    int exitCode = 0;
    QString output;
    QString error;
};
// `purpose` is the usage text's line on what the program is for.
CommandLine readCommandLine(QStringList const &arguments, QString const &purpose);

// Why the program cannot open its window here, or empty when it can: the
// platform the window system would be reached through (Qt's -platform
// argument, else QT_QPA_PLATFORM, else the X11 default) and the display
// variables it needs.
QString displayProblem(QStringList const &arguments, QString const &platformVariable,
                       QString const &display, QString const &waylandDisplay);

// Whether a program draws with OpenGL. One that does not leaves the window
// system's OpenGL integration unloaded (on X11 GLX with its driver, which
// is loaded when the first window is made and costs a good part of a
// window's start-up), unless the user chose an integration
// (QT_XCB_GL_INTEGRATION) or the optional plug-in, which may draw with
// OpenGL, is in the program's folder.
enum OpenGLUse { DrawsWithOpenGL, DrawsWithoutOpenGL };

// From now on an icon made from one of the program's PNG resources reads its
// file when it is first drawn, measured or asked about, instead of when it
// is made; what it shows is what it showed. Once is enough; later calls
// change nothing.
void readIconsWhenDrawn();

// The whole of a program's main: its identity, the command line read
// before the window system is reached (help, version and a wrong option
// need no display), the display checked, then the application made and
// handed to `run`, whose loop's exit code is returned. The program's icons
// are read when they are first drawn (readIconsWhenDrawn()).
int runProgram(int argc, char *argv[], QString const &programName, char const *purpose,
               std::function<int(QApplication &)> const &run, OpenGLUse openGL = DrawsWithOpenGL);

// Ends the program's loop at once when its last window closes, for as long
// as `window` exists. Qt's own quit at that moment is a posted event, which
// every event loop started before its delivery throws away (an exchange
// with a meter on the window's thread waits in one): the program then ran
// on without a window.
void quitWhenClosed(QApplication &application, QWidget *window);

// The window title: the program's name, a vertical bar and the maker's
// notice for 2020.
QString windowTitle(QString const &programName);

// The program's About box over `window`: its title, `text` (the program's
// own markup, any name in it escaped) and OK, run to its end.
void showAbout(QWidget *window, QString const &text);

// The box that refuses to close a program while it is busy: opened beside
// `window` as a sheet, window modal, freed once answered.
void showBusyOnClose(QWidget *window, Qt::WindowFlags flags = Qt::Sheet);

// The question a program asks before it closes or opens over unsaved
// measurements: Yes saves them, No drops them, Cancel (and Escape, the
// default being No) keeps the window as it is.
Utils::MessageBoxRequest saveChangesQuestion();

// The model offered for a listed serial port, from its USB vendor
// identifier as decimal text.
QByteArray modelForPort(QString const &vendorIdentifier);

// Whether a program offers the virtual meter when no port is listed.
enum VirtualMeterOffer { OfferVirtualMeter, NoVirtualMeter };

// Offers the listed channels as meters (closed, not selected), each of the
// model modelForPort() names; a model without a registered factory adds
// nothing. With no channel and OfferVirtualMeter, the virtual meter when the
// registry allows it.
void offerMeters(Application::MeterManager *meters,
                 QList<Meter::IChannel::ChannelPtr> const &channels,
                 VirtualMeterOffer virtualMeter = OfferVirtualMeter);

// The file name of the optional plug-in in the program's folder.
QString optionalPluginFileName();

// Tries the optional plug-in in `folder`: only a file of that name directly
// in the folder (a link must stay inside it) that neither group nor others
// may change is loaded. A missing file is skipped silently; every other
// failure is logged. True when the plug-in was initialized and launched.
bool startOptionalPlugin(QString const &folder, QStringList const &arguments,
                         QPluginLoader &loader);

} // namespace Startup
