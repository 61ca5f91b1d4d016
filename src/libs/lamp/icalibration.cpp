/*
 * Defines the constructors and destructors of the two calibration base classes, whose objects
 * start without a parent.
 */
#include "icalibration.h"

namespace Lamp {

ICalibrationProcess::ICalibrationProcess()
    : QObject(nullptr)
{ }

ICalibrationProcess::~ICalibrationProcess() = default;

IChromaticityCalibration::IChromaticityCalibration() = default;

IChromaticityCalibration::~IChromaticityCalibration() = default;

} // namespace Lamp
