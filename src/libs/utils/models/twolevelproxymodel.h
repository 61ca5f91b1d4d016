/*
 * Declares a proxy that holds no copy of the tree, only bookkeeping for index lookups and for
 * source changes in progress. The private slots come in pairs, one before and one after a source
 * change, and the fields at the end carry state from the first to the second.
 */
#pragma once

#include <utils/utils_global.h>

#include <QAbstractProxyModel>
#include <QHash>
#include <QPersistentModelIndex>

namespace Utils {

// Shows a tree model cut to two levels: top-level rows and their children.
class UTILS_EXPORT TwoLevelProxyModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit TwoLevelProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;

private:
    QModelIndex sourceIndexFor(int row, int column, void *pointer) const;
    static bool isShown(const QModelIndex &sourceParent);
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsInserted(const QModelIndex &parent);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent);
    void sourceRowsAboutToBeMoved(const QModelIndex &parent, int first, int last,
                                  const QModelIndex &destination, int row);
    void sourceRowsMoved();
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    // Tells sourceRowsMoved() which end call is due; None means that the move touched nothing
    // shown.
    enum class Pending { None, Move, Reset };
    Pending m_pendingMove = Pending::None;
    // Maps a child's internal pointer to its top-level source parent. It is mutable because the
    // const mapping methods fill it.
    mutable QHash<void *, QPersistentModelIndex> m_parentByPointer;
    // Filled only between the two layout slots, with entry i here belonging to entry i of
    // m_layoutSource.
    QModelIndexList m_layoutProxy;
    QList<QPersistentModelIndex> m_layoutSource;
};

} // namespace Utils
