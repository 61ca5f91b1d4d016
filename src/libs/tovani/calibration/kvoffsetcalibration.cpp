#include "kvoffsetcalibration.h"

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

class KVOffsetCalibrationPrivate
{
public:
    KVCalibrationBundle *bundle = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    KVOffsetCalibration *owner = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
    short average = 1;
};

class KVOffsetCalibrationStepPrivate
{
public:
    KVOffsetCalibrationStep *owner = nullptr;
    KVOffsetCalibration *process = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    QDateTime timeStamp;
    int darkOffset = 0;
    double temperature = 0.0;
    bool offsetMeasured = false;
};

} // namespace Internal

using namespace Internal;

KVOffsetCalibration::KVOffsetCalibration(KVCalibrationBundle *bundle, KVCommandLayer *colorimeter)
    : d(new KVOffsetCalibrationPrivate)
{
    d->bundle = bundle;
    d->colorimeter = colorimeter;
    d->owner = this;
    if (KVColorimeter *meter = meterOf(colorimeter)) {
        connect(meter, &Meter::IMeter::opened, this, &KVOffsetCalibration::processChanged);
        connect(meter, &Meter::IMeter::closed, this, &KVOffsetCalibration::processChanged);
    }
}

KVOffsetCalibration::~KVOffsetCalibration() = default;

QString KVOffsetCalibration::logFileName() const
{
    return reportFileName(d->colorimeter, QStringLiteral("HardwarePerformance%1%2.txt"));
}

int KVOffsetCalibration::errorCode()
{
    return 0;
}

QString KVOffsetCalibration::errorDescription()
{
    return QString();
}

Colorimeter::CalibrationVerbosity KVOffsetCalibration::verbosity() const
{
    return d->bundle ? d->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

bool KVOffsetCalibration::isCalibrationSupported() const
{
    return true;
}
bool KVOffsetCalibration::isVerificationSupported() const
{
    return false;
}
bool KVOffsetCalibration::isCalibrationInterdependentBetweenSteps() const
{
    return false;
}
bool KVOffsetCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}
QDateTime KVOffsetCalibration::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}
QList<Meter::CalibrationStepPtr> KVOffsetCalibration::steps() const
{
    return d->steps;
}
QList<QPair<QString, QString>> KVOffsetCalibration::setupParameters() const
{
    return Tovani::setupParameters(d->colorimeter, staticMetaObject.className());
}
short KVOffsetCalibration::average() const
{
    return d->average;
}
void KVOffsetCalibration::setAverage(short average)
{
    if (average != d->average)
        d->average = average;
}

bool KVOffsetCalibration::initialize()
{
    d->steps.clear();
    if (!isMeterOpen(d->colorimeter))
        return false;
    KVConfiguration *configuration = d->colorimeter->config();
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    d->steps.append(
        Meter::CalibrationStepPtr(new KVOffsetCalibrationStep(this, d->colorimeter, type)));
    return true;
}

bool KVOffsetCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *own = stepAs<KVOffsetCalibrationStep>(step);
    if (!own)
        return reportError(d->colorimeter, -305,
                           tr("Invalid exposure linearity calibration setup"));
    own->initialize();
    prepareMeter(d->colorimeter, d->average, ExposureSetting::Minimum);
    return true;
}

bool KVOffsetCalibration::resetData()
{
    return false;
}

bool KVOffsetCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *own = stepAs<KVOffsetCalibrationStep>(step);
    if (!own)
        return reportError(d->colorimeter, -300, tr("Invalid step"));
    if (!measureStep(d->colorimeter, own, staticMetaObject.className()))
        return false;
    // A reading without a dark pixel to count measured no offset.
    if (own->reading() && !own->isReadingValid())
        return reportError(d->colorimeter, -309,
                           tr("The reading has no dark pixel to count: the offset could not be "
                              "measured."));
    return true;
}

bool KVOffsetCalibration::verify(Meter::CalibrationStepPtr const &step, int index)
{
    return measure(step, index);
}

