#include "kvabsolutecalibration.h"

#include "internal/workedvalues.h"
#include "kvcalibrationbundle.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/iopticalelement.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/lampdata.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/interpolation.h>

#include <QIODevice>
#include <QPointer>
#include <QTextStream>

#include <atomic>
#include <cmath>

namespace Tovani {
namespace Internal {

class KVAbsoluteCalibrationPrivate
{
public:
    short average = 1;
    std::atomic<bool> abortRequested { false };
    int errorCode = 0;
    KVCalibrationBundle *bundle = nullptr;
    KVCommandLayer *meter = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
    // The meter the steps were made for.
    QString workedOn;
    // What the process's finishes wrote into the meter.
    WrittenImages written;

    // The element image a step works on, as the host holds it now, and
    // which image it is; empty for a step of no element.
    QByteArray heldImage(KVAbsoluteCalibrationStep const &step, WorkedFrom::HeldImage &kind,
                         short &index) const;
};

class KVAbsoluteCalibrationStepPrivate
{
public:
    // Null once the process is gone (a step an editor keeps may outlive it).
    QPointer<KVAbsoluteCalibration> process;
    QSharedPointer<KVChromaticityCorrection> correction;
    double factor = 1.0;
    double savedFactor = 1.0;
    Spectrane::XYZ chromaticity { 1.0, 1.0, 1.0 };
    Spectrane::XYZ savedChromaticity { 0.0, 0.0, 0.0 };
    // The element image the saved factors were read from, and the one the
    // meter held at the capture.
    WorkedFrom workedFrom;
};

QByteArray KVAbsoluteCalibrationPrivate::heldImage(KVAbsoluteCalibrationStep const &step,
                                                   WorkedFrom::HeldImage &kind, short &index) const
{
    if (!step.element())
        return QByteArray();
    index = step.element()->identifierIndex();
    if (step.elementType() == Colorimeter::ApertureElement) {
        kind = WorkedFrom::HeldImage::Aperture;
        QSharedPointer<Colorimeter::IApertureRadiometricCorrection> const image
            = meter->apertureCorrection(index);
        return image ? image->data() : QByteArray();
    }
    kind = WorkedFrom::HeldImage::Accessory;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const image
        = meter->accessoryCorrection(index);
    return image ? image->data() : QByteArray();
}

namespace {

// The factor field of the radiometric images a meter type uses.
bool factorModeOf(short meterType, Colorimeter::ColorimeterFactorMode &mode)
{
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
    void *cast = step ? step->qt_metacast(Colorimeter_AbsoluteCalibrationStep_iid) : nullptr;
    return static_cast<Colorimeter::AbsoluteCalibrationStep *>(cast);
}

} // namespace
} // namespace Internal

using namespace Internal;

// The process

KVAbsoluteCalibration::KVAbsoluteCalibration(KVCalibrationBundle *bundle, KVCommandLayer *meter)
    : d(new KVAbsoluteCalibrationPrivate)
{
    d->bundle = bundle;
    d->meter = meter;
}

KVAbsoluteCalibration::~KVAbsoluteCalibration() = default;

QString KVAbsoluteCalibration::logFileName() const
{
    return reportFileName(d->meter, QStringLiteral("AbsCal%1%2.txt"));
}

int KVAbsoluteCalibration::errorCode()
{
    return d->errorCode;
}

QString KVAbsoluteCalibration::errorDescription()
{
    return QString();
}

Colorimeter::CalibrationVerbosity KVAbsoluteCalibration::verbosity() const
{
    return d->bundle ? d->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

bool KVAbsoluteCalibration::isCalibrationSupported() const
{
    return d->bundle != nullptr;
}
bool KVAbsoluteCalibration::isVerificationSupported() const
{
    return false;
}
bool KVAbsoluteCalibration::isCalibrationInterdependentBetweenSteps() const
{
    return true;
}
bool KVAbsoluteCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}
QDateTime KVAbsoluteCalibration::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}
QList<Meter::CalibrationStepPtr> KVAbsoluteCalibration::steps() const
{
    return d->steps;
}
QList<QPair<QString, QString>> KVAbsoluteCalibration::setupParameters() const
{
    return Tovani::setupParameters(d->meter, staticMetaObject.className());
}
short KVAbsoluteCalibration::average() const
{
    return d->average;
}
void KVAbsoluteCalibration::setAverage(short average)
{
    d->average = average;
}

