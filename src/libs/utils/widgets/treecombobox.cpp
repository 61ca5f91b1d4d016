/*
 * Opens the tree at its top level and, on closing, turns the tree's current index into the combo
 * box's own. A press beside an item sets a flag that keeps the pop-up open once.
 */
#include "treecombobox.h"

#include <QMouseEvent>
#include <QTreeView>

TreeComboBox::TreeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    auto *tree = new QTreeView(this);
    tree->setHeaderHidden(true);
    setView(tree);
    view()->viewport()->installEventFilter(this);
}

bool TreeComboBox::eventFilter(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && receiver == view()->viewport()) {
        auto *mouseEvent = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view()->indexAt(mouseEvent->pos());
        // The expand arrow lies outside the item's rectangle, so pressing it does not close the
        // pop-up.
        if (!view()->visualRect(index).contains(mouseEvent->pos()))
            m_skipNextHide = true;
    }
    return false;
}

void TreeComboBox::showPopup()
{
    setRootModelIndex(QModelIndex());
    QComboBox::showPopup();
}

void TreeComboBox::hidePopup()
{
    const QModelIndex current = view()->currentIndex();
    if (current.isValid()) {
        // setCurrentIndex takes a row below the root, so the root must move first.
        setRootModelIndex(current.parent());
        setCurrentIndex(current.row());
    }
    if (m_skipNextHide) {
        m_skipNextHide = false;
        return;
    }
    QComboBox::hidePopup();
}
