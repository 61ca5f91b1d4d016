/*
 * Keeps a hash from identifier to QAction pointer, which registering fills and the lookups read.
 */
#include "actionmanager.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>

namespace Application {
namespace Internal {

class ActionManagerPrivate
{
public:
    // Plain pointers: an action must be unregistered before it is deleted, or its entry dangles.
    QHash<QByteArray, QAction *> actions;
};

} // namespace Internal

ActionManager::ActionManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::ActionManagerPrivate)
{ }

ActionManager::~ActionManager() = default;

void ActionManager::registerAction(QAction *action, QByteArray const &id)
{
    d->actions.insert(id, action);
    // Emitted after the insert, so a directly connected slot already finds the action.
    emit actionListChanged();
    emit actionAdded(QString::fromLatin1(id));
}

void ActionManager::unregisterAction(QAction *action, QByteArray const &id)
{
    auto it = d->actions.find(id);
    // If A and then B register under one identifier, unregistering A leaves B in place.
    if (it != d->actions.end() && it.value() == action)
        d->actions.erase(it);
}

QAction *ActionManager::action(QByteArray const &id) const
{
    return d->actions.value(id);
}

QList<QAction *> ActionManager::actions() const
{
    // In hash order, not the order of registration.
    return d->actions.values();
}

QString ActionManager::stringWithAppendedShortcut(QString const &text, QKeySequence const &shortcut)
{
    return QStringLiteral("%1 <span style=\"color: gray; font-size: small\">%2</span>")
        .arg(text, shortcut.toString(QKeySequence::NativeText));
}

} // namespace Application
