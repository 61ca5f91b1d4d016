/*
 * Declares the receiver for a source model's change signals, a QObject of its own that points back
 * to its owner. Structural changes come in pairs, one slot before the source changes and one
 * after.
 */
#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

namespace Utils {
class TransposeProxyModel;

namespace Internal {

class TransposeProxyModelPrivate : public QObject
{
    Q_OBJECT

public:
    explicit TransposeProxyModelPrivate(TransposeProxyModel *owner);

    void connectSource(QAbstractItemModel *source, bool on);

    TransposeProxyModel *owner;

private slots:
    void _q_sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void _q_sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void _q_sourceAboutToBeReset();
    void _q_sourceReset();
    void _q_sourceLayoutAboutToBeChanged();
    void _q_sourceLayoutChanged();
    void _q_sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void _q_sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void _q_sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void _q_sourceRowsRemoved(const QModelIndex &parent, int first, int last);
    void _q_sourceColumnsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void _q_sourceColumnsInserted(const QModelIndex &parent, int first, int last);
    void _q_sourceColumnsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void _q_sourceColumnsRemoved(const QModelIndex &parent, int first, int last);
    // The destination counts rows as they are before the move: sending row 1 of four rows to the
    // end gives destination 4, not 3.
    void _q_sourceRowsAboutToBeMoved(const QModelIndex &sourceParent, int first, int last,
                                     const QModelIndex &destinationParent, int destination);
    // Qt lets a slot take fewer arguments than its signal. The moved range is not passed here, so
    // it is known from the preceding slot alone.
    void _q_sourceRowsMoved();
    void _q_sourceColumnsAboutToBeMoved(const QModelIndex &sourceParent, int first, int last,
                                        const QModelIndex &destinationParent, int destination);
    void _q_sourceColumnsMoved();

private:
    QModelIndexList m_layoutProxy;
    // Persistent indexes follow their items when the source reorders them, which the plain indexes
    // in m_layoutProxy do not.
    QList<QPersistentModelIndex> m_layoutSource;
};

} // namespace Internal
} // namespace Utils
