/*
 * Builds a status row titled "Exposure Linearity Calibration" that does not offer verification.
 */
#include "exposurelinearitycalibrationstatus.h"

namespace Calibrator {

ExposureLinearityCalibrationStatus::ExposureLinearityCalibrationStatus(
    QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Exposure Linearity Calibration"), false)
{ }

} // namespace Calibrator