bool KVAbsoluteCalibration::initialize()
{
    KVConfiguration *configuration = d->meter ? d->meter->config() : nullptr;
    d->steps.clear();
    d->workedOn = instrumentName(d->meter);
    d->written.clear();
    if (!isMeterOpen(d->meter) || !configuration || configuration->isEmpty())
        return true;
    QList<QSharedPointer<Colorimeter::IAccessory>> const primary
        = configuration->primaryAccessories();
    for (int i = 0; i < primary.size(); ++i)
        d->steps.append(Meter::CalibrationStepPtr(
            new KVAbsoluteCalibrationStep(this, primary.at(i)->radiometricType(),
                                          Colorimeter::AccessoryElement, i, primary.at(i))));
    QList<QSharedPointer<Colorimeter::IAccessory>> const addOns = configuration->addOnAccessories();
    for (int i = 0; i < addOns.size(); ++i)
        d->steps.append(Meter::CalibrationStepPtr(new KVAbsoluteCalibrationStep(
            this, addOns.at(i)->radiometricType(), Colorimeter::FilterElement, i, addOns.at(i))));
    return true;
}

bool KVAbsoluteCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    KVConfiguration *configuration = d->meter->config();
    auto *absolute = stepAs<KVAbsoluteCalibrationStep>(step);
    if (!absolute)
        return reportError(d->meter, -305, tr("Invalid absolute calibration setup"));
    Colorimeter::ColorimeterFactorMode mode = Colorimeter::NoFactorMode;
    if (!factorModeOf(meter->meterType(), mode) || !absolute->element())
        return reportError(d->meter, -300, tr("Invalid step"));
    short const i = absolute->element()->identifierIndex();
    switch (absolute->elementType()) {
    case Colorimeter::ApertureElement: {
        meter->setAperture(i);
        meter->clearAddonAccessories();
        QSharedPointer<Colorimeter::IApertureRadiometricCorrection> const correction
            = d->meter->apertureCorrection(i);
        if (correction)
            absolute->initialize(correction.data(), mode);
        break;
    }
    case Colorimeter::AccessoryElement:
    case Colorimeter::FilterElement: {
        if (absolute->elementType() == Colorimeter::AccessoryElement) {
            meter->setPrimaryAccessory(i);
            meter->clearAddonAccessories();
        } else {
            meter->clearAddonAccessories();
            meter->setAddonAccessoryEnabled(i, true);
        }
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const correction
            = d->meter->accessoryCorrection(i);
        if (correction)
            absolute->initialize(correction.data(), mode);
        break;
    }
    default:
        return reportError(d->meter, -300, tr("Invalid step"));
    }
    WorkedFrom::HeldImage kind = WorkedFrom::HeldImage::Accessory;
    short index = 0;
    QByteArray const held = d->heldImage(*absolute, kind, index);
    absolute->workedFrom().take(kind, index, held);
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    if (meter->meterType() == 102) {
        meter->setSpeed(configuration->defaultSpeedId());
    } else {
        meter->setColorimeterMode(Colorimeter::PhotometricMode);
        meter->setRange(0, primary);
        meter->setRangeMode(Colorimeter::AutomaticRange, primary);
    }
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(d->average);
    meter->setExposureMode(Colorimeter::AutomaticExposure, primary);
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
    return true;
}

bool KVAbsoluteCalibration::resetData()
{
    return false;
}

