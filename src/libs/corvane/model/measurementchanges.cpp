#include "measurementchanges.h"

namespace Application {

namespace {
Q_GLOBAL_STATIC(MeasurementChanges, theMeasurementChanges)
}

MeasurementChanges *MeasurementChanges::instance()
{
    return theMeasurementChanges();
}

void MeasurementChanges::announce(IMeasurement *measurement)
{
    emit changed(measurement);
}

} // namespace Application
