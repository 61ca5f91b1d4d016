/*
 * Provides views that carry the name and title of a real view but hold only the state bytes they
 * are given. The constructors look up their texts by index in the view table, and
 * standInViewCreator() returns the matching factory for the component table.
 */
#include "standinviews.h"

#include <pexaro/core/workspace/viewtable.h>

namespace PexaroTesting {

StandInView::StandInView(int index, Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(Pexaro::Internal::viewInfo(index).name, workspace)
{
    Pexaro::Internal::ViewInfo const info = Pexaro::Internal::viewInfo(index);
    setObjectName(info.objectName);
    setWindowTitle(info.title);
}

StandInView::~StandInView() = default;

bool StandInView::restoreState(QByteArray const &state)
{
    // Any bytes are accepted and kept unread, so restoring cannot fail here.
    m_state = state;
    return true;
}

StandInDataView::StandInDataView(Application::IWorkspaceWidget *workspace)
    : StandInView(0, workspace)
{
    if (dynamic_cast<Pexaro::IMeasurementInsertWorkspace *>(workspace)) {
        // The signals are looked up by name at run time, hence the type test first. Queued, the
        // slots run once control is back in the event loop, not inside the emit.
        connect(workspace, SIGNAL(insertedToScroll()), this, SLOT(scrollToInserted()),
                Qt::QueuedConnection);
        connect(workspace, SIGNAL(fieldsShown()), this, SLOT(synchronizeFields()),
                Qt::QueuedConnection);
    }
}

StandInFlickerView::StandInFlickerView(Application::IWorkspaceWidget *workspace)
    : StandInView(8, workspace)
{ }

Application::IViewWidget *createStandInDataView(Application::IWorkspaceWidget *workspace)
{
    return new StandInDataView(workspace);
}

Application::IViewWidget *createStandInFlickerView(Application::IWorkspaceWidget *workspace)
{
    return new StandInFlickerView(workspace);
}

namespace {

// A creator receives only the workspace, so the index has to be part of the function itself.
template<int Index>
Application::IViewWidget *createStandInView(Application::IWorkspaceWidget *workspace)
{
    return new StandInView(Index, workspace);
}

} // namespace

Pexaro::WorkspaceComponents::ViewCreator standInViewCreator(int index)
{
    static Pexaro::WorkspaceComponents::ViewCreator const creators[] = {
        &createStandInView<0>, &createStandInView<1>, &createStandInView<2>, &createStandInView<3>,
        &createStandInView<4>, &createStandInView<5>, &createStandInView<6>, &createStandInView<7>,
        &createStandInView<8>, &createStandInView<9>,
    };
    static_assert(sizeof(creators) / sizeof(creators[0]) == Pexaro::WorkspaceComponents::ViewCount,
                  "one creator for each view of the table");
    // Not checked: the index must lie between 0 and ViewCount - 1.
    return creators[index];
}

} // namespace PexaroTesting
