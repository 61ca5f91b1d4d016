#pragma once

#include <QStyledItemDelegate>

namespace Sondrel {

// Paints a list row as two lines: a bold title (role Qt::UserRole + 100)
// and below it a lighter grey second line (Qt::UserRole + 101); with the
// icon switched on, the icon of Qt::UserRole + 102 stands at the left.
class ListViewStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Roles { TitleRole = Qt::UserRole + 100, DetailRole, IconRole };

    explicit ListViewStyledItemDelegate(QObject *parent = nullptr);

    bool showIcon() const;
    void setShowIcon(bool show);

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

private:
    bool m_showIcon = false;
};

} // namespace Sondrel
