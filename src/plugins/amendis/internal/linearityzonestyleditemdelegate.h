#pragma once

#include <QStyledItemDelegate>

namespace Amendis {
namespace Internal {

// Paints the tree of linearity zones: a header row per kind of linearity as
// a shaded band like the navigator's category rows, zone rows (kind -1 in
// Qt::UserRole) as plain rows under the standard item content. Every row is
// at least 24 pixels high.
class LinearityZoneStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LinearityZoneStyledItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace Internal
} // namespace Amendis
