// Opens outside bytes as a workspace archive (".pexa") in one measurement
// workspace: a damaged zip, entry or object graph must be refused without
// a crash, a leak or an endless walk, and a refused archive says why and
// changes nothing: the measurement the workspace held before the open is
// there as it was, and the workspace in the same state. An archive that
// opens is saved and opened again: the measurements come back with the
// same names and the same value in every column, and the workspace with
// the same state.

#include "pexarotesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <testsupport/fuzzcheck.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzPexa {

struct Setup
{
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_pexa";
        static char *argv[] = { name, nullptr };
        application.reset(new QApplication(argc, argv));
        PexaroTesting::initializePlugin();
        fixture.reset(new PexaroTesting::Fixture);
        workspace.reset(new Pexaro::ColorimeterWorkspace(fixture->application()));
        // The measurement the workspace holds before each open.
        workspace->addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                  5.0, Spectrane::CIE1931_2Degree, QDateTime())),
                              QStringLiteral("Held before"));
        held = workspace->lastMeasurement();
        workspace->project()->clear();
        file = fixture->path(QStringLiteral("input.pexa"));
        saved = fixture->path(QStringLiteral("saved.pexa"));
    }

    std::unique_ptr<QApplication> application;
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    std::unique_ptr<Pexaro::ColorimeterWorkspace> workspace;
    Application::IMeasurementPtr held;
    QString file;
    QString saved;
};

// What a user sees of the opened workspace: the measurements' names and
// every column's text, and the state of its views. An entry of the project
// that resolves to no measurement (the archive may name an object that is
// none) shows nothing, and is no measurement to come back.
QStringList snapshot(Pexaro::ColorimeterWorkspace const &workspace)
{
    QStringList texts;
    auto const fields = workspace.fields();
    for (Application::IMeasurementPtr const &measurement : workspace.project()->measurements()) {
        if (!measurement)
            continue;
        texts << measurement->name();
        for (auto const &field : fields)
            texts << field->data(measurement, true).toString();
    }
    texts << QString::fromLatin1(workspace.saveState().toBase64());
    return texts;
}

Setup &setup()
{
    // Kept for the life of the process (never destroyed: reachable, so the
    // leak check does not count Qt's platform objects).
    static Setup &instance = *new Setup;
    return instance;
}

void openAndReopen(Pexaro::ColorimeterWorkspace &workspace, Setup const &setup)
{
    QString error;
    workspace.project()->clear();
    workspace.project()->addMeasurements({ setup.held });
    QStringList const before = snapshot(workspace);
    if (!workspace.open(setup.file, &error, false)) {
        Testing::fuzzCheck(!error.isEmpty(), QStringLiteral("an archive refused without a reason"));
        Testing::fuzzCheck(workspace.project()->measurements()
                                   == Application::IMeasurementList { setup.held }
                               && snapshot(workspace) == before,
                           QStringLiteral("a refused archive changed the workspace: ") + error);
        workspace.project()->clear();
        return;
    }
    QStringList const opened = snapshot(workspace);
    if (!workspace.save(setup.saved, &error))
        std::abort();
    workspace.project()->clear();
    if (!workspace.open(setup.saved, &error, false) || snapshot(workspace) != opened)
        std::abort();
    workspace.project()->clear();
}

} // namespace FuzzPexa

// The workspace and its views are built before the first input, outside
// the time an input may take: on a busy machine building them took longer.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzPexa::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzPexa;
    Setup &setup = FuzzPexa::setup();
    {
        // An input that cannot be written would test nothing, at a speed
        // that looks like a working target: the run stops and says so.
        QFile out(setup.file);
        Testing::fuzzCheck(out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               && out.write(reinterpret_cast<char const *>(data), qint64(size))
                                   == qint64(size)
                               && out.flush(),
                           QStringLiteral("the input cannot be written to %1: %2")
                               .arg(setup.file, out.errorString()));
    }
    openAndReopen(*setup.workspace, setup);
    // What the readings left on the pool and in the event queue is let go
    // before the input ends: else each input frees the one before's, and
    // libFuzzer runs every input again to look for a leak.
    Pexaro::ColorimeterWorkspace::waitForArchiveReadings();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
