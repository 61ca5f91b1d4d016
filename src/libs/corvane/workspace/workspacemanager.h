#pragma once

#include <corvane/workspace/iworkspace.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

namespace Application {

namespace Internal {
class WorkspaceManagerPrivate;
}

// Registers the workspaces of a front end, tells which one is active and
// hands a capture to it. It owns no workspace.
class WorkspaceManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Application::WorkspacePtr activeWorkspace READ activeWorkspace WRITE
                   activateWorkspace NOTIFY workspaceChanged)

public:
    explicit WorkspaceManager(QObject *parent = nullptr);
    ~WorkspaceManager() override;

    // In the order of their first activation.
    QList<IWorkspace *> workspaces() const;
    // Lists a workspace met for the first time and makes it the active one.
    void activateWorkspace(Application::IWorkspace *workspace);
    IWorkspace *activeWorkspace();

    QByteArray saveState() const;
    bool restoreState(QByteArray const &state);
    void saveSettings();
    void readSettings();

public slots:
    void capture();

signals:
    void workspaceChanged();

private:
    std::unique_ptr<Internal::WorkspaceManagerPrivate> d;
};

} // namespace Application
