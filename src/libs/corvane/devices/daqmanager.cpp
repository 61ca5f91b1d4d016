/*
 * Maps model names to factories in one process-wide table and keeps the devices made through it.
 * addDaq() looks the factory up, has it make the device, opens and lists the device and only then
 * signals; removeDaq() drops the selection first, then closes, unlists and signals. The table
 * holds plain pointers and owns no factory, so a factory has to be unregistered before it is
 * destroyed.
 */
#include "daqmanager.h"

#include <corvane/shell/iapplication.h>

#include <algorithm>

namespace Application {
namespace Internal {

class DaqManagerPrivate
{
public:
    IApplication *application = nullptr;
    QString path;
    QList<Daq::DaqPtr> daqs;
    Daq::DaqPtr selected;
};

namespace {

QHash<QByteArray, IDaqFactory *> &daqFactoryTable()
{
    // Built on the first call, so registering needs no DaqManager object.
    static QHash<QByteArray, IDaqFactory *> table;
    return table;
}

} // namespace
} // namespace Internal

using Internal::daqFactoryTable;

DaqManager::DaqManager(IApplication *application)
    : IDaqFactory(application)
    , d(new Internal::DaqManagerPrivate)
{
    d->application = application;
}

DaqManager::~DaqManager() = default;

void DaqManager::registerFactory(QByteArray const &model, QObject *object)
{
    // An object that is not an IDaqFactory is ignored; a model registered twice keeps the later
    // factory.
    if (auto *const factory = qobject_cast<IDaqFactory *>(object))
        daqFactoryTable().insert(model, factory);
}

void DaqManager::registerFactories(QList<QByteArray> const &models, QObject *object)
{
    auto *const factory = qobject_cast<IDaqFactory *>(object);
    if (!factory)
        return;
    for (QByteArray const &model : models)
        daqFactoryTable().insert(model, factory);
}

void DaqManager::unregisterFactory(QByteArray const &model, QObject *object)
{
    auto *const factory = qobject_cast<IDaqFactory *>(object);
    if (!factory)
        return;
    auto it = daqFactoryTable().find(model);
    // If factory B has replaced A under a model, unregistering A leaves B's entry in place.
    if (it != daqFactoryTable().end() && it.value() == factory)
        daqFactoryTable().erase(it);
}

void DaqManager::unregisterFactories(QList<QByteArray> const &models, QObject *object)
{
    for (QByteArray const &model : models)
        unregisterFactory(model, object);
}

IDaqFactory *DaqManager::factory(QByteArray const &model)
{
    return daqFactoryTable().value(model);
}

QList<IDaqFactory *> DaqManager::factories()
{
    // One entry per model, not per factory: a factory registered under three models is listed
    // three times.
    return daqFactoryTable().values();
}

QList<QByteArray> DaqManager::supportedModels()
{
    QList<QByteArray> models = daqFactoryTable().keys();
    // A hash gives its keys in no fixed order; sorting makes the answer repeatable.
    std::sort(models.begin(), models.end());
    return models;
}

QList<QByteArray> DaqManager::availableModels() const
{
    return supportedModels();
}

Daq::DaqPtr DaqManager::createDaq(QByteArray const &model)
{
    IDaqFactory *const f = factory(model);
    // The device goes to the caller alone: it is neither opened nor listed here, unlike in
    // addDaq().
    return f ? f->createDaq(model) : Daq::DaqPtr();
}

void DaqManager::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void DaqManager::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

bool DaqManager::addDaq(QByteArray const &model)
{
    IDaqFactory *const f = factory(model);
    if (!f)
        return false;
    Daq::DaqPtr const daq = f->createDaq(model);
    if (!daq)
        return false;
    daq->open();
    d->daqs.append(daq);
    emit daqAdded(daq);
    return true;
}

bool DaqManager::removeDaq(Daq::DaqPtr const &daq)
{
    // This comes before the search, so the selection is dropped even for a device that is not
    // listed, and receivers still find a listed one in daqs().
    if (daq && d->selected == daq) {
        d->selected.clear();
        emit selectedDaqChanged();
    }
    QList<Daq::DaqPtr> collected;
    QList<Daq::DaqPtr> const daqs = d->daqs;
    for (Daq::DaqPtr const &entry : daqs) {
        if (entry != daq)
            continue;
        if (entry) {
            disconnect(entry.data(), nullptr, this, nullptr);
            if (entry->isOpen())
                entry->close();
        }
        collected.append(entry);
    }
    if (collected.isEmpty())
        return false;
    // The references in `collected` keep each device alive until its daqRemoved() has been
    // emitted.
    for (Daq::DaqPtr const &entry : qAsConst(collected)) {
        d->daqs.removeAll(entry);
        emit daqRemoved(entry);
    }
    return true;
}

QList<Daq::DaqPtr> DaqManager::daqs() const
{
    return d->daqs;
}

Daq::DaqPtr DaqManager::selectedDaq()
{
    return d->selected;
}

void DaqManager::setSelectedDaq(Daq::DaqPtr const &daq)
{
    // Null clears the selection; a device is not checked against the list.
    if (d->selected == daq)
        return;
    d->selected = daq;
    emit selectedDaqChanged();
}

QString DaqManager::path() const
{
    return d->path;
}

void DaqManager::setPath(QString const &path)
{
    d->path = path;
}

} // namespace Application
