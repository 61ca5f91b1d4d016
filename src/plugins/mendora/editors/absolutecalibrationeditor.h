#pragma once

#include "referencecalibrationeditor.h"

namespace Colorimeter {
class AbsoluteCalibrationStep;
class IAbsoluteCalibration;
} // namespace Colorimeter

namespace Calibrator {

// The absolute calibration (process type 9): per optical accessory a
// reference light source, a captured reading and the typed reference value
// of the standard in the operator's unit.
class AbsoluteCalibrationEditor : public ReferenceCalibrationEditor
{
    Q_OBJECT

public:
    AbsoluteCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~AbsoluteCalibrationEditor() override;

    // The editor's page sequence: on from a capture page once the reading
    // and the reference value are valid.
    static CalibrationStepMachine::Rules const &stepRules();

protected slots:
    void currentStepChanging() override;
    void currentStepChanged() override;

private slots:
    void updateReading(int index) override;
    void updateReading() { updateReading(0); }

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    void finishUpdate() override;
    bool hasReferenceTarget() const override;
    double storedUnitFactor() const override;
    void storeUnit(double factor, QString const &units) override;
    void storeReferenceValue(double value) override;
    double storedReferenceValue() const override;
    QString unitsGroup() const override;
    Meter::ICalibrationStep *memberStep() const override;
    bool memberReferenceValid() const override;
    void refreshCapturePage() override { refreshReferencePage(0); }
    void updateTitle() override;

private:
    QSharedPointer<Colorimeter::AbsoluteCalibrationStep> absoluteStep() const;
};

} // namespace Calibrator
