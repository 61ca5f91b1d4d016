#pragma once

#include <corvane/model/serializationcontext.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

class QThread;

namespace Core {
class ISerializationContext;
}

namespace Application {
class StreamedVariantMap;
}

namespace Application {
namespace Internal {

// The record table shared by the serialization contexts: one record per
// object, objects referred to by record index, each object created once on
// reading. `owner` is the context handed to the objects' own serialize and
// deserialize.
//
// Records may come from a stream as they are first asked for: a record
// beyond those read is then read first, and only a record the stream does
// not hold is no record. Objects made may be moved to another thread at
// once (restoring on a worker for the window's thread).
class ObjectGraph
{
public:
    explicit ObjectGraph(Core::ISerializationContext *owner);

    QVariant serialize(QObject *object);
    QObject *deserialize(QVariant const &reference);

    // Whether there is a record of that index, read from the stream when
    // it has not been yet.
    bool available(int index);
    // Reads every record the stream holds and lets the stream go.
    void readAll();
    void readFrom(StreamedVariantMap *stream) { source = stream; }
    void moveObjectsTo(QThread *thread) { objectThread = thread; }
    // Whether an object was asked for that is not made away from its
    // thread (see SerializationContext::moveObjectsTo()).
    bool refusedAClass() const { return refused; }
    // A record whose object has its owner for good needs its data no more:
    // it goes when the records came from a stream, so that nothing is held
    // twice while the rest is read.
    void settled(int index);

    // True while the record's object is inside its own deserialize.
    bool isRestoring(int index) const { return restoring.contains(index); }
    bool hasObject(int index) const;
    // Deletes an object created for a request that could not use it; a later
    // request for the index creates it anew.
    void destroy(int index, QObject *object);

    std::vector<SerializationInfo> records;
    QHash<QObject *, int> objectIndex;

private:
    bool readRecord();

    Core::ISerializationContext *owner;
    StreamedVariantMap *source = nullptr;
    bool streamed = false;
    QThread *objectThread = nullptr;
    bool refused = false;
    // The class names read, each held once by every record of its class.
    std::vector<QByteArray> types;
    QSet<int> restoring;
    int depth = 0;
};

void writeRecords(QVariant &variant, std::vector<SerializationInfo> const &records);
void readRecords(QVariant const &variant, QList<SerializationInfo> &records);

} // namespace Internal
} // namespace Application
