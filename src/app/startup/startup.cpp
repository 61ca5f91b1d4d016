/*
 * Carries a program from its raw arguments to the exit code of its event loop, and holds the small
 * steps its window calls on the way. runProgram() fixes the order: the identity first, because the
 * usage and version texts read it back, then the command line and the display check, which work on
 * plain strings and can end the program before a QApplication exists. Settings that must precede
 * the application object follow, and then the caller's own function. The other functions act on a
 * window, registry or loader handed in by the caller; what they share is kept by Qt, such as the
 * application's name.
 */
#include "startup.h"

#include <corvane/devices/metermanager.h>
#include <extensions/iplugin.h>
#include <numbers/typednumber.h>
#include <projectversion.h>
#include <utils/dialogs/dialogseam.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QSettings>
#include <QStaticPlugin>
#include <QTextStream>
#include <QTimer>

namespace {
// Only the plug-in's warnings go to this category, so a Qt logging rule on its name filters them
// without touching other output.
Q_LOGGING_CATEGORY(startupLog, "programs.startup")
}

// The engine that reads an icon's file when it is first drawn, a plug-in
// compiled into the program (lazyiconplugin.h).
extern QStaticPlugin const qt_static_plugin_LazyIconPlugin();

namespace Startup {

void setApplicationIdentity(QString const &applicationName)
{
    // These are static settings and need no application object. A QSettings made without arguments
    // derives its file from these names and the default format, so one made before this call would
    // look elsewhere.
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("brenvale.com"));
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(VISTREL_PROJECT_VERSION));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void applyStyleSheet(QApplication &application, QString const &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // indexOf() gives -1 when there is no NUL, and the text is then kept whole. The bytes "a{}",
    // NUL, "b{}" are cut at 3 and leave "a{}".
    int const nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    application.setStyleSheet(QString::fromUtf8(bytes));
    file.close();
}

namespace {

// Qt's own command-line options, with whether they take a value; the
// application object reads them.
QList<QCommandLineOption> qtOptions()
{
    // The parser refuses options it does not know, so Qt's have to be declared even though their
    // values are not used here. Declaring that one takes a value matters too: without it,
    // "-platform offscreen" would leave "offscreen" as a positional argument, which
    // readCommandLine() refuses.
    QList<QCommandLineOption> options;
    for (char const *name : { "platform", "platformpluginpath", "platformtheme", "plugin",
                              "qwindowgeometry", "qwindowicon", "qwindowtitle", "style",
                              "stylesheet", "session", "display", "geometry" }) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    // These stand alone. Declared with a value, "-reverse" would swallow the argument after it.
    for (char const *name : { "reverse", "widgetcount", "nograb", "dograb", "sync" }) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    return options;
}

// The three texts go into one arg() call, which fills all places in a single pass: a "%2" inside
// the program's name or purpose is not replaced in turn.
QString usageText(QString const &program, QString const &purpose)
{
    return QStringLiteral("Usage: %1 [options]\n"
                          "%2: %3\n\n"
                          "Options:\n"
                          "  -h, --help     Displays help on commandline options.\n"
                          "  -v, --version  Displays version information.\n\n"
                          "Qt's own options (-platform, -style, ...) are accepted too.\n")
        .arg(program, QCoreApplication::applicationName(), purpose);
}

} // namespace

