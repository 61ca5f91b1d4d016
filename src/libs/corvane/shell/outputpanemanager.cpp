/*
 * Passes the parent to QObject, which then deletes the manager with it.
 */
#include "outputpanemanager.h"

namespace Application {

OutputPaneManager::OutputPaneManager(QObject *parent)
    : QObject(parent)
{ }

OutputPaneManager::~OutputPaneManager() = default;

} // namespace Application
