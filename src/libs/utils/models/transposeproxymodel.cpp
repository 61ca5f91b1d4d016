/*
 * Shows the top level of a source model as a table with rows and columns swapped, storing no cells
 * itself. Counts, data and headers are read from the source on each call, with row and column
 * exchanged by mapToSource() and mapFromSource(). The private object listens to the source and
 * repeats its signals with the axes swapped, so a source row insertion becomes a column insertion
 * here. As the counts come live from the source, each begin call has to run before the source
 * changes and its end call afterwards.
 */
#include "transposeproxymodel.h"
#include "internal/transposeproxymodelprivate.h"

#include <QItemSelection>

namespace Utils {
namespace Internal {

TransposeProxyModelPrivate::TransposeProxyModelPrivate(TransposeProxyModel *owner)
    : owner(owner)
{ }

// Connects the private object to a source or cuts it off; a null source is ignored, so a proxy can
// start or end without one. Each about-to signal needs its finishing partner in the list, or a
// begin call would be left open.
void TransposeProxyModelPrivate::connectSource(QAbstractItemModel *s, bool on)
{
    if (!s)
        return;
    using M = QAbstractItemModel;
    using P = TransposeProxyModelPrivate;
    if (!on) {
        // The null signal and slot act as wildcards and drop every connection from s to this
        // object.
        disconnect(s, nullptr, this, nullptr);
        return;
    }
    connect(s, &M::dataChanged, this, &P::_q_sourceDataChanged);
    connect(s, &M::headerDataChanged, this, &P::_q_sourceHeaderDataChanged);
    connect(s, &M::modelAboutToBeReset, this, &P::_q_sourceAboutToBeReset);
    connect(s, &M::modelReset, this, &P::_q_sourceReset);
    connect(s, &M::layoutAboutToBeChanged, this, &P::_q_sourceLayoutAboutToBeChanged);
    connect(s, &M::layoutChanged, this, &P::_q_sourceLayoutChanged);
    connect(s, &M::rowsAboutToBeInserted, this, &P::_q_sourceRowsAboutToBeInserted);
    connect(s, &M::rowsInserted, this, &P::_q_sourceRowsInserted);
    connect(s, &M::rowsAboutToBeRemoved, this, &P::_q_sourceRowsAboutToBeRemoved);
    connect(s, &M::rowsRemoved, this, &P::_q_sourceRowsRemoved);
    connect(s, &M::columnsAboutToBeInserted, this, &P::_q_sourceColumnsAboutToBeInserted);
    connect(s, &M::columnsInserted, this, &P::_q_sourceColumnsInserted);
    connect(s, &M::columnsAboutToBeRemoved, this, &P::_q_sourceColumnsAboutToBeRemoved);
    connect(s, &M::columnsRemoved, this, &P::_q_sourceColumnsRemoved);
    connect(s, &M::rowsAboutToBeMoved, this, &P::_q_sourceRowsAboutToBeMoved);
    connect(s, &M::rowsMoved, this, &P::_q_sourceRowsMoved);
    connect(s, &M::columnsAboutToBeMoved, this, &P::_q_sourceColumnsAboutToBeMoved);
    connect(s, &M::columnsMoved, this, &P::_q_sourceColumnsMoved);
}

void TransposeProxyModelPrivate::_q_sourceDataChanged(const QModelIndex &topLeft,
                                                      const QModelIndex &bottomRight)
{
    // Swapping both corners keeps them in order: source (1,2) to (3,4) becomes (2,1) to (4,3). No
    // roles are passed, which tells listeners that any role may have changed.
    emit owner->dataChanged(owner->mapFromSource(topLeft), owner->mapFromSource(bottomRight));
}

void TransposeProxyModelPrivate::_q_sourceHeaderDataChanged(Qt::Orientation orientation, int first,
                                                            int last)
{
    // Only the orientation flips. The section numbers stay, since source row n is proxy column n.
    emit owner->headerDataChanged(orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal,
                                  first, last);
}

void TransposeProxyModelPrivate::_q_sourceAboutToBeReset()
{
    owner->beginResetModel();
}

void TransposeProxyModelPrivate::_q_sourceReset()
{
    owner->endResetModel();
}

void TransposeProxyModelPrivate::_q_sourceLayoutAboutToBeChanged()
{
    // Listeners may make persistent indexes in answer to this signal, so it goes out before the
    // list is taken.
    emit owner->layoutAboutToBeChanged();
    // Cells are addressed by position only: follow them through the source.
    m_layoutProxy = owner->persistentIndexList();
    m_layoutSource.clear();
    // The two lists run in parallel. The source updates its persistent indexes while it reorders,
    // so entry i still points to the same cell afterwards.
    for (const QModelIndex &index : qAsConst(m_layoutProxy))
        m_layoutSource << QPersistentModelIndex(owner->mapToSource(index));
}

void TransposeProxyModelPrivate::_q_sourceLayoutChanged()
{
    // Moves each saved proxy index to where its source cell is now. A cell that is gone maps to an
    // invalid index, and the proxy index becomes invalid too. This has to be done before
    // layoutChanged, when listeners read their indexes again.
    for (int i = 0; i < m_layoutProxy.size(); ++i)
        owner->changePersistentIndex(m_layoutProxy.at(i),
                                     owner->mapFromSource(m_layoutSource.at(i)));
    // Emptied so that the source need not go on tracking these persistent indexes.
    m_layoutProxy.clear();
    m_layoutSource.clear();
    emit owner->layoutChanged();
}

void TransposeProxyModelPrivate::_q_sourceRowsAboutToBeInserted(const QModelIndex &parent,
                                                                int first, int last)
{
    // Only top-level rows are columns of this table, so changes below a source row are passed
    // over.
    if (!parent.isValid())
        owner->beginInsertColumns(QModelIndex(), first, last);
}

void TransposeProxyModelPrivate::_q_sourceRowsInserted(const QModelIndex &parent, int, int)
{
    // Must test the same condition as the about-to handler, or the end call would come without its
    // begin.
    if (!parent.isValid())
        owner->endInsertColumns();
}

void TransposeProxyModelPrivate::_q_sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first,
                                                               int last)
{
    // The range goes through unchanged: source rows 0 to 1 are proxy columns 0 to 1.
    if (!parent.isValid())
        owner->beginRemoveColumns(QModelIndex(), first, last);
}

void TransposeProxyModelPrivate::_q_sourceRowsRemoved(const QModelIndex &parent, int, int)
{
    if (!parent.isValid())
        owner->endRemoveColumns();
}

void TransposeProxyModelPrivate::_q_sourceColumnsAboutToBeInserted(const QModelIndex &parent,
                                                                   int first, int last)
{
    // The mirror case of the row handlers: a new top-level source column becomes a proxy row.
    if (!parent.isValid())
        owner->beginInsertRows(QModelIndex(), first, last);
}

void TransposeProxyModelPrivate::_q_sourceColumnsInserted(const QModelIndex &parent, int, int)
{
    if (!parent.isValid())
        owner->endInsertRows();
}

void TransposeProxyModelPrivate::_q_sourceColumnsAboutToBeRemoved(const QModelIndex &parent,
                                                                  int first, int last)
{
    if (!parent.isValid())
        owner->beginRemoveRows(QModelIndex(), first, last);
}

void TransposeProxyModelPrivate::_q_sourceColumnsRemoved(const QModelIndex &parent, int, int)
{
    if (!parent.isValid())
        owner->endRemoveRows();
}

void TransposeProxyModelPrivate::_q_sourceRowsAboutToBeMoved(const QModelIndex &, int first,
                                                             int last, const QModelIndex &,
                                                             int destination)
{
    // Qt counts the destination before the move for rows and columns alike, so it needs no
    // adjustment: row 0 moved to 2 is column 0 moved to 2.
    owner->beginMoveColumns(QModelIndex(), first, last, QModelIndex(), destination);
}

void TransposeProxyModelPrivate::_q_sourceRowsMoved()
{
    owner->endMoveColumns();
}

void TransposeProxyModelPrivate::_q_sourceColumnsAboutToBeMoved(const QModelIndex &, int first,
                                                                int last, const QModelIndex &,
                                                                int destination)
{
    owner->beginMoveRows(QModelIndex(), first, last, QModelIndex(), destination);
}

void TransposeProxyModelPrivate::_q_sourceColumnsMoved()
{
    owner->endMoveRows();
}

} // namespace Internal

