#include "kvresponsivitycalibration.h"

#include "hardwareperformance.h"
#include "kvcalibrationbundle.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/checkverdict.h>
#include <colorimeter/ireadings.h>

#include <QIODevice>
#include <QVector>

namespace Tovani {
namespace Internal {

class KVResponsivityCalibrationPrivate
{
public:
    KVCalibrationBundle *bundle = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    KVResponsivityCalibration *owner = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
    short average = 1;
};

class KVResponsivityCalibrationStepPrivate
{
public:
    KVResponsivityCalibrationStep *owner = nullptr;
    KVResponsivityCalibration *process = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    QDateTime timeStamp;
    int responsivity = 0;
    short responsivityPixel = 0;
};

} // namespace Internal

using namespace Internal;

KVResponsivityCalibration::KVResponsivityCalibration(KVCalibrationBundle *bundle,
                                                     KVCommandLayer *colorimeter)
    : d(new KVResponsivityCalibrationPrivate)
{
    d->bundle = bundle;
    d->colorimeter = colorimeter;
    d->owner = this;
    if (KVColorimeter *meter = meterOf(colorimeter)) {
        connect(meter, &Meter::IMeter::opened, this, &KVResponsivityCalibration::processChanged);
        connect(meter, &Meter::IMeter::closed, this, &KVResponsivityCalibration::processChanged);
    }
}

KVResponsivityCalibration::~KVResponsivityCalibration() = default;

QString KVResponsivityCalibration::logFileName() const
{
    return reportFileName(d->colorimeter, QStringLiteral("HardwarePerformance%1%2.txt"));
}

int KVResponsivityCalibration::errorCode()
{
    return 0;
}

QString KVResponsivityCalibration::errorDescription()
{
    return QString();
}

Colorimeter::CalibrationVerbosity KVResponsivityCalibration::verbosity() const
{
    return d->bundle ? d->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

bool KVResponsivityCalibration::isCalibrationSupported() const
{
    return true;
}
bool KVResponsivityCalibration::isVerificationSupported() const
{
    return false;
}
bool KVResponsivityCalibration::isCalibrationInterdependentBetweenSteps() const
{
    return false;
}
bool KVResponsivityCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}
QDateTime KVResponsivityCalibration::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}
QList<Meter::CalibrationStepPtr> KVResponsivityCalibration::steps() const
{
    return d->steps;
}
QList<QPair<QString, QString>> KVResponsivityCalibration::setupParameters() const
{
    return Tovani::setupParameters(d->colorimeter, staticMetaObject.className());
}
short KVResponsivityCalibration::average() const
{
    return d->average;
}
void KVResponsivityCalibration::setAverage(short average)
{
    if (average != d->average)
        d->average = average;
}

bool KVResponsivityCalibration::initialize()
{
    d->steps.clear();
    if (!isMeterOpen(d->colorimeter))
        return false;
    KVConfiguration *configuration = d->colorimeter->config();
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    d->steps.append(
        Meter::CalibrationStepPtr(new KVResponsivityCalibrationStep(this, d->colorimeter, type)));
    return true;
}

bool KVResponsivityCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *own = stepAs<KVResponsivityCalibrationStep>(step);
    if (!own)
        return reportError(d->colorimeter, -305,
                           tr("Invalid exposure linearity calibration setup"));
    own->initialize();
    prepareMeter(d->colorimeter, d->average, ExposureSetting::OneSecond);
    return true;
}

bool KVResponsivityCalibration::resetData()
{
    return false;
}

bool KVResponsivityCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *own = stepAs<KVResponsivityCalibrationStep>(step);
    if (!own)
        return reportError(d->colorimeter, -300, tr("Invalid step"));
    return measureStep(d->colorimeter, own, staticMetaObject.className());
}

bool KVResponsivityCalibration::verify(Meter::CalibrationStepPtr const &step, int index)
{
    return measure(step, index);
}

bool KVResponsivityCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return false;
}

bool KVResponsivityCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

