/*
 * Decides which category rows stay visible while the user filters. The base class tests the row's
 * own text first, and an empty pattern passes there.
 */
#include "categoryfiltermodel.h"

#include "categorymodel.h"
#include "ioptionspage.h"

namespace Application {

CategoryFilterModel::CategoryFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

CategoryFilterModel::~CategoryFilterModel() = default;

bool CategoryFilterModel::filterAcceptsRow(int sourceRow, QModelIndex const &sourceParent) const
{
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    // Without a CategoryModel as source, the pages cannot be reached and the base class's refusal
    // stands.
    auto const *const model = qobject_cast<CategoryModel const *>(sourceModel());
    if (!model || sourceRow < 0 || sourceRow >= model->categories().size())
        return false;
    // The pattern text is searched literally here, ignoring case, so "a.c" does not find "abc" in
    // a page title.
    QString const pattern = filterRegExp().pattern();
    for (IOptionsPage const *page : model->categories().at(sourceRow)->pages) {
        if (page->categoryTitle().contains(pattern, Qt::CaseInsensitive)
            || page->pageTitle().contains(pattern, Qt::CaseInsensitive)
            || page->matchesFilter(pattern))
            return true;
    }
    return false;
}

} // namespace Application
