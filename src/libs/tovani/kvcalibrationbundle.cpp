/*
 * Keeps the calibration processes and correction factors of one meter in tables keyed by an
 * integer type, and hands them out through typed getters. A meter has to be set first; onOpened()
 * then builds the process table from the meter's type and model, and onClosed() empties both
 * tables. The meter is a plain pointer that this code does not delete, so it must be reset before
 * the meter goes away.
 */
#include "kvcalibrationbundle.h"

#include "internal/kvcolorimeterprivate.h"
#include "kvconfiguration.h"

#include <QMap>

namespace Tovani {
namespace Internal {

class KVCalibrationBundlePrivate
{
public:
    // Not owned, and null until setMeter() is given a meter.
    KVColorimeterPrivate *meter = nullptr;
    QMap<int, QSharedPointer<Meter::ICalibrationProcess>> processes;
    QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactors;
    QString user;
    // Raised at the end of onOpened(); lowered by onClosed() and when an earlier meter is
    // replaced.
    bool opened = false;
};

} // namespace Internal

namespace {

// Looks up a process and casts it to the interface asked for. A type missing from the table gives
// a null pointer, and so does a process that lacks the interface, so callers have one case to
// test.
template<typename Interface>
QSharedPointer<Interface>
process(QMap<int, QSharedPointer<Meter::ICalibrationProcess>> const &table, int type)
{
    return table.value(type).template dynamicCast<Interface>();
}

} // namespace

KVCalibrationBundle::KVCalibrationBundle()
    : d(new Internal::KVCalibrationBundlePrivate)
{ }

KVCalibrationBundle::~KVCalibrationBundle() = default;

QList<QByteArray> KVCalibrationBundle::supportedModels()
{
    return { "KV-410", "KV-510", "KV-550", "KV-610" };
}

// What was made for an earlier meter is dropped before the new pointer is stored, so the tables do
// not mix two meters. The user name is kept.
void KVCalibrationBundle::setMeter(Internal::KVColorimeterPrivate *meter)
{
    if (d->meter) {
        d->processes.clear();
        d->correctionFactors.clear();
        d->opened = false;
    }
    d->meter = meter;
}

Internal::KVColorimeterPrivate *KVCalibrationBundle::meter() const
{
    return d->meter;
}
QString KVCalibrationBundle::user() const
{
    return d->user;
}
void KVCalibrationBundle::setUser(QString const &user)
{
    d->user = user;
}
int KVCalibrationBundle::calibrationProcessCount() const
{
    return d->processes.size();
}

QList<QSharedPointer<Meter::ICalibrationProcess>>
KVCalibrationBundle::calibrationProcessList() const
{
    return d->processes.values();
}

QSharedPointer<Meter::ICalibrationProcess> KVCalibrationBundle::calibrationProcess(int type) const
{
    return d->processes.value(type);
}

int KVCalibrationBundle::correctionFactorsCount() const
{
    return d->correctionFactors.size();
}

QList<QSharedPointer<Meter::IMeterCorrectionFactors>>
KVCalibrationBundle::correctionFactorsList() const
{
    return d->correctionFactors.values();
}

QSharedPointer<Meter::IMeterCorrectionFactors>
KVCalibrationBundle::correctionFactors(int type) const
{
    return d->correctionFactors.value(type);
}

QSharedPointer<Colorimeter::IWavelengthConfiguration>
KVCalibrationBundle::wavelengthConfiguration() const
{
    return QSharedPointer<Colorimeter::IWavelengthConfiguration>();
}

// The literal is the key under which the process is found in the table, so it has to agree with
// the keys createProcesses() gives out. The same holds for the process getters below.
QSharedPointer<Colorimeter::IWavelengthCalibration>
KVCalibrationBundle::wavelengthCalibration() const
{
    return process<Colorimeter::IWavelengthCalibration>(d->processes, 5);
}

QSharedPointer<Colorimeter::IAbsoluteCalibration> KVCalibrationBundle::absoluteCalibration() const
{
    return process<Colorimeter::IAbsoluteCalibration>(d->processes, 9);
}

QSharedPointer<Colorimeter::IRadiometricCalibration>
KVCalibrationBundle::radiometricCalibration() const
{
    return process<Colorimeter::IRadiometricCalibration>(d->processes, 6);
}

QSharedPointer<Colorimeter::IExposureLinearityCalibration>
KVCalibrationBundle::exposureLinearityCalibration() const
{
    return process<Colorimeter::IExposureLinearityCalibration>(d->processes, 7);
}

QSharedPointer<Colorimeter::IRangeCalibration> KVCalibrationBundle::rangeCalibration() const
{
    return process<Colorimeter::IRangeCalibration>(d->processes, 8);
}

QSharedPointer<Colorimeter::IDarkCalibration> KVCalibrationBundle::darkCalibration() const
{
    return process<Colorimeter::IDarkCalibration>(d->processes, 1);
}

QSharedPointer<Colorimeter::IStraylightCalibration>
KVCalibrationBundle::straylightCalibration() const
{
    return process<Colorimeter::IStraylightCalibration>(d->processes, 4);
}

QSharedPointer<Colorimeter::IResponsivityCalibration>
KVCalibrationBundle::responsivityCalibration() const
{
    return process<Colorimeter::IResponsivityCalibration>(d->processes, 2);
}

QSharedPointer<Colorimeter::IOffsetCalibration> KVCalibrationBundle::offsetCalibration() const
{
    return process<Colorimeter::IOffsetCalibration>(d->processes, 3);
}

// Rebuilds the process table for the current meter. The meter's configuration is read here, so it
// must be loaded by then. Without a meter the table stays empty and the bundle is not marked as
// opened.
void KVCalibrationBundle::onOpened()
{
    d->processes.clear();
    if (!d->meter)
        return;
    d->processes = createProcesses(d->meter->config()->meterType(), d->meter->model());
    d->opened = true;
}

void KVCalibrationBundle::onClosed()
{
    d->processes.clear();
    d->correctionFactors.clear();
    d->opened = false;
}

// Both tests are needed: the flag tells that onOpened() ran to its end, the pointer that there is
// still a meter to work on.
bool KVCalibrationBundle::isOpenedForCalibration() const
{
    return d->opened && d->meter;
}

QMap<int, QSharedPointer<Meter::ICalibrationProcess>>
KVCalibrationBundle::createProcesses(short, QByteArray const &)
{
    return {};
}

} // namespace Tovani
