// Reads outside bytes as the measurement workspace's state file
// ("workspaces/Colorimeter.Workspace.data"): first through the state-file
// reader, then, whether the file layout fits or not, as the workspace's
// state bytes. A damaged file or state must be refused without a crash, a
// leak or a huge allocation, and a refused state changes nothing. A state
// that is taken, the workspace saves; it takes that again and saves the
// same.

#include "pexarotesting.h"

#include <pexaro/core/colorimeterworkspace.h>

#include <core/statefile.h>

#include <testsupport/fuzzcheck.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzWorkspaceState {

// The magic number of the workspace state files.
constexpr unsigned int workspaceStateMagic = 0xFAC78189;

struct Setup
{
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_workspacestate";
        static char *argv[] = { name, nullptr };
        application.reset(new QApplication(argc, argv));
        PexaroTesting::initializePlugin();
        fixture.reset(new PexaroTesting::Fixture);
        workspace.reset(new Pexaro::ColorimeterWorkspace(fixture->application()));
        initial = workspace->saveState();
        current = initial;
    }

    std::unique_ptr<QApplication> application;
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    std::unique_ptr<Pexaro::ColorimeterWorkspace> workspace;
    QByteArray initial;
    // What the workspace saves now: saving costs more than refusing a
    // state, so it is saved again only when the views changed.
    QByteArray current;
};

void restore(Setup &setup, QByteArray const &state)
{
    if (!setup.workspace->restoreState(state)) {
        if (setup.workspace->saveState() != setup.current)
            std::abort();
        return;
    }
    QByteArray const taken = setup.workspace->saveState();
    Testing::fuzzCheck(setup.workspace->restoreState(taken)
                           && setup.workspace->saveState() == taken,
                       QStringLiteral("a state taken, saved and taken again"));
    // Each input starts from the same views.
    if (!setup.workspace->restoreState(setup.initial))
        std::abort();
    setup.current = setup.workspace->saveState();
}

} // namespace FuzzWorkspaceState

// Kept for the life of the process (never destroyed: reachable, so the
// leak check does not count Qt's platform objects). Made before the first
// input: the application and its workspace took seconds, which counted
// against the first input's time limit on a busy machine.
namespace FuzzWorkspaceState {
Setup &keptSetup()
{
    static Setup &kept = *new Setup;
    return kept;
}
} // namespace FuzzWorkspaceState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzWorkspaceState::keptSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzWorkspaceState;
    Setup &setup = keptSetup();
    QByteArray const contents(reinterpret_cast<char const *>(data), int(size));
    QByteArray state;
    QString reason;
    switch (Core::StateFile::parse(contents, workspaceStateMagic, &state, &reason)) {
    case Core::StateFile::Read:
        restore(setup, state);
        break;
    case Core::StateFile::Damaged:
        if (reason.isEmpty())
            std::abort();
        break;
    case Core::StateFile::Missing:
        std::abort(); // bytes in memory are never missing
    }
    restore(setup, contents);
    return 0;
}
