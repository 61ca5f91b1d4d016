/*
 * Calibrates the meter's accessories against a reference value and a lamp spectrum, giving each a
 * photometric factor and X and Z chromaticity factors. The process makes the steps, sets the meter
 * up for one, captures its reading and then works out the factors in the element's image editor.
 * The result goes into a CalibrationStage and is not written to the meter here. Each step keeps
 * the factors it started from beside the new ones, and a WorkedFrom record ties them to the image
 * bytes they came from. The order is therefore set-up, capture, stage; staging without a valid
 * reading is refused.
 */
#include "kvabsolutecalibration.h"

#include "internal/workedvalues.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/iopticalelement.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QTextStream>

#include <cmath>

namespace Tovani {
namespace Internal {

// Links a step to the image the host holds for its element, so that factors and image bytes are
// read from the same place.
class KVAbsoluteCalibrationPrivate
{
public:
    // Borrowed from the constructor's caller and not deleted here.
    KVMeterParts *meter = nullptr;

    // The element image a step works on, as the host holds it now, and
    // which image it is; empty for a step of no element.
    QByteArray heldImage(KVAbsoluteCalibrationStep const &step, WorkedFrom::HeldImage &kind,
                         short &index) const;
    // The step's saved factors read from the host's image of its element,
    // which the step works from from now on.
    void startFromHeld(KVAbsoluteCalibrationStep &step, Colorimeter::ColorimeterFactorMode mode);
};

// The saved pair is what the image held before the calibration, the other pair the result. Loading
// an image makes both equal, and only a successful compute sets them apart.
class KVAbsoluteCalibrationStepPrivate
{
public:
    double factor = 1.0;
    double savedFactor = 1.0;
    Spectrane::XYZ chromaticity { 1.0, 1.0, 1.0 };
    // Zeros until an image is loaded; load replaces them by the image's factors, or by ones when
    // it is given none.
    Spectrane::XYZ savedChromaticity { 0.0, 0.0, 0.0 };
    // The element image the saved factors were read from, and the one the
    // meter held at the capture.
    WorkedFrom workedFrom;
};

QByteArray KVAbsoluteCalibrationPrivate::heldImage(KVAbsoluteCalibrationStep const &step,
                                                   WorkedFrom::HeldImage &kind, short &index) const
{
    // Leaves kind and index as they were, which is why the callers give both a value beforehand.
    if (!step.element())
        return QByteArray();
    // Index and kind are set before the image is looked up, so they name the right image even when
    // the returned bytes are empty. measure relies on that to ask for the image to be read.
    index = step.element()->identifierIndex();
    if (step.elementType() == Colorimeter::ApertureElement) {
        kind = WorkedFrom::HeldImage::Aperture;
        QSharedPointer<Colorimeter::IApertureRadiometricCorrection> const image
            = meter->elements().apertureCorrection(index);
        return image ? image->data() : QByteArray();
    }
    kind = WorkedFrom::HeldImage::Accessory;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const image
        = meter->elements().accessoryCorrection(index);
    return image ? image->data() : QByteArray();
}

void KVAbsoluteCalibrationPrivate::startFromHeld(KVAbsoluteCalibrationStep &step,
                                                 Colorimeter::ColorimeterFactorMode mode)
{
    if (!step.element())
        return;
    short const i = step.element()->identifierIndex();
    if (step.elementType() == Colorimeter::ApertureElement) {
        QSharedPointer<Colorimeter::IApertureRadiometricCorrection> const correction
            = meter->elements().apertureCorrection(i);
        // Without an image the step keeps the factors it had, although the record below then takes
        // empty bytes.
        if (correction)
            step.initialize(correction.data(), mode);
    } else {
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const correction
            = meter->elements().accessoryCorrection(i);
        if (correction)
            step.initialize(correction.data(), mode);
    }
    WorkedFrom::HeldImage kind = WorkedFrom::HeldImage::Accessory;
    short index = 0;
    QByteArray const held = heldImage(step, kind, index);
    // Taken directly after the factors were loaded, so that the recorded bytes are those the saved
    // factors belong to. Loading factors without this would leave the record describing an older
    // image.
    step.workedFrom().take(kind, index, held);
}

namespace {

// The factor field of the radiometric images a meter type uses.
bool factorModeOf(short meterType, Colorimeter::ColorimeterFactorMode &mode)
{
    // Types 100 and 101 share one field and 102 has its own. For another type the mode stays
    // untouched and the result is false, so a caller must test it before using the mode.
    if (meterType == 100 || meterType == 101) {
        mode = Colorimeter::FactorMode0;
        return true;
    }
    if (meterType == 102) {
        mode = Colorimeter::FactorMode1;
        return true;
    }
    return false;
}

Colorimeter::AbsoluteCalibrationStep *absoluteStepOf(Meter::CalibrationStepPtr const &step)
{
    // Asks Qt's meta-object for the interface by its identifier. The pointer that comes back
    // already points to that interface, so the static_cast from void is right; a step without the
    // interface gives null.
    void *cast = step ? step->qt_metacast(Colorimeter_AbsoluteCalibrationStep_iid) : nullptr;
    return static_cast<Colorimeter::AbsoluteCalibrationStep *>(cast);
}

// The factors an element's image holds before the calibration.
struct HeldFactors
{
    double photometric;
    Spectrane::XYZ chromaticity;
};

// The image editors a step's element is calibrated in: its aperture's or its
// accessory's (a filter is an add-on accessory), and for a primary accessory
// aperture 0's besides, whose image its calibration also keeps.
struct ElementEditors
{
    Colorimeter::IAccessoryRadiometricCorrectionEditor *accessory = nullptr;
    Colorimeter::IApertureRadiometricCorrectionEditor *aperture = nullptr;
    // The same object as whichever of the two above was found, for the calls that do not depend on
    // the kind of element.
    Colorimeter::IRadiometricCorrectionEditor *editor = nullptr;
    Colorimeter::IApertureRadiometricCorrectionEditor *firstAperture = nullptr;

