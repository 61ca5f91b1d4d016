/*
 * Keeps the registered factories and a flat list of their types, tracks the current type, and
 * names and colours new measurements. Registering a factory appends its types and picks a current
 * one if there is none; unregistering rebuilds the list and moves the current type on if it has
 * left the list. The lists hold guarded pointers, so the getters leave out objects that have been
 * destroyed. The running index and the name prefix are read and written under the mutex.
 * saveState() and restoreState() carry the prefix, the current type's id and the types' own
 * states.
 */
#include "measurementmanager.h"

#include "internal/measurementmanagerprivate.h"
#include "measurementtype.h"
#include "measurementtypefactory.h"
#include <corvane/serialization/variantcheck.h>
#include <corvane/shell/iapplication.h>

#include <QDataStream>

#include <algorithm>

namespace Application {

namespace {

// These strings are the keys inside the saved bytes: after a rename, states written earlier would
// no longer yield the entry.
QString const typesKey = QStringLiteral("MeasurementTypes");
QString const currentKey = QStringLiteral("CurrentMeasurementTypeId");
QString const prefixKey = QStringLiteral("MeasurementNamePrefix");

// Writer and reader must set the same version, because QDataStream's encoding of a QVariant
// depends on it and not on the Qt that runs.
QDataStream::Version const measurementManagerStateStreamVersion = QDataStream::Qt_4_8; // version 12

} // namespace

MeasurementManager::MeasurementManager(IApplication *application)
    : QObject(application)
    , d(new Internal::MeasurementManagerPrivate(application))
{ }

MeasurementManager::~MeasurementManager() = default;

IApplication *MeasurementManager::application() const
{
    return d->application;
}

QList<MeasurementTypeFactory *> MeasurementManager::measurementTypeFactories() const
{
    QList<MeasurementTypeFactory *> factories;
    for (auto const &factory : d->factories)
        if (factory)
            factories.append(factory);
    return factories;
}

QList<MeasurementType *> MeasurementManager::measurementTypes() const
{
    QList<MeasurementType *> types;
    for (auto const &type : d->types)
        if (type)
            types.append(type);
    return types;
}

MeasurementType *MeasurementManager::measurementType()
{
    return d->current;
}

MeasurementType *MeasurementManager::measurementType(int id)
{
    // The first match in registration order wins if two types share an id.
    for (auto const &type : qAsConst(d->types))
        if (type && int(type->id()) == id)
            return type;
    return nullptr;
}

void MeasurementManager::makeCurrent(MeasurementType *type)
{
    // Stored before the signal, so that a receiver asking for the current type already gets the
    // new one. There is no check for an unchanged type here; the callers make it.
    d->current = type;
    emit measurementTypeChanged(type);
}

void MeasurementManager::setMeasurementType(int id)
{
    if (d->current && int(d->current->id()) == id)
        return;
    // An id that no type has gives null, which clears the current type and is announced with a
    // null pointer.
    MeasurementType *type = measurementType(id);
    if (type != d->current.data())
        makeCurrent(type);
}

void MeasurementManager::setMeasurementType(MeasurementType *type)
{
    if (type != d->current.data())
        makeCurrent(type);
}

void MeasurementManager::rebuildTypes()
{
    // Types follow the order of their factories, so the first entry, which serves as the fallback
    // for the current type, stays predictable.
    d->types.clear();
    for (auto const &factory : qAsConst(d->factories))
        if (factory)
            for (MeasurementType *type : factory->types())
                d->types.append(type);
}

void MeasurementManager::registerMeasurementTypeFactory(QObject *object)
{
    auto *factory = qobject_cast<MeasurementTypeFactory *>(object);
    if (!factory)
        return;
    d->factories.append(factory);
    for (MeasurementType *type : factory->types())
        d->types.append(type);
    if (!d->current) {
        // value(0) gives null for an empty list, so a factory without types leaves the current
        // type unset.
        MeasurementType *first = measurementTypes().value(0);
        if (first)
            makeCurrent(first);
    }
}

void MeasurementManager::unregisterMeasurementTypeFactory(QObject *object)
{
    auto *factory = qobject_cast<MeasurementTypeFactory *>(object);
    if (!factory)
        return;
    // Runs backwards because removeAt() shifts the later entries down; a factory registered twice
    // is removed completely.
    for (int i = d->factories.size() - 1; i >= 0; --i)
        if (d->factories.at(i).data() == factory)
            d->factories.removeAt(i);
    // The list is rebuilt without the factory before the current type is looked up in it, so a
    // type that leaves is no longer found even though its object still exists.
    rebuildTypes();
    if (!d->current)
        return;
    QList<MeasurementType *> const types = measurementTypes();
    if (types.contains(d->current.data()))
        return;
    // The current type belonged to the factory that goes; its types go with
    // it, so the current type moves on or is cleared.
    makeCurrent(types.value(0));
}

IMeasurementPtr MeasurementManager::createMeasurement(QByteArray const &)
{
    return IMeasurementPtr();
}

void MeasurementManager::christenMeasurement(IMeasurement &measurement, QString const &name)
{
    qint64 index;
    QString prefix;
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        // Index and prefix are taken together under the lock, and the measurement is changed after
        // it is released. A measurement with a given name uses up an index too, since its colour
        // depends on it. Index 0 gives number 1 (M1) and colour 0.
        index = d->runningIndex++;
        prefix = d->namePrefix;
    }
    if (!name.isEmpty())
        measurement.setName(name);
    else
        // The prefix as typed (a "%1" in it stays), shared by every
        // measurement it names.
        measurement.setNumberedName(prefix, static_cast<int>(index + 1));
    measurement.setColor(QColor::fromRgba(d->colorMap.rgb(static_cast<long>(index))));
}

