/*
 * Declares the status row for dark calibration; its behaviour comes from
 * ICalibrationProcessStatus.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class DarkCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit DarkCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
