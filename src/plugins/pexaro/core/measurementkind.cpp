#include "measurementkind.h"

#include <corvane/shell/actionmanager.h>

#include <QAction>
#include <QIcon>
#include <QKeySequence>

namespace Pexaro {
namespace Internal {

QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip)
{
    auto *action = new QAction(QIcon(icon), text, type);
    action->setShortcut(QKeySequence(shortcut));
    action->setToolTip(
        Application::ActionManager::stringWithAppendedShortcut(toolTip, action->shortcut()));
    return action;
}

} // namespace Internal
} // namespace Pexaro
