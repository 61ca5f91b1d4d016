#pragma once

#include <pexaro/workspacecomponents.h>

#include <QList>

namespace PexaroTesting {

// For as long as it lives, workspaces are made with stand-ins for their
// charts: all views but the Data view (the one the workspace takes its
// insert settings from) and those named. Most file and state cases look at
// the measurements and the settings, and building nine charts for every
// workspace was most of their time under the sanitizers. The views as they
// were come back when it ends.
class ScopedStandInCharts
{
public:
    explicit ScopedStandInCharts(QList<int> const &realViews = {});
    ~ScopedStandInCharts();

    // The real views again, for a case that compares the states they write.
    void useRealViews();

private:
    Pexaro::WorkspaceComponents m_saved;
};

} // namespace PexaroTesting
