/*
 * Finishes a calibration as one whole: the steps are calibrated in list order, then a report is
 * built in memory and appended to the log file, stopping at the first failure with its cause in
 * the result. The wavelength part stores a sync frequency and a sensor element count. Its band
 * methods are defaults that hold no bands and refuse to store one.
 */
#include "icalibrationprocess.h"

#include <core/atomicfile.h>
#include <meter/safefilename.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace Colorimeter {

namespace Internal {

class IWavelengthCalibrationPrivate
{
public:
    double syncFrequency = 120.0;
    short sensorElements = 0;
};

} // namespace Internal

ICalibrationProcess::ICalibrationProcess() = default;

ICalibrationProcess::~ICalibrationProcess() = default;

QString ICalibrationProcess::stepTitle(Meter::CalibrationStepPtr const &step, int position)
{
    // A null step falls back to its number as well, so position 0 gives "Step 1".
    QString const title = step ? step->title(0) : QString();
    return title.isEmpty() ? QStringLiteral("Step %1").arg(position + 1) : title;
}

CalibrationFinish
ICalibrationProcess::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                       QString const &folder, bool calibrate,
                                       CalibrationMode reportMode)
{
    CalibrationFinish result;
    if (calibrate) {
        // An empty list is a failure only when calibrating; a report alone goes on to log() with
        // no steps.
        if (steps.isEmpty()) {
            result.cause = tr("No step is selected.");
            return result;
        }
        for (int i = 0; i < steps.size(); ++i) {
            // Nothing is rolled back on a failure: if the third step fails, the first two stay
            // calibrated and changedSteps holds their titles.
            if (!this->calibrate(steps.at(i), folder)) {
                result.cause = tr("%1 could not be calibrated.").arg(stepTitle(steps.at(i), i));
                return result;
            }
            result.changedSteps << stepTitle(steps.at(i), i);
        }
    }
    if (reportMode == NoCalibrationMode) {
        result.succeeded = true;
        return result;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The report is complete before the file is touched, so a log() that fails or writes nothing
    // leaves the old file as it was.
    if (!buffer.open(QIODevice::WriteOnly) || !log(buffer, steps, reportMode) || bytes.isEmpty()) {
        result.cause = tr("The report could not be made.");
        return result;
    }
    QString const name = logFileName();
    // A name that safeFileNamePart() would alter is refused, not corrected. The steps may be
    // calibrated by now, so a failed result can still list changed steps.
    if (folder.isEmpty() || name.isEmpty() || name != Meter::safeFileNamePart(name)) {
        result.cause = tr("There is no folder to keep the report in.");
        return result;
    }
    QString const path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    QByteArray previous;
    if (QFileInfo::exists(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly)) {
            QString const reason = old.errorString();
            result.cause
                = tr("The report %1 could not be read: %2")
                      .arg(path, reason.isEmpty() ? tr("the system gave no reason.") : reason);
            return result;
        }
        // The write below replaces the whole file, so the earlier reports are read in and written
        // back ahead of the new one.
        previous = old.readAll();
    }
    QString error;
    if (!QDir().mkpath(folder) || !Core::writeFileAtomically(path, previous + bytes, &error)) {
        // If mkpath() fails, the write is not tried and error stays empty, which selects the
        // folder message.
        result.cause = tr("The report %1 could not be written: %2")
                           .arg(path, error.isEmpty() ? tr("the folder cannot be made.") : error);
        return result;
    }
    result.reportPath = path;
    result.succeeded = true;
    return result;
}

IWavelengthCalibration::IWavelengthCalibration()
    : d(new Internal::IWavelengthCalibrationPrivate)
{ }

IWavelengthCalibration::~IWavelengthCalibration()
{
    delete d;
}

bool IWavelengthCalibration::allowAnyWavelength() const
{
    return false;
}

bool IWavelengthCalibration::registerBand(short, short, double)
{
    return false;
}

QSharedPointer<WavelengthCorrectionBand> IWavelengthCalibration::band(int)
{
    return {};
}

QList<QSharedPointer<WavelengthCorrectionBand>> IWavelengthCalibration::bands() const
{
    return {};
}

bool IWavelengthCalibration::setBand(int, WavelengthCorrectionBand const &)
{
    return false;
}

int IWavelengthCalibration::bandCount() const
{
    return 0;
}

int IWavelengthCalibration::indexOfBand(QSharedPointer<WavelengthCorrectionBand> const &) const
{
    return -1;
}

void IWavelengthCalibration::clearBands() { }

int IWavelengthCalibration::maximumBandCount() const
{
    return 0;
}

double IWavelengthCalibration::syncFrequency() const
{
    return d->syncFrequency;
}

void IWavelengthCalibration::setSyncFrequency(double frequency)
{
    // Compared as 1 + value, so that frequencies near 0 compare sensibly.
    double const a = 1.0 + d->syncFrequency;
    double const b = 1.0 + frequency;
    // With 120 stored, a is 121, so a new value within about 1.21e-10 of it counts as the same and
    // updateSetup() is not called.
    if (std::abs(a - b) * 1e12 <= qMin(std::abs(a), std::abs(b)))
        return;
    // Stored before the call, so that an override of updateSetup() reads the new value; its result
    // is dropped here.
    d->syncFrequency = frequency;
    updateSetup();
}

bool IWavelengthCalibration::updateSetup()
{
    return false;
}

short IWavelengthCalibration::sensorElements() const
{
    return d->sensorElements;
}

void IWavelengthCalibration::setSensorElements(short elements)
{
    d->sensorElements = elements;
}

} // namespace Colorimeter
