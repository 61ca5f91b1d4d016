#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

namespace Application {

class IOptionsPage;

// A provider of the pages of one category, asked only when that category is
// first shown.
class IOptionsPageFactory : public QObject
{
    Q_OBJECT

public:
    explicit IOptionsPageFactory(QObject *parent = nullptr);
    ~IOptionsPageFactory() override;

    virtual QString categoryId() const = 0;
    virtual QString categoryTitle() const = 0;
    virtual QIcon categoryIcon() const = 0;
    virtual QList<IOptionsPage *> pages() const = 0;
};

} // namespace Application
