#pragma once

#include "sensorcalibrationeditor.h"

namespace Colorimeter {
class IDarkCalibration;
}

namespace Calibrator {

// The dark calibration: per range, offset exposure and filter channel the
// counts in the dark, set against the values stored in the meter.
class DarkCalibrationEditor : public SensorCalibrationEditor
{
    Q_OBJECT

public:
    DarkCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~DarkCalibrationEditor() override;

    QTableWidget *darkOffsetTable() const { return m_tableWidgetStatus; }

private slots:
    void updateCorrectionFactor(int index);
    void updateCorrectionFactor() { updateCorrectionFactor(0); }
    void updateProcessSetup() { updateSetup(); }

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    void setProcess(Colorimeter::IColorimeterCalibrationBundle *bundle) override;
    bool isMemberStep(Meter::ICalibrationStep *step) const override;
    QString instructionBody() const override;
    void initializeResult() override { initializeFactorTable(); }
    void updateResult(int index) override { updateCorrectionFactor(index); }
    bool canFinishStep() override;
    void calibrateAndLog() override;
    bool showsRangeRow() const override { return true; }
    bool dropsProcessOnDetach() const override { return false; }

private:
    void initializeFactorTable();
    // Sizes the columns to their texts and asks the page for their width.
    void fitFactorTable();
    Colorimeter::IDarkCalibration *darkProcess() const;

    QTableWidget *m_tableWidgetStatus;
};

} // namespace Calibrator