    // False for an element of no such kind.
    bool find(KVMeterParts &parts, Colorimeter::CalibrationElementType type, short index)
    {
        // True says only that the kind is known. The editor pointers may still be null, so hold
        // has to be asked before one is used.
        if (type == Colorimeter::ApertureElement)
            editor = aperture = parts.elements().apertureCorrectionEditor(index);
        else if (type == Colorimeter::AccessoryElement || type == Colorimeter::FilterElement)
            editor = accessory = parts.elements().accessoryCorrectionEditor(index);
        else
            return false;
        // A filter or an aperture leaves this null, and hold asks for it only with a primary
        // accessory.
        if (type == Colorimeter::AccessoryElement)
            firstAperture = parts.elements().apertureCorrectionEditor(0);
        return true;
    }

    // Whether the images are there: without aperture 0's a primary
    // accessory's calibration would change the meter and then fail.
    bool hold(Colorimeter::CalibrationElementType type) const
    {
        return editor && !editor->isEmpty()
            && (type != Colorimeter::AccessoryElement
                || (firstAperture && !firstAperture->isEmpty()));
    }

    // Needs a successful hold first: when there is no aperture editor, the accessory's is used
    // without a test.
    HeldFactors heldFactors(Colorimeter::ColorimeterFactorMode mode) const
    {
        if (aperture)
            return { aperture->absolutePhotometricIntensityFactor(mode),
                     aperture->chromaticityFactor() };
        return { accessory->absolutePhotometricIntensityFactor(mode),
                 accessory->chromaticityFactor() };
    }
};

// The image's time and wavelengths: those of the reading and of the
// meter's primary sensor.
void describeImage(Colorimeter::IRadiometricCorrectionEditor &editor,
                   KVConfiguration const &configuration, QDateTime const &timeStamp)
{
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    editor.setTimeStamp(timeStamp, 1);
    editor.setStartWavelength(configuration.nominalStartWavelength(primary));
    editor.setEndWavelength(configuration.nominalEndWavelength(primary));
    editor.setWavelengthDelta(configuration.nominalWavelengthDelta(primary));
}

// The first factor a corrected step worked out that the image cannot take
// (as a number the image holds, and against the factor it held), said;
// empty when it takes them all.
QString workedFactorRefusal(KVAbsoluteCalibrationStep const &absolute, QString const &element,
                            bool accessory, HeldFactors const &held)
{
    // The chromaticity set lists the accessories, not the apertures.
    auto chromaticityPlace = [&](QString const &column) {
        return accessory ? WorkedValues::chromaticityPlace(element, column)
                         : WorkedValues::FactorPlace();
    };
    // Y is not checked below, because compute fixes it at 1.
    Spectrane::XYZ const chromaticity = absolute.chromaticityFactors();
    // Photometric, X, then Z: the first refusal ends the search, so the message names one factor
    // even when several are bad.
    QString refusal = WorkedValues::factorRefusal(
        KVAbsoluteCalibration::tr("the photometric factor"), absolute.correctionFactor(),
        held.photometric, WorkedValues::photometricPlace(element));
    if (refusal.isEmpty())
        refusal = WorkedValues::factorRefusal(
            KVAbsoluteCalibration::tr("the X chromaticity factor"), chromaticity.X(),
            held.chromaticity.X(), chromaticityPlace(QStringLiteral("Red")));
    if (refusal.isEmpty())
        refusal = WorkedValues::factorRefusal(
            KVAbsoluteCalibration::tr("the Z chromaticity factor"), chromaticity.Z(),
            held.chromaticity.Z(), chromaticityPlace(QStringLiteral("Blue")));
    return refusal;
}

} // namespace
} // namespace Internal

using namespace Internal;

// The process

KVAbsoluteCalibration::KVAbsoluteCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter)
    : KVElementCalibration(bundle, meter, QStringLiteral("AbsCal%1%2.txt"), Commit::BoundToMeter)
    , d(new KVAbsoluteCalibrationPrivate)
{
    d->meter = meter;
}

