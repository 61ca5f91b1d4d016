/*
 * Holds the reading slots of one measurement and turns a full set into a measurement. addReading()
 * stores a reading in the current slot, then either moves the index on or, with the last slot
 * current and the set complete, calls createMeasurement(), has the manager christen the result and
 * adds it to the workspace. The locked sections end before a signal goes out, because the mutex is
 * not recursive and a receiver may read the slots again. restoreState() builds a second object
 * from the bytes and copies its slots, count, index and illumination into this one.
 */
#include "measurementtype.h"

#include "measurementmanager.h"
#include <corvane/model/formula.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspace.h>

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QAction>
#include <QSet>

namespace Application {

// One empty slot, matching the initial count of 1.
MeasurementType::MeasurementType(QObject *parent)
    : QObject(parent)
    , m_readings(1)
{ }

MeasurementType::~MeasurementType() = default;

// True when no slot is empty, which also holds for a vector without slots.
bool MeasurementType::containsMeasurement() const
{
    std::lock_guard<std::mutex> locker(m_slotLock);
    for (Meter::IReadingPtr const &slot : qAsConst(m_readings))
        if (!slot)
            return false;
    return true;
}

IMeasurementPtr MeasurementType::createMeasurement()
{
    return IMeasurementPtr();
}

bool MeasurementType::canRepeatCapture() const
{
    return false;
}

bool MeasurementType::supportsLinkedMeters() const
{
    return false;
}

bool MeasurementType::supportsIllumination() const
{
    return false;
}

bool MeasurementType::isIlluminated() const
{
    return m_illuminated;
}

void MeasurementType::setIlluminated(bool illuminated)
{
    m_illuminated = illuminated;
}

bool MeasurementType::supportsMultipleMeasurements() const
{
    return false;
}

// Minimum and maximum default to the present count, so a kind with a variable count has to
// override them as well as supportsMultipleMeasurements(); otherwise setMeasurementCount() accepts
// no other number.
int MeasurementType::minimumMeasurementCount() const
{
    return measurementCount();
}

int MeasurementType::maximumMeasurementCount() const
{
    return measurementCount();
}

int MeasurementType::measurementCount() const
{
    return m_count;
}

void MeasurementType::setMeasurementCount(int count)
{
    // The limits are virtual and are asked before the lock is taken.
    if (supportsMultipleMeasurements() && minimumMeasurementCount() <= count
        && count <= maximumMeasurementCount()) {
        if (count != m_count) {
            m_count = count;
            {
                // Growing adds empty slots and shrinking drops the readings at the end. The block
                // closes the lock before changed() is emitted.
                std::lock_guard<std::mutex> locker(m_slotLock);
                m_readings.resize(count);
            }
            // A current slot past the new end would refuse every later
            // reading: it moves to the last slot.
            bool const moved = m_currentIndex >= count;
            // With the index at 4 and a new count of 3 the index becomes 2. Both values are final
            // before the first signal goes out.
            if (moved)
                m_currentIndex = count - 1;
            emit changed();
            if (moved)
                emit indexChanged();
        }
        return;
    }
    // A refused count ends here: m_count stays, and the vector is only brought back to that size.
    // restoreState() relies on this after replacing the slots of a kind with a fixed count. qMax()
    // keeps a negative count, which deserialize() can read from the data, from reaching resize().
    std::lock_guard<std::mutex> locker(m_slotLock);
    if (m_readings.size() != m_count)
        m_readings.resize(qMax(0, m_count.load()));
}

bool MeasurementType::isVisible(int) const
{
    return true;
}

int MeasurementType::currentIndex() const
{
    return m_currentIndex;
}

void MeasurementType::setCurrentIndex(int index)
{
    // An index outside the count is ignored silently, and setting the present index again emits
    // nothing.
    if (index < 0 || index >= measurementCount() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit indexChanged();
}

void MeasurementType::setNextIndex()
{
    int const current = m_currentIndex;
    // The search begins at the current slot itself, which is passed over if it was just filled.
    // From the last slot, or from an index beyond it, the search starts again at 0.
    int const start = current < measurementCount() - 1 ? current : 0;
    // Works on a copy, because isVisible() is virtual and must not run under the slot lock.
    QVector<Meter::IReadingPtr> const filled = readings();
    int const size = filled.size();
    int result = start;
    if (start < size) {
        // The last slot is the answer when nothing is free. With three slots and slot 0 just
        // filled, the index goes to 1; with all three filled it goes to 2, where the next reading
        // completes a set again.
        result = size - 1;
        for (int slot = start; slot < size; ++slot) {
            if (!filled.at(slot) && isVisible(slot)) {
                result = slot;
                break;
            }
        }
    }
    setCurrentIndex(result);
}

QString MeasurementType::measurementName(int slot) const
{
    QString const sample = tr("Sample");
    if (slot == 0)
        return sample;
    // Slots are counted from 1 for the user and the first carries no number: slot 0 is "Sample",
    // slot 1 is "Sample 2". A slot outside the count has an empty name.
    if (slot > 0 && slot < measurementCount())
        return QStringLiteral("%1 %2").arg(sample).arg(slot + 1);
    return QString();
}

QString MeasurementType::measurementName() const
{
    return measurementName(m_currentIndex);
}

bool MeasurementType::isValidReading(Meter::IReadingPtr reading, QString &)
{
    // A null reading fails the cast and is refused as well. Kinds that need other data override
    // this method, which setReading() asks before it stores anything.
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    if (!tristimulus)
        return false;
    return !tristimulus->tristimulus(Spectrane::CIE1931_2Degree).isEmpty();
}

bool MeasurementType::isValidReading(Meter::IReadingPtr reading)
{
    // For callers that need no explanation; the message is dropped.
    QString message;
    return isValidReading(reading, message);
}

bool MeasurementType::addReading(Meter::IReadingPtr reading, IWorkspace &workspace)
{
    // The capture thread may have moved the index just before the user cut
    // the slot count: the reading goes to the first free slot instead.
    if (currentIndex() >= measurementCount())
        setNextIndex();
    // A refused reading leaves the index where it is, so the same slot can be measured again.
    if (!setReading(reading))
        return false;
    // Both conditions are needed: filling the last slot while an earlier one is empty completes
    // nothing, and neither does replacing an earlier reading in a full set. In both cases
    // setNextIndex() chooses the slot to go to.
    if (currentIndex() == measurementCount() - 1 && containsMeasurement()) {
        // The slots stay filled: the next reading replaces the last slot and
        // completes a new measurement at once.
        IMeasurementPtr const measurement = createMeasurement();
        // The return value tells whether the reading was stored, so it stays true when no
        // measurement or manager is available.
        if (!measurement)
            return true;
        IApplication *application = workspace.application();
        MeasurementManager *manager = application ? application->measurementManager() : nullptr;
        if (!manager)
            return true;
        try {
            // Christened before it is added, so that the workspace receives it with name and
            // colour.
            manager->christenMeasurement(*measurement, QString());
            workspace.addMeasurement(measurement);
        } catch (...) {
            // A failing workspace must not end the capture activity.
        }
        return true;
    }
    setNextIndex();
    return true;
}

QVector<Meter::IReadingPtr> MeasurementType::readings() const
{
    // A copy of its own, made under the lock: a copy sharing the slot
    // vector's block would be read here while the capture thread's next
    // store decides, from the block's count alone, whether to write into it.
    std::lock_guard<std::mutex> locker(m_slotLock);
    return QVector<Meter::IReadingPtr>(m_readings.cbegin(), m_readings.cend());
}

bool MeasurementType::hasReading(int slot) const
{
    std::lock_guard<std::mutex> locker(m_slotLock);
    return slot >= 0 && slot < m_readings.size() && m_readings.at(slot);
}

bool MeasurementType::hasReadings() const
{
    std::lock_guard<std::mutex> locker(m_slotLock);
    for (Meter::IReadingPtr const &slot : qAsConst(m_readings))
        if (slot)
            return true;
    return false;
}

Meter::IReadingPtr MeasurementType::reading(int slot) const
{
    std::lock_guard<std::mutex> locker(m_slotLock);
    if (slot < 0 || slot >= m_readings.size())
        return Meter::IReadingPtr();
    return m_readings.at(slot);
}

Meter::IReadingPtr MeasurementType::reading() const
{
    return reading(m_currentIndex);
}

bool MeasurementType::setReading(int slot, Meter::IReadingPtr reading)
{
    // Validation is virtual and therefore comes before the lock.
    if (!isValidReading(reading))
        return false;
    {
        std::lock_guard<std::mutex> locker(m_slotLock);
        // The bounds are tested under the lock that also covers the write, since the main thread
        // may shrink the vector between the capture thread's choice of slot and this point.
        if (slot < 0 || slot >= m_readings.size())
            return false;
        m_readings[slot] = reading;
    }
    // Emitted after the lock is released: a directly connected receiver that calls reading(slot)
    // would otherwise block on the mutex its own thread holds.
    emit readingChanged(slot);
    return true;
}

bool MeasurementType::setReading(Meter::IReadingPtr reading)
{
    return setReading(m_currentIndex, reading);
}

void MeasurementType::clearReadings()
{
    // Remembers whether a reading was really removed, so that clearing empty slots emits nothing.
    // The number of slots and the current index stay.
    bool emptied = false;
    {
        std::lock_guard<std::mutex> locker(m_slotLock);
        for (Meter::IReadingPtr &slot : m_readings) {
            if (slot) {
                slot.reset();
                emptied = true;
            }
        }
    }
    if (emptied)
        emit changed();
}

QList<Formula> MeasurementType::formulas() const
{
    return QList<Formula>();
}

void MeasurementType::serialize(QMap<QString, QVariant> &data,
                                Core::ISerializationContext *context) const
{
    // The numbers are stored as short variants; readShort() narrows them in the same way when they
    // are read back.
    data.insert(QStringLiteral("Id"), QVariant::fromValue<short>(static_cast<short>(m_id)));
    data.insert(QStringLiteral("Name"), m_storedName);
    data.insert(QStringLiteral("Count"), QVariant::fromValue<short>(static_cast<short>(m_count)));
    data.insert(QStringLiteral("CurrentIndex"),
                QVariant::fromValue<short>(static_cast<short>(m_currentIndex)));
    QList<QVariant> references;
    QVector<Meter::IReadingPtr> const current = readings();
    references.reserve(current.size());
    // An empty slot, or a reading that is not a QObject, is written as an invalid variant, so the
    // position in the list still matches the slot.
    for (Meter::IReadingPtr const &slot : current) {
        auto *object = dynamic_cast<QObject *>(slot.data());
        references.append(object && context ? context->serialize(object) : QVariant());
    }
    data.insert(QStringLiteral("Readings"), references);
    data.insert(QStringLiteral("Illuminated"), m_illuminated.load());
}

namespace {

short readShort(QMap<QString, QVariant> const &data, QString const &key)
{
    // A missing key gives 0.
    return static_cast<short>(data.value(key).toInt());
}

} // namespace

void MeasurementType::deserialize(QMap<QString, QVariant> const &data,
                                  Core::ISerializationContext *context)
{
    // These members are assigned directly, without the range checks and signals of the setters.
    m_id = static_cast<MeasurementTypeId>(readShort(data, QStringLiteral("Id")));
    m_count = readShort(data, QStringLiteral("Count"));
    m_currentIndex = readShort(data, QStringLiteral("CurrentIndex"));
    m_storedName = data.value(QStringLiteral("Name")).toString();

    QList<QVariant> const references = data.value(QStringLiteral("Readings")).toList();
    QVector<Meter::IReadingPtr> filled;
    if (!references.isEmpty() && context) {
        filled.reserve(references.size());
        // This context yields one entry for each reference, so readings keep their slot positions.
        if (auto *general = dynamic_cast<SerializationContext *>(context)) {
            for (QVariant const &reference : references)
                filled.append(general->deserializeReading(reference));
        } else {
            // Holds the addresses of objects already deleted below. If the context returns the
            // same pointer for a repeated reference, it is neither cast nor deleted again.
            QSet<QObject *> dropped;
            for (QVariant const &reference : references) {
                QObject *object = context->deserialize(reference);
                if (!object || dropped.contains(object))
                    continue;
                if (auto const *reading = dynamic_cast<Meter::IReading *>(object)) {
                    // The slot gets a clone and not the context's own object.
                    filled.append(reading->clone());
                } else {
                    dropped.insert(object);
                    delete object;
                }
            }
        }
    }
    setSlots(filled);
    setIlluminated(data.value(QStringLiteral("Illuminated")).toBool());
}

void MeasurementType::setSlots(QVector<Meter::IReadingPtr> const &readings)
{
    // The slots never share a block with the caller's vector, which may
    // live on another thread (see readings()).
    QVector<Meter::IReadingPtr> own(readings.cbegin(), readings.cend());
    // Declared after the local vector and therefore released before it: the old readings, which
    // the swap moves into that vector, are destroyed outside the lock.
    std::lock_guard<std::mutex> locker(m_slotLock);
    m_readings.swap(own);
}

QString MeasurementType::name() const
{
    return m_action ? m_action->text() : QString();
}

MeasurementTypeId MeasurementType::id() const
{
    return m_id;
}

QAction *MeasurementType::action()
{
    return m_action;
}

QByteArray MeasurementType::saveState() const
{
    return saveObjectGraph(const_cast<MeasurementType *>(this));
}

bool MeasurementType::restoreState(QByteArray const &bytes)
{
    SerializationContext context;
    if (!readObjectGraph(bytes, context))
        return false;
    // Reference 0 is taken as the root of the graph, the saved type itself.
    QObject *object = context.deserialize(QVariant(0));
    auto *restored = qobject_cast<MeasurementType *>(object);
    // The class names must be equal: a cast alone would also accept another kind derived from
    // MeasurementType. Nothing in this object has changed up to here, and deleting a null object
    // is harmless.
    if (!restored || qstrcmp(object->metaObject()->className(), metaObject()->className()) != 0) {
        delete object;
        return false;
    }
    // The order matters: setCurrentIndex() tests against the count. With a live count of 1 and a
    // saved count of 5 and index 3, the index would be refused if it were set first. Id and stored
    // name are not taken over.
    setSlots(restored->readings());
    setMeasurementCount(restored->m_count);
    setCurrentIndex(restored->m_currentIndex);
    setIlluminated(restored->m_illuminated);
    emit changed();
    delete restored;
    return true;
}

} // namespace Application
