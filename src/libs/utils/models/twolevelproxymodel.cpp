/*
 * Maps between a source tree and its first two levels without building a tree of its own. Going
 * from source to proxy copies row, column and internal pointer; going back looks the source index
 * up again, with m_parentByPointer as a shortcut. Rows and columns have the same numbers on both
 * sides, so changes under a shown parent are passed on with their ranges untouched. The begin and
 * end calls are split between the source's notices before and after a change, so those have to
 * arrive in pairs.
 */
#include "twolevelproxymodel.h"

namespace Utils {

TwoLevelProxyModel::TwoLevelProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
{ }

// Children of the root and of top-level rows are shown; deeper ones are not.
bool TwoLevelProxyModel::isShown(const QModelIndex &sourceParent)
{
    // The root is the invalid index, and a top-level row has an invalid parent; a second-level row
    // fails both tests.
    return !sourceParent.isValid() || !sourceParent.parent().isValid();
}

void TwoLevelProxyModel::setSourceModel(QAbstractItemModel *newSource)
{
    beginResetModel();
    // Without this, signals of the replaced model would go on driving the begin and end calls
    // here.
    if (QAbstractItemModel *old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(newSource);
    // A null source is allowed: nothing is connected, and the methods below then answer with
    // invalid indexes and zero counts.
    if (newSource) {
        using M = QAbstractItemModel;
        using T = TwoLevelProxyModel;
        connect(newSource, &M::rowsAboutToBeInserted, this, &T::sourceRowsAboutToBeInserted);
        connect(newSource, &M::rowsInserted, this, &T::sourceRowsInserted);
        connect(newSource, &M::rowsAboutToBeRemoved, this, &T::sourceRowsAboutToBeRemoved);
        connect(newSource, &M::rowsRemoved, this, &T::sourceRowsRemoved);
        connect(newSource, &M::rowsAboutToBeMoved, this, &T::sourceRowsAboutToBeMoved);
        connect(newSource, &M::rowsMoved, this, &T::sourceRowsMoved);
        connect(newSource, &M::modelAboutToBeReset, this, &T::beginResetModel);
        connect(newSource, &M::modelReset, this, &T::endResetModel);
        connect(newSource, &M::layoutAboutToBeChanged, this, &T::sourceLayoutAboutToBeChanged);
        connect(newSource, &M::layoutChanged, this, &T::sourceLayoutChanged);
        connect(newSource, &M::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    // Both corners have the same parent, so one test covers the range. The roles
                    // are not passed on, which tells views that any role may have changed.
                    if (isShown(topLeft.parent()))
                        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight));
                });
    }
    // The keys are pointers from the old model and mean nothing in the new one.
    m_parentByPointer.clear();
    endResetModel();
}

// A proxy index carries the row, column and internal pointer of the source
// index it stands for; those three name the source index exactly, and its
// parent is found among the top-level rows (remembered per pointer).
QModelIndex TwoLevelProxyModel::sourceIndexFor(int row, int column, void *pointer) const
{
    QAbstractItemModel *source = sourceModel();
    const QModelIndex top = source->index(row, column);
    // For a child at row 2, the top-level row 2 is also found here, and only the differing pointer
    // tells them apart.
    if (top.isValid() && top.internalPointer() == pointer)
        return top;
    const auto cached = m_parentByPointer.constFind(pointer);
    // A remembered parent turns invalid when its row is removed or the source is reset; the scan
    // below then finds and stores a new one.
    if (cached != m_parentByPointer.constEnd() && cached->isValid()) {
        const QModelIndex child = source->index(row, column, *cached);
        // The pointer is compared even after a cache hit, so an entry that no longer fits falls
        // through to the scan.
        if (child.isValid() && child.internalPointer() == pointer)
            return child;
    }
    // The slow path: it tries the top-level rows in turn, so its cost grows with their number.
    const int rows = source->rowCount();
    for (int p = 0; p < rows; ++p) {
        const QModelIndex parent = source->index(p, 0);
        const QModelIndex child = source->index(row, column, parent);
        if (child.isValid() && child.internalPointer() == pointer) {
            m_parentByPointer.insert(pointer, QPersistentModelIndex(parent));
            return child;
        }
    }
    return QModelIndex();
}

QModelIndex TwoLevelProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    return sourceIndexFor(proxyIndex.row(), proxyIndex.column(), proxyIndex.internalPointer());
}

