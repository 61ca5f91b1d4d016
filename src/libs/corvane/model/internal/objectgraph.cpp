#include "objectgraph.h"

#include <corvane/model/imeasurement.h>
#include <corvane/serialization/serializableobjectfactory.h>
#include <corvane/serialization/streamedvariantmap.h>

#include <core/iserializable.h>
#include <core/iserializationcontext.h>
#include <meter/reading.h>

#include <QObject>
#include <QThread>

#include <algorithm>

namespace Application {
namespace Internal {

namespace {

// Whether the object of a class may be made on a thread other than the one
// it is for: measurements and readings are made of their data alone; any
// other class (a manager, a measurement type with its actions) may need its
// own thread from the start. A name the factory makes nothing of makes
// nothing anywhere.
bool madeAnywhere(QByteArray const &className)
{
    if (QMetaObject const *type = SerializableObjectFactory::registeredClass(className))
        return type->inherits(&IMeasurement::staticMetaObject)
            || type->inherits(&Meter::Reading::staticMetaObject);
    QByteArray const mapped = SerializableObjectFactory::maps().value(className);
    return !SerializableObjectFactory::constructors().value(mapped.isNull() ? className : mapped);
}

} // namespace

ObjectGraph::ObjectGraph(Core::ISerializationContext *owner)
    : owner(owner)
{ }

QVariant ObjectGraph::serialize(QObject *object)
{
    if (!object)
        return QVariant();
    auto const known = objectIndex.constFind(object);
    if (known != objectIndex.constEnd())
        return QVariant(known.value());

    // Recorded before its own serialize runs, so a reference back to it (a
    // cycle) gets this index.
    int const index = int(records.size());
    records.push_back(SerializationInfo(object, SerializableObjectFactory::typeName(object)));
    objectIndex.insert(object, index);
    if (auto *serializable = qobject_cast<Core::ISerializable *>(object)) {
        QMap<QString, QVariant> data;
        serializable->serialize(data, owner);
        records[size_t(index)].data = data;
    }
    return QVariant(index);
}

QObject *ObjectGraph::deserialize(QVariant const &reference)
{
    int const index = SerializationContext::referenceIndex(reference);
    if (!available(index))
        return nullptr;
    if (QObject *object = records.at(size_t(index)).object)
        return object;
    if (depth >= SerializationContext::maximumDepth())
        return nullptr;
    if (objectThread && !madeAnywhere(records.at(size_t(index)).type)) {
        refused = true;
        return nullptr;
    }

    QObject *object = SerializableObjectFactory::createObject(records.at(size_t(index)).type);
    if (!object)
        return nullptr;
    if (objectThread && object->thread() != objectThread)
        object->moveToThread(objectThread);
    // Stored before its own deserialize runs: a reference back to it yields
    // the same, partly restored object.
    records[size_t(index)].object = object;
    objectIndex.insert(object, index);
    if (auto *serializable = qobject_cast<Core::ISerializable *>(object)) {
        QMap<QString, QVariant> const data = records.at(size_t(index)).data;
        restoring.insert(index);
        ++depth;
        serializable->deserialize(data, owner);
        --depth;
        restoring.remove(index);
    }
    return object;
}

bool ObjectGraph::hasObject(int index) const
{
    return index >= 0 && size_t(index) < records.size() && records.at(size_t(index)).object;
}

void ObjectGraph::destroy(int index, QObject *object)
{
    objectIndex.remove(object);
    if (index >= 0 && size_t(index) < records.size() && records.at(size_t(index)).object == object)
        records[size_t(index)].object = nullptr;
    delete object;
}

bool ObjectGraph::available(int index)
{
    if (index < 0)
        return false;
    while (size_t(index) >= records.size())
        if (!readRecord())
            return false;
    return true;
}

void ObjectGraph::readAll()
{
    while (readRecord()) { }
}

void ObjectGraph::settled(int index)
{
    if (streamed && index >= 0 && size_t(index) < records.size())
        records[size_t(index)].data = QMap<QString, QVariant>();
}

// The stream's next record, read as the variant form reads each element of
// its list; false, letting the stream go, when it holds no more.
bool ObjectGraph::readRecord()
{
    QVariant element;
    if (!source || !source->next(element)) {
        source = nullptr;
        return false;
    }
    streamed = true;
    SerializationInfo info;
    element >> info;
    // Damaged input may name any number of classes: only the first few are
    // looked for.
    auto const known = std::find(types.begin(), types.end(), info.type);
    if (known != types.end())
        info.type = *known;
    else if (types.size() < 16)
        types.push_back(info.type);
    records.push_back(std::move(info));
    return true;
}

void writeRecords(QVariant &variant, std::vector<SerializationInfo> const &records)
{
    QList<QVariant> list;
    list.reserve(int(records.size()));
    for (SerializationInfo const &info : records) {
        QVariant record;
        record << info;
        list.append(record);
    }
    QMap<QString, QVariant> map;
    map.insert(SerializationContext::recordsKey(), list);
    variant = map;
}

void readRecords(QVariant const &variant, QList<SerializationInfo> &records)
{
    QList<QVariant> const list = variant.toMap().value(SerializationContext::recordsKey()).toList();
    records.reserve(records.size() + list.size());
    for (QVariant const &element : list) {
        SerializationInfo info;
        element >> info;
        records.append(info);
    }
}

} // namespace Internal
} // namespace Application
