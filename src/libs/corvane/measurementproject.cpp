/*
 * Keeps an ordered list of shared measurements that is itself a measurement, and saves and
 * restores it through a serialization context. Methods that add or remove entries change the list
 * under a mutex and emit their signal while still holding it, so directly connected slots run
 * under the lock. Entries are matched by object address, not by content. The second half is a
 * context that leaves the conversion of objects to an object graph and moves the graph's records
 * through a QVariant or a data stream.
 */
#include "measurementproject.h"

#include "internal/objectgraph.h"
#include "serializationcontext.h"

#include <QDataStream>
#include <QHash>
#include <QMutexLocker>
#include <QSet>

namespace Application {

MeasurementProject::MeasurementProject()
    : IMeasurement(ProjectMeasurementTypeId)
{ }

MeasurementProject::~MeasurementProject() = default;

IMeasurementList MeasurementProject::measurements() const
{
    return m_measurements;
}

int MeasurementProject::count() const
{
    return m_measurements.size();
}

// Returns the first position if the same object is listed more than once, and -1 if it is not
// listed.
int MeasurementProject::indexOf(IMeasurementPtr measurement) const
{
    for (int i = 0; i < m_measurements.size(); ++i)
        if (m_measurements.at(i).data() == measurement.data())
            return i;
    return -1;
}

// Turns a raw pointer back into the shared pointer held in the list, so that callers share the
// existing ownership and need not create a second owner. Gives null when there is no match.
IMeasurementPtr MeasurementProject::findMeasurement(IMeasurement *measurement) const
{
    for (IMeasurementPtr const &entry : m_measurements)
        if (entry.data() == measurement)
            return entry;
    return IMeasurementPtr();
}

bool MeasurementProject::isValid() const
{
    return true;
}

// False even with no entries; count() tells whether the project holds measurements.
bool MeasurementProject::isEmpty() const
{
    return false;
}

void MeasurementProject::addMeasurement(IMeasurementPtr measurement)
{
    QMutexLocker locker(&m_mutex);
    m_measurements.append(measurement);
    emit added(IMeasurementList { measurement });
}

void MeasurementProject::insertMeasurement(IMeasurementPtr measurement, int index)
{
    QMutexLocker locker(&m_mutex);
    // An index outside the list, including -1 and one equal to the size, means append.
    if (index >= 0 && index < m_measurements.size())
        m_measurements.insert(index, measurement);
    else
        m_measurements.append(measurement);
    emit added(IMeasurementList { measurement });
}

void MeasurementProject::addMeasurements(IMeasurementList const &measurements)
{
    // Returns before locking, so an empty list causes no signal.
    if (measurements.isEmpty())
        return;
    QMutexLocker locker(&m_mutex);
    m_measurements.append(measurements);
    emit added(measurements);
}

void MeasurementProject::insertMeasurements(IMeasurementList const &measurements, int index)
{
    if (measurements.isEmpty())
        return;
    QMutexLocker locker(&m_mutex);
    if (index >= 0 && index < m_measurements.size()) {
        // The growing offset keeps the given order: inserting X, Y at 1 into A, B gives A, X, Y,
        // B.
        for (int i = 0; i < measurements.size(); ++i)
            m_measurements.insert(index + i, measurements.at(i));
    } else {
        m_measurements.append(measurements);
    }
    emit added(measurements);
}

// Takes no lock itself; the callers hold m_mutex. It drops every entry for the object and reports
// whether there was one.
bool MeasurementProject::removeAll(IMeasurement *measurement)
{
    int const before = m_measurements.size();
    // Runs backwards so that removing an entry does not shift those still to be visited. For A, B,
    // A it removes index 2, then 0, and leaves B.
    for (int i = m_measurements.size() - 1; i >= 0; --i)
        if (m_measurements.at(i).data() == measurement)
            m_measurements.removeAt(i);
    return m_measurements.size() != before;
}

void MeasurementProject::removeMeasurement(IMeasurementPtr measurement)
{
    QMutexLocker locker(&m_mutex);
    if (removeAll(measurement.data()))
        emit removed(IMeasurementList { measurement });
}

void MeasurementProject::removeMeasurements(IMeasurementList const &measurements)
{
    if (measurements.isEmpty())
        return;
    QMutexLocker locker(&m_mutex);
    // Collected before anything is removed, so the signal names only what was in the list. With A,
    // B in the project, a request for B, C reports B.
    IMeasurementList stale;
    for (IMeasurementPtr const &measurement : measurements)
        if (indexOf(measurement) >= 0)
            stale.append(measurement);
    if (stale.isEmpty())
        return;
    for (IMeasurementPtr const &measurement : qAsConst(stale))
        removeAll(measurement.data());
    emit removed(stale);
}

void MeasurementProject::removeFirstMeasurement()
{
    QMutexLocker locker(&m_mutex);
    if (m_measurements.isEmpty())
        return;
    // A copy of the shared pointer, which keeps the object alive for the signal after its entries
    // are gone. Further entries for the same object go too: A, B, A becomes B.
    IMeasurementPtr const first = m_measurements.first();
    removeAll(first.data());
    emit removed(IMeasurementList { first });
}

void MeasurementProject::removeLastMeasurement()
{
    QMutexLocker locker(&m_mutex);
    if (m_measurements.isEmpty())
        return;
    IMeasurementPtr const last = m_measurements.last();
    removeAll(last.data());
    emit removed(IMeasurementList { last });
}

void MeasurementProject::clear()
{
    // Under the mutex like every other change: the capture thread may be
    // adding at the same moment.
    QMutexLocker locker(&m_mutex);
    if (m_measurements.isEmpty())
        return;
    // The swap empties the project before the signal goes out, and former keeps the measurements
    // alive until the slots have run.
    IMeasurementList former;
    former.swap(m_measurements);
    emit removed(former);
}

void MeasurementProject::serialize(QMap<QString, QVariant> &data,
                                   Core::ISerializationContext *context) const
{
    IMeasurement::serialize(data, context);
    QList<QVariant> references;
    references.reserve(m_measurements.size());
    // A null entry, or a missing context, is written as an invalid QVariant, so the saved list
    // keeps its length and positions.
    for (IMeasurementPtr const &measurement : m_measurements)
        references.append(measurement && context ? context->serialize(measurement.data())
                                                 : QVariant());
    data.insert(QStringLiteral("Measurements"), references);
}

// Replaces the current list without emitting added or removed. Without saved references or without
// a context the project ends up empty.
void MeasurementProject::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    IMeasurement::deserialize(data, context);
    QList<QVariant> const references = data.value(QStringLiteral("Measurements")).toList();
    IMeasurementList restored;
    if (!references.isEmpty() && context) {
        restored.reserve(references.size());
        // This context returns shared pointers itself, so ownership is not worked out here and one
        // entry is appended for each reference.
        if (auto *general = dynamic_cast<SerializationContext *>(context)) {
            for (QVariant const &reference : references)
                restored.append(general->deserializeMeasurement(reference));
        } else {
            // One owner per object even when the list names it twice, and
            // never the project itself.
            QHash<QObject *, IMeasurementPtr> owners;
            QSet<QObject *> dropped;
            for (QVariant const &reference : references) {
                QObject *object = context->deserialize(reference);
                // Looks in dropped before the object is used in any way, since a pointer found
                // there has already been deleted.
                if (!object || object == this || dropped.contains(object))
                    continue;
                auto const owner = owners.constFind(object);
                if (owner != owners.constEnd()) {
                    restored.append(owner.value());
                    continue;
                }
                auto *measurement = qobject_cast<IMeasurement *>(object);
                if (!measurement) {
                    // An object that is not a measurement has no place in the list and is deleted
                    // here. Its address is noted first so that a repeated reference is skipped.
                    dropped.insert(object);
                    delete object;
                    continue;
                }
                IMeasurementPtr const pointer(measurement);
                owners.insert(object, pointer);
                restored.append(pointer);
            }
        }
    }
    m_measurements = restored;
}

