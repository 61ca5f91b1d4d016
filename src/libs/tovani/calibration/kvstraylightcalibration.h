#pragma once

#include "kvhardwarecheck.h"
#include "kvhardwarecheckstep.h"

#include <QScopedPointer>

namespace Tovani {

class KVStraylightCalibrationStep;

namespace Internal {
class KVStraylightCalibrationPrivate;
class KVStraylightCalibrationStepPrivate;
} // namespace Internal

using KVStraylightCheck
    = KVHardwareCheck<Colorimeter::IStraylightCalibration, KVStraylightCalibrationStep>;

// The stray-light check of a spectroradiometer: for a few pixels per model,
// the signal around the pixel as a share of the strongest pixel of a reading
// taken through a stray-light filter.
class KVStraylightCalibration : public KVStraylightCheck
{
    Q_OBJECT

public:
    KVStraylightCalibration(KVCalibrationBundle *bundle, KVMeterParts *colorimeter);
    ~KVStraylightCalibration() override;

    short pixelsToAverage() const override;
    void setPixelsToAverage(short pixels) override;
    int straylightPixelsCount() const override;
    short straylightPixelIndex(short index) const override;

    // The step, and the pixels of the meter's model.
    bool initialize() override;
    using KVStraylightCheck::initialize;

protected:
    KVStraylightCalibrationStep *makeStep(Spectrane::RadiometricType type) override;
    QString reportOf(KVStraylightCalibrationStep &step) const override;

private:
    QScopedPointer<Internal::KVStraylightCalibrationPrivate> d;
};

// The one step of the stray-light check.
class KVStraylightCalibrationStep
    : public KVHardwareCheckStep<Colorimeter::StraylightCalibrationStep>
{
    Q_OBJECT

public:
    KVStraylightCalibrationStep(KVStraylightCalibration *process, KVMeterParts *colorimeter,
                                Spectrane::RadiometricType type);
    ~KVStraylightCalibrationStep() override;

    int maximumPixelData() const override;
    int straylightPixelsCount() const override;
    short straylightPixelIndex(short index) const override;
    // 0 for an index the data of the last reading do not hold.
    int straylightPixelData(short index) const override;
    double straylight(short index) const override;

protected:
    void takeCounts(Colorimeter::IColorimeterReading *counts) override;

private:
    QScopedPointer<Internal::KVStraylightCalibrationStepPrivate> d;
};

} // namespace Tovani