KVAbsoluteCalibration::~KVAbsoluteCalibration() = default;

bool KVAbsoluteCalibration::initialize()
{
    KVConfiguration *configuration = layer() ? layer()->session().config() : nullptr;
    // Emptied before the meter is tested, so that a closed meter or an empty configuration leaves
    // no steps of an earlier meter behind. That case still returns true, with an empty list.
    stepList().clear();
    bindToMeter();
    if (!isMeterOpen(layer()) || !configuration || configuration->isEmpty())
        return true;
    QList<QSharedPointer<Colorimeter::IAccessory>> const primary
        = configuration->primaryAccessories();
    // Primary accessories come first and add-ons after them, each group counting from 0 again.
    // Apertures get no step here.
    for (int i = 0; i < primary.size(); ++i)
        stepList().append(Meter::CalibrationStepPtr(
            new KVAbsoluteCalibrationStep(this, primary.at(i)->radiometricType(),
                                          Colorimeter::AccessoryElement, i, primary.at(i))));
    QList<QSharedPointer<Colorimeter::IAccessory>> const addOns = configuration->addOnAccessories();
    for (int i = 0; i < addOns.size(); ++i)
        stepList().append(Meter::CalibrationStepPtr(new KVAbsoluteCalibrationStep(
            this, addOns.at(i)->radiometricType(), Colorimeter::FilterElement, i, addOns.at(i))));
    return true;
}

bool KVAbsoluteCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    KVConfiguration *configuration = layer()->session().config();
    auto *absolute = stepAs<KVAbsoluteCalibrationStep>(step);
    if (!absolute)
        return reportError(layer(), -305, tr("Invalid absolute calibration setup"));
    Colorimeter::ColorimeterFactorMode mode = Colorimeter::NoFactorMode;
    // Tested before the element is selected, so that an unknown meter type or a step without an
    // element changes nothing on the meter.
    if (!factorModeOf(meter->meterType(), mode) || !absolute->element())
        return reportError(layer(), -300, tr("Invalid step"));
    short const i = absolute->element()->identifierIndex();
    if (!selectElement(*meter, absolute->elementType(), i))
        return reportError(layer(), -300, tr("Invalid step"));
    // The step has its old factors from now on, before any capture; measure may load them once
    // more.
    d->startFromHeld(*absolute, mode);
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    if (meter->meterType() == 102) {
        meter->setSpeed(configuration->defaultSpeedId());
    } else {
        meter->setColorimeterMode(Colorimeter::PhotometricMode);
        meter->setRange(0, primary);
        meter->setRangeMode(Colorimeter::AutomaticRange, primary);
    }
    // Keeps a user correction out of the reading, which would otherwise be worked into the new
    // factor.
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(average());
    meter->setExposureMode(Colorimeter::AutomaticExposure, primary);
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
    return true;
}