bool KVAbsoluteCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    d->abortRequested = false;
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    Colorimeter::AbsoluteCalibrationStep *absolute = absoluteStepOf(step);
    if (!absolute || !absolute->element())
        return reportError(d->meter, -300, tr("Invalid step"));
    short const i = absolute->element()->identifierIndex();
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
        return reportError(d->meter, -300, tr("Invalid step"));
    }
    bool const measured = meter->measure();
    if (measured) {
        // The meter measured with the image the host holds for it now.
        if (auto *own = stepAs<KVAbsoluteCalibrationStep>(step)) {
            WorkedFrom::HeldImage kind = WorkedFrom::HeldImage::Accessory;
            short index = 0;
            QByteArray const held = d->heldImage(*own, kind, index);
            own->workedFrom().captured(kind, index, held);
        }
        absolute->setReading(meter->reading());
    }
    if (d->abortRequested)
        return reportError(d->meter, -301, tr("Calibration aborted by user."));
    return measured;
}

bool KVAbsoluteCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return !d->abortRequested.exchange(true);
}

bool KVAbsoluteCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

bool KVAbsoluteCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    auto *absolute = stepAs<Colorimeter::AbsoluteCalibrationStep>(step);
    if (!absolute || !isValidStep(step))
        return reportError(d->meter, -305, tr("Invalid step"));
    Meter::IReadingPtr const reading = absolute->reading();
    auto const *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    return counts && counts->tristimulus(Spectrane::CIE1931_2Degree).isValid();
}

bool KVAbsoluteCalibration::calibrate(Meter::CalibrationStepPtr const &step, QString const &folder)
{
    return commitOf(*this, d->meter, &KVAbsoluteCalibration::stageCalibration, d->workedOn,
                    &d->written)
        .calibrate(step, folder);
}

Colorimeter::CalibrationFinish
KVAbsoluteCalibration::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                         QString const &folder, bool calibrate,
                                         Colorimeter::CalibrationMode reportMode)
{
    return commitOf(*this, d->meter, &KVAbsoluteCalibration::stageCalibration, d->workedOn,
                    &d->written)
        .finish(steps, folder, calibrate, reportMode);
}

