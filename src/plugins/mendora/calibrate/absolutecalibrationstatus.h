/*
 * Declares the status row for absolute calibration; its behaviour comes from
 * ICalibrationProcessStatus.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class AbsoluteCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit AbsoluteCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