bool KVAbsoluteCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    // An abort asked for during an earlier capture must not count against this one.
    clearAbortRequest();
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    // Asks for the interface only, so a step of another class can be measured too; the records of
    // held images further down are kept for this file's own step class alone.
    Colorimeter::AbsoluteCalibrationStep *absolute = absoluteStepOf(step);
    if (!absolute || !absolute->element())
        return reportError(layer(), -300, tr("Invalid step"));
    short const i = absolute->element()->identifierIndex();
    // Selects the element again before each capture, since another step may have been set up in
    // the meantime.
    switch (absolute->elementType()) {
    case Colorimeter::ApertureElement:
        meter->setAperture(i);
        break;
    case Colorimeter::AccessoryElement:
        meter->setPrimaryAccessory(i);
        break;
    case Colorimeter::FilterElement:
        meter->setAddonAccessoryEnabled(i, true);
        break;
    default:
        return reportError(layer(), -300, tr("Invalid step"));
    }
    // The calibration starts from what the meter holds at its first
    // capture: a record another program changed since the meter opened
    // would be refused at Finish.
    if (auto *own = stepAs<KVAbsoluteCalibrationStep>(step)) {
        WorkedFrom::HeldImage kind = WorkedFrom::HeldImage::Accessory;
        short index = 0;
        // Called for kind and index only; the bytes are dropped, because the image may be read
        // anew in the next lines.
        d->heldImage(*own, kind, index);
        Colorimeter::ColorimeterFactorMode mode = Colorimeter::NoFactorMode;
        // The factors are loaded again only when the call gives something back and the meter type
        // is known; otherwise the step keeps those of its set-up. All this must come before the
        // capture, or reading and saved factors could belong to different images.
        if (!readImagesAfresh({ { kind, index } }).isEmpty()
            && factorModeOf(meter->meterType(), mode))
            d->startFromHeld(*own, mode);
    }
    bool const measured = meter->measure();
    if (measured) {
        // The meter measured with the image the host holds for it now.
        if (auto *own = stepAs<KVAbsoluteCalibrationStep>(step)) {
            WorkedFrom::HeldImage kind = WorkedFrom::HeldImage::Accessory;
            short index = 0;
            // Fetched anew after the capture and recorded beside the bytes taken by startFromHeld,
            // so the record knows both the image the factors came from and the one in place at the
            // capture.
            QByteArray const held = d->heldImage(*own, kind, index);
            own->workedFrom().captured(kind, index, held);
        }
        // Only a successful capture replaces the reading; after a failed one the step still has
        // its former reading.
        absolute->setReading(meter->reading());
    }
    return unlessAborted(measured);
}

bool KVAbsoluteCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    auto *absolute = stepAs<Colorimeter::AbsoluteCalibrationStep>(step);
    if (!absolute || !isValidStep(step))
        return reportError(layer(), -305, tr("Invalid step"));
    Meter::IReadingPtr const reading = absolute->reading();
    // A missing reading gives null here just as one of the wrong kind does, and both end in false
    // below without an error being reported.
    auto const *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    return counts && counts->tristimulus(Spectrane::CIE1931_2Degree).isValid();
}

