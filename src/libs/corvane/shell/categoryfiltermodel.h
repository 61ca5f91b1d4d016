#pragma once

#include <QSortFilterProxyModel>

namespace Application {

// Keeps a category row when its title matches the filter, or when one of
// its pages matches by category title, page title or its own filter hook.
class CategoryFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CategoryFilterModel(QObject *parent = nullptr);
    ~CategoryFilterModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const &sourceParent) const override;
};

} // namespace Application
