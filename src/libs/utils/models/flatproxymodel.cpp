/*
 * Shows the children of all top-level source rows (the groups) as one single-column list, group
 * after group. A flat row is the number of rows in the earlier groups plus the row within its own,
 * and each proxy index carries its group number as internal id. No counts are cached; they are
 * summed from the source on each call. Source signals about children become flat insertions,
 * removals or data changes, while structural changes to the groups become a reset opened and
 * closed by a pair of slots sharing m_resetting.
 */
#include "flatproxymodel.h"

namespace Internal {

// Counts the rows before the group. With groups of 3, 2 and 4 rows, group 2 starts at flat row 5.
// Passing the number of groups gives the total, which onDataChanged() relies on for the last
// group.
int FlatProxyModelPrivate::offsetOf(const FlatProxyModel *model, int group) const
{
    const QAbstractItemModel *source = model->sourceModel();
    if (!source)
        return 0;
    int offset = 0;
    for (int g = 0; g < group; ++g)
        offset += source->rowCount(source->index(g, 0));
    return offset;
}

} // namespace Internal

FlatProxyModel::FlatProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
    , d(new Internal::FlatProxyModelPrivate)
{ }

FlatProxyModel::~FlatProxyModel()
{
    delete d;
}

void FlatProxyModel::setSourceModel(QAbstractItemModel *newSource)
{
    beginResetModel();
    // Without this a replaced source would go on driving this model, and setting the same source
    // twice would run each slot twice per signal.
    if (QAbstractItemModel *old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(newSource);
    if (newSource) {
        using M = QAbstractItemModel;
        connect(newSource, &M::rowsAboutToBeInserted, this,
                &FlatProxyModel::onRowsAboutToBeInserted);
        connect(newSource, &M::rowsInserted, this, &FlatProxyModel::onRowsInserted);
        connect(newSource, &M::rowsAboutToBeRemoved, this, &FlatProxyModel::onRowsAboutToBeRemoved);
        connect(newSource, &M::rowsRemoved, this, &FlatProxyModel::onRowsRemoved);
        // Connected after onRowsInserted() and onRowsRemoved(), and Qt calls slots in connection
        // order, so listeners hear of the new count once the insertion or removal has been closed.
        connect(newSource, &M::rowsInserted, this, &FlatProxyModel::rowCountChanged);
        connect(newSource, &M::rowsRemoved, this, &FlatProxyModel::rowCountChanged);
        connect(newSource, &M::dataChanged, this, &FlatProxyModel::onDataChanged);
        // Whole-model changes, moves and changes of the groups themselves
        // shift flat rows in ways a single insertion or removal cannot
        // describe, so they reset the flat list.
        connect(newSource, &M::modelAboutToBeReset, this, &FlatProxyModel::onSourceAboutToChange);
        connect(newSource, &M::modelReset, this, &FlatProxyModel::onSourceChanged);
        connect(newSource, &M::layoutAboutToBeChanged, this,
                &FlatProxyModel::onSourceAboutToChange);
        connect(newSource, &M::layoutChanged, this, &FlatProxyModel::onSourceChanged);
        connect(newSource, &M::rowsAboutToBeMoved, this, &FlatProxyModel::onSourceAboutToChange);
        connect(newSource, &M::rowsMoved, this, &FlatProxyModel::onSourceChanged);
    }
    endResetModel();
}

// The flag lets only the first announcement open a reset; a second one arriving before the end
// must not call beginResetModel() again.
void FlatProxyModel::onSourceAboutToChange()
{
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

// An end without an announced beginning is ignored, which keeps beginResetModel() and
// endResetModel() paired.
void FlatProxyModel::onSourceChanged()
{
    if (!m_resetting)
        return;
    m_resetting = false;
    endResetModel();
    emit rowCountChanged();
}

int FlatProxyModel::rowCount() const
{
    return rowCount(QModelIndex());
}

int FlatProxyModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: its rows have no children.
    if (!sourceModel() || parent.isValid())
        return 0;
    int total = 0;
    const int groups = sourceModel()->rowCount();
    for (int g = 0; g < groups; ++g)
        total += sourceModel()->rowCount(sourceModel()->index(g, 0));
    return total;
}

int FlatProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

bool FlatProxyModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount(parent) > 0;
}