bool KVAbsoluteCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                             CalibrationStage &stage)
{
    if (!runCalibrationChecks(step))
        return false;
    auto *absolute = stepAs<KVAbsoluteCalibrationStep>(step);
    if (!absolute || !absolute->element())
        return reportError(d->meter, -305, tr("Invalid step"));
    KVColorimeter *meter = meterOf(d->meter);
    KVConfiguration *configuration = d->meter->config();
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    Meter::IReadingPtr const reading = absolute->reading();
    Spectrane::Tristimulus const measured
        = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data())
              ->tristimulus(Spectrane::CIE1931_2Degree);

    // Without a light source there is no reference chromaticity; the red
    // and blue factors would be driven to zero.
    QSharedPointer<Colorimeter::LampData> const lamp = absolute->lampData();
    Spectrane::Spectrum const resampled = lamp
        ? Spectrane::Interpolation::linear(lamp->spectrum(),
                                           configuration->nominalStartWavelength(primary),
                                           configuration->nominalEndWavelength(primary),
                                           configuration->nominalWavelengthDelta(primary))
        : Spectrane::Spectrum();
    if (!resampled.isValid())
        return reportError(d->meter, -304, tr("Invalid lamp data"));
    Spectrane::Tristimulus const reference = resampled.tristimulus(Spectrane::CIE1931_2Degree);

    Colorimeter::CalibrationElementType const type = absolute->elementType();
    short const i = absolute->element()->identifierIndex();
    Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *accessory = nullptr;
    Colorimeter::Internal::IApertureRadiometricCorrectionEditor *aperture = nullptr;
    Colorimeter::Internal::IRadiometricCorrectionEditor *editor = nullptr;
    if (type == Colorimeter::ApertureElement)
        editor = aperture = d->meter->apertureCorrectionEditor(i);
    else if (type == Colorimeter::AccessoryElement || type == Colorimeter::FilterElement)
        editor = accessory = d->meter->accessoryCorrectionEditor(i);
    else
        return reportError(d->meter, -300, tr("Invalid step"));
    // A primary accessory's calibration also keeps the image of aperture 0;
    // without it the calibration would change the meter and then fail.
    Colorimeter::Internal::IApertureRadiometricCorrectionEditor *firstAperture
        = type == Colorimeter::AccessoryElement ? d->meter->apertureCorrectionEditor(0) : nullptr;
    if (!editor || editor->isEmpty()
        || (type == Colorimeter::AccessoryElement && (!firstAperture || firstAperture->isEmpty())))
        return reportError(d->meter, -303, tr("Correction is not set"));
    Colorimeter::ColorimeterFactorMode mode = Colorimeter::NoFactorMode;
    if (!factorModeOf(meter->meterType(), mode))
        return reportError(d->meter, -300, tr("Invalid step"));
    stage.title = absolute->title(0);
    // The reference is checked as typed and as the number the factor is
    // worked out from, in the meter's unit.
    QString const refused = WorkedValues::referenceRefusal(
        absolute->referenceValue(), absolute->referenceValueFactor(),
        absolute->referenceValueUnits(), absolute->radiometricType());
    if (!refused.isEmpty())
        return reportError(d->meter, -305, WorkedValues::retypeReference(refused, stage.title));
    double value = absolute->referenceValue();
    if (absolute->referenceValueFactor() > 0.0)
        value /= absolute->referenceValueFactor();
    // Nothing goes to the meter when the factors cannot be computed.
    if (!(measured.Y() > 0.0))
        return reportError(d->meter, -305, tr("Invalid reference value"));
    double const heldFactor = aperture ? aperture->absolutePhotometricIntensityFactor(mode)
                                       : accessory->absolutePhotometricIntensityFactor(mode);
    Spectrane::XYZ const heldChromaticity
        = aperture ? aperture->chromaticityFactor() : accessory->chromaticityFactor();
    // The report's old factors are those of the image the commit compares
    // with the meter before it writes: what the meter holds at Finish.
    if (aperture)
        absolute->initialize(aperture, mode);
    else
        absolute->initialize(accessory, mode);
    stage.remember(editor);
    editor->setSerialNumber(configuration->serialNumber());
    editor->setModel(configuration->model());
    editor->setIdentifier(QByteArray::number(i));
    editor->setName(QString::fromLatin1(absolute->element()->name().toLatin1()));
    editor->setTimeStamp(reading->timeStamp(), 1);
    editor->setStartWavelength(configuration->nominalStartWavelength(primary));
    editor->setEndWavelength(configuration->nominalEndWavelength(primary));
    editor->setWavelengthDelta(configuration->nominalWavelengthDelta(primary));

    if (!aperture)
        editor->setType(type == Colorimeter::AccessoryElement ? Colorimeter::PrimaryAccessory
                                                              : Colorimeter::AddonAccessory);
    bool const corrected = aperture
        ? absolute->correct(aperture, mode, value, reference, measured)
        : absolute->correct(accessory, mode, value, reference, measured);
    // Every factor the image takes is checked before it is written: as a
    // number the image holds, and against the factor it held.
    QString const element = absolute->element()->name();
    WorkedValues::FactorPlace const photometric = WorkedValues::photometricPlace(element);
    // The chromaticity set lists the accessories, not the apertures.
    auto chromaticityPlace = [&](QString const &column) {
        return aperture ? WorkedValues::FactorPlace()
                        : WorkedValues::chromaticityPlace(element, column);
    };
    QString refusal;
    if (!corrected) {
        refusal = WorkedValues::factorRefusal(
            tr("the photometric factor"),
            value / measured.Y() * (heldFactor > 0.0 ? heldFactor : 1.0), heldFactor, photometric);
        if (refusal.isEmpty())
            return reportError(d->meter, -305, tr("Invalid reference value"));
    } else {
        Spectrane::XYZ const chromaticity = absolute->chromaticityFactors();
        refusal = WorkedValues::factorRefusal(
            tr("the photometric factor"), absolute->correctionFactor(), heldFactor, photometric);
        if (refusal.isEmpty())
            refusal = WorkedValues::factorRefusal(tr("the X chromaticity factor"), chromaticity.X(),
                                                  heldChromaticity.X(),
                                                  chromaticityPlace(QStringLiteral("Red")));
        if (refusal.isEmpty())
            refusal = WorkedValues::factorRefusal(tr("the Z chromaticity factor"), chromaticity.Z(),
                                                  heldChromaticity.Z(),
                                                  chromaticityPlace(QStringLiteral("Blue")));
    }
    if (!refusal.isEmpty())
        return reportError(d->meter, -305, WorkedValues::retypeOrCapture(refusal, stage.title));
    if (aperture)
        stage.writeApertureCorrection(i, editor->data(),
                                      indexedImageFileName(d->meter, QStringLiteral("kvape"), i));
    else
        stage.writeAccessoryCorrection(i, editor->data(),
                                       indexedImageFileName(d->meter, QStringLiteral("kvacc"), i));
    stage.workFrom(absolute->workedFrom());
    stage.keepsConfiguration = true;
    if (type == Colorimeter::AccessoryElement)
        stage.copies.append(
            { indexedImageFileName(d->meter, QStringLiteral("kvape"), 0), firstAperture->data() });
    return true;
}

