#pragma once

#include "kvfilterchannelcalibration.h"

#include <colorimeter/calibrationsteps.h>

#include <QScopedPointer>

namespace Tovani {

class KVRangeCalibrationStep;
class KVSystemCorrection;

class WorkedFrom;

namespace Internal {
class KVRangeCalibrationPrivate;
class KVRangeCalibrationStepPrivate;
} // namespace Internal

// The range calibration of a filter colorimeter: per range, the gain
// factors of the Photopic, Red and Blue channels of both measurement
// channels, from a reading of a lamp of known spectrum and value. Range 0
// normalises the others and also fixes the overall and chromaticity factors.
class KVRangeCalibration : public KVFilterChannelCalibration<Colorimeter::IRangeCalibration>
{
    Q_OBJECT

public:
    KVRangeCalibration(KVCalibrationBundle *bundle, KVMeterParts *colorimeter);
    ~KVRangeCalibration() override;

    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;

    short channelCount() const override;
    QString channelLabel(short channel) const override;
    int lowCounts() const override;
    int highCounts() const override;
    int idealCounts() const override;
    int maximumCounts() const override;
    double savedCorrectionFactor(int range, Colorimeter::FilterType filter,
                                 short channel) const override;
    double correctionFactor(int range, Colorimeter::FilterType filter,
                            short channel) const override;
    int normalizerRange() const override;
    double normalizedCorrectionFactor(int range, Colorimeter::FilterType filter,
                                      short channel) const override;
    double normalizer(short channel) const override;
    double overallFactor() const override;
    double savedOverallFactor() const override;
    Spectrane::Tristimulus chromaticityFactor() const override;
    Spectrane::Tristimulus savedChromaticityFactor() const override;

    // True with or without a bundle.
    bool isCalibrationSupported() const override;
    bool isCalibrationInterdependentBetweenSteps() const override;
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;
    bool abort(Meter::CalibrationStepPtr const &step) override;

    // Set by the step of the normalizer range while it computes.
    void setOverallFactor(double factor) const;
    void setChromaticityFactor(Spectrane::Tristimulus const &factor) const;
    // Works out the factors of every range but the normalizer again: they
    // are relative to the overall and chromaticity factors that the
    // normalizer range's reference and reading set.
    void updateRelativeRanges() const;

    // An open meter, one of this process's range steps and a valid
    // tristimulus reading in it.
    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

protected:
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;

private:
    // Why the factors worked out for a range (and, for the normalizer, the
    // overall and chromaticity factors) cannot go into the images; empty
    // when they can.
    QString factorRefusal(KVRangeCalibrationStep const &range, bool normalizer) const;

    QScopedPointer<Internal::KVRangeCalibrationPrivate> d;
};

// One range of the range calibration: the factors the head correction held
// and the ones computed from the lamp, the reference value and the reading.
class KVRangeCalibrationStep : public Colorimeter::RangeCalibrationStep
{
    Q_OBJECT

public:
    KVRangeCalibrationStep(KVRangeCalibration *process, KVMeterParts *colorimeter,
                           Spectrane::RadiometricType type, short rangeIndex,
                           QSharedPointer<Colorimeter::IRange> range);
    ~KVRangeCalibrationStep() override;

    bool initialize() override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return true; }
    double suggestedValue() const override;
    void setSuggestedValue(double value) override;
    double calculateSuggestedValue(int index, double value) const override;
    Colorimeter::CorrectionPtr correction() override;
    Colorimeter::CorrectionEditorPtr correctionEditor() override;
    double savedCorrectionFactor(Colorimeter::FilterType filter, int channel) const override;
    double correctionFactor(Colorimeter::FilterType filter, int channel) const override;
    void setCorrectionFactor(Colorimeter::FilterType filter, int channel, double factor) override;

    void setCorrection(QSharedPointer<KVSystemCorrection> correction);
    QSharedPointer<KVSystemCorrection> headCorrection() const;
    // The images the step's factors were worked out from.
    WorkedFrom &workedFrom() const;
    // The factors worked out again from what the step holds now.
    void recompute() { updateFactor(); }

protected slots:
    void updateFactor() override;

private:
    QScopedPointer<Internal::KVRangeCalibrationStepPrivate> d;
};

} // namespace Tovani