// Uses parse() and not process(), which would print and exit by itself and needs an application
// object. The checks run in order: wrong option, stray argument, help, version. So "--help" beside
// an unknown option still ends with code 2, and help wins when version is asked as well.
CommandLine readCommandLine(QStringList const &arguments, QString const &purpose)
{
    CommandLine result;
    QString const program = arguments.isEmpty() ? QCoreApplication::applicationName()
                                                : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Makes "-platform" one long option, as Qt itself reads it, instead of the run of short
    // options -p, -l, -a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QCommandLineOption const help({ QStringLiteral("h"), QStringLiteral("help") },
                                  QStringLiteral("Displays help on commandline options."));
    QCommandLineOption const version({ QStringLiteral("v"), QStringLiteral("version") },
                                     QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOptions(qtOptions());
    // parse() takes the first entry as the program's name and skips it, so an empty list is given
    // one entry.
    if (!parser.parse(arguments.isEmpty() ? QStringList { program } : arguments)) {
        result.start = false;
        result.exitCode = 2;
        result.error = program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n')
            + usageText(program, purpose);
        return result;
    }
    // The programs take no file names or other bare words: "prog data.txt" ends here with code 2.
    if (!parser.positionalArguments().isEmpty()) {
        result.start = false;
        result.exitCode = 2;
        result.error = program
            + QStringLiteral(": unexpected argument '%1'\n")
                  .arg(parser.positionalArguments().first())
            + usageText(program, purpose);
        return result;
    }
    // The exit code keeps its default of 0, since asking for help or the version is no failure.
    if (parser.isSet(help)) {
        result.start = false;
        result.output = usageText(program, purpose);
        return result;
    }
    if (parser.isSet(version)) {
        result.start = false;
        result.output = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    return result;
}

QString displayProblem(QStringList const &arguments, QString const &platformVariable,
                       QString const &display, QString const &waylandDisplay)
{
    QString platform = platformVariable;
    // The bound i + 1 keeps a trailing "-platform" without a value from reading past the end. The
    // last pair wins, and any pair wins over the variable: with "xcb" in the variable and
    // "-platform offscreen" in the arguments, the result is "offscreen".
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform")
            || arguments.at(i) == QLatin1String("--platform"))
            platform = arguments.at(i + 1);
    }
    // "xcb:option=value" names the platform before its options.
    platform = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    // An empty name stands for the default platform and is judged as xcb. Only the presence of
    // DISPLAY is tested, so a display that does not answer is not noticed here.
    if (platform.isEmpty() || platform == QLatin1String("xcb")) {
        if (!display.isEmpty())
            return QString();
        return QStringLiteral("no display: DISPLAY is not set. Run the program in a desktop "
                              "session, under xvfb-run, or with -platform offscreen.");
    }
    // The prefix is compared because the platform has variants, such as "wayland-egl". Platforms
    // matching neither test, such as offscreen, pass without a display.
    if (platform.startsWith(QLatin1String("wayland")) && waylandDisplay.isEmpty())
        return QStringLiteral("no display: WAYLAND_DISPLAY is not set. Run the program in a "
                              "desktop session, under xvfb-run, or with -platform offscreen.");
    return QString();
}

// The window is the connection's context object, so Qt drops the connection when the window is
// destroyed and nothing has to be disconnected by hand.
void quitWhenClosed(QApplication &application, QWidget *window)
{
    // Called at once, not posted: the loop of the program and any loop
    // running or started later on its thread end.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, window,
                     [] { QCoreApplication::quit(); });
}

void showAbout(QWidget *window, QString const &text)
{
    // The text is shown as markup, so a "<" in a name would start a tag unless the caller has
    // escaped it.
    Utils::tell(window,
                Utils::message(QMessageBox::NoIcon, QCoreApplication::translate("Startup", "About"),
                               text, QMessageBox::Ok)
                    .withFormat(Qt::RichText));
}

void showBusyOnClose(QWidget *window, Qt::WindowFlags flags)
{
    Utils::MessageBoxRequest box
        = Utils::message(
              QMessageBox::Critical, QCoreApplication::translate("Startup", "Closing Workspace"),
              QCoreApplication::translate("Startup",
                                          "%1 is busy! Please let the application finish "
                                          "pending tasks before closing.")
                  .arg(QCoreApplication::applicationName()),
              QMessageBox::Ok)
              .withFlags(flags)
              .withModality(Qt::WindowModal);
    // OK is the only button, so Escape is made to answer as OK does. The object name, unlike the
    // title, stays the same in every translation.
    box.escapeButton = QMessageBox::Ok;
    box.objectName = QStringLiteral("BusyMessage");
    Utils::showBox(window, box);
}