bool KVAbsoluteCalibration::verify(Meter::CalibrationStepPtr const &step, int)
{
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter || meter->accessoryType(meter->currentPrimaryAccessory()) != 0)
        return false;
    Meter::IReadingPtr const reading = step ? step->reading() : Meter::IReadingPtr();
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    return tristimulus && !tristimulus->isEmpty();
}

bool KVAbsoluteCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                                Colorimeter::CalibrationMode mode)
{
    QDateTime const now = CalibrationClock::now();
    KVColorimeter *meter = meterOf(d->meter);
    if (mode != Colorimeter::CalibrateMode || !meter)
        return false;
    auto number = [](double value) { return QString::number(value, 'g', 6); };
    QTextStream out(&device);
    out.setCodec("UTF-8");
    out << formatHeader(
        QStringLiteral("Absolute calibration report for %1 S/N %2")
            .arg(latin1UpToNul(meter->model()), latin1UpToNul(meter->serialNumber())));
    bool const detailed = verbosity() == Colorimeter::DetailedVerbosity;
    for (Meter::CalibrationStepPtr const &entry : steps) {
        auto *step = stepAs<KVAbsoluteCalibrationStep>(entry);
        if (!step)
            continue;
        out << QStringLiteral("Photometric Correction for %1: %2\n")
                   .arg(step->elementTypeName(),
                        step->element() ? step->element()->name() : QString());
        QString const measured = number(step->measuredValue() * step->referenceValueFactor());
        QString const reference = number(step->referenceValue());
        if (detailed)
            out << QStringLiteral("Measured = %2, Reference = %1, Units = %3, Old C.Factor = %4, "
                                  "New C.Factor = %5\n")
                       .arg(reference, measured, step->referenceValueUnits(),
                            number(step->savedCorrectionFactor()),
                            number(step->correctionFactor()));
        else
            out << QStringLiteral("Measured = %1, Reference = %2, Units = %3\n")
                       .arg(measured, reference, step->referenceValueUnits());
        out << '\n';
    }
    out << formatFooter(
        QStringLiteral("Absolute calibration completed on %1").arg(now.toString(Qt::TextDate)));
    // A report that did not reach its device is no report.
    out.flush();
    return out.status() == QTextStream::Ok;
}

// The step

