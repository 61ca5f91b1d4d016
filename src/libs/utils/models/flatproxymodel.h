/*
 * Declares a list proxy and the helper that does its row arithmetic. Row insertions and removals
 * reach the proxy as pairs of slot calls, before and after the source changes, and data changes as
 * one call.
 */
#pragma once

#include <utils/utils_global.h>

#include <QAbstractProxyModel>

namespace Internal {
class FlatProxyModelPrivate;
}

// Shows the child rows of a two-level model (groups with children) as one
// flat list, group after group, in one column.
class UTILS_EXPORT FlatProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)

public:
    explicit FlatProxyModel(QObject *parent = nullptr);
    ~FlatProxyModel() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    // The property needs a getter without arguments. The override below has no default for parent,
    // since a plain rowCount() call would otherwise be ambiguous.
    int rowCount() const;
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

signals:
    void rowCountChanged();

public slots:
    void onRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

private:
    void onSourceAboutToChange();
    void onSourceChanged();

    Internal::FlatProxyModelPrivate *d;
    bool m_resetting = false;
};

namespace Internal {

// Has no fields, so offsetOf works from the model it is passed. If the groups have 3 and 2
// children, the offset of group 1 is 3, and that group's child 1 is flat row 4.
class FlatProxyModelPrivate
{
public:
    // Number of flat rows that come before the given group.
    int offsetOf(const FlatProxyModel *model, int group) const;
};

} // namespace Internal
