#pragma once

#include <QAction>
#include <QPointer>

namespace Pexaro {
namespace Internal {

// The application's commands the measurement workspace follows or drives,
// found in its action manager; null without one. The window owns them.
class WorkspaceCommands
{
public:
    QPointer<QAction> read;
    QPointer<QAction> sideBar;
    QPointer<QAction> activityLog;
    // The selection pop-ups.
    QPointer<QAction> meters;
    QPointer<QAction> references;
    QPointer<QAction> colorProfiles;
    QPointer<QAction> fileExport;
    QPointer<QAction> fileImport;
    QPointer<QAction> dataLog;
};

} // namespace Internal
} // namespace Pexaro
