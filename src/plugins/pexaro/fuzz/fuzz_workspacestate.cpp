// Reads outside bytes as the measurement workspace's state file
// ("workspaces/Colorimeter.Workspace.data"): first through the state-file
// reader, then, whether the file layout fits or not, as the workspace's
// state bytes. A damaged file or state must be refused without a crash, a
// leak or a huge allocation, and a refused state changes nothing: every
// view's state is what it was, where a view built only to refuse its state
// (a view is built when first wanted) has the state it is made with. A
// state that is taken, the workspace saves; it takes that again and saves
// the same.

#include "pexarotesting.h"

#include <pexaro/core/colorimeterworkspace.h>

#include <core/statefile.h>
#include <corvane/serialization/variantcheck.h>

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
        // Each view's state as it is made.
        Pexaro::ColorimeterWorkspace fresh(fixture->application());
        fresh.views(0);
        made = viewStates(fresh.saveState());
    }

    static QVariantMap viewStates(QByteArray const &state)
    {
        QVariantMap map;
        Application::readVariantMap(state, 0, map);
        return map.value(QStringLiteral("Views")).toMap();
    }

    std::unique_ptr<QApplication> application;
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    std::unique_ptr<Pexaro::ColorimeterWorkspace> workspace;
    QByteArray initial;
    // What the workspace saves now: saving costs more than refusing a
    // state, so it is saved again only when the views changed.
    QByteArray current;
    QVariantMap made;
};

// What the workspace saves after a refused state against what it saved
// before: the same but for views built meanwhile, which have their states
// as made.
bool unchanged(Setup const &setup, QByteArray const &now)
{
    if (now == setup.current)
        return true;
    QVariantMap before;
    QVariantMap after;
    if (!Application::readVariantMap(setup.current, 0, before)
        || !Application::readVariantMap(now, 0, after))
        return false;
    QString const viewsKey = QStringLiteral("Views");
    QVariantMap const viewsBefore = before.take(viewsKey).toMap();
    QVariantMap const viewsAfter = after.take(viewsKey).toMap();
    if (before != after)
        return false;
    for (auto view = viewsBefore.cbegin(); view != viewsBefore.cend(); ++view)
        if (viewsAfter.value(view.key()) != view.value())
            return false;
    for (auto view = viewsAfter.cbegin(); view != viewsAfter.cend(); ++view)
        if (!viewsBefore.contains(view.key()) && setup.made.value(view.key()) != view.value())
            return false;
    return true;
}

void restore(Setup &setup, QByteArray const &state)
{
    if (!setup.workspace->restoreState(state)) {
        QByteArray const now = setup.workspace->saveState();
        Testing::fuzzCheck(unchanged(setup, now), QStringLiteral("a refused state changed views"));
        setup.current = now;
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
