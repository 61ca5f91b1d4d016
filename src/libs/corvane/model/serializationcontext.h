#pragma once

#include <corvane/model/imeasurement.h>

#include <core/iserializationcontext.h>
#include <meter/ireading.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVariant>

#include <memory>

class QDataStream;
class QObject;
class QThread;

namespace Application {

class StreamedVariantMap;

namespace Internal {
class SerializationContextPrivate;
}

// One record of a serialization context: the object, the class name under
// which it is created again and what the object's own serialize wrote.
class SerializationInfo
{
public:
    SerializationInfo() = default;
    SerializationInfo(QObject *object, QByteArray const &type,
                      QMap<QString, QVariant> const &data = QMap<QString, QVariant>());

    QObject *object = nullptr;
    QByteArray type;
    QMap<QString, QVariant> data;
};

// Turns a graph of persistent objects into records that refer to each other
// by index, and back. Every object gets one record; the first object written
// into a fresh context is record 0, the root. On reading, each record's
// object is created once and readings and measurements are handed out with
// one shared pointer per object.
//
// Input is treated as untrusted: a reference is an integer index (text and
// other kinds resolve to nothing), an object that is still being restored is
// never handed out as a shared reading or measurement (so a graph cannot
// make an object own itself), and restoring nests no deeper than
// maximumDepth() records.
class SerializationContext : public Core::ISerializationContext
{
public:
    SerializationContext();
    ~SerializationContext() override;

    SerializationContext(SerializationContext const &) = delete;
    SerializationContext &operator=(SerializationContext const &) = delete;

    QVariant serialize(QObject *object) override;
    QObject *deserialize(QVariant const &reference) override;

    Meter::IReadingPtr deserializeReading(QVariant const &reference);
    IMeasurementPtr deserializeMeasurement(QVariant const &reference);
    // Any other object of the graph, with one shared pointer per object like
    // readings and measurements (cast it with qSharedPointerObjectCast). Null
    // for an object still being restored or already owned as a reading or
    // measurement. An object nobody else takes is deleted with the context.
    QSharedPointer<QObject> deserializeShared(QVariant const &reference);

    int count() const;
    SerializationInfo record(int index) const;
    QList<SerializationInfo> records() const;
    void appendRecord(SerializationInfo const &info);

    // Takes the records from the list a stream hands out (the elements of
    // the variant form's "SerializationInfo" list), each when it is first
    // needed: restoring an object reads on only as far as the records it
    // names, so that it keeps pace with the reading, and the data of a
    // record whose object has its owner for good is let go. Everything that
    // asks for the whole table (count(), records(), ...) reads the rest.
    // The stream must stay until readRemainingRecords() has let it go.
    void readRecordsFrom(StreamedVariantMap *stream);
    // Whether record `index` is there, read from the stream when needed.
    bool hasRecord(int index);
    void readRemainingRecords();
    // The objects made from now on go to `thread` as they are made: a graph
    // restored on a worker for the window's thread. Only measurements and
    // readings (classes registered with registerClass() that derive from
    // them) are made so: an object of any other class may need its own
    // thread from the start, and asking for one fails instead, which
    // refusedAClass() then tells: the graph is to be restored on its thread.
    void moveObjectsTo(QThread *thread);
    bool refusedAClass() const;

    static int maximumDepth();
    // The key under which the variant form holds its list of records.
    static QString recordsKey();
    // The index a reference names, or -1 when it names none.
    static int referenceIndex(QVariant const &reference);

private:
    friend QVariant &operator<<(QVariant &variant, SerializationContext const &context);

    std::unique_ptr<Internal::SerializationContextPrivate> d;
};

QVariant &operator<<(QVariant &variant, SerializationContext const &context);
QVariant const &operator>>(QVariant const &variant, SerializationContext &context);
QDataStream &operator<<(QDataStream &stream, SerializationContext const &context);
QDataStream &operator>>(QDataStream &stream, SerializationContext &context);

QVariant &operator<<(QVariant &variant, SerializationInfo const &info);
QVariant const &operator>>(QVariant const &variant, SerializationInfo &info);
QDataStream &operator<<(QDataStream &stream, SerializationInfo const &info);
QDataStream &operator>>(QDataStream &stream, SerializationInfo &info);

// The state procedure every owner of an object graph follows: the root as
// record 0 of a fresh context, written as one variant into a data stream of
// version 12.
QByteArray saveObjectGraph(QObject *root);
// Reads the context of such bytes into `context`. False for empty bytes and
// for bytes that are not one complete variant.
bool readObjectGraph(QByteArray const &bytes, SerializationContext &context);

} // namespace Application
