/*
 * Hands the parent to QObject and accepts factories without storing or owning them.
 */
#include "viewmanager.h"

namespace Application {

ViewManager::ViewManager(QObject *parent)
    : QObject(parent)
{ }

ViewManager::~ViewManager() = default;

void ViewManager::registerViewFactory(QObject *) { }

void ViewManager::unregisterViewFactory(QObject *) { }

} // namespace Application
