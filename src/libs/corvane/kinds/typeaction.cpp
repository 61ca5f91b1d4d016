/*
 * Builds a QAction from a kind's texts and makes the type object its parent, so Qt deletes the two
 * together.
 */
#include "typeaction.h"

#include <corvane/shell/actionmanager.h>

#include <QAction>
#include <QIcon>
#include <QKeySequence>

namespace Application {
namespace Kinds {

QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip)
{
    auto *action = new QAction(icon.isEmpty() ? QIcon() : QIcon(icon), text, type);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // Must come after setShortcut(), because the tool tip is built from the shortcut the action
    // holds by then.
    action->setToolTip(
        Application::ActionManager::stringWithAppendedShortcut(toolTip, action->shortcut()));
    return action;
}

} // namespace Kinds
} // namespace Application
