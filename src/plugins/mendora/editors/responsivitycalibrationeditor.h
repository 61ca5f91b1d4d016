/*
 * Fits one kind of check into the sensor editor frame. The base class drives steps, pages and the
 * reading table, and calls the overrides for the process, the step type, the instructions and the
 * result.
 */
#pragma once

#include "sensorcalibrationeditor.h"

namespace Calibrator {

// The responsivity verification: the sensor's counts per fL and second and
// the pixel they were found at.
class ResponsivityCalibrationEditor : public SensorCalibrationEditor
{
    Q_OBJECT

public:
    ResponsivityCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~ResponsivityCalibrationEditor() override;

    QLabel *responsivityLabel() const { return m_labelResponsivity; }
    QLabel *responsivityPixelLabel() const { return m_labelResponsivityPixel; }

private slots:
    void updateResponsivity();

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    bool isMemberStep(Meter::ICalibrationStep *step) const override;
    QString instructionBody() const override;
    void initializeResult() override;
    void updateResult(int index) override;
    bool checkVerdict(Colorimeter::CheckVerdict &verdict) override;

private:
    // Both labels are set in the constructor's body and belong to their Qt parent, so this class
    // does not delete them.
    QLabel *m_labelResponsivity;
    QLabel *m_labelResponsivityPixel;
};

} // namespace Calibrator
