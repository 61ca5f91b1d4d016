/*
 * Hands the parent to QObject, which deletes the factory along with it.
 */
#include "iworkspacefactory.h"

namespace Application {

IWorkspaceFactory::IWorkspaceFactory(QObject *parent)
    : QObject(parent)
{ }

IWorkspaceFactory::~IWorkspaceFactory() = default;

} // namespace Application
