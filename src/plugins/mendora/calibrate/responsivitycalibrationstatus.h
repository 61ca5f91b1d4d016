/*
 * Declares the responsivity row, a status whose own part is confined to its constructor.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class ResponsivityCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit ResponsivityCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
