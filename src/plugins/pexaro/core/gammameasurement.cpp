/*
 * Collects a grey-level series slot by slot and fits the display gamma to it. A reading enters
 * through addReading, which stores it in the current slot and marks that slot fresh. When the last
 * slot has been filled and all slots are fresh, the series becomes a measurement and the marks are
 * cleared; otherwise the index moves to a slot still waiting. The marks share the slot lock with
 * the readings. The measurement computes its gamma in update, and the getters only read the cached
 * result.
 */
#include "gammameasurement.h"

#include "measurementkind.h"

#include <corvane/iapplication.h>
#include <corvane/iworkspace.h>
#include <corvane/measurementmanager.h>

#include <colorimeter/ireadings.h>
#include <spectrane/tristimulus.h>

#include <mutex>

namespace Pexaro {

namespace {
Application::MeasurementTypeId const gammaId = static_cast<Application::MeasurementTypeId>(101);
int const typeCount = 9;
} // namespace

// Starts with no slots and an empty cache, so the getters give a default Gamma until deserialize
// has restored the readings.
GammaMeasurement::GammaMeasurement()
    : Application::Measurement(gammaId)
{
    setCount(0);
}

// The order matters: update reads the slots back through readings(), so they must be sized and
// filled first.
GammaMeasurement::GammaMeasurement(QList<Meter::IReadingPtr> readings)
    : Application::Measurement(gammaId)
{
    setCount(readings.size());
    setReadings(readings);
    update();
}

GammaMeasurement::~GammaMeasurement() = default;

void GammaMeasurement::update()
{
    // An invalid measurement leaves m_cache as it was.
    if (!isValid())
        return;
    QVector<Spectrane::Tristimulus> levels;
    QList<Meter::IReadingPtr> const all = readings();
    levels.reserve(all.size());
    for (Meter::IReadingPtr const &reading : all) {
        Colorimeter::ITristimulusReading *tristimulus = Internal::tristimulusReading(reading);
        // A reading without tristimulus values still adds an empty entry, so the later greys keep
        // their slot index in the list.
        levels.append(tristimulus ? tristimulus->tristimulus(Spectrane::CIE1931_2Degree)
                                  : Spectrane::Tristimulus());
    }
    // Replaces the entry of an earlier update. No other observer gets one, so asking for another
    // type gives a default Gamma.
    m_cache.insert(Spectrane::CIE1931_2Degree,
                   Spectrane::Gamma::gamma(levels, 0, 255, Spectrane::Gamma::LogLogLeastSquares));
}

Meter::IReadingPtr GammaMeasurement::reading() const
{
    return Meter::IReadingPtr();
}

Spectrane::Gamma GammaMeasurement::gamma(Spectrane::ColorMatchingFunctionType type) const
{
    return m_cache.value(type, Spectrane::Gamma());
}

double GammaMeasurement::gammaX(Spectrane::ColorMatchingFunctionType type) const
{
    return gamma(type).X();
}

double GammaMeasurement::gammaY(Spectrane::ColorMatchingFunctionType type) const
{
    return gamma(type).Y();
}

double GammaMeasurement::gammaZ(Spectrane::ColorMatchingFunctionType type) const
{
    return gamma(type).Z();
}

Spectrane::Gamma GammaMeasurement::gamma(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return Spectrane::Gamma();
}

double GammaMeasurement::gammaX(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return 0.0;
}

double GammaMeasurement::gammaY(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return 0.0;
}

double GammaMeasurement::gammaZ(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return 0.0;
}

// The gamma is computed again from the restored readings, so the base must have read them before
// update runs.
void GammaMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                   Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    update();
}

// The marks and the slots start at the same length, with no slot fresh.
GammaMeasurementType::GammaMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
    , m_fresh(typeCount, false)
{
    m_id = gammaId;
    m_count = typeCount;
    m_action = Internal::createTypeAction(this, QStringLiteral(":/pexaro/images/gamma_64x64.png"),
                                          tr("Gamma"), QStringLiteral("Ctrl+M, 8"),
                                          tr("Gamma measurements"));
    m_readings.resize(m_count);
}

GammaMeasurementType::~GammaMeasurementType() = default;

bool GammaMeasurementType::containsMeasurement() const
{
    // Asked before the lock is taken. The mutex is not recursive, which is also why the loop reads
    // m_fresh directly: isFresh would lock it again.
    if (!MeasurementType::containsMeasurement())
        return false;
    // The freshness marks change with the slots, under the slot lock.
    std::lock_guard<std::mutex> lock(slotLock());
    for (int slot = 0; slot < m_readings.size(); ++slot)
        if (slot >= m_fresh.size() || !m_fresh.at(slot))
            return false;
    return true;
}

Application::IMeasurementPtr GammaMeasurementType::createMeasurement()
{
    // Asks the base class, not the override above, so filled slots are enough here even if some
    // are not fresh. The demand for a wholly new series is made in addReading.
    if (!MeasurementType::containsMeasurement())
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new GammaMeasurement(readings().toList()));
}

