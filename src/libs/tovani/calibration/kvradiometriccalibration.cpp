#include "kvradiometriccalibration.h"

#include "internal/workedvalues.h"
#include "kvcalibrationbundle.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/iopticalelement.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/lampdata.h>
#include <spectrane/spectra/interpolation.h>

#include <QIODevice>
#include <QPointer>
#include <QTextStream>

#include <atomic>

namespace Tovani {
namespace Internal {

class KVRadiometricCalibrationPrivate
{
public:
    short average = 1;
    std::atomic<bool> abortRequested { false };
    int errorCode = 0;
    KVCalibrationBundle *bundle = nullptr;
    KVCommandLayer *meter = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
};

class KVRadiometricCalibrationStepPrivate
{
public:
    // Null once the process is gone (a step an editor keeps may outlive it).
    QPointer<KVRadiometricCalibration> process;
    QSharedPointer<KVRadiometricCorrection> correction;
};

} // namespace Internal

using namespace Internal;

// The process

KVRadiometricCalibration::KVRadiometricCalibration(KVCalibrationBundle *bundle,
                                                   KVCommandLayer *meter)
    : d(new KVRadiometricCalibrationPrivate)
{
    d->bundle = bundle;
    d->meter = meter;
}

KVRadiometricCalibration::~KVRadiometricCalibration() = default;

QString KVRadiometricCalibration::logFileName() const
{
    return reportFileName(d->meter, QStringLiteral("RelCal%1%2.txt"));
}

int KVRadiometricCalibration::errorCode()
{
    return d->errorCode;
}

QString KVRadiometricCalibration::errorDescription()
{
    return QString();
}

Colorimeter::CalibrationVerbosity KVRadiometricCalibration::verbosity() const
{
    return d->bundle ? d->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

bool KVRadiometricCalibration::isCalibrationSupported() const
{
    return d->bundle != nullptr;
}
bool KVRadiometricCalibration::isVerificationSupported() const
{
    return false;
}
bool KVRadiometricCalibration::isCalibrationInterdependentBetweenSteps() const
{
    return true;
}
bool KVRadiometricCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}
QDateTime KVRadiometricCalibration::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}
QList<Meter::CalibrationStepPtr> KVRadiometricCalibration::steps() const
{
    return d->steps;
}
QList<QPair<QString, QString>> KVRadiometricCalibration::setupParameters() const
{
    return Tovani::setupParameters(d->meter, staticMetaObject.className());
}
short KVRadiometricCalibration::average() const
{
    return d->average;
}
void KVRadiometricCalibration::setAverage(short average)
{
    d->average = average;
}

bool KVRadiometricCalibration::initialize()
{
    KVConfiguration *configuration = d->meter ? d->meter->config() : nullptr;
    d->steps.clear();
    if (!isMeterOpen(d->meter) || !configuration || configuration->isEmpty())
        return true;
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    auto correctionOf = [this](Colorimeter::CalibrationElementType element, short index) {
        QSharedPointer<Meter::IMeterCorrection> record;
        if (element == Colorimeter::ApertureElement)
            record = d->meter->apertureCorrection(index);
        else
            record = d->meter->accessoryCorrection(index);
        return record.dynamicCast<KVRadiometricCorrection>();
    };
    auto add = [&](Spectrane::RadiometricType radiometric,
                   Colorimeter::CalibrationElementType element, int index,
                   QSharedPointer<Colorimeter::IOpticalElement> const &optical, bool corrected) {
        auto *step = new KVRadiometricCalibrationStep(this, radiometric, element, index, optical);
        if (corrected)
            step->setCorrection(correctionOf(element, optical->identifierIndex()));
        d->steps.append(Meter::CalibrationStepPtr(step));
    };

    QList<QSharedPointer<Colorimeter::IBandwidth>> const bandwidths = configuration->bandwidths();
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
        if (primary.at(i) == standard)
            continue;
        add(primary.at(i)->radiometricType(), Colorimeter::AccessoryElement, i, primary.at(i),
            true);
    }
    QList<QSharedPointer<Colorimeter::IAccessory>> const addOns = configuration->addOnAccessories();
    for (int i = 0; i < addOns.size(); ++i)
        add(addOns.at(i)->radiometricType(), Colorimeter::FilterElement, i, addOns.at(i), true);
    return true;
}

