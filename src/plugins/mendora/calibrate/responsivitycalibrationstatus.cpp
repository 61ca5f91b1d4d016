/*
 * Builds the responsivity row, which can be verified but not calibrated, as the body sets.
 */
#include "responsivitycalibrationstatus.h"

namespace Calibrator {

ResponsivityCalibrationStatus::ResponsivityCalibrationStatus(
    QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Responsivity Calibration"), true)
{
    setSupportsCalibration(false);
}

} // namespace Calibrator
