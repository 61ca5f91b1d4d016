/*
 * Declares the offset row, a process status that differs only in its constructor.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class OffsetCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit OffsetCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
