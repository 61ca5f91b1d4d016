/*
 * Keeps the workspaces in a list beside a pointer to the active one, and forwards captures to that
 * one. The pointers are plain and none is taken off the list, so a workspace must stay alive as
 * long as it is used through the manager. No state is saved or restored.
 */
#include "workspacemanager.h"

namespace Application {
namespace Internal {

class WorkspaceManagerPrivate
{
public:
    IWorkspace *active = nullptr;
    QList<IWorkspace *> workspaces;
};

} // namespace Internal

WorkspaceManager::WorkspaceManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::WorkspaceManagerPrivate)
{
    // The active-workspace property travels in variants under this name.
    static int const workspaceType = qRegisterMetaType<IWorkspace *>("Application::WorkspacePtr");
    Q_UNUSED(workspaceType)
}

WorkspaceManager::~WorkspaceManager() = default;

QList<IWorkspace *> WorkspaceManager::workspaces() const
{
    return d->workspaces;
}

void WorkspaceManager::activateWorkspace(IWorkspace *workspace)
{
    // Activating the active workspace again sends no signal.
    if (workspace == d->active)
        return;
    if (!d->workspaces.contains(workspace))
        d->workspaces.append(workspace);
    // Set before the signal, so that receivers asking for the active workspace get the new one.
    d->active = workspace;
    emit workspaceChanged();
}

IWorkspace *WorkspaceManager::activeWorkspace()
{
    return d->active;
}

QByteArray WorkspaceManager::saveState() const
{
    return QByteArray();
}

bool WorkspaceManager::restoreState(QByteArray const &)
{
    return false;
}

void WorkspaceManager::saveSettings() { }

void WorkspaceManager::readSettings() { }

void WorkspaceManager::capture()
{
    if (d->active)
        d->active->capture();
}

} // namespace Application
