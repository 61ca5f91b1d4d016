/*
 * Works out a new spectral correction for an aperture or accessory from a lamp of known spectrum.
 * initialize() makes one step for each optical element to be measured, and measure() selects that
 * element on the meter and stores the reading in the step. stageCalibration() multiplies the
 * lamp's spectrum by the correction held so far, divides it by the measured spectrum and puts the
 * resulting image on the stage. The checks come before the first change to the held correction, so
 * a refused step leaves it as it was.
 */
#include "kvradiometriccalibration.h"

#include "internal/workedvalues.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/iopticalelement.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/ireadings.h>

#include <QTextStream>

namespace Tovani {

// The process

KVRadiometricCalibration::KVRadiometricCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter)
    : KVElementCalibration(bundle, meter, QStringLiteral("RelCal%1%2.txt"))
{ }

KVRadiometricCalibration::~KVRadiometricCalibration() = default;

bool KVRadiometricCalibration::initialize()
{
    KVConfiguration *configuration = layer() ? layer()->session().config() : nullptr;
    stepList().clear();
    readAfreshFromStart();
    // No open meter, or no configuration, is not an error here: the process starts with an empty
    // step list.
    if (!isMeterOpen(layer()) || !configuration || configuration->isEmpty())
        return true;
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    // Apertures have their own set of corrections; other elements, add-on filters among them, look
    // theirs up among the accessories. A record that is not a KVRadiometricCorrection comes out as
    // null.
    auto correctionOf = [this](Colorimeter::CalibrationElementType element, short index) {
        QSharedPointer<Meter::IMeterCorrection> record;
        if (element == Colorimeter::ApertureElement)
            record = layer()->elements().apertureCorrection(index);
        else
            record = layer()->elements().accessoryCorrection(index);
        return record.dynamicCast<KVRadiometricCorrection>();
    };
    // Two numbers are in play: index is the element's place in its configuration list, while
    // identifierIndex() finds its correction in the meter. They need not be equal, so one must not
    // be used for the other.
    auto add = [&](Spectrane::RadiometricType radiometric,
                   Colorimeter::CalibrationElementType element, int index,
                   QSharedPointer<Colorimeter::IOpticalElement> const &optical, bool corrected) {
        auto *step = new KVRadiometricCalibrationStep(this, radiometric, element, index, optical);
        if (corrected)
            step->setCorrection(correctionOf(element, optical->identifierIndex()));
        stepList().append(Meter::CalibrationStepPtr(step));
    };

    QList<QSharedPointer<Colorimeter::IBandwidth>> const bandwidths = configuration->bandwidths();
    // With fewer than two bandwidths there is nothing to choose between, and no bandwidth step is
    // made. Bandwidth steps get no correction record, and stageCalibration() refuses their element
    // type.
    if (bandwidths.size() >= 2) {
        for (int j = 0; j < bandwidths.size(); ++j)
            add(type, Colorimeter::BandwidthElement, j, bandwidths.at(j), false);
    }
    QList<QSharedPointer<Colorimeter::IAperture>> const apertures = configuration->apertures();
    for (int i = 0; i < apertures.size(); ++i)
        add(type, Colorimeter::ApertureElement, i, apertures.at(i), true);
    QSharedPointer<Colorimeter::IAccessory> const standard
        = configuration->defaultPrimaryAccessory();
    QList<QSharedPointer<Colorimeter::IAccessory>> const primary
        = configuration->primaryAccessories();
    for (int i = 0; i < primary.size(); ++i) {
        // The default primary accessory gets no step. The loop index still counts it, so the
        // others keep their place in the list: with three accessories and the default first, the
        // steps carry 1 and 2.
        if (primary.at(i) == standard)
            continue;
        add(primary.at(i)->radiometricType(), Colorimeter::AccessoryElement, i, primary.at(i),
            true);
    }
    QList<QSharedPointer<Colorimeter::IAccessory>> const addOns = configuration->addOnAccessories();
    // Add-ons use their own radiometric type, as the primary accessories do, but the filter
    // element type. That type leads to the accessory corrections both here and in
    // stageCalibration().
    for (int i = 0; i < addOns.size(); ++i)
        add(addOns.at(i)->radiometricType(), Colorimeter::FilterElement, i, addOns.at(i), true);
    return true;
}

bool KVRadiometricCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    KVConfiguration *configuration = layer()->session().config();
    auto *radiometric = stepAs<Colorimeter::RadiometricCalibrationStep>(step);
    if (!radiometric)
        return reportError(layer(), -305, tr("Invalid radiometric calibration setup"));
    // The element has to be in place on the meter before the remaining settings are made; if it
    // cannot be selected, the step is refused and those settings stay untouched.
    if (!radiometric->element()
        || !selectElement(*meter, radiometric->elementType(),
                          radiometric->element()->identifierIndex()))
        return reportError(layer(), -300, tr("Invalid step"));
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(average());
    meter->setExposureMode(Colorimeter::AutomaticExposure, Colorimeter::PrimarySensor);
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
    meter->setSpeed(configuration->defaultSpeedId());
    return true;
}

