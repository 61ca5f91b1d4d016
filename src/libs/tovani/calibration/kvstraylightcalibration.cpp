#include "kvstraylightcalibration.h"

#include "hardwareperformance.h"
#include "kvcalibrationbundle.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ireadings.h>

#include <QIODevice>
#include <QVector>

namespace Tovani {
namespace Internal {

class KVStraylightCalibrationPrivate
{
public:
    KVCalibrationBundle *bundle = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    KVStraylightCalibration *owner = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
    QVector<short> straylightPixels;
    short pixelsToAverage = 3;
    short average = 1;
};

class KVStraylightCalibrationStepPrivate
{
public:
    KVStraylightCalibrationStep *owner = nullptr;
    KVStraylightCalibration *process = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    QDateTime timeStamp;
    QVector<int> pixelData;
    int maximumPixelData = 0;
};

} // namespace Internal

using namespace Internal;

KVStraylightCalibration::KVStraylightCalibration(KVCalibrationBundle *bundle,
                                                 KVCommandLayer *colorimeter)
    : d(new KVStraylightCalibrationPrivate)
{
    d->bundle = bundle;
    d->colorimeter = colorimeter;
    d->owner = this;
    if (KVColorimeter *meter = meterOf(colorimeter)) {
        connect(meter, &Meter::IMeter::opened, this, &KVStraylightCalibration::processChanged);
        connect(meter, &Meter::IMeter::closed, this, &KVStraylightCalibration::processChanged);
    }
}

KVStraylightCalibration::~KVStraylightCalibration() = default;

QString KVStraylightCalibration::logFileName() const
{
    return reportFileName(d->colorimeter, QStringLiteral("HardwarePerformance%1%2.txt"));
}

int KVStraylightCalibration::errorCode()
{
    return 0;
}

QString KVStraylightCalibration::errorDescription()
{
    return QString();
}

Colorimeter::CalibrationVerbosity KVStraylightCalibration::verbosity() const
{
    return d->bundle ? d->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

bool KVStraylightCalibration::isCalibrationSupported() const
{
    return true;
}
bool KVStraylightCalibration::isVerificationSupported() const
{
    return false;
}
bool KVStraylightCalibration::isCalibrationInterdependentBetweenSteps() const
{
    return false;
}
bool KVStraylightCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}
QDateTime KVStraylightCalibration::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}
QList<Meter::CalibrationStepPtr> KVStraylightCalibration::steps() const
{
    return d->steps;
}
QList<QPair<QString, QString>> KVStraylightCalibration::setupParameters() const
{
    return Tovani::setupParameters(d->colorimeter, staticMetaObject.className());
}
short KVStraylightCalibration::average() const
{
    return d->average;
}
void KVStraylightCalibration::setAverage(short average)
{
    if (average != d->average)
        d->average = average;
}

bool KVStraylightCalibration::initialize()
{
    d->steps.clear();
    if (!isMeterOpen(d->colorimeter))
        return false;
    KVConfiguration *configuration = d->colorimeter->config();
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    if (configuration->modelNumber() == 610)
        d->straylightPixels = { 50, 70, 90 };
    else if (configuration->modelNumber() == 550)
        d->straylightPixels = { 30, 40, 50 };
    else
        d->straylightPixels.clear();
    d->steps.append(
        Meter::CalibrationStepPtr(new KVStraylightCalibrationStep(this, d->colorimeter, type)));
    return true;
}

bool KVStraylightCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *own = stepAs<KVStraylightCalibrationStep>(step);
    if (!own)
        return reportError(d->colorimeter, -305,
                           tr("Invalid exposure linearity calibration setup"));
    own->initialize();
    prepareMeter(d->colorimeter, d->average, ExposureSetting::Automatic);
    return true;
}

bool KVStraylightCalibration::resetData()
{
    return false;
}

bool KVStraylightCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *own = stepAs<KVStraylightCalibrationStep>(step);
    if (!own)
        return reportError(d->colorimeter, -300, tr("Invalid step"));
    return measureStep(d->colorimeter, own, staticMetaObject.className());
}

bool KVStraylightCalibration::verify(Meter::CalibrationStepPtr const &step, int index)
{
    return measure(step, index);
}

bool KVStraylightCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return false;
}

bool KVStraylightCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

bool KVStraylightCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(d->colorimeter))
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    if (!stepAs<Colorimeter::StraylightCalibrationStep>(step) || !isValidStep(step))
        return reportError(d->colorimeter, -305, tr("Invalid step"));
    return true;
}

bool KVStraylightCalibration::calibrate(Meter::CalibrationStepPtr const &step,
                                        QString const &folder)
{
    return commitOf(*this, d->colorimeter, &KVStraylightCalibration::stageCalibration)
        .calibrate(step, folder);
}