bool KVAbsoluteCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                             CalibrationStage &stage)
{
    // Must stay first: the cast of the reading further down is used without a test and relies on
    // this check having passed.
    if (!runCalibrationChecks(step))
        return false;
    auto *absolute = stepAs<KVAbsoluteCalibrationStep>(step);
    if (!absolute || !absolute->element())
        return reportError(layer(), -305, tr("Invalid step"));
    Colorimeter::IColorimeter *meter = this->meter();
    KVConfiguration *configuration = layer()->session().config();
    Meter::IReadingPtr const reading = absolute->reading();
    Spectrane::Tristimulus const measured
        = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data())
              ->tristimulus(Spectrane::CIE1931_2Degree);

    // Without a light source there is no reference chromaticity; the red
    // and blue factors would be driven to zero.
    Spectrane::Spectrum const resampled = lampReference(*absolute, *configuration);
    if (!resampled.isValid())
        return reportError(layer(), -304, tr("Invalid lamp data"));
    // The same observer as for the measured values, since X, Y and Z of different observers could
    // not be set against each other.
    Spectrane::Tristimulus const reference = resampled.tristimulus(Spectrane::CIE1931_2Degree);

    Colorimeter::CalibrationElementType const type = absolute->elementType();
    short const i = absolute->element()->identifierIndex();
    // Editors, images and factor mode are all settled before the first change to an image, so
    // these refusals leave the editors as they were.
    ElementEditors editors;
    if (!editors.find(*layer(), type, i))
        return reportError(layer(), -300, tr("Invalid step"));
    if (!editors.hold(type))
        return reportError(layer(), -303, tr("Correction is not set"));
    Colorimeter::ColorimeterFactorMode mode = Colorimeter::NoFactorMode;
    if (!factorModeOf(meter->meterType(), mode))
        return reportError(layer(), -300, tr("Invalid step"));
    stage.title = absolute->title(0);
    // The reference is checked as typed and as the number the factor is
    // worked out from, in the meter's unit.
    QString const refused = WorkedValues::referenceRefusal(
        absolute->referenceValue(), absolute->referenceValueFactor(),
        absolute->referenceValueUnits(), absolute->radiometricType());
    if (!refused.isEmpty())
        return reportError(layer(), -305, WorkedValues::retypeReference(refused, stage.title));
    double value = absolute->referenceValue();
    // The same conversion referenceRefusal has just checked: 2500 with 1000 units to the meter's
    // own gives 2.5.
    if (absolute->referenceValueFactor() > 0.0)
        value /= absolute->referenceValueFactor();
    // Nothing goes to the meter when the factors cannot be computed.
    if (!(measured.Y() > 0.0))
        return reportError(layer(), -305, tr("Invalid reference value"));
    // Read before correct overwrites them in the editor; read afterwards, each new factor would be
    // compared with itself.
    HeldFactors const held = editors.heldFactors(mode);
    // The report's old factors are those of the image the commit compares
    // with the meter before it writes: what the meter holds at Finish.
    if (editors.aperture)
        absolute->initialize(editors.aperture, mode);
    else
        absolute->initialize(editors.accessory, mode);
    // Handed to the stage before the lines below make the first change to the editor.
    stage.remember(editors.editor);
    nameImage(*editors.editor, *configuration, i, *absolute->element());
    describeImage(*editors.editor, *configuration, reading->timeStamp());

    // Only accessory images get a type: primary for an accessory step, add-on for a filter.
    if (!editors.aperture)
        editors.editor->setType(type == Colorimeter::AccessoryElement
                                    ? Colorimeter::PrimaryAccessory
                                    : Colorimeter::AddonAccessory);
    // The pointer type picks the overload. It works from the factors still in the editor and, on
    // success, replaces them there.
    bool const corrected = editors.aperture
        ? absolute->correct(editors.aperture, mode, value, reference, measured)
        : absolute->correct(editors.accessory, mode, value, reference, measured);
    QString const element = absolute->element()->name();
    // The factors in the editor are unchanged in this case. The refusal repeats compute's
    // photometric formula, because the step holds no new factor to show.
    if (!corrected) {
        // The factor the reference would have given, said where the image
        // cannot take it; else the reference gave none.
        QString const refusal = WorkedValues::factorRefusal(
            tr("the photometric factor"),
            value / measured.Y() * (held.photometric > 0.0 ? held.photometric : 1.0),
            held.photometric, WorkedValues::photometricPlace(element));
        return reportError(layer(), -305,
                           refusal.isEmpty() ? tr("Invalid reference value")
                                             : WorkedValues::retypeOrCapture(refusal, stage.title));
    }
    // The editor already has the new factors here, but its bytes reach the stage only below, so a
    // refusal stages no image.
    QString const refusal = workedFactorRefusal(*absolute, element, !editors.aperture, held);
    if (!refusal.isEmpty())
        return reportError(layer(), -305, WorkedValues::retypeOrCapture(refusal, stage.title));
    writeImage(stage, type, i, editors.editor->data());
    // Passes on which image the factors were worked out from, so the stage can tell whether it is
    // still the one held.
    stage.workFrom(absolute->workedFrom());
    stage.keepsConfiguration = true;
    // Aperture 0's image goes along for a primary accessory only; hold has made sure that its
    // editor is there and not empty.
    if (type == Colorimeter::AccessoryElement)
        stage.copies.append({ indexedImageFileName(layer(), QStringLiteral("kvape"), 0),
                              editors.firstAperture->data() });
    return true;
}