bool KVRadiometricCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    // Cleared first, so that an abort asked for during an earlier capture does not count against
    // this one.
    clearAbortRequest();
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    auto *radiometric = stepAs<Colorimeter::RadiometricCalibrationStep>(step);
    if (!radiometric)
        return reportError(layer(), -300, tr("Invalid step"));
    // The calibration starts from what the meter holds at its first
    // capture: a record another program changed since the meter opened
    // would be refused at Finish.
    if (radiometric->element())
        readImagesAfresh({ { radiometric->elementType() == Colorimeter::ApertureElement
                                 ? WorkedFrom::HeldImage::Aperture
                                 : WorkedFrom::HeldImage::Accessory,
                             radiometric->element()->identifierIndex() } });
    // The setup is made again for each capture, so the right element is selected whatever was set
    // on the meter in between. If it fails, the meter does not measure and the step keeps the
    // reading it had.
    bool result = initialize(step) && meter->measure();
    if (result)
        radiometric->setReading(meter->reading());
    return unlessAborted(result);
}

bool KVRadiometricCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                                CalibrationStage &stage)
{
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    auto *radiometric = stepAs<KVRadiometricCalibrationStep>(step);
    if (!radiometric || !isValidStep(step))
        return reportError(layer(), -305, tr("Invalid step"));
    KVConfiguration *configuration = layer()->session().config();
    if (!configuration || configuration->isEmpty())
        return false;
    Spectrane::Spectrum const reference = lampReference(*radiometric, *configuration);
    if (!reference.isValid())
        return reportError(layer(), -304, tr("Invalid lamp data"));
    // The lamp is looked at first, then the element: just apertures, accessories and add-on
    // filters have a correction image to write.
    Colorimeter::CalibrationElementType const type = radiometric->elementType();
    if ((type != Colorimeter::ApertureElement && type != Colorimeter::AccessoryElement
         && type != Colorimeter::FilterElement)
        || !radiometric->element())
        return reportError(layer(), -300, tr("Invalid step"));
    short const i = radiometric->element()->identifierIndex();
    Colorimeter::IRadiometricCorrectionEditor *editor = nullptr;
    if (type == Colorimeter::ApertureElement)
        editor = layer()->elements().apertureCorrectionEditor(i);
    else
        editor = layer()->elements().accessoryCorrectionEditor(i);
    if (!editor || editor->isEmpty())
        return reportError(layer(), -303, tr("Correction is not set"));
    // An empty measured spectrum would divide the reference to nothing and
    // the instrument would keep a correction of zeros.
    Meter::IReadingPtr const reading = radiometric->reading();
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    QSharedPointer<Spectrane::Spectrum> const measured
        = spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    if (!measured || !measured->isValid())
        return reportError(layer(), -300, tr("Invalid reading"));
    // The correction is dated by its capture when the reading carries colorimeter data, otherwise
    // by the time of staging.
    QDateTime const time = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data())
        ? reading->timeStamp()
        : CalibrationClock::now();

    // Each wavelength is scaled by how far the reading missed the lamp. With a reference of 10, a
    // held correction of 2 and a reading of 8, the new value is 10 * 2 / 8 = 2.5. The editor must
    // therefore still hold the old spectrum at this point.
    Spectrane::Spectrum const correction = (reference * editor->spectrum()) / *measured;
    stage.title = radiometric->title(0);
    // Every value of the new correction is one the image can keep. Its
    // shape follows the light source's against the sensor's, decades apart
    // at the ends of the range, so no point is held against the one before.
    for (int k = 0; k < correction.length(); ++k) {
        // The first refused wavelength ends the staging here, before the editor is changed, and
        // its message names the wavelength and the step's title.
        QString const refusal = WorkedValues::valueRefusal(
            tr("the correction at %1 nm").arg(WorkedValues::shown(correction.wavelength(k))),
            correction.at(k), true);
        if (!refusal.isEmpty())
            return reportError(layer(), -305,
                               tr("%1 Choose the light source of %2 again, or capture it again.")
                                   .arg(refusal, stage.title));
    }
    // Has to come before the setters below, while the editor still holds the old record.
    stage.remember(editor);
    editor->setSpectrum(correction);
    nameImage(*editor, *configuration, i, *radiometric->element());
    editor->setType(Colorimeter::NoAccessoryType);
    editor->setRadiometricType(Spectrane::RadiometricTypeUnspecified);
    editor->setTimeStamp(time, 0);
    stage.keepsConfiguration = true;
    // The image is taken from the editor last, so that it contains the spectrum, the types and the
    // time set above.
    writeImage(stage, type, i, editor->data());
    return true;
}

bool KVRadiometricCalibration::verify(Meter::CalibrationStepPtr const &step, int)
{
    Meter::IReadingPtr const reading = verifiedReading(step);
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    // Verification asks for a reading with a valid spectrum; it does not compare the values with
    // the lamp. A missing reading gives a null cast and so false.
    return spectral && spectral->spectrum() && spectral->spectrum()->isValid();
}

bool KVRadiometricCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                                   Colorimeter::CalibrationMode mode)
{
    return writeElementReport(
        device, mode, QStringLiteral("Radiometric calibration"), QStringLiteral("Radiometric"),
        steps, [](QTextStream &out, KVRadiometricCalibrationStep &) { out << '\n'; });
}

// The step

KVRadiometricCalibrationStep::KVRadiometricCalibrationStep(
    KVRadiometricCalibration *process, Spectrane::RadiometricType type,
    Colorimeter::CalibrationElementType elementType, int index,
    QSharedPointer<Colorimeter::IOpticalElement> element)
    : KVElementCalibrationStep(process, type, elementType, index, std::move(element))
{ }

KVRadiometricCalibrationStep::~KVRadiometricCalibrationStep() = default;

} // namespace Tovani
