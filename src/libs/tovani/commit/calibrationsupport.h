#pragma once

#include <meter/icalibrationprocess.h>
#include <spectrane/spectra/spectrum.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace Colorimeter {
class IColorimeter;
}

namespace Tovani {

class KVConfiguration;
class KVMeterParts;

// The time the calibration processes put into statuses, reports and images.
// Tests fix it so that a report or an image can be compared byte for byte.
class CalibrationClock
{
public:
    static QDateTime now();
    // A null time goes back to the system clock.
    static void setFixedTime(QDateTime const &time);
};

// The meter object the driver's parts serve; null without them.
Colorimeter::IColorimeter *meterOf(KVMeterParts *layer);
bool isMeterOpen(KVMeterParts *layer);

// The bytes up to the first zero byte (all of them when there is none).
QByteArray upToNul(QByteArray const &bytes);
QString latin1UpToNul(QByteArray const &bytes);

// "<model number><serial number>": the part of a file name that names the
// instrument. The serial number comes from the instrument and is cleaned by
// the suite's one rule, so that it cannot lead a file out of its folder.
QString instrumentStem(int modelNumber, QByteArray const &serialNumber);
// The stem of the open meter, "" while it is closed or missing.
QString instrumentStem(KVMeterParts *layer);
// "<model> <serial number>" of the open meter, as the lists of meters name
// it ("KV-410 A00001"); "" while it is closed or missing.
QString instrumentName(KVMeterParts *layer);
// "<stem>.<extension>" and "<stem>.<extension><index + 1, two digits>".
QString imageFileName(KVMeterParts *layer, QString const &extension);
QString indexedImageFileName(KVMeterParts *layer, QString const &extension, int index);
// A report pattern with %1 the model number and %2 the cleaned serial number;
// "" while the meter is closed or missing.
QString reportFileName(KVMeterParts *layer, QString const &pattern);

// Reports an error status on the meter with the calibration clock's time;
// always false, the result of a failed operation.
bool reportError(KVMeterParts *layer, qint64 code, QString const &text);

// The folder a calibration saves into must be a real place, by the suite's
// one rule for storage folders (Meter::isUsableStorageFolder). Anything else
// is refused with a status before the meter is changed.
bool checkStorageFolder(KVMeterParts *layer, QString const &folder, char const *context);

// The meter's current measurement settings as label and value texts, the
// same for every process; `context` is the translation context.
QList<QPair<QString, QString>> setupParameters(KVMeterParts *layer, char const *context);

// The radiometric type of the configuration's default primary accessory, or
// none.
Spectrane::RadiometricType defaultRadiometricType(KVConfiguration const *configuration);

// The configuration record of an open meter whose image has been read; null
// otherwise.
KVConfiguration *openConfiguration(KVMeterParts *layer);

// Qt's fuzzy comparison applied to 1 + a and 1 + b.
bool fuzzyEqualOnePlus(double a, double b);

// The step of a shared pointer as its class, null when it is another one.
template<typename Step> Step *stepAs(Meter::CalibrationStepPtr const &step)
{
    return dynamic_cast<Step *>(step.data());
}

} // namespace Tovani
