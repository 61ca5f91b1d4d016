#pragma once

#include <colorimeter/icalibrationprocess.h>

#include <QList>

namespace Tovani {

class KVCalibrationBundle;

class KVMeterParts;

// What every calibration process of the driver keeps: the bundle that made
// it, the driver's parts of its meter and its steps. The process classes keep the
// same three in their own records; this class holds them on their own.
class KVCalibrationProcess
{
public:
    KVCalibrationProcess(KVCalibrationBundle *bundle, KVMeterParts *meter);
    virtual ~KVCalibrationProcess();

    virtual QList<Meter::CalibrationStepPtr> steps() const;
    // True when the process belongs to a bundle.
    virtual bool isCalibrationSupported() const;

    KVCalibrationBundle *bundle() const;
    KVMeterParts *meter() const;

private:
    KVCalibrationProcess(KVCalibrationProcess const &) = delete;
    KVCalibrationProcess &operator=(KVCalibrationProcess const &) = delete;

    KVCalibrationBundle *m_bundle;
    KVMeterParts *m_meter;
    QList<Meter::CalibrationStepPtr> m_steps;
};

// The internal calibration and the level calibration are declared for
// completeness and have no implementation: every operation of their process
// interface stays open, and no meter gets either of them.
class KVInternalCalibration : public Colorimeter::IDarkCalibration
{
    Q_OBJECT

public:
    KVInternalCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter);
    ~KVInternalCalibration() override;
};

class KVLevelCalibration : public Colorimeter::ILevelCalibration
{
    Q_OBJECT

public:
    KVLevelCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter);
    ~KVLevelCalibration() override;
};

class KVInternalCalibrationStep
{
public:
    KVInternalCalibrationStep() = default;
};

class KVLevelCalibrationStep
{
public:
    KVLevelCalibrationStep() = default;
};

} // namespace Tovani
