/*
 * Keeps the correction image of one element's step and hands it out both for reading and for
 * editing. Both accessors return the same shared object, so an edit made through one is seen
 * through the other. The definitions are compiled for the two pairs named at the end.
 */
#include "kvelementcalibrationstep.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>

#include <colorimeter/iopticalelement.h>

namespace Tovani {

template<typename StepInterface, typename Correction>
KVElementCalibrationStep<StepInterface, Correction>::KVElementCalibrationStep(
    Colorimeter::ICalibrationProcess *process, Spectrane::RadiometricType type,
    Colorimeter::CalibrationElementType elementType, int index,
    QSharedPointer<Colorimeter::IOpticalElement> element)
    : StepInterface(process, type, elementType, index, std::move(element))
{ }

template<typename StepInterface, typename Correction>
KVElementCalibrationStep<StepInterface, Correction>::~KVElementCalibrationStep() = default;

template<typename StepInterface, typename Correction>
Colorimeter::CorrectionPtr KVElementCalibrationStep<StepInterface, Correction>::correction()
{
    // Null until setCorrection() has been given an image, so callers test the pointer first.
    return m_correction;
}

template<typename StepInterface, typename Correction>
Colorimeter::CorrectionEditorPtr
KVElementCalibrationStep<StepInterface, Correction>::correctionEditor()
{
    return m_correction;
}

template<typename StepInterface, typename Correction>
void KVElementCalibrationStep<StepInterface, Correction>::setCorrection(
    QSharedPointer<Correction> correction)
{
    // Replaces the pointer alone: holders of the former image keep it alive and unchanged.
    m_correction = std::move(correction);
}

// Another pairing of step and correction needs a line of its own here to link.
template class KVElementCalibrationStep<Colorimeter::AbsoluteCalibrationStep,
                                        KVChromaticityCorrection>;
template class KVElementCalibrationStep<Colorimeter::RadiometricCalibrationStep,
                                        KVRadiometricCorrection>;

} // namespace Tovani
