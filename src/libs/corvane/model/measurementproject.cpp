/*
 * Keeps an ordered list of shared measurements together with a count per object and a record of
 * edits, and these three must change together under m_listMutex. The add, insert, remove and clear
 * calls first take m_mutex, change the list under m_listMutex, release that lock and only then
 * emit their signal, still holding m_mutex. Lookups take m_listMutex alone. Saving turns the list
 * into references made by a serialization context, and loading builds a new list from them and
 * swaps it in at the end. The second class wraps an object graph whose records pass through
 * variants and data streams.
 */
#include "measurementproject.h"

#include "internal/objectgraph.h"
#include "serializationcontext.h"

#include <QDataStream>
#include <QHash>
#include <QSet>

#include <atomic>

namespace Application {

MeasurementProject::MeasurementProject()
    : IMeasurement(ProjectMeasurementTypeId)
{
    // Counted up before use, so the first project gets 1 and the 0 of a default Edits matches no
    // project. Atomic because projects may be made in several threads.
    static std::atomic<quint64> made { 0 };
    m_edits.project = ++made;
}

MeasurementProject::~MeasurementProject() = default;

namespace {

// Compares addresses only and gives the lowest index when the object stands in the list more than
// once. The caller must hold m_listMutex.
int firstIndexOf(IMeasurementList const &list, IMeasurement *measurement)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).data() == measurement)
            return i;
    return -1;
}

} // namespace

IMeasurementList MeasurementProject::measurements() const
{
    // The copy is made before the lock is released, so the caller can walk it while another thread
    // changes the project.
    std::lock_guard<std::mutex> locker(m_listMutex);
    return m_measurements;
}

IMeasurementList MeasurementProject::measurements(Edits *edits) const
{
    // One lock for both, so the record describes exactly the list that is returned.
    std::lock_guard<std::mutex> locker(m_listMutex);
    if (edits)
        *edits = m_edits;
    return m_measurements;
}

// Must run before the list changes, because it judges the index by the old size. With 5 entries,
// index 0 counts at the front, index -1 or 5 at the back, and index 2 adds one to the other
// changes however many measurements go in. In an empty list index 0 counts at the back, since
// nothing stands behind it.
void MeasurementProject::countInsertion(int index, int size, int count)
{
    if (index == 0 && size > 0)
        m_edits.front += quint64(count);
    else if (index < 0 || index >= size)
        m_edits.back += quint64(count);
    else
        ++m_edits.other;
}

int MeasurementProject::count() const
{
    std::lock_guard<std::mutex> locker(m_listMutex);
    return m_measurements.size();
}

bool MeasurementProject::contains(IMeasurement const *measurement) const
{
    std::lock_guard<std::mutex> locker(m_listMutex);
    return m_occurrences.contains(measurement);
}

int MeasurementProject::indexOf(IMeasurementPtr measurement) const
{
    std::lock_guard<std::mutex> locker(m_listMutex);
    return firstIndexOf(m_measurements, measurement.data());
}

IMeasurementPtr MeasurementProject::findMeasurement(IMeasurement *measurement) const
{
    std::lock_guard<std::mutex> locker(m_listMutex);
    // Turns a bare pointer into the owning one held by the list, or a null one when the object is
    // not there.
    int const index = firstIndexOf(m_measurements, measurement);
    return index < 0 ? IMeasurementPtr() : m_measurements.at(index);
}

bool MeasurementProject::isValid() const
{
    return true;
}

// False even when the list has no entries; count() tells whether there are any.
bool MeasurementProject::isEmpty() const
{
    return false;
}

void MeasurementProject::addMeasurement(IMeasurementPtr measurement)
{
    // Taken before m_listMutex here and in every other function that needs both; the opposite
    // order could deadlock.
    std::lock_guard<std::mutex> locker(m_mutex);
    {
        std::lock_guard<std::mutex> list(m_listMutex);
        countInsertion(-1, m_measurements.size(), 1);
        m_measurements.append(measurement);
        m_occurrences.add(measurement.data(), 1);
    }
    // The list lock is gone by now. A directly connected receiver that calls measurements() would
    // otherwise wait forever, as std::mutex cannot be locked twice by one thread.
    emit added(IMeasurementList { measurement });
}

// An index outside the list appends: 7 in a list of 4 puts the measurement at position 4. The
// condition below must agree with countInsertion, or the edit record would name the wrong end.
void MeasurementProject::insertMeasurement(IMeasurementPtr measurement, int index)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    {
        std::lock_guard<std::mutex> list(m_listMutex);
        countInsertion(index, m_measurements.size(), 1);
        if (index >= 0 && index < m_measurements.size())
            m_measurements.insert(index, measurement);
        else
            m_measurements.append(measurement);
        m_occurrences.add(measurement.data(), 1);
    }
    emit added(IMeasurementList { measurement });
}

