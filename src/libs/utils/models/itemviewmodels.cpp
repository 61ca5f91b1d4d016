/*
 * Changes a view's model and deletes the selection models this leaves without a user. The view and
 * its headers are gathered into one list, and each widget's direct children are then checked
 * against the selection models in use.
 */
#include "itemviewmodels.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QList>
#include <QTableView>
#include <QTreeView>

namespace Utils {

namespace {

// The view with the headers that belong to it.
QList<QAbstractItemView *> viewAndHeaders(QAbstractItemView *view)
{
    QList<QAbstractItemView *> views { view };
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        views << tree->header();
    } else if (auto *table = qobject_cast<QTableView *>(view)) {
        views << table->horizontalHeader() << table->verticalHeader();
    }
    views.removeAll(nullptr);
    return views;
}

QList<QItemSelectionModel *> ownedBy(QAbstractItemView const *view)
{
    return view->findChildren<QItemSelectionModel *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void ItemViewModels::setModel(QAbstractItemView *view, QAbstractItemModel *model)
{
    if (!view)
        return;
    // The new model goes in first, because until then the old selection models still count as in
    // use.
    view->setModel(model);
    dropStaleSelectionModels(view);
}

void ItemViewModels::dropStaleSelectionModels(QAbstractItemView *view)
{
    if (!view)
        return;
    QList<QAbstractItemView *> const views = viewAndHeaders(view);
    // Collected from every widget before the first delete, since a table's headers share the
    // view's selection model.
    QList<QItemSelectionModel *> inUse;
    for (QAbstractItemView *each : views)
        inUse << each->selectionModel();
    for (QAbstractItemView *each : views)
        for (QItemSelectionModel *selection : ownedBy(each))
            if (!inUse.contains(selection))
                delete selection;
}

} // namespace Utils