bool KVRadiometricCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    KVConfiguration *configuration = d->meter->config();
    auto *radiometric = stepAs<Colorimeter::RadiometricCalibrationStep>(step);
    if (!radiometric)
        return reportError(d->meter, -305, tr("Invalid radiometric calibration setup"));
    if (!radiometric->element())
        return reportError(d->meter, -300, tr("Invalid step"));
    short const i = radiometric->element()->identifierIndex();
    switch (radiometric->elementType()) {
    case Colorimeter::ApertureElement:
        meter->setAperture(i);
        meter->clearAddonAccessories();
        break;
    case Colorimeter::AccessoryElement:
        meter->setPrimaryAccessory(i);
        meter->clearAddonAccessories();
        break;
    case Colorimeter::FilterElement:
        meter->clearAddonAccessories();
        meter->setAddonAccessoryEnabled(i, true);
        break;
    default:
        return reportError(d->meter, -300, tr("Invalid step"));
    }
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(d->average);
    meter->setExposureMode(Colorimeter::AutomaticExposure, Colorimeter::PrimarySensor);
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
    meter->setSpeed(configuration->defaultSpeedId());
    return true;
}

bool KVRadiometricCalibration::resetData()
{
    return false;
}

bool KVRadiometricCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    d->abortRequested = false;
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    auto *radiometric = stepAs<Colorimeter::RadiometricCalibrationStep>(step);
    if (!radiometric)
        return reportError(d->meter, -300, tr("Invalid step"));
    bool result = initialize(step) && meter->measure();
    if (result)
        radiometric->setReading(meter->reading());
    if (d->abortRequested)
        return reportError(d->meter, -301, tr("Calibration aborted by user."));
    return result;
}

bool KVRadiometricCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return !d->abortRequested.exchange(true);
}

bool KVRadiometricCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

bool KVRadiometricCalibration::calibrate(Meter::CalibrationStepPtr const &step,
                                         QString const &folder)
{
    return commitOf(*this, d->meter, &KVRadiometricCalibration::stageCalibration)
        .calibrate(step, folder);
}

Colorimeter::CalibrationFinish
KVRadiometricCalibration::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                            QString const &folder, bool calibrate,
                                            Colorimeter::CalibrationMode reportMode)
{
    return commitOf(*this, d->meter, &KVRadiometricCalibration::stageCalibration)
        .finish(steps, folder, calibrate, reportMode);
}

bool KVRadiometricCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                                CalibrationStage &stage)
{
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    auto *radiometric = stepAs<KVRadiometricCalibrationStep>(step);
    if (!radiometric || !isValidStep(step))
        return reportError(d->meter, -305, tr("Invalid step"));
    KVConfiguration *configuration = d->meter->config();
    if (!configuration || configuration->isEmpty())
        return false;
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    QSharedPointer<Colorimeter::LampData> const lamp = radiometric->lampData();
    Spectrane::Spectrum const reference = lamp
        ? Spectrane::Interpolation::linear(lamp->spectrum(),
                                           configuration->nominalStartWavelength(primary),
                                           configuration->nominalEndWavelength(primary),
                                           configuration->nominalWavelengthDelta(primary))
        : Spectrane::Spectrum();
    if (!reference.isValid())
        return reportError(d->meter, -304, tr("Invalid lamp data"));
    Colorimeter::CalibrationElementType const type = radiometric->elementType();
    if ((type != Colorimeter::ApertureElement && type != Colorimeter::AccessoryElement
         && type != Colorimeter::FilterElement)
        || !radiometric->element())
        return reportError(d->meter, -300, tr("Invalid step"));
    short const i = radiometric->element()->identifierIndex();
    bool const aperture = type == Colorimeter::ApertureElement;
    Colorimeter::Internal::IRadiometricCorrectionEditor *editor = nullptr;
    if (aperture)
        editor = d->meter->apertureCorrectionEditor(i);
    else
        editor = d->meter->accessoryCorrectionEditor(i);
    if (!editor || editor->isEmpty())
        return reportError(d->meter, -303, tr("Correction is not set"));
    // An empty measured spectrum would divide the reference to nothing and
    // the instrument would keep a correction of zeros.
    Meter::IReadingPtr const reading = radiometric->reading();
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    QSharedPointer<Spectrane::Spectrum> const measured
        = spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    if (!measured || !measured->isValid())
        return reportError(d->meter, -300, tr("Invalid reading"));
    QDateTime const time = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data())
        ? reading->timeStamp()
        : CalibrationClock::now();

    Spectrane::Spectrum const correction = (reference * editor->spectrum()) / *measured;
    stage.title = radiometric->title(0);
    // Every value of the new correction is one the image can keep. Its
    // shape follows the light source's against the sensor's, decades apart
    // at the ends of the range, so no point is held against the one before.
    for (int k = 0; k < correction.length(); ++k) {
        QString const refusal = WorkedValues::valueRefusal(
            tr("the correction at %1 nm").arg(WorkedValues::shown(correction.wavelength(k))),
            correction.at(k), true);
        if (!refusal.isEmpty())
            return reportError(d->meter, -305,
                               tr("%1 Choose the light source of %2 again, or capture it again.")
                                   .arg(refusal, stage.title));
    }
    stage.remember(editor);
    editor->setSpectrum(correction);
    editor->setSerialNumber(configuration->serialNumber());
    editor->setModel(configuration->model());
    editor->setIdentifier(QByteArray::number(i));
    editor->setName(QString::fromLatin1(radiometric->element()->name().toLatin1()));
    editor->setType(Colorimeter::NoAccessoryType);
    editor->setRadiometricType(Spectrane::RadiometricTypeUnspecified);
    editor->setTimeStamp(time, 0);
    stage.keepsConfiguration = true;
    QString const copy = indexedImageFileName(
        d->meter, aperture ? QStringLiteral("kvape") : QStringLiteral("kvacc"), i);
    if (aperture)
        stage.writeApertureCorrection(i, editor->data(), copy);
    else
        stage.writeAccessoryCorrection(i, editor->data(), copy);
    return true;
}

