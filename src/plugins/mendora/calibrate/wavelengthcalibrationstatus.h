/*
 * Declares the wavelength row, a shared process status with just its own constructor.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class WavelengthCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit WavelengthCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
