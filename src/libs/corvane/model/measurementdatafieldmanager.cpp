/*
 * Keeps one process-wide list of data-field factories and gives their fields as a single list. The
 * manager is itself a factory, so it is asked for fields like one; it queries the registered
 * factories anew on each call and stores no fields. Its constructor publishes the object through a
 * file-level pointer that the destructor clears, and instance() creates a manager when that
 * pointer is null.
 */
#include "measurementdatafieldmanager.h"

namespace Application {

namespace {
MeasurementDataFieldManager *managerInstance = nullptr;
}

MeasurementDataFieldFactory::MeasurementDataFieldFactory(QObject *parent)
    : QObject(parent)
{ }

MeasurementDataFieldFactory::~MeasurementDataFieldFactory() = default;

QSharedPointer<MeasurementDataField> MeasurementDataFieldFactory::createField(int) const
{
    return QSharedPointer<MeasurementDataField>();
}

QList<QSharedPointer<MeasurementDataField>> MeasurementDataFieldFactory::fields() const
{
    return QList<QSharedPointer<MeasurementDataField>>();
}

MeasurementDataFieldManager::MeasurementDataFieldManager(QObject *parent)
    : MeasurementDataFieldFactory(parent)
{
    managerInstance = this;
}

MeasurementDataFieldManager::~MeasurementDataFieldManager()
{
    managerInstance = nullptr;
}

MeasurementDataFieldManager *MeasurementDataFieldManager::instance()
{
    // The result of new is not assigned here because the constructor sets managerInstance itself.
    if (!managerInstance)
        new MeasurementDataFieldManager(nullptr);
    return managerInstance;
}

QList<MeasurementDataFieldFactory *> MeasurementDataFieldManager::factories() const
{
    return m_factories;
}

QSharedPointer<MeasurementDataField> MeasurementDataFieldManager::createField(int) const
{
    return QSharedPointer<MeasurementDataField>();
}

QList<QSharedPointer<MeasurementDataField>> MeasurementDataFieldManager::fields() const
{
    QList<QSharedPointer<MeasurementDataField>> all;
    // Fields keep registration order, and equal fields from two factories both stay in the list.
    for (MeasurementDataFieldFactory *factory : m_factories)
        all.append(factory->fields());
    return all;
}

void MeasurementDataFieldManager::registerFactory(QObject *object)
{
    // The registry itself would collect its own fields without end.
    auto *factory = qobject_cast<MeasurementDataFieldFactory *>(object);
    if (factory && factory != this)
        m_factories.append(factory);
}

void MeasurementDataFieldManager::unregisterFactory(QObject *object)
{
    // removeAll matters because registerFactory appends without looking for an earlier entry.
    if (auto *factory = qobject_cast<MeasurementDataFieldFactory *>(object))
        m_factories.removeAll(factory);
}

} // namespace Application