qint64 MeasurementManager::nextMeasurementIndex()
{
    std::lock_guard<std::mutex> locker(d->mutex);
    return d->runningIndex++;
}

void MeasurementManager::continueNumberingAfter(QStringList const &names)
{
    std::lock_guard<std::mutex> locker(d->mutex);
    QString const &prefix = d->namePrefix;
    for (QString const &name : names) {
        // A name equal to the bare prefix has no number to read.
        if (!name.startsWith(prefix) || name.size() == prefix.size())
            continue;
        QStringRef const digits = name.midRef(prefix.size());
        // Checked by hand because toInt() also accepts a sign: "M+5" or "M-5" must not count as a
        // numbered name.
        bool const plain = std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        bool ok = false;
        // The names christening gives: the number is written as an int.
        int const number = plain ? digits.toInt(&ok) : 0;
        // Christening writes index + 1, so storing the number itself makes the next one follow.
        // With prefix M and the names M7, M33 and Mx the index becomes 33 and the next name is
        // M34. A number too large for an int leaves ok false and is ignored.
        if (ok && number > d->runningIndex)
            d->runningIndex = number;
    }
}

void MeasurementManager::resetIndexCounter()
{
    std::lock_guard<std::mutex> locker(d->mutex);
    d->runningIndex = 0;
}

QString MeasurementManager::measurementNamePrefix() const
{
    std::lock_guard<std::mutex> locker(d->mutex);
    return d->namePrefix;
}

void MeasurementManager::setMeasurementNamePrefix(QString const &prefix)
{
    std::lock_guard<std::mutex> locker(d->mutex);
    d->namePrefix = prefix;
}

MeasurementColorMap *MeasurementManager::colorMap()
{
    return &d->colorMap;
}

QByteArray MeasurementManager::saveState() const
{
    QMap<QString, QVariant> types;
    // States are keyed by the type's name, which is its action's text; of two types with the same
    // name the later one's state is kept.
    for (MeasurementType *type : measurementTypes())
        types.insert(type->name(), type->saveState());
    QMap<QString, QVariant> state;
    state.insert(typesKey, types);
    if (d->current)
        state.insert(currentKey, QVariant::fromValue<short>(static_cast<short>(d->current->id())));
    // Read through the getter, which takes the mutex.
    state.insert(prefixKey, measurementNamePrefix());

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(measurementManagerStateStreamVersion);
    stream << state;
    return bytes;
}

bool MeasurementManager::restoreState(QByteArray const &bytes)
{
    // Checked before anything is read into the live objects, so that refused bytes leave the
    // manager as it was.
    if (bytes.isEmpty() || !isReadableVariantMap(bytes))
        return false;
    QMap<QString, QVariant> state;
    QDataStream stream(bytes);
    stream.setVersion(measurementManagerStateStreamVersion);
    stream >> state;
    if (stream.status() != QDataStream::Ok)
        return false;

    short const id = static_cast<short>(state.value(currentKey).toInt());
    auto const prefix = state.constFind(prefixKey);
    // A state without the key keeps the present prefix, while a stored empty prefix becomes M.
    if (prefix != state.constEnd()) {
        QString const text = prefix->toString();
        setMeasurementNamePrefix(text.isEmpty() ? QStringLiteral("M") : text);
    }
    QMap<QString, QVariant> const types = state.value(typesKey).toMap();
    // A type missing from the map gets an empty byte array, which it refuses. The result is not
    // looked at, so one refused state does not stop the other types from being restored.
    for (MeasurementType *type : measurementTypes())
        type->restoreState(types.value(type->name()).toByteArray());
    // Restored last, so that receivers of the signal see the types with their restored slots. An
    // id that is not registered clears the current type.
    if (!d->current || int(d->current->id()) != int(id)) {
        MeasurementType *type = measurementType(id);
        if (type != d->current.data())
            makeCurrent(type);
    }
    return true;
}

void MeasurementManager::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const
{ }

void MeasurementManager::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *)
{ }

} // namespace Application
