/*
 * Builds the range row, offered for calibration but without a verification button.
 */
#include "rangecalibrationstatus.h"

namespace Calibrator {

RangeCalibrationStatus::RangeCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process)
    : ICalibrationProcessStatus(process, tr("Range Calibration"), false)
{ }

} // namespace Calibrator
