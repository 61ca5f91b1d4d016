/*
 * Supplies the shared behaviour of a calibration process and its steps: the process recognises its
 * own steps, frames log text and writes files, while a step keeps readings by index and the reason
 * a capture failed. A reading enters through setReading(), which runs the subclass hooks around
 * the store and then announces the change. Readings and failure reason share one mutex, released
 * before hooks run or signals go out.
 */
#include "icalibrationprocess.h"

#include "imeter.h"
#include "imeterconfiguration.h"
#include "internal/meterfiles.h"
#include "safefilename.h"

#include <QPointer>

#include <mutex>

namespace Meter {

namespace Internal {

// The mutex guards readings and captureFailure, but not process. It is not recursive, so code
// holding it must not call a step method that locks it again.
class ICalibrationStepPrivate
{
public:
    // A capture stores readings on its pool thread while the editors read
    // them on the main thread.
    mutable std::mutex mutex;
    QMap<int, QSharedPointer<IReading>> readings;
    QString captureFailure;
    // A step may outlive its process (an editor keeps what was captured
    // while the meter's processes are built anew): it then has none.
    QPointer<ICalibrationProcess> process;
};

} // namespace Internal

ICalibrationProcess::ICalibrationProcess()
    : QObject(nullptr)
{ }

ICalibrationProcess::~ICalibrationProcess() = default;

bool ICalibrationProcess::timeStampAvailable(CalibrationStepPtr const &) const
{
    return false;
}

QList<QPair<QString, QString>> ICalibrationProcess::setupParameters() const
{
    return {};
}

// Steps match by address, not by content; a null step is refused before steps() is asked.
bool ICalibrationProcess::isValidStep(CalibrationStepPtr const &step)
{
    if (!step)
        return false;
    for (CalibrationStepPtr const &own : steps()) {
        if (own.data() == step.data())
            return true;
    }
    return false;
}

QString ICalibrationProcess::formatHeader(QString const &text) const
{
    // The width counts the line feed: 79 dashes and the line break make 80 characters.
    QString const line = QStringLiteral("\n").rightJustified(80, QLatin1Char('-'));
    QString body = QStringLiteral("| ") + text;
    // Continues the bar on later lines: "a\nb" becomes "| a\n| b".
    body.replace(QLatin1Char('\n'), QStringLiteral("\n| "));
    return line + body + QLatin1Char('\n') + line;
}

QString ICalibrationProcess::formatFooter(QString const &text) const
{
    QString const marker = QStringLiteral("\n").rightJustified(5, QLatin1Char('*'));
    return QLatin1Char('\n') + text + QStringLiteral("\n\n") + marker + QLatin1Char('\n');
}

bool ICalibrationProcess::saveData(QByteArray const &data, QString const &folder,
                                   QString const &fileName, bool overwrite) const
{
    return Internal::saveFile(data, folder, fileName, overwrite);
}

// The serial and the extension go in through one arg() call, so a "%3" inside the serial cannot
// take the extension's place. Fails without writing when the meter or its configuration is null.
bool ICalibrationProcess::saveConfig(IMeter const *meter, QString const &folder,
                                     QString const &extension) const
{
    if (!meter)
        return false;
    QByteArray serial = meter->serialNumber();
    // Cuts a zero-padded serial at its first NUL: "A12\0\0" gives "A12".
    int const end = serial.indexOf('\0');
    if (end >= 0)
        serial.truncate(end);
    // The serial number comes from the instrument: it must not steer the file
    // out of the folder.
    QString const fileName
        = QStringLiteral("%1%2.%3")
              .arg(meter->modelNumber())
              .arg(safeFileNamePart(QString::fromLatin1(serial)), safeFileNamePart(extension));
    IMeterConfiguration const *configuration = meter->configuration();
    if (!configuration)
        return false;
    return saveData(configuration->data(), folder, fileName, false);
}

void ICalibrationProcess::processChanged()
{
    emit changed();
}

ICalibrationStep::ICalibrationStep(ICalibrationProcess *process)
    : QObject(nullptr)
    , d(new Internal::ICalibrationStepPrivate)
{
    d->process = process;
}

ICalibrationStep::~ICalibrationStep()
{
    delete d;
}

QString ICalibrationStep::title(int) const
{
    return QStringLiteral("Generic");
}

// Null once the process has been destroyed, so callers must test the result.
ICalibrationProcess *ICalibrationStep::calibration()
{
    return d->process;
}

// Counts map entries, null ones included. A single reading at index 2 gives 1, so the count is no
// bound for the indexes in use.
short ICalibrationStep::readingCount() const
{
    std::lock_guard<std::mutex> locker(d->mutex);
    return static_cast<short>(d->readings.size());
}

QSharedPointer<IReading> ICalibrationStep::reading() const
{
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        if (d->readings.isEmpty())
            return QSharedPointer<IReading>();
    }
    // Called after the lock is released, because reading(0) takes the same mutex. Gives null when
    // only other indexes are filled.
    return reading(0);
}

QSharedPointer<IReading> ICalibrationStep::reading(int index) const
{
    std::lock_guard<std::mutex> locker(d->mutex);
    return d->readings.value(index);
}

void ICalibrationStep::clearReadings()
{
    // Comes before the early return below, so a failure reason is dropped even when the step holds
    // no readings.
    setCaptureFailure(QString());
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        if (d->readings.isEmpty())
            return;
        d->readings.clear();
    }
    // Index -1 stands for all readings at once.
    emit readingChanged(-1);
}

QString ICalibrationStep::captureFailure() const
{
    std::lock_guard<std::mutex> locker(d->mutex);
    return d->captureFailure;
}

void ICalibrationStep::setCaptureFailure(QString const &reason)
{
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        if (d->captureFailure == reason)
            return;
        d->captureFailure = reason;
    }
    // Emitted unlocked, since a directly connected slot may call captureFailure(), which would
    // otherwise block on the mutex.
    emit captureFailureChanged();
}

// Looks at index 0 alone; readings at other indexes do not count.
bool ICalibrationStep::isCaptureValid() const
{
    return captureFailure().isEmpty() && isReadingValid();
}

void ICalibrationStep::setReading(QSharedPointer<IReading> const &reading)
{
    setReading(0, reading);
}

void ICalibrationStep::setReading(int index, QSharedPointer<IReading> const &reading)
{
    if (!supportsReadings())
        return;
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        // The reference is valid for this locked block only. The store below looks the index up
        // again, as the map may change while the hook runs.
        QSharedPointer<IReading> &entry = d->readings[index];
        // Setting the same object again runs no hook and sends no signal, even if its contents
        // have changed.
        if (entry.data() == reading.data())
            return;
    }
    // The step's own hooks run unlocked: they read the readings themselves.
    onReadingChanging(index);
    {
        std::lock_guard<std::mutex> locker(d->mutex);
        d->readings[index] = reading;
    }
    onReadingChanged(index);
    emit readingChanged(index);
}

bool ICalibrationStep::isReadingValid() const
{
    return isReadingValid(0);
}

bool ICalibrationStep::isReadingValid(int index) const
{
    if (!supportsReadings())
        return false;
    std::lock_guard<std::mutex> locker(d->mutex);
    // constFind() adds no entry for an unknown index, unlike operator[]; an entry holding null is
    // not valid either.
    auto const found = d->readings.constFind(index);
    return found != d->readings.constEnd() && !found.value().isNull();
}

void ICalibrationStep::onReadingChanging(int) { }

void ICalibrationStep::onReadingChanged(int) { }

} // namespace Meter