Utils::MessageBoxRequest saveChangesQuestion()
{
    // The request is returned and not shown, so the caller chooses the window it belongs to and
    // acts on the answer.
    return Utils::question(
        QMessageBox::Warning, QCoreApplication::translate("Startup", "Save Changes"),
        QCoreApplication::translate(
            "Startup", "There are new measurements in the workspace, do you want to save them?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, QMessageBox::No);
}

QString windowTitle(QString const &programName)
{
    return programName + QStringLiteral(" | ")
        + QCoreApplication::translate("Startup", "Copyright %1 %2 Brenvale Instruments")
              .arg(QChar(0xA9))
              .arg(QStringLiteral("2020"));
}

QByteArray modelForPort(QString const &vendorIdentifier)
{
    // The comparison is on exact text: an empty identifier, or one written with a leading zero,
    // falls to the second model.
    return vendorIdentifier == QLatin1String("6155") ? QByteArrayLiteral("PR-670")
                                                     : QByteArrayLiteral("KV-410");
}

void offerMeters(Application::MeterManager *meters,
                 QList<Meter::IChannel::ChannelPtr> const &channels, VirtualMeterOffer virtualMeter)
{
    if (!meters)
        return;
    // The virtual meter is a substitute for an empty list and is not added beside real ports. It
    // has no port behind it, hence the null channel.
    if (channels.isEmpty()) {
        if (virtualMeter == OfferVirtualMeter && meters->allowVirtualMeter())
            meters->addMeter(QByteArrayLiteral("KV-900"), Meter::IChannel::ChannelPtr(), false,
                             false);
        return;
    }
    // Each channel is dereferenced for its identifier, so the list must hold no null pointer.
    // Identifiers "6155" and "1234" give a PR-670 and a KV-410.
    for (Meter::IChannel::ChannelPtr const &channel : channels)
        meters->addMeter(modelForPort(channel->identifier()), channel, false, false);
}

QString optionalPluginFileName()
{
    // Both startOptionalPlugin() and runProgram() look for this name. They must agree, or OpenGL
    // could be left out while a plug-in is there to be loaded.
    return QStringLiteral("libVelmora.so");
}

// All checks on the file come before load(), because loading a library already runs its static
// initialisers.
bool startOptionalPlugin(QString const &folder, QStringList const &arguments, QPluginLoader &loader)
{
    QDir const dir(folder);
    QFileInfo const info(dir.absoluteFilePath(optionalPluginFileName()));
    // exists() follows links and is false for a dangling one. The second test lets such a link
    // through to the warning below, so only a file that is really absent is passed over silently.
    if (!info.exists() && !info.isSymLink())
        return false;
    QString const target = info.canonicalFilePath();
    if (target.isEmpty()) {
        qCWarning(startupLog) << "Optional plug-in" << info.absoluteFilePath()
                              << "points to nothing; not loaded";
        return false;
    }
    QFileInfo const targetInfo(target);
    // Both sides are canonical, so a folder that is itself reached through a link still compares
    // equal. A link to "libVelmora.so.1" beside it passes; one into a subfolder does not.
    if (targetInfo.absolutePath() != dir.canonicalPath()) {
        qCWarning(startupLog) << "Optional plug-in" << info.absoluteFilePath()
                              << "lies outside the program's folder; not loaded";
        return false;
    }
    // Mode 0644 passes, while 0664 and 0646 are refused. A directory of that name is refused as
    // well.
    if (!targetInfo.isFile()
        || (targetInfo.permissions() & (QFile::WriteGroup | QFile::WriteOther))) {
        qCWarning(startupLog) << "Optional plug-in" << target
                              << "may be changed by other users; not loaded";
        return false;
    }
    // The resolved path is loaded, not the link, so the path loaded is the one the checks looked
    // at.
    loader.setFileName(target);
    if (!loader.load()) {
        qCWarning(startupLog) << "Optional plug-in" << target
                              << "did not load:" << loader.errorString();
        return false;
    }
    QObject *root = loader.instance();
    // The cast of a null root is null too, so a library that yields no root object ends in the
    // same warning.
    auto *plugin = qobject_cast<IPlugin *>(root);
    if (!plugin) {
        qCWarning(startupLog) << "Optional plug-in" << target
                              << "is not a \"tesmira.IPlugin/1.0\" plug-in";
        return false;
    }
    plugin->initialize(arguments, nullptr);
    plugin->launch();
    return true;
}

namespace {

// The folder of the running program, known before the application object
// is (which would give QCoreApplication::applicationDirPath()).
QString programFolder()
{
    // On Linux this link leads to the running executable. Where it cannot be followed the result
    // is empty, and runProgram() then leaves the OpenGL integration alone.
    QFileInfo const program(QStringLiteral("/proc/self/exe"));
    return program.exists() ? QFileInfo(program.canonicalFilePath()).absolutePath() : QString();
}

char const openGLIntegrationVariable[] = "QT_XCB_GL_INTEGRATION";

} // namespace

void readIconsWhenDrawn()
{
    // The static's initialiser runs on the first call only, which keeps the plug-in from being
    // registered again by later calls.
    static bool const registered = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_LazyIconPlugin());
        return true;
    }();
    Q_UNUSED(registered)
}

