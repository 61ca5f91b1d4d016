// The calibration program "Verilab".
#include "verilabprogram.h"

#include <startup/startup.h>

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The command line is read before the window system is reached: help,
    // version and a wrong option need no display.
    Startup::setApplicationIdentity(QStringLiteral("Verilab"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Startup::CommandLine const command
        = Startup::readCommandLine(arguments, QString::fromLatin1(VerilabProgram::purpose()));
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
    // The loop's own exit code: a failure is not reported as success.
    return VerilabProgram::run(application, VerilabProgram::realSurroundings());
}