QModelIndex FlatProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!sourceModel() || parent.isValid() || row < 0 || column < 0 || column >= 1)
        return QModelIndex();
    int total = 0;
    const int groups = sourceModel()->rowCount();
    for (int g = 0; g < groups; ++g) {
        // The first group whose running total exceeds the row holds it. With groups of 3, 2 and 4
        // rows, row 4 passes total 3 and stops at 5, in group 1. An empty group leaves the total
        // unchanged and is never picked.
        total += sourceModel()->rowCount(sourceModel()->index(g, 0));
        if (row < total)
            return createIndex(row, column, quintptr(g));
    }
    return QModelIndex();
}

QModelIndex FlatProxyModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

// Takes the group from the internal id instead of searching for it, so the index must come from
// this model. With groups of 3, 2 and 4 rows, flat row 4 in group 1 becomes source row 4 - 3 = 1.
QModelIndex FlatProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid())
        return QModelIndex();
    const int group = int(proxyIndex.internalId());
    const QModelIndex groupIndex = sourceModel()->index(group, 0);
    return sourceModel()->index(proxyIndex.row() - d->offsetOf(this, group), proxyIndex.column(),
                                groupIndex);
}

QModelIndex FlatProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    // A group itself has no row in the flat list, so its index maps to an invalid one.
    if (!sourceIndex.isValid() || !sourceIndex.parent().isValid())
        return QModelIndex();
    const int group = sourceIndex.parent().row();
    return createIndex(d->offsetOf(this, group) + sourceIndex.row(), sourceIndex.column(),
                       quintptr(group));
}

void FlatProxyModel::onRowsAboutToBeInserted(const QModelIndex &parent, int first, int last)
{
    if (!parent.isValid()) {
        onSourceAboutToChange();
        return;
    }
    // Only earlier groups are counted, so the offset does not depend on the rows about to arrive.
    // With groups of 3, 2 and 4 rows, inserting rows 1 to 2 into group 1 announces flat rows 4 to
    // 5.
    const int offset = d->offsetOf(this, parent.row());
    beginInsertRows(QModelIndex(), offset + first, offset + last);
}

void FlatProxyModel::onRowsInserted(const QModelIndex &parent, int, int)
{
    // Tests the same condition as onRowsAboutToBeInserted(), so each end call matches the begin
    // call made there.
    if (!parent.isValid()) {
        onSourceChanged();
        return;
    }
    endInsertRows();
}

void FlatProxyModel::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (!parent.isValid()) {
        onSourceAboutToChange();
        return;
    }
    // The source still holds the rows at this point, and beginRemoveRows() has to run before they
    // go. onRowsRemoved() closes the removal.
    const int offset = d->offsetOf(this, parent.row());
    beginRemoveRows(QModelIndex(), offset + first, offset + last);
}

void FlatProxyModel::onRowsRemoved(const QModelIndex &parent, int, int)
{
    if (!parent.isValid()) {
        onSourceChanged();
        return;
    }
    endRemoveRows();
}

void FlatProxyModel::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid())
        return;
    if (topLeft.parent().isValid()) {
        // A range must lie within one group to map to one run of flat rows.
        if (topLeft.parent() != bottomRight.parent())
            return;
        // The flat list has one column: the change shows in it.
        emit dataChanged(index(mapFromSource(topLeft).row(), 0),
                         index(mapFromSource(bottomRight).row(), 0));
        return;
    }
    // A change to groups marks all their rows as changed. With 3, 2 and 4 rows, a change to group
    // 1 gives first 3 and last 5 - 1 = 4. If the groups are empty, last is first - 1 and nothing
    // is emitted.
    const int first = d->offsetOf(this, topLeft.row());
    const int last = d->offsetOf(this, bottomRight.row() + 1) - 1;
    if (last >= first)
        emit dataChanged(index(first, 0), index(last, 0));
}
