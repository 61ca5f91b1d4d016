/*
 * Sizes the category list to fit its entries and keeps its rows from getting too low.
 */
#include "categorylistview.h"

#include <QScrollBar>

namespace Application {

CategoryListView::CategoryListView(QWidget *parent)
    : QListView(parent)
{ }

CategoryListView::~CategoryListView() = default;

QSize CategoryListView::sizeHint() const
{
    // A 150 pixel column with a 1 pixel frame gives 150 + 2 + 5 = 157, plus the scroll bar's width
    // while that is visible.
    int width = sizeHintForColumn(0) + frameWidth() * 2 + 5;
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->width();
    return QSize(width, 100);
}

CategoryListViewDelegate::CategoryListViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

CategoryListViewDelegate::~CategoryListViewDelegate() = default;

QSize CategoryListViewDelegate::sizeHint(QStyleOptionViewItem const &option,
                                         QModelIndex const &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), 32));
    return size;
}

} // namespace Application
