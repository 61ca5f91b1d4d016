/*
 * Replaces entries of the shared component table and restores the whole saved copy at the end, so
 * scopes that overlap must end in reverse order.
 */
#include "scopedstandincharts.h"

#include "standinviews.h"

namespace PexaroTesting {

ScopedStandInCharts::ScopedStandInCharts(QList<int> const &realViews)
    : m_saved(Pexaro::workspaceComponents())
{
    // Workspaces made earlier keep their views.
    for (int index = 1; index < Pexaro::WorkspaceComponents::ViewCount; ++index)
        if (!realViews.contains(index))
            Pexaro::workspaceComponents().views[index] = { standInViewCreator(index), nullptr };
}

ScopedStandInCharts::~ScopedStandInCharts()
{
    useRealViews();
}

void ScopedStandInCharts::useRealViews()
{
    Pexaro::workspaceComponents() = m_saved;
}

} // namespace PexaroTesting
