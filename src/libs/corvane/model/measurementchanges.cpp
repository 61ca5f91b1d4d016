/*
 * Changes are announced through one program-wide object, while a per-thread count of live quiet
 * scopes holds the signal back, so scopes may nest and other threads still announce.
 */
#include "measurementchanges.h"

namespace Application {

namespace {
Q_GLOBAL_STATIC(MeasurementChanges, theMeasurementChanges)

thread_local int quietLevels = 0;
} // namespace

MeasurementChanges *MeasurementChanges::instance()
{
    return theMeasurementChanges();
}

void MeasurementChanges::announce(IMeasurement *measurement)
{
    if (quietLevels == 0)
        emit changed(measurement);
}

MeasurementChanges::QuietThread::QuietThread()
{
    ++quietLevels;
}

MeasurementChanges::QuietThread::~QuietThread()
{
    --quietLevels;
}

} // namespace Application
