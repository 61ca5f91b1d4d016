/*
 * Keeps a window's docks in step with one lock flag and one per-dock record of whether the dock
 * counts as open. That record is a dynamic property on the dock: visibility notices write it while
 * tracking is on, floating docks are shown or hidden from it along with the window, and the
 * settings store it under the dock's object name. Lock changes run from the checkable action
 * through setLocked() to updateDockWidget(), which swaps title bars and features. Docks have to be
 * added before settings are restored, because saved entries are matched by object name.
 */
#include "dockingmainwindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>

static const char stateKey[] = "State";
static const char lockedKey[] = "Locked";
static const char activeStateProperty[] = "DockWidgetActiveState";
// The mere presence of this property marks a dock as managed, whatever its value: its title bar is
// left alone and the popup menu omits it.
static const char managedProperty[] = "managed_dockwidget";

class DockingMainWindowPrivate
{
public:
    // The actions get the window as parent although they are members here, so this object has to
    // be deleted before the window's QObject part deletes its children.
    explicit DockingMainWindowPrivate(DockingMainWindow *window)
        : menuSeparator1(window)
        , toggleLockedAction(DockingMainWindow::tr("Locked"), window)
        , menuSeparator2(window)
        , resetLayoutAction(DockingMainWindow::tr("Reset to Default Layout"), window)
    {
        menuSeparator1.setSeparator(true);
        toggleLockedAction.setCheckable(true);
        // Checked before the window connects the action, so construction does not run setLocked().
        toggleLockedAction.setChecked(locked);
        menuSeparator2.setSeparator(true);
    }

    bool locked = true;
    // While false, visibility notices leave the docks' active state as it is.
    bool tracking = true;
    QAction menuSeparator1;
    QAction toggleLockedAction;
    QAction menuSeparator2;
    QAction resetLayoutAction;
    QDockWidget *toolBarDock = nullptr;
};

DockingMainWindow::DockingMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , d(new DockingMainWindowPrivate(this))
{
    // toggled also fires when code calls setChecked(), which restoreSettings() relies on to update
    // the docks.
    connect(&d->toggleLockedAction, &QAction::toggled, this, &DockingMainWindow::setLocked);
    // The window just forwards the request as its own signal; rearranging the docks is up to
    // whoever listens.
    connect(&d->resetLayoutAction, &QAction::triggered, this, &DockingMainWindow::resetLayout);
}

DockingMainWindow::~DockingMainWindow()
{
    // The docks die with the base class, after this part of the window is
    // gone: their visibility and floating notices must not reach it.
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dock : docks) {
        disconnect(dock, nullptr, this, nullptr);
        disconnect(dock->toggleViewAction(), nullptr, this, nullptr);
    }
    // Destroying the actions here removes them from the window's child list, so QObject's
    // destructor does not try to delete members of d.
    delete d;
}

QDockWidget *DockingMainWindow::addDockForWidget(QWidget *widget)
{
    // The dock becomes a child of the window at once but is not placed in a dock area; the caller
    // does that with addDockWidget(). The widget must not be null.
    auto *dock = new QDockWidget(widget->windowTitle(), this);
    dock->setWidget(widget);
    // The new dock is already among the children when it is counted, so the first dock, if
    // unnamed, becomes "dockWidget2". The name matters beyond display: saveState() and the
    // settings keys identify docks by it.
    if (widget->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("dockWidget")
                            + QString::number(dockWidgets().size() + 1));
    else
        dock->setObjectName(widget->objectName() + QStringLiteral("DockWidget"));

    // Queued, so the slot runs after the action's own handling has shown or hidden the dock and
    // can test the resulting visibility.
    connect(dock->toggleViewAction(), &QAction::triggered, this,
            &DockingMainWindow::onDockActionTriggered, Qt::QueuedConnection);
    connect(dock, &QDockWidget::visibilityChanged, this,
            &DockingMainWindow::onDockVisibilityChange);
    connect(dock, &QDockWidget::topLevelChanged, this, &DockingMainWindow::onTopLevelChanged);
    dock->setProperty(activeStateProperty, true);
    updateDockWidget(dock);
    return dock;
}

QList<QDockWidget *> DockingMainWindow::dockWidgets() const
{
    // The search is recursive, so it also finds docks nested in other children and docks that were
    // not created by addDockForWidget().
    return findChildren<QDockWidget *>();
}

bool DockingMainWindow::isLocked() const
{
    return d->locked;
}

void DockingMainWindow::setLocked(bool locked)
{
    d->locked = locked;
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dock : docks)
        updateDockWidget(dock);
}

void DockingMainWindow::setTrackingEnabled(bool enabled)
{
    if (enabled) {
        d->tracking = true;
        const QList<QDockWidget *> docks = dockWidgets();
        // Notices were ignored while tracking was off, so the state is read afresh from what is
        // visible now.
        for (QDockWidget *dock : docks)
            dock->setProperty(activeStateProperty, dock->isVisible());
    } else {
        d->tracking = false;
    }
}

QAction *DockingMainWindow::menuSeparator1() const
{
    return &d->menuSeparator1;
}

QAction *DockingMainWindow::toggleLockedAction() const
{
    return &d->toggleLockedAction;
}

QAction *DockingMainWindow::menuSeparator2() const
{
    return &d->menuSeparator2;
}

QAction *DockingMainWindow::resetLayoutAction() const
{
    return &d->resetLayoutAction;
}

void DockingMainWindow::setDockActionsVisible(bool visible)
{
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dock : docks)
        dock->toggleViewAction()->setVisible(visible);
    d->menuSeparator1.setVisible(visible);
    d->toggleLockedAction.setVisible(visible);
    d->menuSeparator2.setVisible(visible);
    d->resetLayoutAction.setVisible(visible);
}

