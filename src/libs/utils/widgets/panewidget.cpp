/*
 * Combines a stack of pages with a tool bar of checkable actions; insertPane() and removePane()
 * use one index for a page and its action in buttons. Triggering an action reaches _q_showPane(),
 * which switches the page, the checked button and the size policies and then announces the change.
 * A pane may sit in a scroll panel; the stack then holds the panel, and pageOf() and paneOf()
 * translate between the two so callers deal with their own widget. Construction must set d before
 * init(), since installing the tool bar goes through it.
 */
#include "panewidget.h"
#include "internal/panewidgetprivate.h"
#include "scrollpanel.h"
#include "ui_panewidget.h"

#include <QAction>
#include <QStackedWidget>
#include <QToolBar>

namespace Utils {
namespace Internal {

PaneWidgetPrivate::PaneWidgetPrivate(PaneWidget *owner)
    : owner(owner)
{ }

void PaneWidgetPrivate::init()
{
    // The form names the widget after its class; the pane stack keeps the
    // name it was given (none), which style sheets may select it by.
    QString const name = owner->objectName();
    ::Utils::Ui::PaneWidget form;
    form.setupUi(owner);
    owner->setObjectName(name);
    stack = form.ts_panewidget_stackedwidget;
    // The stack's widgetRemoved() notice is deliberately left unconnected:
    // removePane() itself removes the widget, and reacting to the notice as
    // well would remove the panes that slide into the freed place.
    owner->setToolBar(form.ts_panewidget_toolbar);

    owner->setSizePolicy(
        QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding, QSizePolicy::TabWidget));
    // Must follow setToolBar(), before which toolBar is null.
    owner->setFocusProxy(toolBar);
}

// QStackedLayout counts a page with the Ignored policy as zero in its size hint, so the current
// page, set to Expanding, determines the stack's size. A null widget, as an empty stack returns,
// is let through without effect.
void PaneWidgetPrivate::setAutoSize(QWidget *widget, bool current)
{
    if (!autoSize || !widget)
        return;
    if (current)
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    else
        widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

QWidget *PaneWidgetPrivate::pageOf(QWidget *pane) const
{
    ScrollPanel *panel = panels.value(pane);
    return panel ? panel : pane;
}

QWidget *PaneWidgetPrivate::paneOf(QWidget *page) const
{
    auto *panel = qobject_cast<ScrollPanel *>(page);
    // The lookup in panels tells a panel made by addScrollingPane() from a ScrollPanel the caller
    // added as a pane, which is returned as it is. A null page comes back as null.
    if (panel && panels.value(panel->widget()) == panel)
        return panel->widget();
    return page;
}

void PaneWidgetPrivate::removeButton(int index)
{
    if (index < 0 || index >= buttons.size())
        return;
    QAction *action = buttons.takeAt(index);
    toolBar->removeAction(action);
}

void PaneWidgetPrivate::_q_showPane(QAction *action)
{
    const int current = stack->currentIndex();
    const int position = buttons.indexOf(action);
    if (position >= 0 && position == current) {
        // The click has already toggled the checkable action off, so the current pane's button is
        // checked again.
        action->setChecked(true);
        return;
    }
    if (current >= 0 && current < buttons.size())
        buttons.at(current)->setChecked(false);
    if (position >= 0 && position < stack->count()) {
        // The old page gives up its size before the switch and the new one gains it after, so
        // adjustSize() measures the new page.
        setAutoSize(stack->currentWidget(), false);
        stack->setCurrentIndex(position);
        setAutoSize(stack->currentWidget(), true);
        if (autoSize)
            owner->adjustSize();
    }
    emit owner->currentChanged(position);
}

void PaneWidgetPrivate::_q_removePane(int index)
{
    removeButton(index);
    owner->paneRemoved(index);
}

void PaneWidgetPrivate::_q_paneMoved(int from, int to)
{
    QWidget *widget = stack->widget(from);
    if (!widget)
        return;
    // Taking the page out and back is no removal to the outside, so the stack's signals stay
    // silent. The target counts after the removal: A, B, C moved from 0 to 2 gives B, C, A.
    const bool blocked = stack->blockSignals(true);
    stack->removeWidget(widget);
    stack->insertWidget(to, widget);
    stack->blockSignals(blocked);
}

} // namespace Internal

PaneWidget::PaneWidget(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::PaneWidgetPrivate(this))
{
    d->init();
}

PaneWidget::~PaneWidget()
{
    // The private object has no QObject parent that would delete it.
    delete d;
}

int PaneWidget::count() const
{
    return d->stack->count();
}

int PaneWidget::addPane(QWidget *widget, const QString &text)
{
    return insertPane(-1, widget, QIcon(), text);
}

int PaneWidget::addPane(QWidget *widget, const QIcon &icon, const QString &text)
{
    return insertPane(-1, widget, icon, text);
}

int PaneWidget::insertPane(int index, QWidget *widget, const QString &text)
{
    return insertPane(index, widget, QIcon(), text);
}

int PaneWidget::insertPane(int index, QWidget *widget, const QIcon &icon, const QString &text)
{
    if (!widget)
        return -1;
    d->setAutoSize(widget, false);
    // Index -1 appends; the returned index is the actual place and is used for the button too.
    index = d->stack->insertWidget(index, widget);
    auto *action = new QAction(icon, text, this);
    action->setCheckable(true);
    action->setChecked(false);
    d->buttons.insert(index, action);
    d->toolBar->addAction(action);
    // The first page inserted becomes current by itself and must leave the Ignored policy set
    // above.
    d->setAutoSize(d->stack->currentWidget(), true);
    paneInserted(index);
    return index;
}

int PaneWidget::addScrollingPane(QWidget *widget, const QIcon &icon, const QString &text)
{
    if (!widget)
        return -1;
    auto *panel = new ScrollPanel(widget, d->stack);
    panel->setObjectName(QStringLiteral("ts_panewidget_scrollpanel"));
    // Registered before the insertion, so paneInserted() can already find the pane by its index.
    d->panels.insert(widget, panel);
    return insertPane(-1, panel, icon, text);
}

void PaneWidget::removePane(int index)
{
    QWidget *page = d->stack->widget(index);
    if (!page)
        return;
    d->removeButton(index);
    d->stack->removeWidget(page);
    // A scrolling pane leaves its panel, which goes; the pane stays, hidden,
    // as a child of this widget, like any pane removed.
    QWidget *pane = d->paneOf(page);
    if (pane != page) {
        d->panels.remove(pane);
        // Takes the pane out first, since deleting the panel would otherwise delete its child.
        static_cast<ScrollPanel *>(page)->takeWidget();
        pane->setParent(this);
        page->deleteLater();
    }
    paneRemoved(index);
}

void PaneWidget::removePane(QWidget *widget)
{
    const int index = d->stack->indexOf(d->pageOf(widget));
    if (index < 0)
        return;
    removePane(index);
}

void PaneWidget::clear()
{
    while (count() > 0)
        removePane(0);
}

bool PaneWidget::isPaneEnabled(int index) const
{
    // QList::at() needs an index inside the list; the caller must check it.
    return d->buttons.at(index)->isEnabled();
}

void PaneWidget::setPaneEnabled(int index, bool enabled)
{
    d->buttons.at(index)->setEnabled(enabled);
    d->stack->widget(index)->setEnabled(enabled);
}

bool PaneWidget::isPaneVisible(int index) const
{
    return d->buttons.at(index)->isVisible();
}

void PaneWidget::setPaneVisible(int index, bool visible)
{
    d->buttons.at(index)->setVisible(visible);
    d->stack->widget(index)->setVisible(visible);
}

QString PaneWidget::paneText(int index) const
{
    return d->buttons.at(index)->text();
}

void PaneWidget::setPaneText(int index, const QString &text)
{
    d->buttons.at(index)->setText(text);
}

QIcon PaneWidget::paneIcon(int index) const
{
    return d->buttons.at(index)->icon();
}

void PaneWidget::setPaneIcon(int index, const QIcon &icon)
{
    d->buttons.at(index)->setIcon(icon);
}

QSize PaneWidget::iconSize() const
{
    return QSize();
}

void PaneWidget::setIconSize(const QSize &) { }

int PaneWidget::currentIndex() const
{
    return d->stack->currentIndex();
}

QWidget *PaneWidget::currentWidget() const
{
    return d->paneOf(d->stack->currentWidget());
}

QWidget *PaneWidget::widget(int index) const
{
    return d->paneOf(d->stack->widget(index));
}

int PaneWidget::indexOf(QWidget *widget) const
{
    return d->stack->indexOf(d->pageOf(widget));
}

void PaneWidget::setCurrentIndex(int index)
{
    d->setAutoSize(d->stack->currentWidget(), false);
    d->stack->setCurrentIndex(index);
    d->setAutoSize(d->stack->currentWidget(), true);
    if (d->autoSize)
        adjustSize();
}

void PaneWidget::setCurrentWidget(QWidget *widget)
{
    // An unknown widget gives -1, which the stack ignores, leaving the current page.
    setCurrentIndex(indexOf(widget));
}

Qt::ToolButtonStyle PaneWidget::toolButtonStyle() const
{
    return d->toolBar->toolButtonStyle();
}

void PaneWidget::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    d->toolBar->setToolButtonStyle(style);
}

QToolBar *PaneWidget::toolBar() const
{
    return d->toolBar;
}

void PaneWidget::setToolBar(QToolBar *toolBar)
{
    // Installing the bar that is already in place must not delete it.
    if (!toolBar || toolBar == d->toolBar)
        return;
    if (toolBar->parentWidget() != this) {
        // setParent() hides a widget, so the bar has to be shown again.
        toolBar->setParent(this);
        toolBar->show();
    }
    delete d->toolBar;
    d->toolBar = toolBar;
    connect(toolBar, SIGNAL(actionTriggered(QAction *)), d, SLOT(_q_showPane(QAction *)));
}

bool PaneWidget::autoSizeEnabled() const
{
    return d->autoSize;
}

void PaneWidget::setAutoSizeEnabled(bool enabled)
{
    d->autoSize = enabled;
}

void PaneWidget::paneInserted(int) { }

// removePane() calls this after button and page are gone, so the index names the place the pane
// had.
void PaneWidget::paneRemoved(int) { }

} // namespace Utils
