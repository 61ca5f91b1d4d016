/*
 * Keeps the members in the order they were added and emits added or removed once the list has
 * changed, so a directly connected slot already finds the new state in measurements(). The same
 * measurement may stand more than once. Removal compares addresses, not contents, and takes the
 * first match.
 */
#include "multiplemeasurements.h"

namespace Application {

namespace {

// Gives the lowest position of this very object, or -1 when it is not in the list.
int multipleMeasurementsFirstIndexOf(IMeasurementList const &list, IMeasurement *measurement)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).data() == measurement)
            return i;
    return -1;
}

} // namespace

MultipleMeasurements::MultipleMeasurements(IMeasurementList const &measurements)
    : IMeasurement(MultipleMeasurementsTypeId)
    , m_measurements(measurements)
{ }

MultipleMeasurements::~MultipleMeasurements() = default;

IMeasurementList MultipleMeasurements::measurements() const
{
    return m_measurements;
}

void MultipleMeasurements::addMeasurement(IMeasurementPtr measurement)
{
    m_measurements.append(measurement);
    emit added(IMeasurementList { measurement });
}

void MultipleMeasurements::addMeasurements(IMeasurementList const &measurements)
{
    if (measurements.isEmpty())
        return;
    m_measurements.append(measurements);
    emit added(measurements);
}

void MultipleMeasurements::removeMeasurement(IMeasurementPtr measurement)
{
    int const index = multipleMeasurementsFirstIndexOf(m_measurements, measurement.data());
    if (index >= 0)
        m_measurements.removeAt(index);
    emit removed(IMeasurementList { measurement });
}

void MultipleMeasurements::removeMeasurements(IMeasurementList const &measurements)
{
    if (measurements.isEmpty())
        return;
    // Holds the requested measurements that are members, repeats included. With members A and B
    // and a request for A, A and C, it holds A twice; B remains, and removed() names A twice.
    IMeasurementList stale;
    for (IMeasurementPtr const &measurement : measurements)
        if (multipleMeasurementsFirstIndexOf(m_measurements, measurement.data()) >= 0)
            stale.append(measurement);
    if (stale.isEmpty())
        return;
    // A member named more often than it stands removes what is there and
    // stops at the end of the members.
    for (IMeasurementPtr const &measurement : qAsConst(stale)) {
        int const index = multipleMeasurementsFirstIndexOf(m_measurements, measurement.data());
        if (index >= 0)
            m_measurements.removeAt(index);
    }
    emit removed(stale);
}

} // namespace Application
