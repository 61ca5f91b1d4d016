/*
 * Declares an abstract interface that pairs the making of a view for a workspace with a call to
 * destroy it.
 */
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QString>

class QWidget;

namespace Application {

class IView;
class IWorkspace;

// A maker of views; nothing implements it yet.
class IViewFactory : public QObject
{
    Q_OBJECT

public:
    // Pure virtual, yet defined out of line because each derived destructor calls it.
    virtual ~IViewFactory() = 0;

    virtual QByteArray identifier() const = 0;
    virtual QString displayName() const = 0;
    virtual QIcon icon() const = 0;
    virtual QByteArray workspaceIdentifier() const = 0;
    virtual bool canCreate(IWorkspace *workspace) const = 0;
    virtual IView *createView(IWorkspace *workspace, QWidget *parent) = 0;
    virtual void destroyView(IView *view) = 0;
};

} // namespace Application
