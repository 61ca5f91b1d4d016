/*
 * Turns linked objects into type-and-data records and makes them again from such records. The
 * graph member does the restoring, while the deserialize functions here add ownership: whatever
 * they hand out is entered in one of three tables, so that asking again for the same object gives
 * the same shared pointer. The stream operators nest: a record becomes a map, the records become
 * one variant, and that variant goes into the data stream. saveObjectGraph() and readObjectGraph()
 * run this whole path in each direction.
 */
#include "serializationcontext.h"

#include "internal/objectgraph.h"
#include <corvane/serialization/variantcheck.h>

#include <QDataStream>
#include <QHash>
#include <QObject>

#include <limits>

namespace Application {
namespace Internal {

// The three tables hold a reference to every object handed out, so such an object lives at least
// as long as the context. They are declared after the graph and are therefore released before it
// is destroyed.
class SerializationContextPrivate
{
public:
    explicit SerializationContextPrivate(Core::ISerializationContext *owner)
        : graph(owner)
    { }

    bool isOwned(QObject *object) const;

    ObjectGraph graph;
    QHash<IMeasurement *, QSharedPointer<IMeasurement>> measurements;
    QHash<Meter::IReading *, QSharedPointer<Meter::IReading>> readings;
    QHash<QObject *, QSharedPointer<QObject>> objects;
};

// Searches all three tables, because an object may have been handed out under another type than
// the one now asked for. Two tables are keyed by interface pointers, which need not equal the
// QObject address, hence the casts before the lookups.
bool SerializationContextPrivate::isOwned(QObject *object) const
{
    if (objects.contains(object))
        return true;
    if (auto *measurement = qobject_cast<IMeasurement *>(object))
        if (measurements.contains(measurement))
            return true;
    if (auto *reading = dynamic_cast<Meter::IReading *>(object))
        if (readings.contains(reading))
            return true;
    return false;
}

} // namespace Internal

namespace {

// Both keys are part of the stored form. If one is changed, states written earlier still read
// without an error, but with an empty type or empty data.
QString const typeKey = QStringLiteral("Type");
QString const dataKey = QStringLiteral("Data");

// Deep enough for every graph the system writes (a workspace, its project,
// measurements and readings), shallow enough for the stack of any thread.
int const maximumRestoreDepth = 64;

// Every state of the system is a data stream of version 12.
QDataStream::Version const serializationContextStateStreamVersion = QDataStream::Qt_4_8;

} // namespace

SerializationInfo::SerializationInfo(QObject *object, QByteArray const &type,
                                     QMap<QString, QVariant> const &data)
    : object(object)
    , type(type)
    , data(data)
{ }

SerializationContext::SerializationContext()
    : d(new Internal::SerializationContextPrivate(this))
{ }

SerializationContext::~SerializationContext() = default;

int SerializationContext::maximumDepth()
{
    return maximumRestoreDepth;
}

QString SerializationContext::recordsKey()
{
    return QStringLiteral("SerializationInfo");
}

int SerializationContext::referenceIndex(QVariant const &reference)
{
    // References are written as int variants. Other integer kinds are read
    // too; text, floating point, booleans and containers name no record.
    switch (static_cast<int>(reference.userType())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        break;
    default:
        return -1;
    }
    bool ok = false;
    qlonglong const index = reference.toLongLong(&ok);
    if (!ok || index < 0 || index > std::numeric_limits<int>::max())
        return -1;
    // An int 7 gives 7; -1 gives -1, and so does 3000000000, which fits a qlonglong but not an
    // int.
    return static_cast<int>(index);
}

QVariant SerializationContext::serialize(QObject *object)
{
    return d->graph.serialize(object);
}

QObject *SerializationContext::deserialize(QVariant const &reference)
{
    return d->graph.deserialize(reference);
}

Meter::IReadingPtr SerializationContext::deserializeReading(QVariant const &reference)
{
    int const index = referenceIndex(reference);
    if (!d->graph.available(index) || d->graph.isRestoring(index))
        return Meter::IReadingPtr();
    // Has to be asked before deserialize(), which may itself make the object. Only an object that
    // this call has made, and that nobody owns, is destroyed below when it turns out not to be a
    // reading; an older one may be in use elsewhere in the graph.
    bool const existed = d->graph.hasObject(index);
    QObject *object = deserialize(reference);
    if (!object)
        return Meter::IReadingPtr();
    auto *reading = dynamic_cast<Meter::IReading *>(object);
    if (!reading) {
        if (!existed && !d->isOwned(object))
            d->graph.destroy(index, object);
        return Meter::IReadingPtr();
    }
    // This lookup has to come before the isOwned() test, which is also true for a reading in this
    // table and would turn every second request into a null pointer.
    auto const known = d->readings.constFind(reading);
    if (known != d->readings.constEnd())
        return known.value();
    // An object already owned as a measurement gets no second owner.
    if (d->isOwned(object))
        return Meter::IReadingPtr();
    // This is the first shared pointer made from the raw one. Any further owner must be a copy of
    // it: a second pointer built from the raw address would count separately and delete the object
    // twice.
    Meter::IReadingPtr const pointer(reading);
    d->readings.insert(reading, pointer);
    d->graph.settled(index);
    return pointer;
}

IMeasurementPtr SerializationContext::deserializeMeasurement(QVariant const &reference)
{
    int const index = referenceIndex(reference);
    if (!d->graph.available(index) || d->graph.isRestoring(index))
        return IMeasurementPtr();
    // As for readings, noted before deserialize() so that a wrong object is destroyed only if this
    // call made it.
    bool const existed = d->graph.hasObject(index);
    QObject *object = deserialize(reference);
    if (!object)
        return IMeasurementPtr();
    auto *measurement = qobject_cast<IMeasurement *>(object);
    if (!measurement) {
        if (!existed && !d->isOwned(object))
            d->graph.destroy(index, object);
        return IMeasurementPtr();
    }
    auto const known = d->measurements.constFind(measurement);
    if (known != d->measurements.constEnd())
        return known.value();
    // An object already handed out as a reading or by deserializeShared() has its owner in another
    // table, so the caller gets null here.
    if (d->isOwned(object))
        return IMeasurementPtr();
    IMeasurementPtr const pointer(measurement);
    d->measurements.insert(measurement, pointer);
    d->graph.settled(index);
    return pointer;
}

QSharedPointer<QObject> SerializationContext::deserializeShared(QVariant const &reference)
{
    int const index = referenceIndex(reference);
    if (!d->graph.available(index) || d->graph.isRestoring(index))
        return QSharedPointer<QObject>();
    // Every QObject will do here, so there is no wrong type to reject and nothing to destroy
    // again.
    QObject *object = deserialize(reference);
    if (!object)
        return QSharedPointer<QObject>();
    auto const known = d->objects.constFind(object);
    if (known != d->objects.constEnd())
        return known.value();
    // An object created earlier for a reading or measurement has its owner.
    if (d->isOwned(object))
        return QSharedPointer<QObject>();
    QSharedPointer<QObject> const pointer(object);
    d->objects.insert(object, pointer);
    d->graph.settled(index);
    return pointer;
}

int SerializationContext::count() const
{
    d->graph.readAll();
    return int(d->graph.records.size());
}

SerializationInfo SerializationContext::record(int index) const
{
    if (!d->graph.available(index))
        return SerializationInfo();
    return d->graph.records.at(size_t(index));
}

QList<SerializationInfo> SerializationContext::records() const
{
    d->graph.readAll();
    QList<SerializationInfo> list;
    list.reserve(int(d->graph.records.size()));
    for (SerializationInfo const &info : d->graph.records)
        list.append(info);
    return list;
}

void SerializationContext::appendRecord(SerializationInfo const &info)
{
    // The rest of the stream is read first, so that the new record gets the index after the last
    // streamed one and no existing reference shifts.
    d->graph.readAll();
    SerializationInfo record = info;
    // The pointer belongs to the context the record came from; this one makes its own object from
    // type and data.
    record.object = nullptr;
    d->graph.records.push_back(record);
}

void SerializationContext::readRecordsFrom(StreamedVariantMap *stream)
{
    d->graph.readFrom(stream);
}

bool SerializationContext::hasRecord(int index)
{
    return d->graph.available(index);
}

void SerializationContext::readRemainingRecords()
{
    d->graph.readAll();
}

void SerializationContext::moveObjectsTo(QThread *thread)
{
    d->graph.moveObjectsTo(thread);
}

bool SerializationContext::refusedAClass() const
{
    return d->graph.refusedAClass();
}

QVariant &operator<<(QVariant &variant, SerializationInfo const &info)
{
    QMap<QString, QVariant> map;
    map.insert(typeKey, info.type);
    map.insert(dataKey, info.data);
    variant = map;
    return variant;
}

// Never fails: a variant that is not a map, or a map without the keys, gives an empty type and
// empty data. The pointer is cleared because it is not part of the stored form.
QVariant const &operator>>(QVariant const &variant, SerializationInfo &info)
{
    QMap<QString, QVariant> const map = variant.toMap();
    info.object = nullptr;
    info.type = map.value(typeKey).toByteArray();
    info.data = map.value(dataKey).toMap();
    return variant;
}

QDataStream &operator<<(QDataStream &stream, SerializationInfo const &info)
{
    QVariant variant;
    variant << info;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, SerializationInfo &info)
{
    QVariant variant;
    stream >> variant;
    variant >> info;
    return stream;
}

QVariant &operator<<(QVariant &variant, SerializationContext const &context)
{
    context.d->graph.readAll();
    Internal::writeRecords(variant, context.d->graph.records);
    return variant;
}

// Appends to the records already there. The references inside the new records are indices counted
// from 0, so they name the right records only if the context was empty before.
QVariant const &operator>>(QVariant const &variant, SerializationContext &context)
{
    QList<SerializationInfo> records;
    Internal::readRecords(variant, records);
    for (SerializationInfo const &info : records)
        context.appendRecord(info);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, SerializationContext const &context)
{
    QVariant variant;
    variant << context;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, SerializationContext &context)
{
    QVariant variant;
    stream >> variant;
    // After a failed read the variant may be incomplete, so the context is left as it was; the
    // caller sees the failure in the stream's status.
    if (stream.status() == QDataStream::Ok)
        variant >> context;
    return stream;
}

// The version has to be set before anything is written, as it decides how the variant is encoded,
// and the reader sets the same one. The root must be serialized before the context is streamed,
// since that is what creates the records.
QByteArray saveObjectGraph(QObject *root)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(serializationContextStateStreamVersion);
    SerializationContext context;
    context.serialize(root);
    stream << context;
    return bytes;
}

bool readObjectGraph(QByteArray const &bytes, SerializationContext &context)
{
    // The raw bytes are checked before QDataStream decodes any of them; the status test below
    // catches what fails during decoding. In both cases the context stays untouched.
    if (bytes.isEmpty() || !isReadableVariant(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(serializationContextStateStreamVersion);
    QVariant variant;
    stream >> variant;
    if (stream.status() != QDataStream::Ok || !variant.isValid())
        return false;
    variant >> context;
    // True means that one valid variant was read, not that it held records; count() tells that.
    return true;
}

} // namespace Application
