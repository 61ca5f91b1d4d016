/*
 * Configures a QTreeView as a flat, read-only list and keeps a guarded pointer to its model, which
 * model() returns and which turns null once the model is deleted.
 */
#include "activitylist.h"

namespace Utils {

ActivityList::ActivityList(QWidget *parent)
    : QTreeView(parent)
{
    // Without indentation, child rows would line up with their parents.
    setIndentation(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::NoFocus);
    setAlternatingRowColors(false);
}

void ActivityList::setModel(QAbstractItemModel *model)
{
    m_model = model;
    QTreeView::setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

QAbstractItemModel *ActivityList::model() const
{
    return m_model.data();
}

} // namespace Utils
