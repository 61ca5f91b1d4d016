// A test-only launcher of the measuring program's window (built with the
// tests, never installed, not started by scripts/run.sh): the window as the
// program builds it, on the data folder and settings its environment names,
// driven over standard input, so that a test can run a second window beside
// its own and end it without a quit. It prints "ready" once the window is
// built; "capture <n>" adds n readings as a capture does (each named by the
// workspace) and prints "copied <count>" once the recovery copy holds every
// measurement. The boxes the window shows are answered with their default
// button and printed as "shown <title>".
#include "vistrelappmainwindow.h"
#include "vistrelplugins.h"

#include <startup/settingsfile.h>
#include <startup/startboxes.h>
#include <startup/startup.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/workspacemanager.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/messageboxanswers.h>

#include <QApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

void say(QString const &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

Meter::IReadingPtr reading(int index)
{
    QVector<double> values(401);
    for (int j = 0; j < values.size(); ++j)
        values[j] = std::sin((j + index) * 0.013) + 1.5;
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
    Startup::SettingsFile::guard();
    // As the program does: one services object, handed to the plug-ins and
    // to the window, which adopts it.
    auto *const services = new Pexaro::PexaroApplication;
    VistrelPlugins const plugins(*services);
    TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::DefaultButton,
                                         TestSupport::MessageBoxAnswers::ShowOpened);
    boxes.onAsked([](TestSupport::MessageBoxAnswers::Asked const &asked) {
        say(QStringLiteral("shown ") + asked.box.title);
    });

    VistrelAppMainWindow window(services);
    // The window is never shown: the boxes it tells once placed are told now.
    Startup::StartBoxes::tellNow(&window);
    auto *workspace = dynamic_cast<Pexaro::ColorimeterWorkspace *>(
        services->workspaceManager()->activeWorkspace());
    if (!workspace)
        return 2;

    int captured = 0;
    QTimer copied;
    copied.setInterval(10);
    QObject::connect(&copied, &QTimer::timeout, [&] {
        int const count = workspace->project()->measurements().size();
        if (count != captured || !window.isRecoveryCopyIdle())
            return;
        copied.stop();
        say(QStringLiteral("copied %1").arg(count));
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        ssize_t const length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length <= 0) {
            input.setEnabled(false);
            return;
        }
        QStringList const words = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (words.size() != 2 || words.first() != QLatin1String("capture"))
            return;
        for (int i = words.last().toInt(); i > 0; --i)
            workspace->addReading(reading(++captured), QString());
        copied.start();
    });
    say(QStringLiteral("ready"));
    return application.exec();
}
