#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

namespace Pexaro {
namespace Internal {

// The application's commands the measurement workspace follows or drives,
// found in its action manager; null without one. The window owns them.
class WorkspaceCommands
{
public:
    QPointer<QAction> read;
    // Capture's own tool tip, given back once no capture setting is refused
    // (meanwhile the tool tip says why Capture is off); null until kept.
    QString readToolTip;
    bool readToolTipKept = false;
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
