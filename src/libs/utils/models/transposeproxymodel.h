/*
 * Declares a proxy that maps indexes and selections in both directions between itself and a source
 * model, and overrides size, index, data and header access to match. Its working state sits behind
 * d.
 */
#pragma once

#include <utils/utils_global.h>

#include <QAbstractProxyModel>

namespace Utils {

namespace Internal {
// Only a pointer to this class is stored below, so the declaration is enough, and its members can
// change without rebuilding the users of this header.
class TransposeProxyModelPrivate;
}

// Swaps rows and columns of a table model.
class UTILS_EXPORT TransposeProxyModel : public QAbstractProxyModel
{
public:
    explicit TransposeProxyModel(QObject *parent = nullptr);
    ~TransposeProxyModel() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QItemSelection mapSelectionToSource(const QItemSelection &selection) const override;
    QItemSelection mapSelectionFromSource(const QItemSelection &selection) const override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Lets the private class call the protected model functions, such as beginResetModel(), on
    // this object.
    friend class Internal::TransposeProxyModelPrivate;
    Internal::TransposeProxyModelPrivate *d;
};

} // namespace Utils
