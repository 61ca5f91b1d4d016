/*
 * Gives the step of a hardware check its setup, its time stamp and its reaction to a reading. A
 * change of reading 0 is passed to the derived class's takeCounts(), which works out the values
 * that the check later reports.
 */
#include "kvhardwarecheckstep.h"

#include <colorimeter/ireadings.h>

namespace Tovani {

template<typename StepInterface>
KVHardwareCheckStep<StepInterface>::KVHardwareCheckStep(Colorimeter::ICalibrationProcess *process,
                                                        KVMeterParts *layer,
                                                        Spectrane::RadiometricType type,
                                                        ExposureSetting exposure)
    : StepInterface(process, type)
    , m_layer(layer)
    , m_exposure(exposure)
{ }

template<typename StepInterface>
KVHardwareCheckStep<StepInterface>::~KVHardwareCheckStep() = default;

template<typename StepInterface> bool KVHardwareCheckStep<StepInterface>::initialize()
{
    return prepareStepSetup(m_layer, m_exposure, this->metaObject()->className());
}

template<typename StepInterface> QString KVHardwareCheckStep<StepInterface>::title(int) const
{
    return QString();
}

template<typename StepInterface> QDateTime KVHardwareCheckStep<StepInterface>::timeStamp() const
{
    return m_timeStamp;
}

template<typename StepInterface>
void KVHardwareCheckStep<StepInterface>::setTimeStamp(QDateTime const &timeStamp)
{
    m_timeStamp = timeStamp;
}

template<typename StepInterface> bool KVHardwareCheckStep<StepInterface>::correct()
{
    return false;
}

template<typename StepInterface> void KVHardwareCheckStep<StepInterface>::onReadingChanging(int) { }

template<typename StepInterface>
void KVHardwareCheckStep<StepInterface>::onReadingChanged(int index)
{
    // The check has one reading, at index 0; changes at other indexes leave its values alone.
    if (index != 0)
        return;
    // The cast gives null for a missing reading or one of another kind. It is passed on all the
    // same, so that takeCounts() can clear the values of the reading before.
    takeCounts(dynamic_cast<Colorimeter::IColorimeterReading *>(this->reading().data()));
}

// As the bodies are in this source file, a further step interface needs its own instantiation
// here.
template class KVHardwareCheckStep<Colorimeter::OffsetCalibrationStep>;
template class KVHardwareCheckStep<Colorimeter::ResponsivityCalibrationStep>;
template class KVHardwareCheckStep<Colorimeter::StraylightCalibrationStep>;

} // namespace Tovani
