/*
 * Declares the stray light row, leaving all but construction to the shared status.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class StraylightCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit StraylightCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
