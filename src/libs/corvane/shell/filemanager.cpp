/*
 * Plain QObject base whose constructor just passes on the parent.
 */
#include "filemanager.h"

namespace Application {

FileManager::FileManager(QObject *parent)
    : QObject(parent)
{ }

FileManager::~FileManager() = default;

} // namespace Application
