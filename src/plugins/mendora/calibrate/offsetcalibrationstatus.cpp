/*
 * Builds the offset row: verification is passed as true and calibration switched off afterwards.
 */
#include "offsetcalibrationstatus.h"

namespace Calibrator {

OffsetCalibrationStatus::OffsetCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Offset Calibration"), true)
{
    setSupportsCalibration(false);
}

} // namespace Calibrator
