/*
 * Collects series of readings in which old readings stay in their slots until new ones replace
 * them. A flag for each slot tells whether it was filled in the present round; addReading() raises
 * it through setReading(), and a set is complete when the slots are both filled and fresh. The
 * flags share the base class's slot lock and have to follow the size of the reading vector.
 */
#include "seriesmeasurementtype.h"

#include "measurementmanager.h"
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspace.h>

namespace Application {

SeriesMeasurementType::SeriesMeasurementType(QObject *parent)
    : MeasurementType(parent)
{ }

SeriesMeasurementType::~SeriesMeasurementType() = default;

bool SeriesMeasurementType::containsMeasurement() const
{
    std::lock_guard<std::mutex> lock(slotLock());
    // A slot beyond the end of the flags counts as not fresh.
    for (int slot = 0; slot < m_readings.size(); ++slot)
        if (!m_readings.at(slot) || slot >= m_fresh.size() || !m_fresh.at(slot))
            return false;
    return true;
}

void SeriesMeasurementType::setMeasurementCount(int count)
{
    MeasurementType::setMeasurementCount(count);
    std::lock_guard<std::mutex> lock(slotLock());
    // The base method has released the lock by now, so it can be taken again to fit the flags to
    // the new size.
    m_fresh.resize(m_readings.size());
}

void SeriesMeasurementType::setNextIndex()
{
    QVector<Meter::IReadingPtr> const current = readings();
    int const size = current.size();
    int const start = currentIndex() < measurementCount() - 1 ? currentIndex() : 0;
    int next = size - 1;
    for (int slot = start; slot < size; ++slot) {
        // A filled slot left from the previous round is a target too. isFresh() takes the lock
        // itself, so the loop runs without it.
        if (isVisible(slot) && (!current.at(slot) || !isFresh(slot))) {
            next = slot;
            break;
        }
    }
    setCurrentIndex(next);
}

bool SeriesMeasurementType::addReading(Meter::IReadingPtr reading, IWorkspace &workspace)
{
    if (!setReading(reading))
        return false;
    if (currentIndex() != measurementCount() - 1 || !containsMeasurement()) {
        setNextIndex();
        return true;
    }
    IMeasurementPtr const measurement = createMeasurement();
    if (measurement) {
        IApplication *application = workspace.application();
        MeasurementManager *manager = application ? application->measurementManager() : nullptr;
        if (manager) {
            try {
                manager->christenMeasurement(*measurement, QString());
                workspace.addMeasurement(measurement);
            } catch (...) {
                // A failing workspace must not end the capture activity.
            }
        }
    }
    {
        // A new round starts even if no measurement was created or the workspace failed. The
        // readings stay; with three slots the next reading replaces slot 0, and a measurement
        // needs all three again.
        std::lock_guard<std::mutex> lock(slotLock());
        m_fresh.fill(false);
    }
    setCurrentIndex(0);
    return true;
}

bool SeriesMeasurementType::setReading(int slot, Meter::IReadingPtr reading)
{
    if (!MeasurementType::setReading(slot, reading))
        return false;
    // The base method has already emitted readingChanged(), so a directly connected receiver still
    // sees the slot's earlier flag.
    std::lock_guard<std::mutex> lock(slotLock());
    if (m_fresh.size() != m_readings.size())
        m_fresh.resize(m_readings.size());
    if (slot < m_fresh.size())
        m_fresh[slot] = true;
    return true;
}

bool SeriesMeasurementType::setReading(Meter::IReadingPtr reading)
{
    return setReading(currentIndex(), reading);
}

void SeriesMeasurementType::clearReadings()
{
    {
        // Lowered before the base method emits changed().
        std::lock_guard<std::mutex> lock(slotLock());
        m_fresh.fill(false);
    }
    MeasurementType::clearReadings();
}

bool SeriesMeasurementType::isFresh(int slot) const
{
    std::lock_guard<std::mutex> lock(slotLock());
    return slot >= 0 && slot < m_fresh.size() && m_fresh.at(slot);
}

} // namespace Application