int runProgram(int argc, char *argv[], QString const &programName, char const *purpose,
               std::function<int(QApplication &)> const &run, OpenGLUse openGL)
{
    setApplicationIdentity(programName);
    QStringList arguments;
    // The arguments are copied here because QCoreApplication::arguments() needs the application
    // object. argc and argv stay untouched for QApplication, which takes its own options out of
    // them.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine const command = readCommandLine(arguments, QString::fromLatin1(purpose));
    if (!command.start) {
        QTextStream(stdout) << command.output;
        QTextStream(stderr) << command.error;
        return command.exitCode;
    }
    QString const problem
        = displayProblem(arguments, qEnvironmentVariable("QT_QPA_PLATFORM"),
                         qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
    if (!problem.isEmpty()) {
        QTextStream(stderr) << QFileInfo(arguments.first()).fileName() << ": " << problem << "\n";
        // Code 1 tells a missing display from a wrong command line, which ends with 2.
        return 1;
    }

    // Without OpenGL the first window is made without loading the OpenGL
    // integration. The choice holds from the first window on; the variable
    // goes once the loop runs, so that programs started from this one get
    // their own default.
    QString const folder = programFolder();
    // All conditions must hold. An integration already named in the environment makes this false,
    // so the user's value is neither overwritten here nor removed by the timer below.
    bool const withoutOpenGL = openGL == DrawsWithoutOpenGL
        && qEnvironmentVariableIsEmpty(openGLIntegrationVariable) && !folder.isEmpty()
        && !QFileInfo(QDir(folder).absoluteFilePath(optionalPluginFileName())).exists();
    if (withoutOpenGL)
        qputenv(openGLIntegrationVariable, "none");

    readIconsWhenDrawn();
    // Qt wants the scaling attribute set before the application object is made.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    // Every number formatted with the default locale (a chart's scale, a
    // number box) is written as a typed number is: no digit grouping.
    Numbers::TypedNumber::showNumbersAsTyped();
    if (withoutOpenGL)
        QTimer::singleShot(0, &application, [] { qunsetenv(openGLIntegrationVariable); });
    // The loop's own exit code: a failure is not reported as success.
    int const code = run(application);
    // The window and its meter registry are gone: the meters it closed as
    // usual (their changed setup sent back) are waited for, a bounded time.
    Application::MeterManager::finishClosings();
    // The application object is destroyed only on this return, so it still existed while the
    // closings were waited for.
    return code;
}

} // namespace Startup