void MeasurementProject::addMeasurements(IMeasurementList const &measurements)
{
    // Nothing to add means no signal and no change to the edit record.
    if (measurements.isEmpty())
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    {
        std::lock_guard<std::mutex> list(m_listMutex);
        countInsertion(-1, m_measurements.size(), measurements.size());
        m_measurements.append(measurements);
        countIn(measurements);
    }
    emit added(measurements);
}

void MeasurementProject::insertMeasurements(IMeasurementList const &measurements, int index)
{
    if (measurements.isEmpty())
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    {
        std::lock_guard<std::mutex> list(m_listMutex);
        countInsertion(index, m_measurements.size(), measurements.size());
        if (index >= 0 && index < m_measurements.size()) {
            // Moving the index along with i keeps the given order: B, C put at 1 into A, D gives
            // A, B, C, D.
            for (int i = 0; i < measurements.size(); ++i)
                m_measurements.insert(index + i, measurements.at(i));
        } else {
            m_measurements.append(measurements);
        }
        countIn(measurements);
    }
    emit added(measurements);
}

bool MeasurementProject::removeAll(IMeasurement *measurement)
{
    std::lock_guard<std::mutex> list(m_listMutex);
    // The count answers first, so an object that is not in the list costs no walk and leaves the
    // edit record alone.
    if (!m_occurrences.remove(measurement))
        return false;
    ++m_edits.other;
    // Backwards, so that removing an entry does not shift those still to be looked at.
    for (int i = m_measurements.size() - 1; i >= 0; --i)
        if (m_measurements.at(i).data() == measurement)
            m_measurements.removeAt(i);
    return true;
}

// Counts one for each entry, so an object named twice counts twice. The caller must hold
// m_listMutex and have put the same entries into the list.
void MeasurementProject::countIn(IMeasurementList const &measurements)
{
    // Room for all at once: an archive brings thousands.
    if (measurements.size() > 1)
        m_occurrences.reserve(m_occurrences.size() + measurements.size());
    for (IMeasurementPtr const &measurement : measurements)
        m_occurrences.add(measurement.data(), 1);
}

int MeasurementProject::occurrences(IMeasurement *measurement) const
{
    std::lock_guard<std::mutex> locker(m_listMutex);
    return m_occurrences.value(measurement);
}

int MeasurementProject::position(IMeasurement *measurement, int occurrence) const
{
    return position(measurement, occurrence, -1);
}

int MeasurementProject::position(IMeasurement *measurement, int occurrence, int hint) const
{
    std::lock_guard<std::mutex> locker(m_listMutex);
    int const times = m_occurrences.value(measurement);
    if (occurrence < 0 || occurrence >= times)
        return -1;
    // The occurrence can only be 0 here. The hint is checked against the list before it is used,
    // so an outdated one costs just the search below.
    if (times == 1) {
        if (hint >= 0 && hint < m_measurements.size()
            && m_measurements.at(hint).data() == measurement)
            return hint;
        // From both ends at once: a new measurement stands first or last,
        // and is then found at once however long the list.
        for (int front = 0, back = m_measurements.size() - 1; front <= back; ++front, --back) {
            if (m_measurements.at(back).data() == measurement)
                return back;
            if (m_measurements.at(front).data() == measurement)
                return front;
        }
        // Reached only if the counts and the list disagree.
        return -1;
    }
    // The hint plays no part for a repeated object. The count moves on only at a match: in A, B,
    // A, occurrence 1 of A passes index 0 with seen at 0 and is found at index 2.
    int seen = 0;
    for (int i = 0; i < m_measurements.size(); ++i)
        if (m_measurements.at(i).data() == measurement && seen++ == occurrence)
            return i;
    return -1;
}

// Takes out every entry of the object but names it once in the signal.
void MeasurementProject::removeMeasurement(IMeasurementPtr measurement)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    if (removeAll(measurement.data()))
        emit removed(IMeasurementList { measurement });
}

void MeasurementProject::removeMeasurements(IMeasurementList const &measurements)
{
    if (measurements.isEmpty())
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    IMeasurementList stale;
    // Keeps only what is in the list now, so the signal does not report strangers. An object named
    // twice in the argument stays twice in the signal, and its second removeAll finds nothing.
    // Both indexOf and removeAll lock the list themselves, so m_listMutex must not be held here.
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
    std::lock_guard<std::mutex> locker(m_mutex);
    if (count() == 0)
        return;
    // This copy keeps the object alive until the signal is out, even if the list held the last
    // reference. Further entries of the same object go with it: removing the first of A, B, A
    // leaves B.
    IMeasurementPtr const first = measurements().first();
    removeAll(first.data());
    emit removed(IMeasurementList { first });
}

void MeasurementProject::removeLastMeasurement()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    if (count() == 0)
        return;
    IMeasurementPtr const last = measurements().last();
    removeAll(last.data());
    // As with the first measurement, one signal entry stands for all entries of the object.
    emit removed(IMeasurementList { last });
}

