#include "objectgraph.h"

#include <corvane/serialization/serializableobjectfactory.h>

#include <core/iserializable.h>
#include <core/iserializationcontext.h>

#include <QObject>

namespace Application {
namespace Internal {

namespace {

QString const serializationInfoKey = QStringLiteral("SerializationInfo");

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
    int const index = records.size();
    records.append(SerializationInfo(object, SerializableObjectFactory::typeName(object)));
    objectIndex.insert(object, index);
    if (auto *serializable = qobject_cast<Core::ISerializable *>(object)) {
        QMap<QString, QVariant> data;
        serializable->serialize(data, owner);
        records[index].data = data;
    }
    return QVariant(index);
}

QObject *ObjectGraph::deserialize(QVariant const &reference)
{
    int const index = SerializationContext::referenceIndex(reference);
    if (index < 0 || index >= records.size())
        return nullptr;
    if (QObject *object = records.at(index).object)
        return object;
    if (depth >= SerializationContext::maximumDepth())
        return nullptr;

    QObject *object = SerializableObjectFactory::createObject(records.at(index).type);
    if (!object)
        return nullptr;
    // Stored before its own deserialize runs: a reference back to it yields
    // the same, partly restored object.
    records[index].object = object;
    objectIndex.insert(object, index);
    if (auto *serializable = qobject_cast<Core::ISerializable *>(object)) {
        QMap<QString, QVariant> const data = records.at(index).data;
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
    return index >= 0 && index < records.size() && records.at(index).object;
}

void ObjectGraph::destroy(int index, QObject *object)
{
    objectIndex.remove(object);
    if (index >= 0 && index < records.size() && records.at(index).object == object)
        records[index].object = nullptr;
    delete object;
}

void writeRecords(QVariant &variant, QList<SerializationInfo> const &records)
{
    QList<QVariant> list;
    list.reserve(records.size());
    for (SerializationInfo const &info : records) {
        QVariant record;
        record << info;
        list.append(record);
    }
    QMap<QString, QVariant> map;
    map.insert(serializationInfoKey, list);
    variant = map;
}

void readRecords(QVariant const &variant, QList<SerializationInfo> &records)
{
    QList<QVariant> const list = variant.toMap().value(serializationInfoKey).toList();
    records.reserve(records.size() + list.size());
    for (QVariant const &element : list) {
        SerializationInfo info;
        element >> info;
        records.append(info);
    }
}

} // namespace Internal
} // namespace Application
