#pragma once

#include "kvhardwarecheck.h"
#include "kvhardwarecheckstep.h"

#include <QScopedPointer>

namespace Tovani {

class KVResponsivityCalibrationStep;

namespace Internal {
class KVResponsivityCalibrationStepPrivate;
} // namespace Internal

using KVResponsivityCheck
    = KVHardwareCheck<Colorimeter::IResponsivityCalibration, KVResponsivityCalibrationStep>;

// The responsivity test of a spectroradiometer: the strongest pixel signal of
// a one-second reading against a minimum of 3000 counts.
class KVResponsivityCalibration : public KVResponsivityCheck
{
    Q_OBJECT

public:
    KVResponsivityCalibration(KVCalibrationBundle *bundle, KVMeterParts *colorimeter);
    ~KVResponsivityCalibration() override;

protected:
    KVResponsivityCalibrationStep *makeStep(Spectrane::RadiometricType type) override;
    QString reportOf(KVResponsivityCalibrationStep &step) const override;
};

// The one step of the responsivity test.
class KVResponsivityCalibrationStep
    : public KVHardwareCheckStep<Colorimeter::ResponsivityCalibrationStep>
{
    Q_OBJECT

public:
    KVResponsivityCalibrationStep(KVResponsivityCalibration *process, KVMeterParts *colorimeter,
                                  Spectrane::RadiometricType type);
    ~KVResponsivityCalibrationStep() override;

    int minimumResponsivity() const override;
    bool testResponsivity() const override;
    int responsivity() const override;
    short responsivityPixel() const override;

protected:
    void takeCounts(Colorimeter::IColorimeterReading *counts) override;

private:
    QScopedPointer<Internal::KVResponsivityCalibrationStepPrivate> d;
};

} // namespace Tovani