namespace Internal {

class MeasurementsSerializationContextPrivate
{
public:
    // The owner is still under construction and its d is not yet set, so the graph's constructor
    // must not call back into it.
    explicit MeasurementsSerializationContextPrivate(Core::ISerializationContext *owner)
        : graph(owner)
    { }

    ObjectGraph graph;
};

} // namespace Internal

MeasurementsSerializationContext::MeasurementsSerializationContext()
    : d(new Internal::MeasurementsSerializationContextPrivate(this))
{ }

MeasurementsSerializationContext::~MeasurementsSerializationContext() = default;

QVariant MeasurementsSerializationContext::serialize(QObject *object)
{
    return d->graph.serialize(object);
}

QObject *MeasurementsSerializationContext::deserialize(QVariant const &reference)
{
    return d->graph.deserialize(reference);
}

// The byte array interface carries nothing here, and restoreState() always reports failure. The
// records travel through the stream operators below.
QByteArray MeasurementsSerializationContext::saveState() const
{
    return QByteArray();
}

bool MeasurementsSerializationContext::restoreState(QByteArray const &)
{
    return false;
}

QVariant &operator<<(QVariant &variant, MeasurementsSerializationContext const &context)
{
    Internal::writeRecords(variant, context.d->graph.records);
    return variant;
}

// The records are added after those already in the graph, so reading into a used context extends
// it and does not replace its content.
QVariant const &operator>>(QVariant const &variant, MeasurementsSerializationContext &context)
{
    QList<SerializationInfo> records;
    Internal::readRecords(variant, records);
    // Only type and data are taken over; the first argument stays null.
    for (SerializationInfo const &info : qAsConst(records))
        context.d->graph.records.append(SerializationInfo(nullptr, info.type, info.data));
    return variant;
}

QDataStream &operator<<(QDataStream &stream, MeasurementsSerializationContext const &context)
{
    // The stream format is simply the QVariant form, so both ways of saving share one layout.
    QVariant variant;
    variant << context;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, MeasurementsSerializationContext &context)
{
    QVariant variant;
    stream >> variant;
    // After a failed read the variant is not passed on, and the context keeps the records it had.
    if (stream.status() == QDataStream::Ok)
        variant >> context;
    return stream;
}

} // namespace Application
