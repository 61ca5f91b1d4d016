#include "kvcalibrationprocess.h"

namespace Tovani {

KVCalibrationProcess::KVCalibrationProcess(KVCalibrationBundle *bundle, KVCommandLayer *meter)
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
    return m_bundle != nullptr;
}

KVCalibrationBundle *KVCalibrationProcess::bundle() const
{
    return m_bundle;
}

KVCommandLayer *KVCalibrationProcess::meter() const
{
    return m_meter;
}

KVInternalCalibration::KVInternalCalibration(KVCalibrationBundle *, KVCommandLayer *) { }

KVInternalCalibration::~KVInternalCalibration() = default;

KVLevelCalibration::KVLevelCalibration(KVCalibrationBundle *, KVCommandLayer *) { }

KVLevelCalibration::~KVLevelCalibration() = default;

} // namespace Tovani
