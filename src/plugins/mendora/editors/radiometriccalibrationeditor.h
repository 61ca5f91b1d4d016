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

protected slots:
    void updateState(Calibrator::ICalibrationEditor::ActionState action) override;
    void currentStepChanging() override;
    void currentStepChanged() override;

private slots:
    void updateReading(int index);
    void updateReading() { updateReading(0); }

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    void finishUpdate() override;

private:
    void updateTitle();
};

} // namespace Calibrator