Colorimeter::CalibrationFinish
KVStraylightCalibration::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                           QString const &folder, bool calibrate,
                                           Colorimeter::CalibrationMode reportMode)
{
    return commitOf(*this, d->colorimeter, &KVStraylightCalibration::stageCalibration)
        .finish(steps, folder, calibrate, reportMode);
}

// Nothing of these checks goes into the meter: a finish writes the report.
bool KVStraylightCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                               CalibrationStage &)
{
    return runCalibrationChecks(step);
}

bool KVStraylightCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                                  Colorimeter::CalibrationMode mode)
{
    return writeHardwareReport(
        *this, d->colorimeter, device, mode, "Stray light report for %1 S/N %2",
        "Stray light completed on %1", steps, [](Meter::ICalibrationStep *entry) -> QString {
            auto *step = dynamic_cast<KVStraylightCalibrationStep *>(entry);
            if (!step)
                return QString();
            QString text = QStringLiteral("Maximum raw data =  %1\n\nStray light @ Pixel\n")
                               .arg(step->maximumPixelData());
            for (int i = 0; i < step->straylightPixelsCount(); ++i)
                text += QStringLiteral("                    %1 = (%2 / %3) = %4%\n")
                            .arg(step->straylightPixelIndex(short(i)))
                            .arg(step->straylightPixelData(short(i)))
                            .arg(step->maximumPixelData())
                            .arg(step->straylight(short(i)), 0, 'f', 2);
            return text;
        });
}

short KVStraylightCalibration::pixelsToAverage() const
{
    return d->pixelsToAverage;
}

void KVStraylightCalibration::setPixelsToAverage(short pixels)
{
    if (pixels != d->pixelsToAverage)
        d->pixelsToAverage = pixels;
}

int KVStraylightCalibration::straylightPixelsCount() const
{
    return d->straylightPixels.size();
}

short KVStraylightCalibration::straylightPixelIndex(short index) const
{
    return index >= 0 && index < d->straylightPixels.size() ? d->straylightPixels.at(index)
                                                            : short(0);
}

// The step

KVStraylightCalibrationStep::KVStraylightCalibrationStep(KVStraylightCalibration *process,
                                                         KVCommandLayer *colorimeter,
                                                         Spectrane::RadiometricType type)
    : Colorimeter::StraylightCalibrationStep(process, type)
    , d(new KVStraylightCalibrationStepPrivate)
{
    d->owner = this;
    d->process = process;
    d->colorimeter = colorimeter;
}

KVStraylightCalibrationStep::~KVStraylightCalibrationStep() = default;

bool KVStraylightCalibrationStep::initialize()
{
    return prepareStepSetup(d->colorimeter, ExposureSetting::Automatic,
                            staticMetaObject.className());
}

QString KVStraylightCalibrationStep::title(int) const
{
    return QString();
}

QDateTime KVStraylightCalibrationStep::timeStamp() const
{
    return d->timeStamp;
}

void KVStraylightCalibrationStep::setTimeStamp(QDateTime const &timeStamp)
{
    d->timeStamp = timeStamp;
}

bool KVStraylightCalibrationStep::correct()
{
    return false;
}

void KVStraylightCalibrationStep::onReadingChanging(int) { }

void KVStraylightCalibrationStep::onReadingChanged(int index)
{
    if (index != 0)
        return;
    int const count = straylightPixelsCount();
    d->maximumPixelData = 0;
    d->pixelData = QVector<int>(count, 0);
    auto *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(reading().data());
    if (!counts)
        return;
    QVector<int> const pixels = counts->pixels(Colorimeter::CorrectedPixelData);
    QVector<short> indices(count);
    for (int i = 0; i < count; ++i)
        indices[i] = straylightPixelIndex(short(i));
    d->maximumPixelData = maximumPixelOf(pixels);
    d->pixelData
        = straylightDataOf(pixels, indices, d->process ? d->process->pixelsToAverage() : short(3));
}

int KVStraylightCalibrationStep::maximumPixelData() const
{
    return d->maximumPixelData;
}

int KVStraylightCalibrationStep::straylightPixelsCount() const
{
    return d->process ? d->process->straylightPixelsCount() : 0;
}

short KVStraylightCalibrationStep::straylightPixelIndex(short index) const
{
    return d->process ? d->process->straylightPixelIndex(index) : short(0);
}

int KVStraylightCalibrationStep::straylightPixelData(short index) const
{
    return index >= 0 && index < d->pixelData.size() ? d->pixelData.at(index) : 0;
}

double KVStraylightCalibrationStep::straylight(short index) const
{
    if (index < 0 || index >= straylightPixelsCount())
        return 0.0;
    return straylightPercentage(straylightPixelData(index), maximumPixelData());
}

} // namespace Tovani
