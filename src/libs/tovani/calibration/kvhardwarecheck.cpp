/*
 * Runs a check that reports on the meter and stages no image for it. initialize() makes the single
 * step through the derived class's makeStep(), initialize(step) prepares the step and then the
 * meter, and measure() hands the capture to measureStep(). At the end runCalibrationChecks()
 * decides whether the step may be finished, and log() joins the text the derived class gives for
 * each step. The methods that touch the meter test again that it is open, as it may have been
 * closed between two calls.
 */
#include "kvhardwarecheck.h"

#include "kvoffsetcalibration.h"
#include "kvresponsivitycalibration.h"
#include "kvstraylightcalibration.h"
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationsupport.h>

#include <QTextStream>

namespace Tovani {

template<typename Interface, typename Step>
KVHardwareCheck<Interface, Step>::KVHardwareCheck(KVCalibrationBundle *bundle, KVMeterParts *layer,
                                                  ExposureSetting exposure, QString const &kind)
    : KVCalibrationBase<Interface>(bundle, layer, QStringLiteral("HardwarePerformance%1%2.txt"))
    , m_exposure(exposure)
    , m_kind(kind)
{
    this->followMeter();
}

template<typename Interface, typename Step>
KVHardwareCheck<Interface, Step>::~KVHardwareCheck() = default;

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::isCalibrationSupported() const
{
    return true;
}

template<typename Interface, typename Step> bool KVHardwareCheck<Interface, Step>::initialize()
{
    // Cleared before the meter is tested, so that a failed start leaves no step of an earlier
    // start in the list.
    this->stepList().clear();
    if (!isMeterOpen(this->layer()))
        return false;
    Spectrane::RadiometricType const type
        = defaultRadiometricType(this->layer()->session().config());
    // The step gets the radiometric type of the open meter's configuration, so the list has to be
    // made anew for another meter.
    this->stepList().append(Meter::CalibrationStepPtr(makeStep(type)));
    return true;
}

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(this->layer()))
        return reportError(this->layer(), -300, this->text("Meter is unavailable for calibration"));
    // stepAs() gives null for a step of another class; that is refused here, before the meter's
    // settings are touched.
    auto *own = stepAs<Step>(step);
    if (!own)
        return reportError(this->layer(), -305,
                           this->text("Invalid exposure linearity calibration setup"));
    own->initialize();
    prepareMeter(this->layer(), this->average(), m_exposure);
    return true;
}

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::measure(Meter::CalibrationStepPtr const &step, int)
{
    if (!isMeterOpen(this->layer()))
        return reportError(this->layer(), -300, this->text("Meter is unavailable for calibration"));
    auto *own = stepAs<Step>(step);
    if (!own)
        return reportError(this->layer(), -300, this->text("Invalid step"));
    return measureStep(this->layer(), own, this->metaObject()->className());
}

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::verify(Meter::CalibrationStepPtr const &step, int index)
{
    // The call is virtual: a derived measure() that refuses a reading, as the offset check's does,
    // refuses it in verification too.
    return measure(step, index);
}

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(this->layer()))
        return reportError(this->layer(), -300, this->text("Meter is unavailable for calibration"));
    if (!stepAs<Step>(step) || !this->isValidStep(step))
        return reportError(this->layer(), -305, this->text("Invalid step"));
    return true;
}

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::stageCalibration(Meter::CalibrationStepPtr const &step,
                                                        CalibrationStage &)
{
    // The stage stays as it came in; the outcome of the checks is the whole result.
    return runCalibrationChecks(step);
}

template<typename Interface, typename Step>
bool KVHardwareCheck<Interface, Step>::log(QIODevice &device,
                                           QList<Meter::CalibrationStepPtr> const &steps,
                                           Colorimeter::CalibrationMode mode)
{
    return this->writeReport(device, mode, Colorimeter::VerifyMode, m_kind,
                             [this, &steps](QTextStream &out, Colorimeter::IColorimeter &) {
                                 // Entries of another step class are passed over, so the report
                                 // can hold fewer blocks than the list has steps.
                                 for (Meter::CalibrationStepPtr const &entry : steps)
                                     if (auto *step = stepAs<Step>(entry))
                                         out << reportOf(*step) << '\n';
                             });
}

// The member bodies are in this source file, so the linker finds them just for the pairs
// instantiated here. A further check needs its own line, with its complete step class included
// above.
template class KVHardwareCheck<Colorimeter::IOffsetCalibration, KVOffsetCalibrationStep>;
template class KVHardwareCheck<Colorimeter::IResponsivityCalibration,
                               KVResponsivityCalibrationStep>;
template class KVHardwareCheck<Colorimeter::IStraylightCalibration, KVStraylightCalibrationStep>;

} // namespace Tovani
