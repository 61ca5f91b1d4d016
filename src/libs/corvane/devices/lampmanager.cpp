/*
 * Routes lamp creation by model name through a process-wide factory table and keeps the list of
 * lamps made that way, with one of them selected. The static register and unregister methods fill
 * the table. addLamp() looks the model up there, lists the lamp its factory makes and announces
 * it; removeLamp() goes the other way: deselect, close, unlist, announce. The saved state is an
 * empty map, and restoring checks the form of the bytes without taking anything from them.
 */
#include "lampmanager.h"

#include "lampsetupwidget.h"
#include <corvane/serialization/statevariant.h>
#include <corvane/shell/iapplication.h>

#include <QDataStream>
#include <QVariant>
#include <mutex>

#include <algorithm>

namespace Application {
namespace Internal {

class LampManagerPrivate
{
public:
    IApplication *application = nullptr;
    QString path;
    // Guards additions to and removals from the list; never held while a
    // signal is emitted.
    std::mutex listLock;
    QList<Lamp::LampPtr> lamps;
    Lamp::LampPtr selected;
};

namespace {

// The table is built on the first call, so a factory can register before any manager exists.
QHash<QByteArray, ILampFactory *> &lampFactoryTable()
{
    static QHash<QByteArray, ILampFactory *> table;
    return table;
}

} // namespace
} // namespace Internal

using Internal::lampFactoryTable;

LampManager::LampManager(IApplication *application)
    : ILampFactory(application)
    , d(new Internal::LampManagerPrivate)
{
    d->application = application;
}

LampManager::~LampManager() = default;

void LampManager::registerFactory(QByteArray const &model, QObject *object)
{
    // The cast gives null for an object that is not a lamp factory, and nothing is entered then.
    // insert() replaces, so the factory registered last for a model serves it.
    if (auto *const factory = qobject_cast<ILampFactory *>(object))
        lampFactoryTable().insert(model, factory);
}

void LampManager::registerFactories(QList<QByteArray> const &models, QObject *object)
{
    auto *const factory = qobject_cast<ILampFactory *>(object);
    if (!factory)
        return;
    for (QByteArray const &model : models)
        lampFactoryTable().insert(model, factory);
}

void LampManager::unregisterFactory(QByteArray const &model, QObject *object)
{
    auto *const factory = qobject_cast<ILampFactory *>(object);
    if (!factory)
        return;
    auto it = lampFactoryTable().find(model);
    // Only the factory that holds the entry may take it out: if A and then B registered the same
    // model, unregistering A leaves B in place.
    if (it != lampFactoryTable().end() && it.value() == factory)
        lampFactoryTable().erase(it);
}

void LampManager::unregisterFactories(QList<QByteArray> const &models, QObject *object)
{
    for (QByteArray const &model : models)
        unregisterFactory(model, object);
}

ILampFactory *LampManager::factory(QByteArray const &model)
{
    return lampFactoryTable().value(model);
}

QList<ILampFactory *> LampManager::factories()
{
    // One entry per model, not per factory: a factory registered for three models comes back three
    // times.
    return lampFactoryTable().values();
}

QList<QByteArray> LampManager::supportedModels()
{
    QList<QByteArray> models = lampFactoryTable().keys();
    // The hash gives its keys in no fixed order; sorting makes the list the same on each call.
    std::sort(models.begin(), models.end());
    return models;
}

QList<QByteArray> LampManager::availableModels() const
{
    return supportedModels();
}

Lamp::LampPtr LampManager::createLamp(QByteArray const &model)
{
    ILampFactory *const f = factory(model);
    return f ? f->createLamp(model) : Lamp::LampPtr();
}

LampSetupWidget *LampManager::createSetupWidget(QByteArray const &model, QWidget *parent)
{
    ILampFactory *const f = factory(model);
    return f ? f->createSetupWidget(model, parent) : nullptr;
}

void LampManager::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void LampManager::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

Lamp::LampPtr LampManager::addLamp(QByteArray const &model)
{
    ILampFactory *const f = factory(model);
    if (!f)
        return Lamp::LampPtr();
    Lamp::LampPtr const lamp = f->createLamp(model);
    if (!lamp)
        return Lamp::LampPtr();
    {
        std::lock_guard<std::mutex> locker(d->listLock);
        d->lamps.append(lamp);
    }
    // Sent once the lamp is listed, so a receiver finds it in lamps(). A lamp that its factory
    // returns already open is reported as opened right after.
    emit lampAdded(lamp);
    if (lamp->isOpen())
        emit lampOpened(lamp);
    return lamp;
}

Lamp::LampPtr LampManager::addLamp(LampInfo const &)
{
    return Lamp::LampPtr();
}

bool LampManager::removeLamp(Lamp::LampPtr const &lamp)
{
    // Deselected before the lamp leaves the list, so a receiver of lampRemoved() no longer finds
    // it as the selected one.
    if (lamp && d->selected == lamp) {
        d->selected.clear();
        emit selectedLampChanged();
    }
    // Holds references of its own, so the lamp stays alive for the signals below after the list
    // has dropped it.
    QList<Lamp::LampPtr> collected;
    {
        std::lock_guard<std::mutex> locker(d->listLock);
        QList<Lamp::LampPtr> const lamps = d->lamps;
        for (Lamp::LampPtr const &entry : lamps) {
            if (entry == lamp)
                collected.append(entry);
        }
    }
    for (Lamp::LampPtr const &entry : qAsConst(collected)) {
        if (!entry)
            continue;
        // Cut before the close, so that nothing the lamp emits while closing reaches this manager.
        disconnect(entry.data(), nullptr, this, nullptr);
        if (entry->isOpen())
            entry->close();
    }
    if (collected.isEmpty())
        return false;
    for (Lamp::LampPtr const &entry : qAsConst(collected)) {
        {
            std::lock_guard<std::mutex> locker(d->listLock);
            d->lamps.removeAll(entry);
        }
        emit lampRemoved(entry);
    }
    for (Lamp::LampPtr const &entry : qAsConst(collected))
        emit lampClosed(entry);
    return true;
}

QList<Lamp::LampPtr> LampManager::lamps() const
{
    return d->lamps;
}

Lamp::LampPtr LampManager::selectedLamp()
{
    return d->selected;
}

void LampManager::setSelectedLamp(Lamp::LampPtr const &lamp)
{
    if (d->selected == lamp)
        return;
    d->selected = lamp;
    emit selectedLampChanged();
}

QString LampManager::path() const
{
    return d->path;
}

QByteArray LampManager::saveState() const
{
    return writeStateVariant(QVariantMap());
}

bool LampManager::restoreState(QByteArray const &state)
{
    QVariant record;
    if (!readStateVariant(state, record))
        return false;
    // Readable bytes are not enough: a state that holds, say, a plain string is refused.
    return record.userType() == QMetaType::QVariantMap;
}

void LampManager::ensureInitialized() const { }

void LampManager::readSettings() { }

void LampManager::writeSettings() { }

void LampManager::update(bool)
{
    std::lock_guard<std::mutex> locker(d->listLock);
}

QVariant &operator<<(QVariant &variant, LampManager const &)
{
    variant = QVariantMap();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, LampManager &)
{
    return variant;
}

QDataStream &operator<<(QDataStream &stream, LampManager const &manager)
{
    QVariant variant;
    variant << manager;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, LampManager &manager)
{
    QVariant variant;
    if (readPlainVariant(stream, variant))
        variant >> manager;
    return stream;
}

} // namespace Application