bool KVResponsivityCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    if (!stepAs<Colorimeter::ResponsivityCalibrationStep>(step) || !isValidStep(step))
        return reportError(d->colorimeter, -305, tr("Invalid step"));
    return true;
}

bool KVResponsivityCalibration::calibrate(Meter::CalibrationStepPtr const &step,
                                          QString const &folder)
{
    return commitOf(*this, d->colorimeter, &KVResponsivityCalibration::stageCalibration)
        .calibrate(step, folder);
}

Colorimeter::CalibrationFinish
KVResponsivityCalibration::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                             QString const &folder, bool calibrate,
                                             Colorimeter::CalibrationMode reportMode)
{
    return commitOf(*this, d->colorimeter, &KVResponsivityCalibration::stageCalibration)
        .finish(steps, folder, calibrate, reportMode);
}

// Nothing of these checks goes into the meter: a finish writes the report.
bool KVResponsivityCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                                 CalibrationStage &)
{
    return runCalibrationChecks(step);
}

bool KVResponsivityCalibration::log(QIODevice &device,
                                    QList<Meter::CalibrationStepPtr> const &steps,
                                    Colorimeter::CalibrationMode mode)
{
    return writeHardwareReport(
        *this, d->colorimeter, device, mode, "Responsivity report for %1 S/N %2",
        "Responsivity completed on %1", steps, [](Meter::ICalibrationStep *entry) -> QString {
            auto *step = dynamic_cast<KVResponsivityCalibrationStep *>(entry);
            if (!step)
                return QString();
            // A capture that failed measured nothing: no value of an
            // earlier reading passes for its own.
            bool const captured = step->isCaptureValid();
            QString const none = QStringLiteral("NA");
            return QStringLiteral("Responsivity = %1 @ %2 pixel\n\n")
                       .arg(captured ? QString::number(step->responsivity()) : none,
                            captured ? QString::number(step->responsivityPixel()) : none)
                + verdictLines(Colorimeter::responsivityVerdict(*step));
        });
}

// The step

KVResponsivityCalibrationStep::KVResponsivityCalibrationStep(KVResponsivityCalibration *process,
                                                             KVCommandLayer *colorimeter,
                                                             Spectrane::RadiometricType type)
    : Colorimeter::ResponsivityCalibrationStep(process, type)
    , d(new KVResponsivityCalibrationStepPrivate)
{
    d->owner = this;
    d->process = process;
    d->colorimeter = colorimeter;
}

KVResponsivityCalibrationStep::~KVResponsivityCalibrationStep() = default;

bool KVResponsivityCalibrationStep::initialize()
{
    return prepareStepSetup(d->colorimeter, ExposureSetting::OneSecond,
                            staticMetaObject.className());
}

QString KVResponsivityCalibrationStep::title(int) const
{
    return QString();
}

QDateTime KVResponsivityCalibrationStep::timeStamp() const
{
    return d->timeStamp;
}

void KVResponsivityCalibrationStep::setTimeStamp(QDateTime const &timeStamp)
{
    d->timeStamp = timeStamp;
}

bool KVResponsivityCalibrationStep::correct()
{
    return false;
}

void KVResponsivityCalibrationStep::onReadingChanging(int) { }

void KVResponsivityCalibrationStep::onReadingChanged(int index)
{
    if (index != 0)
        return;
    d->responsivity = 0;
    d->responsivityPixel = 0;
    auto *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(reading().data());
    if (!counts)
        return;
    QPair<int, short> const peak = responsivityOf(counts->pixels(Colorimeter::CorrectedPixelData));
    d->responsivity = peak.first;
    d->responsivityPixel = peak.second;
}

int KVResponsivityCalibrationStep::minimumResponsivity() const
{
    return 3000;
}

bool KVResponsivityCalibrationStep::testResponsivity() const
{
    return responsivity() >= minimumResponsivity();
}

int KVResponsivityCalibrationStep::responsivity() const
{
    return d->responsivity;
}

short KVResponsivityCalibrationStep::responsivityPixel() const
{
    return d->responsivityPixel;
}

} // namespace Tovani
