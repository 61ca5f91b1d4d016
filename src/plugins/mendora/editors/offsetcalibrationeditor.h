/*
 * Declares the editor that shows a dark offset and its temperature, with the text formatting kept
 * static so that it can be used without an editor instance.
 */
#pragma once

#include "sensorcalibrationeditor.h"

namespace Calibrator {

// The offset verification: the sensor's dark offset in counts and the
// temperature it was measured at.
class OffsetCalibrationEditor : public SensorCalibrationEditor
{
    Q_OBJECT

public:
    OffsetCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~OffsetCalibrationEditor() override;

    QLabel *offsetValueLabel() const { return m_labelOffsetValue; }
    QLabel *temperatureValueLabel() const { return m_labelTemperatureValue; }

    static QString offsetText(int counts);
    static QString celsiusText(double degrees);

private slots:
    // Rereads the current step on each call, so it can be repeated at any time and also covers the
    // case of no matching step.
    void updateOffset();

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    bool isMemberStep(Meter::ICalibrationStep *step) const override;
    QString instructionBody() const override;
    void initializeResult() override;
    void updateResult(int index) override;
    bool checkVerdict(Colorimeter::CheckVerdict &verdict) override;

private:
    // Both labels come from the results form set up in the constructor, and the defaulted
    // destructor does not delete them.
    QLabel *m_labelOffsetValue;
    QLabel *m_labelTemperatureValue;
};

} // namespace Calibrator
