/*
 * Answers each query with a fixed neutral value and ignores each request, keeping no state.
 */
#include "modemanager.h"

namespace Application {

// The parent is dropped, so no parent object deletes this one; its creator has to.
ModeManager::ModeManager(QObject *)
    : QObject(nullptr)
{ }

ModeManager::~ModeManager() = default;

IMode *ModeManager::currentMode() const
{
    return nullptr;
}

IMode *ModeManager::mode(QString const &) const
{
    return nullptr;
}

int ModeManager::indexOf(QString const &) const
{
    return 0;
}

void ModeManager::activateMode(QString const &) { }

void ModeManager::setFocusToCurrentMode() { }

void ModeManager::currentModeAboutToChange(IMode *) { }

void ModeManager::currentModeChanged(IMode *, IMode *) { }

} // namespace Application
