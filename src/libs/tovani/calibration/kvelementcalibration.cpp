/*
 * Carries out the work common to calibrating one optical element at a time: it puts the element on
 * the meter, derives a reference from the step's lamp, labels the corrected image and stages it
 * for writing, and reports the result. The helpers hold no state of their own; the meter, the
 * configuration and the stage are handed in or reached through the base class. The bodies stay out
 * of the header, so the instantiations at the end are what other sources link against.
 */
#include "kvelementcalibration.h"

#include "kvabsolutecalibration.h"
#include "kvradiometriccalibration.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/iopticalelement.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/lampdata.h>
#include <spectrane/spectra/interpolation.h>

#include <QTextStream>

namespace Tovani {

template<typename Interface, typename Step>
bool KVElementCalibration<Interface, Step>::isCalibrationInterdependentBetweenSteps() const
{
    return true;
}

template<typename Interface, typename Step>
bool KVElementCalibration<Interface, Step>::abort(Meter::CalibrationStepPtr const &)
{
    return this->requestAbort();
}

template<typename Interface, typename Step>
bool KVElementCalibration<Interface, Step>::selectElement(Colorimeter::IColorimeter &meter,
                                                          Colorimeter::CalibrationElementType type,
                                                          short index)
{
    switch (type) {
    case Colorimeter::ApertureElement:
        meter.setAperture(index);
        // Add-ons enabled earlier would otherwise stay in the light path and be measured together
        // with the aperture.
        meter.clearAddonAccessories();
        return true;
    case Colorimeter::AccessoryElement:
        meter.setPrimaryAccessory(index);
        meter.clearAddonAccessories();
        return true;
    case Colorimeter::FilterElement:
        // Clearing has to come first here: done after enabling, it would drop the filter just
        // chosen.
        meter.clearAddonAccessories();
        meter.setAddonAccessoryEnabled(index, true);
        return true;
    default:
        // The meter's selection is left as it was, so the caller has to stop on false rather than
        // measure.
        return false;
    }
}

template<typename Interface, typename Step>
Spectrane::Spectrum
KVElementCalibration<Interface, Step>::lampReference(Colorimeter::ICalibrationStep const &step,
                                                     KVConfiguration const &configuration)
{
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    // The lamp's own sampling need not match the meter's, so the spectrum is interpolated onto the
    // start, end and step of the primary sensor. A step without a lamp gives a default-constructed
    // spectrum.
    QSharedPointer<Colorimeter::LampData> const lamp = step.lampData();
    return lamp ? Spectrane::Interpolation::linear(lamp->spectrum(),
                                                   configuration.nominalStartWavelength(primary),
                                                   configuration.nominalEndWavelength(primary),
                                                   configuration.nominalWavelengthDelta(primary))
                : Spectrane::Spectrum();
}

template<typename Interface, typename Step>
void KVElementCalibration<Interface, Step>::nameImage(
    Colorimeter::IRadiometricCorrectionEditor &editor, KVConfiguration const &configuration,
    short index, Colorimeter::IOpticalElement const &element)
{
    editor.setSerialNumber(configuration.serialNumber());
    editor.setModel(configuration.model());
    // The index is stored as decimal text: element 3 gets the identifier "3".
    editor.setIdentifier(QByteArray::number(index));
    // The round trip keeps the stored name within Latin-1; characters outside that set do not
    // survive it.
    editor.setName(QString::fromLatin1(element.name().toLatin1()));
}

template<typename Interface, typename Step>
void KVElementCalibration<Interface, Step>::writeImage(CalibrationStage &stage,
                                                       Colorimeter::CalibrationElementType type,
                                                       short index, QByteArray const &image) const
{
    // Whatever is not an aperture is written as an accessory, a filter included, under its own
    // index.
    if (type == Colorimeter::ApertureElement)
        stage.writeApertureCorrection(
            index, image, indexedImageFileName(this->layer(), QStringLiteral("kvape"), index));
    else
        stage.writeAccessoryCorrection(
            index, image, indexedImageFileName(this->layer(), QStringLiteral("kvacc"), index));
}

template<typename Interface, typename Step>
Meter::IReadingPtr
KVElementCalibration<Interface, Step>::verifiedReading(Meter::CalibrationStepPtr const &step) const
{
    Colorimeter::IColorimeter *meter = this->meter();
    // The accessory type is looked up for the accessory selected now, so the answer can change
    // between two calls for one step.
    if (!meter || meter->accessoryType(meter->currentPrimaryAccessory()) != 0 || !step)
        return Meter::IReadingPtr();
    return step->reading();
}

template<typename Interface, typename Step>
bool KVElementCalibration<Interface, Step>::writeElementReport(
    QIODevice &device, Colorimeter::CalibrationMode mode, QString const &kind,
    QString const &correction, QList<Meter::CalibrationStepPtr> const &steps,
    std::function<void(QTextStream &, Step &)> const &more) const
{
    // The lambda refers to the parameters and locals of this call, so it must run before the call
    // returns.
    auto const body = [&](QTextStream &out, Colorimeter::IColorimeter &) {
        for (Meter::CalibrationStepPtr const &entry : steps) {
            auto *step = stepAs<Step>(entry);
            // Steps of another class are passed over without failing the report; a step without an
            // element is listed with an empty name.
            if (!step)
                continue;
            out << QStringLiteral("%1 Correction for %2: %3\n")
                       .arg(correction, step->elementTypeName(),
                            step->element() ? step->element()->name() : QString());
            more(out, *step);
        }
    };
    return this->writeReport(device, mode, Colorimeter::CalibrateMode, kind, body);
}

// A new pair of interface and step needs its own line here, or its users fail to link.
template class KVElementCalibration<Colorimeter::IAbsoluteCalibration, KVAbsoluteCalibrationStep>;
template class KVElementCalibration<Colorimeter::IRadiometricCalibration,
                                    KVRadiometricCalibrationStep>;

} // namespace Tovani
