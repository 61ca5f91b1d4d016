#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace Sondrel {

// Paints a list row as two lines: a bold header (role Qt::UserRole + 100),
// with the index switched on preceded by its running number as "1. ", and
// below it a lighter grey second line (Qt::UserRole + 101); with the icon
// switched on, the icon of Qt::UserRole + 102 stands at the left. Both are
// off at construction, as the meter list shows its rows.
class ListViewStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Roles { TitleRole = Qt::UserRole + 100, DetailRole, IconRole, NumberRole };

    explicit ListViewStyledItemDelegate(QObject *parent = nullptr);

    bool showIcon() const;
    void setShowIcon(bool show);
    bool showIndex() const;
    void setShowIndex(bool show);

    // The header's font: the given one in bold (weight 75).
    QFont headerFont(QFont const &font) const;
    // The second line's font: the given one two weight steps lighter and a
    // little smaller.
    QFont subHeaderFont(QFont const &font) const;
    // The header as painted: the title, with the index shown preceded by
    // "<number>. ".
    QString headerText(QModelIndex const &index) const;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

protected:
    // The running number shown before the header, counted from 0: the row.
    virtual int number(QModelIndex const &index) const;

private:
    bool m_showIcon = false;
    bool m_showIndex = false;
};

// The same two-line card for the rows of a tree. Its number comes from role
// Qt::UserRole + 103 when the item holds one there (the row's place in the
// list the tree was filled from), else from the row. The index is shown and
// the icon is not at construction.
class TreeViewStyledItemDelegate : public ListViewStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TreeViewStyledItemDelegate(QObject *parent = nullptr);

protected:
    int number(QModelIndex const &index) const override;
};

} // namespace Sondrel
