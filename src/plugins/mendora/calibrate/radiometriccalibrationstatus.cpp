/*
 * Builds the radiometric row, which passes false for verification and leaves calibration alone.
 */
#include "radiometriccalibrationstatus.h"

namespace Calibrator {

RadiometricCalibrationStatus::RadiometricCalibrationStatus(
    QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Radiometric Calibration"), false)
{ }

} // namespace Calibrator
