/*
 * Declares the status row for exposure linearity calibration; its behaviour comes from
 * ICalibrationProcessStatus.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class ExposureLinearityCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit ExposureLinearityCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