bool KVRadiometricCalibration::verify(Meter::CalibrationStepPtr const &step, int)
{
    KVColorimeter *meter = meterOf(d->meter);
    if (!meter || meter->accessoryType(meter->currentPrimaryAccessory()) != 0)
        return false;
    Meter::IReadingPtr const reading = step ? step->reading() : Meter::IReadingPtr();
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    return spectral && spectral->spectrum() && spectral->spectrum()->isValid();
}

bool KVRadiometricCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                                   Colorimeter::CalibrationMode mode)
{
    QDateTime const now = CalibrationClock::now();
    KVColorimeter *meter = meterOf(d->meter);
    if (mode != Colorimeter::CalibrateMode || !meter)
        return false;
    QTextStream out(&device);
    out.setCodec("UTF-8");
    out << formatHeader(
        QStringLiteral("Radiometric calibration report for %1 S/N %2")
            .arg(latin1UpToNul(meter->model()), latin1UpToNul(meter->serialNumber())));
    for (Meter::CalibrationStepPtr const &entry : steps) {
        auto *step = stepAs<KVRadiometricCalibrationStep>(entry);
        if (!step)
            continue;
        out << QStringLiteral("Radiometric Correction for %1: %2\n")
                   .arg(step->elementTypeName(),
                        step->element() ? step->element()->name() : QString())
            << '\n';
    }
    out << formatFooter(
        QStringLiteral("Radiometric calibration completed on %1").arg(now.toString(Qt::TextDate)));
    // A report that did not reach its device is no report.
    out.flush();
    return out.status() == QTextStream::Ok;
}

// The step

KVRadiometricCalibrationStep::KVRadiometricCalibrationStep(
    KVRadiometricCalibration *process, Spectrane::RadiometricType type,
    Colorimeter::CalibrationElementType elementType, int index,
    QSharedPointer<Colorimeter::IOpticalElement> element)
    : Colorimeter::RadiometricCalibrationStep(
        qobject_cast<Colorimeter::ICalibrationProcess *>(process), type, elementType, index,
        std::move(element))
    , d(new KVRadiometricCalibrationStepPrivate)
{
    d->process = process;
}

KVRadiometricCalibrationStep::~KVRadiometricCalibrationStep() = default;

bool KVRadiometricCalibrationStep::initialize()
{
    return false;
}

Colorimeter::CorrectionPtr KVRadiometricCalibrationStep::correction()
{
    return d->correction;
}

Colorimeter::CorrectionEditorPtr KVRadiometricCalibrationStep::correctionEditor()
{
    return d->correction;
}

void KVRadiometricCalibrationStep::setCorrection(QSharedPointer<KVRadiometricCorrection> correction)
{
    d->correction = std::move(correction);
}

} // namespace Tovani