bool KVAbsoluteCalibration::verify(Meter::CalibrationStepPtr const &step, int)
{
    Meter::IReadingPtr const reading = verifiedReading(step);
    // Asks for tristimulus values only, where the calibration checks need a full colorimeter
    // reading. A missing reading gives null and so false.
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    return tristimulus && !tristimulus->isEmpty();
}

bool KVAbsoluteCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                                Colorimeter::CalibrationMode mode)
{
    auto number = [](double value) { return QString::number(value, 'g', 6); };
    bool const detailed = verbosity() == Colorimeter::DetailedVerbosity;
    // Captures the locals by reference, so it may be called only while log is running.
    auto const factors = [&](QTextStream &out, KVAbsoluteCalibrationStep &step) {
        // Turns the measured value back into the unit of the typed reference, the reverse of the
        // division in stageCalibration: 2.5 in the meter's unit times 1000 is printed as 2500.
        QString const measured = number(step.measuredValue() * step.referenceValueFactor());
        QString const reference = number(step.referenceValue());
        // In the detailed line %2 stands before %1 because the reference is passed first. Changing
        // either the text or the argument order alone would swap the two numbers.
        if (detailed)
            out << QStringLiteral("Measured = %2, Reference = %1, Units = %3, Old C.Factor = %4, "
                                  "New C.Factor = %5\n")
                       .arg(reference, measured, step.referenceValueUnits(),
                            number(step.savedCorrectionFactor()), number(step.correctionFactor()));
        else
            out << QStringLiteral("Measured = %1, Reference = %2, Units = %3\n")
                       .arg(measured, reference, step.referenceValueUnits());
        out << '\n';
    };
    return writeElementReport(device, mode, QStringLiteral("Absolute calibration"),
                              QStringLiteral("Photometric"), steps, factors);
}

// The step

KVAbsoluteCalibrationStep::KVAbsoluteCalibrationStep(
    KVAbsoluteCalibration *process, Spectrane::RadiometricType type,
    Colorimeter::CalibrationElementType elementType, int index,
    QSharedPointer<Colorimeter::IOpticalElement> element)
    : KVElementCalibrationStep(process, type, elementType, index, std::move(element))
    , d(new KVAbsoluteCalibrationStepPrivate)
{ }

KVAbsoluteCalibrationStep::~KVAbsoluteCalibrationStep() = default;

double KVAbsoluteCalibrationStep::savedCorrectionFactor() const
{
    return d->savedFactor;
}

// Equal to the saved factor until correct has succeeded, so a report on a step not yet calibrated
// shows the same number twice.
double KVAbsoluteCalibrationStep::correctionFactor() const
{
    return d->factor;
}

// Const, yet it gives a changeable reference, as the record lies behind the d pointer. The process
// uses this to note the images while it sets up and measures a step.
WorkedFrom &KVAbsoluteCalibrationStep::workedFrom() const
{
    return d->workedFrom;
}

Spectrane::XYZ KVAbsoluteCalibrationStep::savedChromaticityFactors() const
{
    return d->savedChromaticity;
}

Spectrane::XYZ KVAbsoluteCalibrationStep::chromaticityFactors() const
{
    return d->chromaticity;
}

// One body for both kinds of correction, which offer the same two getters without needing a common
// base for them.
template<typename Correction>
bool KVAbsoluteCalibrationStep::load(Correction const *correction,
                                     Colorimeter::ColorimeterFactorMode mode)
{
    // Ones are set first, so a null correction leaves neutral factors that change nothing when
    // multiplied, and gives false.
    d->savedFactor = 1.0;
    d->savedChromaticity = Spectrane::XYZ(1.0, 1.0, 1.0);
    if (correction) {
        d->savedFactor = correction->absolutePhotometricIntensityFactor(mode);
        d->savedChromaticity = correction->chromaticityFactor();
    }
    // Drops the result of an earlier correct. Hence stageCalibration loads first and corrects
    // afterwards; the other way round the new factors would be lost.
    d->factor = d->savedFactor;
    d->chromaticity = d->savedChromaticity;
    return correction != nullptr;
}

