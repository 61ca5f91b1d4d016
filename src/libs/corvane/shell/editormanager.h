#pragma once

#include <QObject>

#include <memory>

namespace Application {

class IApplication;

namespace Internal {
class EditorManagerPrivate;
}

// A registry of editor factories; it keeps none yet, and no front end makes
// one.
class EditorManager : public QObject
{
    Q_OBJECT

public:
    explicit EditorManager(IApplication *application);
    ~EditorManager() override;

public slots:
    void registerEditorFactory(QObject *factory);
    void unregisterEditorFactory(QObject *factory);

private:
    std::unique_ptr<Internal::EditorManagerPrivate> d;
};

} // namespace Application