bool GammaMeasurementType::supportsMultipleMeasurements() const
{
    return true;
}

int GammaMeasurementType::minimumMeasurementCount() const
{
    return 2;
}

int GammaMeasurementType::maximumMeasurementCount() const
{
    return 25;
}

void GammaMeasurementType::setMeasurementCount(int count)
{
    MeasurementType::setMeasurementCount(count);
    std::lock_guard<std::mutex> lock(slotLock());
    // Remaining slots keep their marks; added ones start unmarked.
    m_fresh.resize(m_readings.size());
}

void GammaMeasurementType::setNextIndex()
{
    // The first slot from the current one on that still waits for its
    // reading of this series; the last slot when none does.
    QVector<Meter::IReadingPtr> const current = readings();
    int const size = current.size();
    // On the last slot the search starts again at 0, which finds gaps left earlier. With 9 slots,
    // index 3 searches 3 to 8, and index 8 searches 0 to 8.
    int const start = currentIndex() < measurementCount() - 1 ? currentIndex() : 0;
    int next = size - 1;
    for (int slot = start; slot < size; ++slot) {
        // A slot still holding a reading of the previous series counts as waiting, and hidden
        // slots are passed over. isFresh takes the slot lock itself, so this loop must not hold
        // it.
        if (isVisible(slot) && (!current.at(slot) || !isFresh(slot))) {
            next = slot;
            break;
        }
    }
    setCurrentIndex(next);
}

QString GammaMeasurementType::measurementName(int slot) const
{
    int const n = measurementCount();
    if (slot == 0)
        return QStringLiteral("Black (%1)").arg(0);
    if (slot == n - 1)
        return QStringLiteral("White (%1)").arg(255);
    if (slot < 0 || slot >= n)
        return QString();
    // The ends have returned by now, so n is at least 3 and the divisor is not zero. The level is
    // cut to a whole number: slot 4 of 9 gives 1020 / 8 = 127 and 50%, named "Gray Level 5 (127 -
    // 50%)".
    int const level = slot * 255 / (n - 1);
    double const share = slot * 100.0 / (n - 1);
    return QStringLiteral("Gray Level %1 (%2 - %3%)").arg(slot + 1).arg(level).arg(share, 0, 'g');
}

bool GammaMeasurementType::addReading(Meter::IReadingPtr reading,
                                      Application::IWorkspace &workspace)
{
    if (!setReading(reading))
        return false;
    // Both conditions are needed. With 9 slots, a reading stored in slot 8 while only slot 2 is
    // still old makes no measurement; setNextIndex then goes back to 2.
    if (currentIndex() + 1 == measurementCount() && containsMeasurement()) {
        Application::IMeasurementPtr const measurement = createMeasurement();
        if (measurement) {
            Application::IApplication *application = workspace.application();
            Application::MeasurementManager *manager
                = application ? application->measurementManager() : nullptr;
            if (manager) {
                manager->christenMeasurement(*measurement, QString());
                workspace.addMeasurement(measurement);
            }
        }
        // The next series starts from black and fills every slot anew.
        {
            // Only the marks are cleared; the old readings stay in their slots until overwritten.
            // The inner block frees the lock before setCurrentIndex is called.
            std::lock_guard<std::mutex> lock(slotLock());
            m_fresh.fill(false);
        }
        setCurrentIndex(0);
        return true;
    }
    setNextIndex();
    return true;
}

// The mark is set only after the base has accepted the reading, so a refused one leaves the slot
// waiting. The marks are first brought to the slot count if it has changed.
bool GammaMeasurementType::setReading(int slot, Meter::IReadingPtr reading)
{
    if (!MeasurementType::setReading(slot, reading))
        return false;
    std::lock_guard<std::mutex> lock(slotLock());
    if (m_fresh.size() != m_readings.size())
        m_fresh.resize(m_readings.size());
    if (slot < m_fresh.size())
        m_fresh[slot] = true;
    return true;
}

bool GammaMeasurementType::setReading(Meter::IReadingPtr reading)
{
    // Goes through the slot overload so that the mark is set as well.
    return setReading(currentIndex(), reading);
}

void GammaMeasurementType::clearReadings()
{
    {
        // The marks go first: in between, a filled slot may look old, but an emptied one does not
        // look fresh. The lock is released before the base call.
        std::lock_guard<std::mutex> lock(slotLock());
        m_fresh.fill(false);
    }
    MeasurementType::clearReadings();
}

// Locks for itself, so it must not be called with the slot lock held. An index out of range is not
// fresh.
bool GammaMeasurementType::isFresh(int slot) const
{
    std::lock_guard<std::mutex> lock(slotLock());
    return slot >= 0 && slot < m_fresh.size() && m_fresh.at(slot);
}

} // namespace Pexaro