bool KVAbsoluteCalibrationStep::initialize(
    Colorimeter::IAccessoryRadiometricCorrection const *correction,
    Colorimeter::ColorimeterFactorMode mode)
{
    return load(correction, mode);
}

bool KVAbsoluteCalibrationStep::initialize(
    Colorimeter::IApertureRadiometricCorrection const *correction,
    Colorimeter::ColorimeterFactorMode mode)
{
    return load(correction, mode);
}

template<typename Editor>
bool KVAbsoluteCalibrationStep::compute(Editor *editor, Colorimeter::ColorimeterFactorMode mode,
                                        double referenceValue,
                                        Spectrane::Tristimulus const &reference,
                                        Spectrane::Tristimulus const &measured)
{
    // Written as "not above 0" so that a reference that is not a number is refused as well, which
    // a plain "<= 0" would let through.
    if (!editor || !(referenceValue > 0.0) || !measured.isValid())
        return false;
    // The reading was taken with the held factors applied, so the new ones multiply them. Running
    // this twice on one editor would apply the ratio twice: 1.2 becomes 1.5 and then 1.875 at a
    // ratio of 1.25.
    double const f0 = editor->absolutePhotometricIntensityFactor(mode);
    Spectrane::XYZ const c0 = editor->chromaticityFactor();
    // Reference 100, measured 80 and held 1.2 give 1.25 * 1.2 = 1.5. A held factor not above 0
    // counts as 1, or the result could never leave 0.
    double const factor = (referenceValue / measured.Y()) * (f0 > 0.0 ? f0 : 1.0);
    // A measurement without luminance gives no factor the image could keep.
    if (!std::isfinite(factor) || !(factor > 0.0))
        return false;
    // The formulas below take the lamp's X and Z relative to a Y of 1, so only its colour enters
    // them and not its level.
    Spectrane::Tristimulus const normalised = reference.normalize();
    double x = c0.X() > 0.0 ? c0.X() : 1.0;
    // Lamp X 1.1, measured X 80 and Y 80 turn a held 1.0 into 1.1; with a measured X of 88 it
    // stays at 1.0. Without a measured X the held factor is kept, which avoids dividing by zero.
    if (measured.X() > 0.0)
        x = x * ((normalised.X() * measured.Y()) / measured.X());
    double z = c0.Z() > 0.0 ? c0.Z() : 1.0;
    if (measured.Z() > 0.0)
        z = z * ((normalised.Z() * measured.Y()) / measured.Z());
    // The last test before the editor is touched, so a false result leaves its factors whole. A
    // factor of 0 passes here and is left to workedFactorRefusal.
    if (!std::isfinite(x) || !std::isfinite(z))
        return false;
    // Y stays 1 because the photometric factor alone carries the luminance; another value would
    // correct it twice.
    Spectrane::XYZ const chromaticity(x, 1.0, z);
    editor->setAbsolutePhotometricIntensityFactor(mode, factor);
    editor->setChromaticityFactor(chromaticity);
    // The level kept beside the factor is the reference in the meter's own unit, as the caller has
    // already converted it.
    editor->setAbsolutePhotometricIntensityLevel(mode, referenceValue);
    // Copied into the step as well, where workedFactorRefusal and the report read them.
    d->factor = factor;
    d->chromaticity = chromaticity;
    return true;
}

// This overload and the next both run compute, so accessories and apertures follow one formula and
// differ only in the editor's type.
bool KVAbsoluteCalibrationStep::correct(Colorimeter::IAccessoryRadiometricCorrectionEditor *editor,
                                        Colorimeter::ColorimeterFactorMode mode,
                                        double referenceValue,
                                        Spectrane::Tristimulus const &reference,
                                        Spectrane::Tristimulus const &measured)
{
    return compute(editor, mode, referenceValue, reference, measured);
}

bool KVAbsoluteCalibrationStep::correct(Colorimeter::IApertureRadiometricCorrectionEditor *editor,
                                        Colorimeter::ColorimeterFactorMode mode,
                                        double referenceValue,
                                        Spectrane::Tristimulus const &reference,
                                        Spectrane::Tristimulus const &measured)
{
    return compute(editor, mode, referenceValue, reference, measured);
}

} // namespace Tovani
