/*
 * Builds the stray light row, verified only: the base gets true, then calibration is withdrawn.
 */
#include "straylightcalibrationstatus.h"

namespace Calibrator {

StraylightCalibrationStatus::StraylightCalibrationStatus(
    QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Stray Light Calibration"), true)
{
    setSupportsCalibration(false);
}

} // namespace Calibrator
