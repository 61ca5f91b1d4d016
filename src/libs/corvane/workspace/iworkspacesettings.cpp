/*
 * Gives the parent to QObject, so a parented settings object is deleted with it.
 */
#include "iworkspacesettings.h"

namespace Application {

IWorkspaceSettings::IWorkspaceSettings(QObject *parent)
    : QObject(parent)
{ }

IWorkspaceSettings::~IWorkspaceSettings() = default;

} // namespace Application
