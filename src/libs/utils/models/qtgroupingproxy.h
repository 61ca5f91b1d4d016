#pragma once

#include <utils/utils_global.h>

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPersistentModelIndex>

// Groups the rows under one index of a source model by the values of one
// column. Each distinct value becomes a group row at the top level with the
// rows carrying it as children; rows without a value stay at the top level
// below the groups. A list value puts a row into several groups.
class UTILS_EXPORT QtGroupingProxy : public QAbstractProxyModel
{
    Q_OBJECT

public:
    using RowData = QMap<int, QMap<int, QVariant>>;

    explicit QtGroupingProxy(QAbstractItemModel *model, QModelIndex rootIndex = QModelIndex(),
                             int groupedColumn = -1);
    ~QtGroupingProxy() override;

    void setGroupedColumn(int groupedColumn);

    QModelIndex index(int row, int column = 0,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    QModelIndex mapToSource(const QModelIndex &index) const override;
    virtual QList<QModelIndex> mapToSource(const QList<QModelIndex> &indexes) const;
    QModelIndex mapFromSource(const QModelIndex &index) const override;

    virtual QModelIndex addEmptyGroup(const RowData &data);
    virtual bool removeGroup(const QModelIndex &index);

    bool isGroup(const QModelIndex &index) const;
    bool isAGroupSelected(const QList<QModelIndex> &list) const;
    void dumpGroups() const;

protected slots:
    virtual void buildTree();

private slots:
    void modelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void modelRowsAboutToBeInserted(const QModelIndex &parent, int start, int end);
    void modelRowsInserted(const QModelIndex &parent, int start, int end);
    void modelRowsAboutToBeRemoved(const QModelIndex &parent, int start, int end);
    void modelRowsRemoved(const QModelIndex &parent, int start, int end);

protected:
    virtual QList<RowData> belongsTo(const QModelIndex &sourceIndex);
    QList<int> addSourceRow(const QModelIndex &sourceIndex);
    int indexOfParentCreate(const QModelIndex &parent) const;

    QHash<unsigned int, QList<int>> m_rowsByGroup;
    QList<RowData> m_groupColumnData;
    mutable QList<QPair<int, int>> m_parentList;
    QPersistentModelIndex m_rootIndex;
    int m_groupedColumn = 0;

private:
    static constexpr unsigned int ungrouped = ~0u;
    bool isRoot(const QModelIndex &sourceParent) const;
    void rebuild();
    void beginWholeChange();
    void endWholeChange();

    bool m_resetPending = false;
    // How many removals under a non-root parent were announced and await their end.
    int m_pendingNestedRemovals = 0;
    int m_pendingNestedInsertions = 0;
};
