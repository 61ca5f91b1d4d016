#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

class QTabWidget;

namespace Application {

class IOptionsPage;
class IOptionsPageFactory;

// One category of the options dialog: the pages and page factories that
// share its identifier, and its tab widget once built.
struct Category
{
    QString id;
    QString displayName;
    QIcon icon;
    QList<IOptionsPage *> pages;
    QList<IOptionsPageFactory *> providers;
    int index = -1;
    QTabWidget *tabWidget = nullptr;
};

// The categories of the options dialog, in the order their identifiers were
// first met (pages first, then factories).
class CategoryModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CategoryModel(QObject *parent = nullptr);
    ~CategoryModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;

    void setPages(QList<IOptionsPage *> const &pages,
                  QList<IOptionsPageFactory *> const &factories);
    QList<Category *> const &categories() const;
    Category *findCategoryById(QString const &id);

private:
    Category *category(QString const &id);

    QList<Category *> m_categories;
    QIcon m_emptyIcon;
};

} // namespace Application
