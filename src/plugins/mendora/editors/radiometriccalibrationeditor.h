#pragma once

#include "referencecalibrationeditor.h"

namespace Calibrator {

// The radiometric calibration (process type 6): per optical element a
// reference light source, whose spectrum the driver takes as the
// reference, and a captured reading.
class RadiometricCalibrationEditor : public ReferenceCalibrationEditor
{
    Q_OBJECT

public:
    RadiometricCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~RadiometricCalibrationEditor() override;

    // The editor's page sequence: back to the choice of elements whenever
    // there is one, on from a capture page once the step holds a reading,
    // and no reference value.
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
    bool stepFact(CalibrationStepMachine::Fact fact) override;
    void updateTitle() override;
};

} // namespace Calibrator
