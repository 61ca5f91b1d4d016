/*
 * Declares the range row, which adds only a constructor to the shared status.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class RangeCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit RangeCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
