/*
 * Keeps a push button and a QAction in step: the action's changed signal copies its state to the
 * button, and a click on the button triggers the action. setAction() moves both connections from
 * the old action to the new one. The action is not owned, and the QPointer turns null if it is
 * deleted elsewhere.
 */
#include "actionbutton.h"

#include <QAction>
#include <QPointer>

class ActionButtonPrivate
{
public:
    QPointer<QAction> action;
};

ActionButton::ActionButton(QWidget *parent)
    : QPushButton(parent)
    , d(new ActionButtonPrivate)
{ }

ActionButton::~ActionButton()
{
    delete d;
}

QAction *ActionButton::action() const
{
    return d->action;
}

void ActionButton::setAction(QAction *action)
{
    if (d->action && d->action != action) {
        disconnect(d->action, &QAction::changed, this, &ActionButton::updateButtonStatusFromAction);
        disconnect(this, &ActionButton::clicked, d->action, &QAction::trigger);
    }
    // Connecting the same action twice would make one click trigger it twice.
    if (d->action == action)
        return;
    d->action = action;
    if (!action)
        return;
    updateButtonStatusFromAction();
    connect(action, &QAction::changed, this, &ActionButton::updateButtonStatusFromAction);
    connect(this, &ActionButton::clicked, action, &QAction::trigger);
}

void ActionButton::updateButtonStatusFromAction()
{
    if (!d->action)
        return;
    setText(d->action->text());
    setStatusTip(d->action->statusTip());
    setToolTip(d->action->toolTip());
    setIcon(d->action->icon());
    setEnabled(d->action->isEnabled());
    // Has to come before setChecked(), which has no effect on a button that is not checkable.
    setCheckable(d->action->isCheckable());
    setChecked(d->action->isChecked());
}
