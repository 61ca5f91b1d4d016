#pragma once

#include "sensorcalibrationeditor.h"

namespace Calibrator {

// The stray-light verification: for each stray-light pixel its count, the
// reading's largest count and the stray light in percent of it.
class StraylightCalibrationEditor : public SensorCalibrationEditor
{
    Q_OBJECT

public:
    StraylightCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~StraylightCalibrationEditor() override;

    QTableWidget *straylightTable() const { return m_tableWidgetStatus; }

    static QString percentText(double value);

private slots:
    void updateCorrectionFactor(int index);
    void updateCorrectionFactor() { updateCorrectionFactor(0); }

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    bool isMemberStep(Meter::ICalibrationStep *step) const override;
    QString instructionBody() const override;
    void initializeResult() override { initializeFactorTable(); }
    void updateResult(int index) override { updateCorrectionFactor(index); }

private:
    void initializeFactorTable();

    QTableWidget *m_tableWidgetStatus;
};

} // namespace Calibrator
