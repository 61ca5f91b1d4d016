#pragma once

#include <corvane/model/serializationcontext.h>

#include <QHash>
#include <QList>
#include <QSet>

namespace Core {
class ISerializationContext;
}

namespace Application {
namespace Internal {

// The record table shared by the serialization contexts: one record per
// object, objects referred to by record index, each object created once on
// reading. `owner` is the context handed to the objects' own serialize and
// deserialize.
class ObjectGraph
{
public:
    explicit ObjectGraph(Core::ISerializationContext *owner);

    QVariant serialize(QObject *object);
    QObject *deserialize(QVariant const &reference);

    // True while the record's object is inside its own deserialize.
    bool isRestoring(int index) const { return restoring.contains(index); }
    bool hasObject(int index) const;
    // Deletes an object created for a request that could not use it; a later
    // request for the index creates it anew.
    void destroy(int index, QObject *object);

    QList<SerializationInfo> records;
    QHash<QObject *, int> objectIndex;

private:
    Core::ISerializationContext *owner;
    QSet<int> restoring;
    int depth = 0;
};

void writeRecords(QVariant &variant, QList<SerializationInfo> const &records);
void readRecords(QVariant const &variant, QList<SerializationInfo> &records);

} // namespace Internal
} // namespace Application
