// Reads outside bytes as the measurement workspace's state file
// ("workspaces/Colorimeter.Workspace.data"): first through the state-file
// reader, then, whether the file layout fits or not, as the workspace's
// state bytes. A damaged file or state must be refused without a crash, a
// leak or a huge allocation, and a refused state changes nothing: every
// view's state is what it was, where a view built only to refuse its state
// (a view is built when first wanted) shows what it would have shown built
// before: the state it waited with, taken as the view takes it (an earlier
// state may have left one the view would not write so), or the state it is
// made with when none waited. A state that is taken, the workspace saves;
// it takes that again and saves the same.

#include "pexarotesting.h"

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/viewtable.h>
#include <pexaro/workspacecomponents.h>

#include <core/statefile.h>
#include <corvane/serialization/variantcheck.h>
#include <corvane/shell/iview.h>

#include <testsupport/fuzzcheck.h>

#include <QApplication>
#include <QDataStream>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzWorkspaceState {

// What the restore left in the event queue runs, as the program's event
// loop runs it when restoreState() returns: a view's queued slots may
// change what it holds, and events never sent piled up in the queue, input
// after input, so that libFuzzer took each input for a leak and gave up its
// check for them.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
        settle();
        initial = workspace->saveState();
        current = initial;
        // Each view's state as it is made.
        Pexaro::ColorimeterWorkspace fresh(fixture->application());
        fresh.views(0);
        settle();
        made = viewStates(fresh.saveState());
        noteBuiltViews();
    }

    // The names of the views the workspace has built so far.
    void noteBuiltViews()
    {
        for (int index = 0; index < Pexaro::WorkspaceComponents::ViewCount; ++index) {
            Pexaro::Internal::ViewInfo const info = Pexaro::Internal::viewInfo(index);
            if (workspace->findChild<QWidget *>(info.objectName))
                built.insert(info.name);
        }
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
    // The views built when `current` was saved (a view once built stays).
    QSet<QString> built;
};

// What a view saves once built with the state it waited with: a new
// workspace is given that state alone for the view, which waits there as
// it did in the workspace fuzzed, then builds the view.
QVariant builtWith(Setup const &setup, QString const &name, QVariant const &waiting)
{
    QVariantMap views;
    views.insert(name, waiting);
    QVariantMap state;
    state.insert(QStringLiteral("Views"), views);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << state;
    Pexaro::ColorimeterWorkspace fresh(setup.fixture->application());
    if (!fresh.restoreState(bytes))
        return QVariant();
    Application::IView *view = fresh.view(name, 0);
    settle();
    return view ? QVariant(view->saveState()) : QVariant();
}

// What the workspace saves after a refused state against what it saved
// before: the same but for views built meanwhile, which hold what they
// show from the state they waited with, or their states as made.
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
    for (auto view = viewsBefore.cbegin(); view != viewsBefore.cend(); ++view) {
        QVariant const shown = viewsAfter.value(view.key());
        if (shown == view.value())
            continue;
        if (setup.built.contains(view.key()) || shown != builtWith(setup, view.key(), view.value()))
            return false;
    }
    for (auto view = viewsAfter.cbegin(); view != viewsAfter.cend(); ++view)
        if (!viewsBefore.contains(view.key()) && setup.made.value(view.key()) != view.value())
            return false;
    return true;
}

void restore(Setup &setup, QByteArray const &state)
{
    bool const taken = setup.workspace->restoreState(state);
    settle();
    if (!taken) {
        QByteArray const now = setup.workspace->saveState();
        Testing::fuzzCheck(unchanged(setup, now), QStringLiteral("a refused state changed views"));
        setup.current = now;
        setup.noteBuiltViews();
        return;
    }
    QByteArray const saved = setup.workspace->saveState();
    bool const again = setup.workspace->restoreState(saved);
    settle();
    Testing::fuzzCheck(again && setup.workspace->saveState() == saved,
                       QStringLiteral("a state taken, saved and taken again"));
    // Each input starts from the same views.
    if (!setup.workspace->restoreState(setup.initial))
        std::abort();
    settle();
    setup.current = setup.workspace->saveState();
    setup.noteBuiltViews();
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
