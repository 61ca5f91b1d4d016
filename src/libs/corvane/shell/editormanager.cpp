/*
 * Holds the application pointer and accepts factory registrations without storing them. The
 * application is also the QObject parent, so it deletes this manager when it is destroyed.
 */
#include "editormanager.h"

#include "iapplication.h"

namespace Application {
namespace Internal {

class EditorManagerPrivate
{
public:
    IApplication *application = nullptr;
};

} // namespace Internal

EditorManager::EditorManager(IApplication *application)
    : QObject(application)
    , d(new Internal::EditorManagerPrivate)
{
    d->application = application;
}

EditorManager::~EditorManager() = default;

void EditorManager::registerEditorFactory(QObject *) { }

void EditorManager::unregisterEditorFactory(QObject *) { }

} // namespace Application
