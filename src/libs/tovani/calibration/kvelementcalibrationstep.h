#pragma once

#include <colorimeter/calibrationsteps.h>

#include <QSharedPointer>

namespace Tovani {

// One aperture or accessory of the absolute or the radiometric calibration,
// with the correction image it works on when it is given one.
template<typename StepInterface, typename Correction>
class KVElementCalibrationStep : public StepInterface
{
public:
    KVElementCalibrationStep(Colorimeter::ICalibrationProcess *process,
                             Spectrane::RadiometricType type,
                             Colorimeter::CalibrationElementType elementType, int index,
                             QSharedPointer<Colorimeter::IOpticalElement> element);
    ~KVElementCalibrationStep() override;

    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return true; }
    Colorimeter::CorrectionPtr correction() override;
    Colorimeter::CorrectionEditorPtr correctionEditor() override;

    void setCorrection(QSharedPointer<Correction> correction);

private:
    QSharedPointer<Correction> m_correction;
};

} // namespace Tovani
