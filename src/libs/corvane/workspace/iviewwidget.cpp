#include "iviewwidget.h"

#include "iworkspacewidget.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace Application {
namespace Internal {

class IViewWidgetPrivate
{
public:
    QAction *action = nullptr;
};

} // namespace Internal

IViewWidget::IViewWidget(QString const &name, IWorkspaceWidget *workspace)
    : QWidget(workspace ? workspace->viewParent() : nullptr)
    , d(new Internal::IViewWidgetPrivate)
{
    // The view part is a virtual base, made by the most derived class with
    // its default constructor; its name and workspace are set here.
    initialize(name, workspace ? static_cast<IWorkspace *>(workspace) : nullptr);
}

IViewWidget::~IViewWidget() = default;

QList<QWidget *> IViewWidget::createToolButtons()
{
    return QList<QWidget *>();
}

QList<QWidget *> IViewWidget::createStatusButtons()
{
    return QList<QWidget *>();
}

QAction *IViewWidget::action()
{
    return d->action;
}

void IViewWidget::setAction(QAction *action)
{
    d->action = action;
}

void IViewWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IViewWidget::showEvent(QShowEvent *event)
{
    emit visibilityChanged(true);
    QWidget::showEvent(event);
}

void IViewWidget::hideEvent(QHideEvent *event)
{
    emit visibilityChanged(false);
    QWidget::hideEvent(event);
}

} // namespace Application
