/*
 * Keeps the process-wide tables of registered option pages and page factories. The static methods
 * work on these tables, not on an OptionsManager object, so registration needs no instance.
 * Entries are QPointers that turn null when their object is destroyed, and reading a table first
 * sweeps those out.
 */
#include "optionsmanager.h"

#include "ioptionspage.h"
#include "ioptionspagefactory.h"

#include <QPointer>

namespace Application {
namespace Internal {

class OptionsManagerPrivate
{
};

namespace {

// Created on first use, so it exists whenever the first registration comes.
QList<QPointer<IOptionsPage>> &pageTable()
{
    static QList<QPointer<IOptionsPage>> table;
    return table;
}

QList<QPointer<IOptionsPageFactory>> &optionsManagerFactoryTable()
{
    static QList<QPointer<IOptionsPageFactory>> table;
    return table;
}

template<typename T> void add(QList<QPointer<T>> &table, T *object)
{
    // Null and repeated objects are ignored, so one unregister call undoes any number of
    // registrations.
    if (object && !table.contains(object))
        table.append(object);
}

template<typename T> QList<T *> alive(QList<QPointer<T>> &table)
{
    // A null QPointer equals the entry of a destroyed object, so this drops the dead ones and
    // keeps the others in order.
    table.removeAll(QPointer<T>());
    QList<T *> result;
    for (QPointer<T> const &entry : qAsConst(table))
        result.append(entry.data());
    return result;
}

} // namespace
} // namespace Internal

OptionsManager::OptionsManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::OptionsManagerPrivate)
{ }

OptionsManager::~OptionsManager() = default;

void OptionsManager::registerPage(IOptionsPage *page)
{
    Internal::add(Internal::pageTable(), page);
}

void OptionsManager::unregisterPage(IOptionsPage *page)
{
    Internal::pageTable().removeAll(page);
}

void OptionsManager::registerFactory(IOptionsPageFactory *factory)
{
    Internal::add(Internal::optionsManagerFactoryTable(), factory);
}

void OptionsManager::unregisterFactory(IOptionsPageFactory *factory)
{
    Internal::optionsManagerFactoryTable().removeAll(factory);
}

QList<IOptionsPage *> OptionsManager::pages()
{
    return Internal::alive(Internal::pageTable());
}

QList<IOptionsPageFactory *> OptionsManager::factories()
{
    return Internal::alive(Internal::optionsManagerFactoryTable());
}

} // namespace Application
