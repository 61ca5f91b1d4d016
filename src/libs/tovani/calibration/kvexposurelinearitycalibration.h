#pragma once

#include "kvcalibrationbase.h"

#include <colorimeter/calibrationsteps.h>

#include <QScopedPointer>

namespace Tovani {

class KVChromaticityCorrection;

class WorkedFrom;

namespace Internal {
class KVExposureLinearityCalibrationPrivate;
class KVExposureLinearityCalibrationStepPrivate;
} // namespace Internal

// The exposure-linearity calibration of a spectroradiometer: a reference
// source measured at a series of exposure times (the zones), one factor per
// zone normalised to the third zone, and an overall factor, written into the
// chromaticity correction.
class KVExposureLinearityCalibration
    : public KVCalibrationBase<Colorimeter::IExposureLinearityCalibration>
{
    Q_OBJECT

public:
    KVExposureLinearityCalibration(KVCalibrationBundle *bundle, KVCommandLayer *commandLayer);
    ~KVExposureLinearityCalibration() override;

    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;

    bool registerZone(double zone, bool real) override;
    QSharedPointer<Colorimeter::LinearityZone> zone(int index) override;
    QList<QSharedPointer<Colorimeter::LinearityZone>> zones() const override;
    bool setZone(int index, Colorimeter::LinearityZone const &zone) override;
    bool isZoneReal(int index) override;
    int zoneCount() const override;
    int indexOfZone(QSharedPointer<Colorimeter::LinearityZone> const &zone) const override;
    void clearZones() override;
    int maximumZoneCount() const override;
    int normalizingZone() const override;
    int lowCounts() const override;
    int highCounts() const override;
    int idealCounts() const override;
    int maximumCounts() const override;

    bool canSkipSteps() const override;
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;

    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

protected:
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;

private:
    QScopedPointer<Internal::KVExposureLinearityCalibrationPrivate> d;
};

// The one step of the exposure-linearity calibration: per zone the measured
// and reference values, and the factors computed from them, interpolated over
// the virtual zones and normalised to the process's normalizing zone.
class KVExposureLinearityCalibrationStep : public Colorimeter::ExposureLinearityCalibrationStep
{
    Q_OBJECT

public:
    KVExposureLinearityCalibrationStep(KVExposureLinearityCalibration *process,
                                       KVCommandLayer *colorimeter,
                                       Spectrane::RadiometricType type);
    ~KVExposureLinearityCalibrationStep() override;

    bool initialize() override;
    QString title(int index) const override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    bool isReadingValid() const override;
    using Colorimeter::ExposureLinearityCalibrationStep::isReadingValid;

    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime const &timeStamp) override;
    Colorimeter::CorrectionPtr correction() override;
    Colorimeter::CorrectionEditorPtr correctionEditor() override;
    int zoneCount() const override;
    QSharedPointer<Colorimeter::LinearityZone> zone(int index) const override;
    double exposure(int index) const override;
    bool isReal(int index) const override;
    double suggestedValue(int index) const override;
    void setSuggestedValue(int index, double value) override;
    double calculateSuggestedValue(int index) const override;
    double measuredValue(int index) const override;
    void setMeasuredValue(int index, double value) override;
    double referenceValueFactor(int index) const override;
    void setReferenceValueFactor(int index, double factor) override;
    QString referenceValueUnits(int index) const override;
    void setReferenceValueUnits(int index, QString units) override;
    double referenceValue(int index) const override;
    void setReferenceValue(int index, double value) override;
    bool isReferenceValueValid(int index) const override;
    double savedCorrectionFactor(int index) const override;
    double correctionFactor(int index) const override;
    void setCorrectionFactor(int index, double factor) override;
    double normalizedCorrectionFactor(int index) const override;
    double normalizer() const override;
    double overallFactor() const override;
    double savedOverallFactor() const override;
    bool calculateCorrectionFactor(int index) override;

    void setCorrection(QSharedPointer<KVChromaticityCorrection> correction);
    // The zones' saved factors read from the correction, which the step
    // works from from now on; false without a usable correction.
    bool startFromCorrection();
    QSharedPointer<KVChromaticityCorrection> chromaticityCorrection() const;
    // The images the step's factors were worked out from.
    WorkedFrom &workedFrom() const;
    bool correct();
    bool isFirstRealIndex(int index) const;
    bool isSecondRealIndex(int index) const;
    bool isLastRealIndex(int index) const;
    // "the zone at 1000 ms (2 of 4)": a zone as the refusals name it, with
    // its place among the measured zones.
    QString zoneName(int index) const;
    // Why the references and the factors worked out from them cannot go
    // into the image, naming the zone and what to retype; empty when they
    // can.
    QString zoneRefusal() const;

protected:
    void onReadingChanging(int index) override;
    void onReadingChanged(int index) override;

private:
    void recalculateCorrectionFactors();

    QScopedPointer<Internal::KVExposureLinearityCalibrationStepPrivate> d;
};

} // namespace Tovani