QDockWidget *DockingMainWindow::toolBarDockWidget() const
{
    return d->toolBarDock;
}

void DockingMainWindow::setToolBarDockWidget(QDockWidget *dock)
{
    d->toolBarDock = dock;
}

void DockingMainWindow::updateDockWidget(QDockWidget *dock)
{
    if (!dock->property(managedProperty).isValid()) {
        QWidget *titleBar = dock->titleBarWidget();
        // A docked panel in a locked window gets an empty widget as title bar, which hides the
        // normal one. A floating or unlocked dock goes back to the standard title bar, so it can
        // be moved again.
        if (d->locked && !dock->isFloating()) {
            if (!titleBar)
                dock->setTitleBarWidget(new QWidget(dock));
        } else if (titleBar) {
            dock->setTitleBarWidget(nullptr);
            // setTitleBarWidget(nullptr) only detaches the old widget, so it is deleted here.
            delete titleBar;
        }
    }
    // Features follow the lock for managed docks too; locking removes just the ability to move.
    if (d->locked)
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
    else
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                          | QDockWidget::DockWidgetFloatable);
}

void DockingMainWindow::onDockActionTriggered()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    // A dock's toggle action is a child of that dock, which leads from the sender back to it.
    // Raising brings a tabbed dock to the front.
    auto *dock = qobject_cast<QDockWidget *>(action->parent());
    if (dock && dock->isVisible())
        dock->raise();
}

void DockingMainWindow::onDockVisibilityChange(bool visible)
{
    if (!d->tracking)
        return;
    if (auto *dock = qobject_cast<QDockWidget *>(sender()))
        dock->setProperty(activeStateProperty, visible);
}

void DockingMainWindow::onTopLevelChanged()
{
    if (auto *dock = qobject_cast<QDockWidget *>(sender()))
        updateDockWidget(dock);
}

void DockingMainWindow::handleVisibilityChanged(bool visible)
{
    // The show() and hide() calls below would otherwise overwrite the very state they are based
    // on. After a hide, tracking stays off until the next show, so docks that vanish with the
    // window do not count as closed.
    d->tracking = false;
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dock : docks) {
        if (!dock->isFloating())
            continue;
        if (visible && dock->property(activeStateProperty).toBool())
            dock->show();
        else
            dock->hide();
    }
    if (visible)
        d->tracking = true;
}

void DockingMainWindow::showEvent(QShowEvent *event)
{
    handleVisibilityChanged(true);
    QMainWindow::showEvent(event);
}

void DockingMainWindow::hideEvent(QHideEvent *event)
{
    handleVisibilityChanged(false);
    QMainWindow::hideEvent(event);
}

void DockingMainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createPopupMenu();
    menu->exec(event->globalPos());
    // The menu does not own the actions added to it, so they survive and can go into the next
    // menu.
    delete menu;
}

QMenu *DockingMainWindow::createPopupMenu()
{
    QList<QAction *> actions;
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dock : docks) {
        if (!dock->property(managedProperty).isValid() && dock->parentWidget() == this)
            actions << dock->toggleViewAction();
    }
    // Lower-casing keeps capitals from sorting first: "beta" comes before "Gamma", although 'G'
    // has the smaller code.
    std::sort(actions.begin(), actions.end(), [](const QAction *a, const QAction *b) {
        return a->text().toLower() < b->text().toLower();
    });
    auto *menu = new QMenu(this);
    menu->addActions(actions);
    menu->addAction(&d->menuSeparator1);
    menu->addAction(&d->toggleLockedAction);
    menu->addAction(&d->menuSeparator2);
    menu->addAction(&d->resetLayoutAction);
    return menu;
}

QHash<QString, QVariant> DockingMainWindow::saveSettings() const
{
    QHash<QString, QVariant> settings;
    // The version number must equal the one passed to restoreState(), which rejects a state saved
    // under another.
    settings.insert(QLatin1String(stateKey), saveState(1));
    settings.insert(QLatin1String(lockedKey), d->locked);
    const QList<QDockWidget *> docks = dockWidgets();
    // Dock names share one flat set of keys with "State" and "Locked", so a dock must not bear
    // either name.
    for (QDockWidget *dock : docks)
        settings.insert(dock->objectName(), dock->property(activeStateProperty));
    return settings;
}

void DockingMainWindow::saveSettings(QSettings *settings) const
{
    const QHash<QString, QVariant> values = saveSettings();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings->setValue(it.key(), it.value());
}

void DockingMainWindow::restoreSettings(const QHash<QString, QVariant> &settings)
{
    const QByteArray state = settings.value(QLatin1String(stateKey), QByteArray()).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 1);
    const bool locked = settings.value(QLatin1String(lockedKey), true).toBool();
    d->locked = locked;
    // If this changes the check mark, toggled runs setLocked(), which updates each dock.
    d->toggleLockedAction.setChecked(locked);
    const QList<QDockWidget *> docks = dockWidgets();
    // Done last, since restoreState() may change visibility and so write this property through the
    // notices. A dock without an entry counts as closed.
    for (QDockWidget *dock : docks)
        dock->setProperty(activeStateProperty, settings.value(dock->objectName(), false));
}

void DockingMainWindow::restoreSettings(const QSettings *settings)
{
    QHash<QString, QVariant> values;
    // childKeys() lists just the keys directly in the current group, so the caller has to select
    // the same group as when saving.
    const QStringList keys = settings->childKeys();
    for (const QString &key : keys)
        values.insert(key, settings->value(key));
    restoreSettings(values);
}