TransposeProxyModel::TransposeProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
    , d(new Internal::TransposeProxyModelPrivate(this))
{ }

TransposeProxyModel::~TransposeProxyModel()
{
    // Deleting the private object ends its connections, so no source signal reaches the proxy
    // while its base classes are being destroyed.
    delete d;
}

// The old source has to be disconnected while sourceModel() still returns it, or its signals would
// go on driving this proxy. The reset encloses the whole change because counts and cells all come
// from the new source afterwards.
void TransposeProxyModel::setSourceModel(QAbstractItemModel *newSource)
{
    beginResetModel();
    d->connectSource(sourceModel(), false);
    QAbstractProxyModel::setSourceModel(newSource);
    d->connectSource(newSource, true);
    endResetModel();
}

int TransposeProxyModel::rowCount(const QModelIndex &parent) const
{
    // A table: cells have no children.
    if (!sourceModel() || parent.isValid())
        return 0;
    return sourceModel()->columnCount();
}

int TransposeProxyModel::columnCount(const QModelIndex &parent) const
{
    if (!sourceModel() || parent.isValid())
        return 0;
    return sourceModel()->rowCount();
}

QModelIndex TransposeProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    // The index carries no internal pointer; row and column alone identify a cell.
    return createIndex(row, column);
}

QModelIndex TransposeProxyModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QModelIndex TransposeProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid())
        return QModelIndex();
    // Proxy row 4, column 2 asks for source row 2, column 4. The source's own index() decides
    // about positions it does not have.
    return sourceModel()->index(proxyIndex.column(), proxyIndex.row());
}

QModelIndex TransposeProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    return createIndex(sourceIndex.column(), sourceIndex.row());
}

QItemSelection TransposeProxyModel::mapSelectionToSource(const QItemSelection &) const
{
    // Any selection maps to an empty one, and the same holds in the other direction; single cells
    // go through mapToSource() and mapFromSource().
    return QItemSelection();
}

QItemSelection TransposeProxyModel::mapSelectionFromSource(const QItemSelection &) const
{
    return QItemSelection();
}

QVariant TransposeProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !sourceModel())
        return QVariant();
    return sourceModel()->data(mapToSource(index), role);
}

QVariant TransposeProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return QVariant();
    // The horizontal header of proxy column 1 is the vertical header of source row 1, so only the
    // orientation is exchanged.
    return sourceModel()->headerData(
        section, orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal, role);
}

} // namespace Utils
