/*
 * Declares the radiometric row, whose constructor hands its process to the shared base.
 */
#pragma once

#include "icalibrationprocessstatus.h"

namespace Calibrator {

class RadiometricCalibrationStatus : public ICalibrationProcessStatus
{
    Q_OBJECT

public:
    explicit RadiometricCalibrationStatus(QSharedPointer<Meter::ICalibrationProcess> process);
};

} // namespace Calibrator
