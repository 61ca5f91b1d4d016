/*
 * Holds a bundle, a meter's parts and a step list for a calibration process, and gives the two
 * unimplemented calibrations constructors that ignore their arguments.
 */
#include "kvcalibrationprocess.h"

namespace Tovani {

KVCalibrationProcess::KVCalibrationProcess(KVCalibrationBundle *bundle, KVMeterParts *meter)
    : m_bundle(bundle)
    , m_meter(meter)
{ }

KVCalibrationProcess::~KVCalibrationProcess() = default;

QList<Meter::CalibrationStepPtr> KVCalibrationProcess::steps() const
{
    return m_steps;
}

bool KVCalibrationProcess::isCalibrationSupported() const
{
    // Having a bundle is enough; whether the meter is attached or open is not asked here.
    return m_bundle != nullptr;
}

KVCalibrationBundle *KVCalibrationProcess::bundle() const
{
    return m_bundle;
}

KVMeterParts *KVCalibrationProcess::meter() const
{
    return m_meter;
}

KVInternalCalibration::KVInternalCalibration(KVCalibrationBundle *, KVMeterParts *) { }

KVInternalCalibration::~KVInternalCalibration() = default;

KVLevelCalibration::KVLevelCalibration(KVCalibrationBundle *, KVMeterParts *) { }

KVLevelCalibration::~KVLevelCalibration() = default;

} // namespace Tovani
