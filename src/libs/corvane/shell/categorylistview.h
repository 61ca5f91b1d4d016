#pragma once

#include <QListView>
#include <QStyledItemDelegate>

namespace Application {

// The category list of the options dialog: as wide as its entries.
class CategoryListView : public QListView
{
    Q_OBJECT

public:
    explicit CategoryListView(QWidget *parent = nullptr);
    ~CategoryListView() override;

    QSize sizeHint() const override;
};

// Rows of the category list are at least 32 pixels high.
class CategoryListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CategoryListViewDelegate(QObject *parent = nullptr);
    ~CategoryListViewDelegate() override;

    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
};

} // namespace Application
