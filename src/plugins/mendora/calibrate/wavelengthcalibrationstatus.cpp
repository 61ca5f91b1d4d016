/*
 * Builds the wavelength row, which keeps calibration and adds verification, so both buttons show.
 */
#include "wavelengthcalibrationstatus.h"

namespace Calibrator {

WavelengthCalibrationStatus::WavelengthCalibrationStatus(
    QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Wavelength Calibration"), true)
{ }

} // namespace Calibrator