KVAbsoluteCalibrationStep::KVAbsoluteCalibrationStep(
    KVAbsoluteCalibration *process, Spectrane::RadiometricType type,
    Colorimeter::CalibrationElementType elementType, int index,
    QSharedPointer<Colorimeter::IOpticalElement> element)
    : Colorimeter::AbsoluteCalibrationStep(
        qobject_cast<Colorimeter::ICalibrationProcess *>(process), type, elementType, index,
        std::move(element))
    , d(new KVAbsoluteCalibrationStepPrivate)
{
    d->process = process;
}

KVAbsoluteCalibrationStep::~KVAbsoluteCalibrationStep() = default;

bool KVAbsoluteCalibrationStep::initialize()
{
    return false;
}

double KVAbsoluteCalibrationStep::savedCorrectionFactor() const
{
    return d->savedFactor;
}

double KVAbsoluteCalibrationStep::correctionFactor() const
{
    return d->factor;
}

Colorimeter::CorrectionPtr KVAbsoluteCalibrationStep::correction()
{
    return d->correction;
}

Colorimeter::CorrectionEditorPtr KVAbsoluteCalibrationStep::correctionEditor()
{
    return d->correction;
}

void KVAbsoluteCalibrationStep::setCorrection(QSharedPointer<KVChromaticityCorrection> correction)
{
    d->correction = std::move(correction);
}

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

template<typename Correction>
bool KVAbsoluteCalibrationStep::load(Correction const *correction,
                                     Colorimeter::ColorimeterFactorMode mode)
{
    d->savedFactor = 1.0;
    d->savedChromaticity = Spectrane::XYZ(1.0, 1.0, 1.0);
    if (correction) {
        d->savedFactor = correction->absolutePhotometricIntensityFactor(mode);
        d->savedChromaticity = correction->chromaticityFactor();
    }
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
    if (!editor || !(referenceValue > 0.0) || !measured.isValid())
        return false;
    double const f0 = editor->absolutePhotometricIntensityFactor(mode);
    Spectrane::XYZ const c0 = editor->chromaticityFactor();
    double const factor = (referenceValue / measured.Y()) * (f0 > 0.0 ? f0 : 1.0);
    // A measurement without luminance gives no factor the image could keep.
    if (!std::isfinite(factor) || !(factor > 0.0))
        return false;
    Spectrane::Tristimulus const normalised = reference.normalize();
    double x = c0.X() > 0.0 ? c0.X() : 1.0;
    if (measured.X() > 0.0)
        x = x * ((normalised.X() * measured.Y()) / measured.X());
    double z = c0.Z() > 0.0 ? c0.Z() : 1.0;
    if (measured.Z() > 0.0)
        z = z * ((normalised.Z() * measured.Y()) / measured.Z());
    if (!std::isfinite(x) || !std::isfinite(z))
        return false;
    Spectrane::XYZ const chromaticity(x, 1.0, z);
    editor->setAbsolutePhotometricIntensityFactor(mode, factor);
    editor->setChromaticityFactor(chromaticity);
    editor->setAbsolutePhotometricIntensityLevel(mode, referenceValue);
    d->factor = factor;
    d->chromaticity = chromaticity;
    return true;
}

bool KVAbsoluteCalibrationStep::correct(
    Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *editor,
    Colorimeter::ColorimeterFactorMode mode, double referenceValue,
    Spectrane::Tristimulus const &reference, Spectrane::Tristimulus const &measured)
{
    return compute(editor, mode, referenceValue, reference, measured);
}

bool KVAbsoluteCalibrationStep::correct(
    Colorimeter::Internal::IApertureRadiometricCorrectionEditor *editor,
    Colorimeter::ColorimeterFactorMode mode, double referenceValue,
    Spectrane::Tristimulus const &reference, Spectrane::Tristimulus const &measured)
{
    return compute(editor, mode, referenceValue, reference, measured);
}

} // namespace Tovani
