/*
 * Builds a status row titled "Dark Calibration" that does not offer verification.
 */
#include "darkcalibrationstatus.h"

namespace Calibrator {

DarkCalibrationStatus::DarkCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Dark Calibration"), false)
{ }

} // namespace Calibrator
