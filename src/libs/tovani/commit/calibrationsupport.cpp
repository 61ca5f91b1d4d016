/*
 * Supplies the pieces that calibration processes share: a clock that can be fixed, names built
 * from the instrument's model and serial number, error statuses and a table of the current
 * measurement settings. The helpers build on each other: meterOf() copes with a missing layer,
 * isMeterOpen() rests on it, and the session is read only after that check has passed. Text from
 * the instrument is cut at its first zero byte before it enters a name. The only state kept here
 * is the fixed time, which a mutex guards.
 */
#include "calibrationsupport.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/icolorimeter.h>
#include <colorimeter/iopticalelement.h>
#include <meter/safefilename.h>

#include <QCoreApplication>

#include <cmath>
#include <mutex>
#include <numbers/typednumber.h>

namespace Tovani {

namespace {

// Guards fixedTime, which now() and setFixedTime() may touch from different threads.
std::mutex clockLock;
QDateTime fixedTime;

} // namespace

QDateTime CalibrationClock::now()
{
    {
        std::lock_guard<std::mutex> guard(clockLock);
        // A default-constructed QDateTime is invalid, so the system clock applies until a time is
        // fixed, and again once a null time is set.
        if (fixedTime.isValid())
            return fixedTime;
    }
    return QDateTime::currentDateTime();
}

void CalibrationClock::setFixedTime(QDateTime const &time)
{
    std::lock_guard<std::mutex> guard(clockLock);
    fixedTime = time;
}

Colorimeter::IColorimeter *meterOf(KVMeterParts *layer)
{
    return layer ? layer->meter() : nullptr;
}

bool isMeterOpen(KVMeterParts *layer)
{
    Colorimeter::IColorimeter *meter = meterOf(layer);
    return meter && meter->isOpen();
}

QByteArray upToNul(QByteArray const &bytes)
{
    // For the bytes 'A', '1', 0, 0 the index is 2 and "A1" is left; a zero in first place gives an
    // empty result.
    int const end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

QString latin1UpToNul(QByteArray const &bytes)
{
    return QString::fromLatin1(upToNul(bytes));
}

QString instrumentStem(int modelNumber, QByteArray const &serialNumber)
{
    // Model 410 with a serial number that cleans to "A00001" gives "410A00001", with no separator
    // between the two.
    return QString::number(modelNumber) + Meter::safeFileNamePart(latin1UpToNul(serialNumber));
}

QString instrumentStem(KVMeterParts *layer)
{
    if (!isMeterOpen(layer))
        return QString();
    return instrumentStem(layer->session().modelNumber(), layer->session().serialNumber());
}

QString instrumentName(KVMeterParts *layer)
{
    if (!isMeterOpen(layer))
        return QString();
    // Both texts go into one arg() call, so a "%2" that happens to stand in the model text is not
    // taken for a place marker.
    return QStringLiteral("%1 %2").arg(latin1UpToNul(layer->session().model()),
                                       latin1UpToNul(layer->session().serialNumber()));
}

QString imageFileName(KVMeterParts *layer, QString const &extension)
{
    // Needs an open meter: the stem is empty otherwise, and only the dot and the extension would
    // remain.
    return instrumentStem(layer) + QLatin1Char('.') + extension;
}

QString indexedImageFileName(KVMeterParts *layer, QString const &extension, int index)
{
    // The index counts from 0 and the file number from 1: index 0 ends in "01", index 11 in "12".
    return imageFileName(layer, extension)
        + QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString reportFileName(KVMeterParts *layer, QString const &pattern)
{
    if (!isMeterOpen(layer))
        return QString();
    // The model number goes in first and is digits only, so it cannot add a marker; the serial
    // number goes in last, so its text is not searched for markers.
    return pattern.arg(layer->session().modelNumber())
        .arg(Meter::safeFileNamePart(latin1UpToNul(layer->session().serialNumber())));
}

bool reportError(KVMeterParts *layer, qint64 code, QString const &text)
{
    Colorimeter::IColorimeter *meter = meterOf(layer);
    if (!meter)
        return false;
    return meter->setStatus(Meter::MeterStatus::Error, code, text, CalibrationClock::now());
}

bool checkStorageFolder(KVMeterParts *layer, QString const &folder, char const *context)
{
    if (Meter::isUsableStorageFolder(folder))
        return true;
    // The status goes through reportError(), so without a meter the refusal is still returned but
    // nothing is recorded.
    return reportError(layer, -305,
                       QCoreApplication::translate(context, "Invalid calibration folder"));
}

QList<QPair<QString, QString>> setupParameters(KVMeterParts *layer, char const *context)
{
    QList<QPair<QString, QString>> rows;
    Colorimeter::IColorimeter *meter = meterOf(layer);
    if (!meter || !meter->isOpen())
        return rows;
    auto tr = [context](char const *text) { return QCoreApplication::translate(context, text); };
    Colorimeter::SensorId const sensor = Colorimeter::PrimarySensor;
    short const type = meter->meterType();
    short const aperture = meter->currentAperture();
    short const accessory = meter->currentPrimaryAccessory();
    short const range = meter->currentRange(sensor);
    short const speed = meter->currentSpeed();
    short const highestRange = meter->maximumRangeIndex(sensor);
    double const minimum = meter->minimumExposure(sensor);
    bool const automatic = meter->exposureMode(sensor) == Colorimeter::AutomaticExposure;
    QStringList const filters = meter->selectedAddonAccessoryNames();

    rows.append({ tr("Aperture"), meter->apertureName(aperture) });
    rows.append({ tr("Accessory"), meter->accessoryName(accessory) });
    rows.append(
        { tr("Filters"),
          filters.isEmpty() ? QStringLiteral("None") : filters.join(QStringLiteral(", ")) });
    // Type 102 is described by its speed, the other types by their range, which reads "Automatic"
    // under automatic exposure whatever range is current.
    if (type == 102)
        rows.append({ tr("Speed"), meter->speedName(speed) });
    else
        rows.append({ tr("Range"), automatic ? tr("Automatic") : meter->rangeName(range, sensor) });
    if (automatic) {
        rows.append({ tr("Exposure"), tr("Automatic") });
    } else {
        // A meter that is not type 102 and whose highest range index is 0 shows its minimum
        // exposure instead of the set one. The value is in seconds and shown in milliseconds:
        // 0.025 becomes 25.
        double const seconds = type == 102 || highestRange != 0 ? meter->exposure(sensor) : minimum;
        rows.append(
            { tr("Exposure"),
              tr("%1 msec(s).").arg(Numbers::TypedNumber::numberText(seconds * 1000.0, 'g', 6)) });
    }
    // A mode outside -1 to 4 adds no Sync row, so callers cannot count on a fixed number of rows.
    switch (int(meter->syncMode())) {
    case -1:
        rows.append({ tr("Sync"), tr("None") });
        break;
    case 0:
        rows.append({ tr("Sync"), tr("Automatic") });
        break;
    case 1:
        rows.append(
            { tr("Sync"),
              tr("%1 Hz.").arg(Numbers::TypedNumber::numberText(meter->syncFrequency(), 'f', 2)) });
        break;
    case 2:
        rows.append({ tr("Sync"), tr("NTSC") });
        break;
    case 3:
        rows.append({ tr("Sync"), tr("PAL") });
        break;
    case 4:
        rows.append({ tr("Sync"), tr("CINEMA") });
        break;
    default:
        break;
    }
    short const average = meter->average();
    if (type == 102) {
        rows.append({ tr("Average"),
                      tr("%1 %2").arg(average).arg(average > 1 ? QStringLiteral("measurements.")
                                                               : QStringLiteral("measurement.")) });
    } else {
        // The average is passed as the count for "%n", which lets a translation choose its plural
        // form.
        rows.append({ tr("Exposure Multiplier"),
                      QCoreApplication::translate(context, "%n", nullptr, average) });
    }
    return rows;
}

Spectrane::RadiometricType defaultRadiometricType(KVConfiguration const *configuration)
{
    if (!configuration)
        return Spectrane::RadiometricTypeUnspecified;
    QSharedPointer<Colorimeter::IAccessory> const accessory
        = configuration->defaultPrimaryAccessory();
    return accessory ? accessory->radiometricType() : Spectrane::RadiometricTypeUnspecified;
}

KVConfiguration *openConfiguration(KVMeterParts *layer)
{
    if (!isMeterOpen(layer))
        return nullptr;
    KVConfiguration *configuration = layer->session().config();
    return configuration && !configuration->isEmpty() ? configuration : nullptr;
}

bool fuzzyEqualOnePlus(double a, double b)
{
    // A relative comparison with 0 would accept nothing but 0 itself, hence the shift by 1. With a
    // = 0, b = 1e-13 gives about 0.1 <= 1 and counts as equal, while b = 1e-11 gives about 10 and
    // does not. Close to -1 the shifted values approach 0 and the test becomes strict again.
    double const x = 1.0 + a;
    double const y = 1.0 + b;
    return std::abs(x - y) * 1000000000000.0 <= qMin(std::abs(x), std::abs(y));
}

} // namespace Tovani