QModelIndex TwoLevelProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const QModelIndex sourceParent = sourceIndex.parent();
    // Only second-level indexes are remembered, as top-level ones are found without a parent. The
    // parent is stored at column 0, the same column the scan uses for asking after children.
    if (sourceParent.isValid() && !sourceParent.parent().isValid())
        m_parentByPointer.insert(
            sourceIndex.internalPointer(),
            QPersistentModelIndex(sourceParent.sibling(sourceParent.row(), 0)));
    return createIndex(sourceIndex.row(), sourceIndex.column(), sourceIndex.internalPointer());
}

QModelIndex TwoLevelProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() relies on rowCount(), which is 0 below the second level, so no index is made for
    // a third level.
    if (!sourceModel() || !hasIndex(row, column, parent))
        return QModelIndex();
    const QModelIndex sourceIndex = sourceModel()->index(row, column, mapToSource(parent));
    if (!sourceIndex.isValid())
        return QModelIndex();
    return mapFromSource(sourceIndex);
}

QModelIndex TwoLevelProxyModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !sourceModel())
        return QModelIndex();
    // The parent of a top-level source index is invalid, and mapFromSource() keeps it so, which
    // marks the proxy's root.
    return mapFromSource(mapToSource(child).parent());
}

int TwoLevelProxyModel::rowCount(const QModelIndex &parent) const
{
    if (!sourceModel())
        return 0;
    // This is the cut: a parent that has a parent itself is on the second level and reports no
    // rows, whatever the source holds.
    if (parent.isValid() && parent.parent().isValid())
        return 0;
    if (parent.isValid() && parent.column() > 0)
        return 0;
    return sourceModel()->rowCount(mapToSource(parent));
}

int TwoLevelProxyModel::columnCount(const QModelIndex &parent) const
{
    if (!sourceModel())
        return 0;
    return sourceModel()->columnCount(mapToSource(parent));
}

bool TwoLevelProxyModel::hasChildren(const QModelIndex &parent) const
{
    // The inherited version asks the source, which would report children for second-level rows
    // whose own children are hidden here.
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

void TwoLevelProxyModel::sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last)
{
    // The parent is mapped while the source is still unchanged. Rows added below a second-level
    // row are left out entirely.
    if (isShown(parent))
        beginInsertRows(mapFromSource(parent), first, last);
}

void TwoLevelProxyModel::sourceRowsInserted(const QModelIndex &parent)
{
    if (isShown(parent))
        endInsertRows();
}

void TwoLevelProxyModel::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (isShown(parent))
        beginRemoveRows(mapFromSource(parent), first, last);
}

void TwoLevelProxyModel::sourceRowsRemoved(const QModelIndex &parent)
{
    if (isShown(parent))
        endRemoveRows();
}

void TwoLevelProxyModel::sourceRowsAboutToBeMoved(const QModelIndex &parent, int first, int last,
                                                  const QModelIndex &destination, int row)
{
    const bool from = isShown(parent);
    const bool to = isShown(destination);
    // beginMoveRows() returns false for a move it does not accept, such as one onto its own place;
    // that case goes on to the reset.
    if (from && to
        && beginMoveRows(mapFromSource(parent), first, last, mapFromSource(destination), row)) {
        m_pendingMove = Pending::Move;
    } else if (from || to) {
        // With only one end shown, rows appear or vanish here instead of moving, for example when
        // a top-level row goes under a second-level one. A reset covers that.
        m_pendingMove = Pending::Reset;
        beginResetModel();
    } else {
        m_pendingMove = Pending::None;
    }
}

void TwoLevelProxyModel::sourceRowsMoved()
{
    // Closes what the earlier slot opened. The choice is remembered because the parents are not
    // looked at again after the move.
    if (m_pendingMove == Pending::Move)
        endMoveRows();
    else if (m_pendingMove == Pending::Reset)
        endResetModel();
    m_pendingMove = Pending::None;
}

void TwoLevelProxyModel::sourceLayoutAboutToBeChanged()
{
    // Sent before the list is taken, so that persistent indexes which listeners create in response
    // are included.
    emit layoutAboutToBeChanged();
    m_layoutProxy = persistentIndexList();
    m_layoutSource.clear();
    // The source keeps these persistent indexes up to date during the change, so they lead to the
    // new positions afterwards.
    for (const QModelIndex &index : qAsConst(m_layoutProxy))
        m_layoutSource << QPersistentModelIndex(mapToSource(index));
}

void TwoLevelProxyModel::sourceLayoutChanged()
{
    // The two lists match by position: the old proxy index at i is replaced by the mapping of the
    // source index at i. If that source index is gone, the proxy index becomes invalid.
    for (int i = 0; i < m_layoutProxy.size(); ++i)
        changePersistentIndex(m_layoutProxy.at(i), mapFromSource(m_layoutSource.at(i)));
    m_layoutProxy.clear();
    m_layoutSource.clear();
    emit layoutChanged();
}

} // namespace Utils
