#pragma once

#include <QByteArray>
#include <QObject>

class QWidget;

namespace Application {

class IApplication;
class IWorkspace;

// A maker of workspaces by identifier. Nothing implements it yet.
class IWorkspaceFactory : public QObject
{
    Q_OBJECT

public:
    explicit IWorkspaceFactory(QObject *parent = nullptr);
    ~IWorkspaceFactory() override;

    virtual QByteArray identifier() const = 0;
    virtual QString displayName() const = 0;
    virtual IWorkspace *createWorkspace(IApplication *application, QWidget *parent) = 0;
};

} // namespace Application