bool KVOffsetCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return false;
}

bool KVOffsetCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

bool KVOffsetCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    if (!stepAs<Colorimeter::OffsetCalibrationStep>(step) || !isValidStep(step))
        return reportError(d->colorimeter, -305, tr("Invalid step"));
    return true;
}

bool KVOffsetCalibration::calibrate(Meter::CalibrationStepPtr const &step, QString const &folder)
{
    return commitOf(*this, d->colorimeter, &KVOffsetCalibration::stageCalibration)
        .calibrate(step, folder);
}

Colorimeter::CalibrationFinish
KVOffsetCalibration::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                       QString const &folder, bool calibrate,
                                       Colorimeter::CalibrationMode reportMode)
{
    return commitOf(*this, d->colorimeter, &KVOffsetCalibration::stageCalibration)
        .finish(steps, folder, calibrate, reportMode);
}

// Nothing of these checks goes into the meter: a finish writes the report.
bool KVOffsetCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                           CalibrationStage &)
{
    return runCalibrationChecks(step);
}

bool KVOffsetCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                              Colorimeter::CalibrationMode mode)
{
    return writeHardwareReport(
        *this, d->colorimeter, device, mode, "Offset report for %1 S/N %2",
        "Offset completed on %1", steps, [](Meter::ICalibrationStep *entry) -> QString {
            auto *step = dynamic_cast<KVOffsetCalibrationStep *>(entry);
            if (!step)
                return QString();
            Colorimeter::CheckVerdict const verdict = Colorimeter::offsetVerdict(*step);
            // A capture that measured no offset has
            // none to print.
            QString const none = QStringLiteral("NA");
            return QStringLiteral("Offset = %1 @ temperature %2 °C\n")
                       .arg(verdict.passed ? QString::number(step->darkOffset()) : none,
                            verdict.passed ? QString::number(step->temperature(), 'g', 6) : none)
                + QLatin1Char('\n') + verdictLines(verdict);
        });
}

// The step

KVOffsetCalibrationStep::KVOffsetCalibrationStep(KVOffsetCalibration *process,
                                                 KVCommandLayer *colorimeter,
                                                 Spectrane::RadiometricType type)
    : Colorimeter::OffsetCalibrationStep(process, type)
    , d(new KVOffsetCalibrationStepPrivate)
{
    d->owner = this;
    d->process = process;
    d->colorimeter = colorimeter;
}

KVOffsetCalibrationStep::~KVOffsetCalibrationStep() = default;

bool KVOffsetCalibrationStep::initialize()
{
    return prepareStepSetup(d->colorimeter, ExposureSetting::Minimum, staticMetaObject.className());
}

QString KVOffsetCalibrationStep::title(int) const
{
    return QString();
}

QDateTime KVOffsetCalibrationStep::timeStamp() const
{
    return d->timeStamp;
}

void KVOffsetCalibrationStep::setTimeStamp(QDateTime const &timeStamp)
{
    d->timeStamp = timeStamp;
}

bool KVOffsetCalibrationStep::correct()
{
    return false;
}

void KVOffsetCalibrationStep::onReadingChanging(int) { }

void KVOffsetCalibrationStep::onReadingChanged(int index)
{
    if (index != 0)
        return;
    d->darkOffset = 0;
    d->temperature = 0.0;
    d->offsetMeasured = false;
    auto *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(reading().data());
    if (!counts)
        return;
    d->darkOffset = darkOffsetOf(counts->pixels(Colorimeter::DarkPixelData), &d->offsetMeasured);
    d->temperature = counts->temperature(0);
}

bool KVOffsetCalibrationStep::isReadingValid() const
{
    return Colorimeter::OffsetCalibrationStep::isReadingValid() && d->offsetMeasured;
}

int KVOffsetCalibrationStep::darkOffset() const
{
    return d->darkOffset;
}

double KVOffsetCalibrationStep::temperature() const
{
    return d->temperature;
}

} // namespace Tovani
