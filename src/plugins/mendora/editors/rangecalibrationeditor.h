#pragma once

#include "referencecalibrationeditor.h"

namespace Colorimeter {
class IRangeCalibration;
class RangeCalibrationStep;
} // namespace Colorimeter

namespace Calibrator {

// The range calibration (process type 8): range by range against a
// reference light source, with the signal strength, the reference value
// in the operator's unit, a suggested reference and the driver's
// recomputed correction factors per range, filter and channel.
class RangeCalibrationEditor : public ReferenceCalibrationEditor
{
    Q_OBJECT

public:
    RangeCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~RangeCalibrationEditor() override;

    // The editor's page sequence: straight to the first range's light
    // source, then range after range on the capture page, each once its
    // reading and reference value are valid.
    static CalibrationStepMachine::Rules const &stepRules();

    QSharedPointer<Colorimeter::IRangeCalibration> rangeProcess() const;
    void setProcess(QSharedPointer<Colorimeter::IColorimeterCalibrationBundle> const &bundle);

    double getUnitFactor(int id) const;
    QString getUnitDescription(int id) const;
    double getCurrentUnitFactor() const;
    QString getCurrentUnitDescription() const;

protected slots:
    void currentStepChanging() override;
    void currentStepChanged() override;

private slots:
    void updateReading(int index) override;
    void updateReading() { updateReading(0); }
    void updateCorrectionFactor(int index);
    void updateCorrectionFactor() { updateCorrectionFactor(0); }
    void updateSetupFromProcess() { updateSetup(); }

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    void setHeldProcess(QSharedPointer<Colorimeter::ICalibrationProcess> const &process) override;
    void processTaken() override;
    void finishUpdate() override;
    bool initializesEveryStep() const override { return true; }
    bool hasReferenceTarget() const override;
    double storedUnitFactor() const override;
    void storeUnit(double factor, QString const &units) override;
    void storeReferenceValue(double value) override;
    double storedReferenceValue() const override;
    QString unitsGroup() const override;
    void unitsApplied() override { updateSuggestedReference(); }
    Meter::ICalibrationStep *memberStep() const override;
    bool memberReferenceValid() const override;
    void refreshCapturePage() override { refreshReferencePage(0); }
    void updateTitle() override;

private:
    QSharedPointer<Colorimeter::RangeCalibrationStep> rangeStep() const;
    void updateSuggestedReference();
    void initializeFactorTable();
};

} // namespace Calibrator
