/*
 * Groups options pages and page factories by category id and shows each group as one row.
 * setPages() rebuilds the whole list, and data() then serves title and icon from it. The model
 * owns the Category objects but not the pages, factories or tab widgets they point to.
 */
#include "categorymodel.h"

#include "ioptionspage.h"
#include "ioptionspagefactory.h"

#include <QPixmap>

namespace Application {

CategoryModel::CategoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Rows without an icon get this transparent one, so their titles still leave room for a
    // decoration.
    QPixmap empty(24, 24);
    empty.fill(Qt::transparent);
    m_emptyIcon = QIcon(empty);
}

CategoryModel::~CategoryModel()
{
    qDeleteAll(m_categories);
}

int CategoryModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : m_categories.size();
}

QVariant CategoryModel::data(QModelIndex const &index, int role) const
{
    if (!index.isValid() || index.row() >= m_categories.size())
        return QVariant();
    Category const *const category = m_categories.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return category->displayName;
    case Qt::DecorationRole:
        return category->icon.isNull() ? m_emptyIcon : category->icon;
    default:
        return QVariant();
    }
}

// Finds or creates the category. It appends without row signals, so it must run inside the model
// reset of setPages().
Category *CategoryModel::category(QString const &id)
{
    Category *found = findCategoryById(id);
    if (!found) {
        found = new Category;
        found->id = id;
        m_categories.append(found);
    }
    return found;
}

// Deletes the old categories, so pointers taken earlier from categories() or findCategoryById()
// dangle afterwards.
void CategoryModel::setPages(QList<IOptionsPage *> const &pages,
                             QList<IOptionsPageFactory *> const &factories)
{
    beginResetModel();
    qDeleteAll(m_categories);
    m_categories.clear();
    for (IOptionsPage *page : pages) {
        Category *const target = category(page->categoryId());
        // The first non-empty title wins: if a page gives "" and a later factory of the same id
        // gives "Alpha", the row shows "Alpha".
        if (target->displayName.isEmpty())
            target->displayName = page->categoryTitle();
        if (target->icon.isNull())
            target->icon = page->categoryIcon();
        target->pages.append(page);
    }
    for (IOptionsPageFactory *factory : factories) {
        Category *const target = category(factory->categoryId());
        if (target->displayName.isEmpty())
            target->displayName = factory->categoryTitle();
        if (target->icon.isNull())
            target->icon = factory->categoryIcon();
        target->providers.append(factory);
    }
    endResetModel();
}

QList<Category *> const &CategoryModel::categories() const
{
    return m_categories;
}

Category *CategoryModel::findCategoryById(QString const &id)
{
    for (Category *category : qAsConst(m_categories)) {
        if (category->id == id)
            return category;
    }
    return nullptr;
}

} // namespace Application
