/*
 * Builds a status row titled "Absolute Calibration" that does not offer verification.
 */
#include "absolutecalibrationstatus.h"

namespace Calibrator {

AbsoluteCalibrationStatus::AbsoluteCalibrationStatus(
    QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Absolute Calibration"), false)
{ }

} // namespace Calibrator