void MeasurementProject::clear()
{
    // Under the mutex like every other change: the capture thread may be
    // adding at the same moment.
    std::lock_guard<std::mutex> locker(m_mutex);
    IMeasurementList former;
    {
        std::lock_guard<std::mutex> list(m_listMutex);
        // The swap empties the list in one step and leaves the old entries for the signal. Any
        // object whose last reference was in the list is destroyed with former, after the list
        // lock is released.
        former.swap(m_measurements);
        m_occurrences.clear();
        if (!former.isEmpty())
            ++m_edits.other;
    }
    if (former.isEmpty())
        return;
    emit removed(former);
}

void MeasurementProject::serialize(QMap<QString, QVariant> &data,
                                   Core::ISerializationContext *context) const
{
    IMeasurement::serialize(data, context);
    // Works on a copy, so the list is not locked while the context serializes each measurement.
    IMeasurementList const entries = measurements();
    QList<QVariant> references;
    references.reserve(entries.size());
    // A null entry, or a missing context, leaves an invalid variant in its place, so the
    // references keep the number and order of the entries.
    for (IMeasurementPtr const &measurement : entries)
        references.append(measurement && context ? context->serialize(measurement.data())
                                                 : QVariant());
    data.insert(QStringLiteral("Measurements"), references);
}

void MeasurementProject::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    IMeasurement::deserialize(data, context);
    // A project is a project whatever type the stored data names.
    setType(ProjectMeasurementTypeId);
    QList<QVariant> const references = data.value(QStringLiteral("Measurements")).toList();
    IMeasurementList restored;
    if (!references.isEmpty() && context) {
        restored.reserve(references.size());
        // The general context hands out measurement pointers itself, so no owners have to be
        // tracked in this branch.
        if (auto *general = dynamic_cast<SerializationContext *>(context)) {
            for (QVariant const &reference : references)
                restored.append(general->deserializeMeasurement(reference));
        } else {
            // One owner per object even when the list names it twice, and
            // never the project itself.
            QHash<QObject *, IMeasurementPtr> owners;
            // Addresses of objects already deleted for not being measurements. They are only
            // compared, so a second reference to one is skipped and not deleted again.
            QSet<QObject *> dropped;
            for (QVariant const &reference : references) {
                QObject *object = context->deserialize(reference);
                if (!object || object == this || dropped.contains(object))
                    continue;
                // A second shared pointer made from the same bare pointer would delete the object
                // twice, so the first one is copied.
                auto const owner = owners.constFind(object);
                if (owner != owners.constEnd()) {
                    restored.append(owner.value());
                    continue;
                }
                auto *measurement = qobject_cast<IMeasurement *>(object);
                if (!measurement) {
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
    // Locked only now, as restoring the entries needs no access to the list. The new list replaces
    // the old one even when it is empty, and no added or removed signal is emitted.
    std::lock_guard<std::mutex> list(m_listMutex);
    m_measurements = restored;
    // The old counts must go first, because countIn adds to what is there.
    m_occurrences.clear();
    countIn(m_measurements);
    // A load counts as another change, so records taken before and after it do not pass for mere
    // growth at the ends.
    ++m_edits.other;
}

namespace Internal {

class MeasurementsSerializationContextPrivate
{
public:
    explicit MeasurementsSerializationContextPrivate(Core::ISerializationContext *owner)
        : graph(owner)
    { }

    ObjectGraph graph;
};

} // namespace Internal

MeasurementsSerializationContext::MeasurementsSerializationContext()
    : d(new Internal::MeasurementsSerializationContextPrivate(this))
{ }

// Defined here because unique_ptr needs the complete private class to delete it, and the header
// only declares that class.
MeasurementsSerializationContext::~MeasurementsSerializationContext() = default;

QVariant MeasurementsSerializationContext::serialize(QObject *object)
{
    return d->graph.serialize(object);
}

QObject *MeasurementsSerializationContext::deserialize(QVariant const &reference)
{
    return d->graph.deserialize(reference);
}

// Always empty, and restoreState always refuses; the records travel through the operators below.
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

QVariant const &operator>>(QVariant const &variant, MeasurementsSerializationContext &context)
{
    QList<SerializationInfo> records;
    Internal::readRecords(variant, records);
    // Records go behind those the context already holds. Each takes over type and data but a null
    // object pointer, since no object has been made from it yet.
    for (SerializationInfo const &info : qAsConst(records))
        context.d->graph.records.push_back(SerializationInfo(nullptr, info.type, info.data));
    return variant;
}

QDataStream &operator<<(QDataStream &stream, MeasurementsSerializationContext const &context)
{
    // The records go through a variant, so the stream and variant forms share one layout.
    QVariant variant;
    variant << context;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, MeasurementsSerializationContext &context)
{
    QVariant variant;
    stream >> variant;
    // After a failed read the context keeps its records unchanged, and the caller finds the error
    // in the stream's status.
    if (stream.status() == QDataStream::Ok)
        variant >> context;
    return stream;
}

} // namespace Application
