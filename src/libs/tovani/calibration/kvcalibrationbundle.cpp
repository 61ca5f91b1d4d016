#include "kvcalibrationbundle.h"

#include "kvabsolutecalibration.h"
#include "kvdarkcalibration.h"
#include "kvexposurelinearitycalibration.h"
#include "kvoffsetcalibration.h"
#include "kvradiometriccalibration.h"
#include "kvrangecalibration.h"
#include "kvresponsivitycalibration.h"
#include "kvstraylightcalibration.h"
#include "kvwavelengthcalibration.h"
#include "kvwavelengthconfiguration.h"
#include <tovani/archive/kvarchive.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <QMap>
#include <QThread>

#include <atomic>

namespace Tovani {
namespace Internal {

class KVCalibrationBundlePrivate
{
public:
    KVCommandLayer *meter = nullptr;
    QMap<int, QSharedPointer<Meter::ICalibrationProcess>> processes;
    QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactors;
    QSharedPointer<KVArchive> archive;
    QString user;
    // Read by the processes on the thread that runs them.
    std::atomic<int> verbosity { Colorimeter::SummaryVerbosity };
    bool opened = false;
};

} // namespace Internal

namespace {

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

void KVCalibrationBundle::empty()
{
    d->archive.reset();
    d->processes = {};
    d->correctionFactors = {};
    d->opened = false;
}

void KVCalibrationBundle::setMeter(KVCommandLayer *meter)
{
    if (d->meter)
        empty();
    d->meter = meter;
}

KVCommandLayer *KVCalibrationBundle::meter() const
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
    if (!d->meter)
        return {};
    return QSharedPointer<Colorimeter::IWavelengthConfiguration>(
        new KVWavelengthConfiguration(d->meter));
}

QSharedPointer<Colorimeter::IWavelengthCalibration>
KVCalibrationBundle::wavelengthCalibration() const
{
    return d->meter ? process<Colorimeter::IWavelengthCalibration>(d->processes, 5) : nullptr;
}

QSharedPointer<Colorimeter::IAbsoluteCalibration> KVCalibrationBundle::absoluteCalibration() const
{
    return d->meter ? process<Colorimeter::IAbsoluteCalibration>(d->processes, 9) : nullptr;
}

QSharedPointer<Colorimeter::IRadiometricCalibration>
KVCalibrationBundle::radiometricCalibration() const
{
    return d->meter ? process<Colorimeter::IRadiometricCalibration>(d->processes, 6) : nullptr;
}

QSharedPointer<Colorimeter::IExposureLinearityCalibration>
KVCalibrationBundle::exposureLinearityCalibration() const
{
    return d->meter ? process<Colorimeter::IExposureLinearityCalibration>(d->processes, 7)
                    : nullptr;
}

QSharedPointer<Colorimeter::IRangeCalibration> KVCalibrationBundle::rangeCalibration() const
{
    return d->meter ? process<Colorimeter::IRangeCalibration>(d->processes, 8) : nullptr;
}

QSharedPointer<Colorimeter::IDarkCalibration> KVCalibrationBundle::darkCalibration() const
{
    return d->meter ? process<Colorimeter::IDarkCalibration>(d->processes, 1) : nullptr;
}

QSharedPointer<Colorimeter::IStraylightCalibration>
KVCalibrationBundle::straylightCalibration() const
{
    return d->meter ? process<Colorimeter::IStraylightCalibration>(d->processes, 4) : nullptr;
}

QSharedPointer<Colorimeter::IResponsivityCalibration>
KVCalibrationBundle::responsivityCalibration() const
{
    return d->meter ? process<Colorimeter::IResponsivityCalibration>(d->processes, 2) : nullptr;
}

QSharedPointer<Colorimeter::IOffsetCalibration> KVCalibrationBundle::offsetCalibration() const
{
    return d->meter ? process<Colorimeter::IOffsetCalibration>(d->processes, 3) : nullptr;
}

Colorimeter::CalibrationVerbosity KVCalibrationBundle::verbosity() const
{
    return Colorimeter::CalibrationVerbosity(d->verbosity.load());
}

void KVCalibrationBundle::setVerbosityLevel(Colorimeter::CalibrationVerbosity verbosity)
{
    d->verbosity = int(verbosity);
}

bool KVCalibrationBundle::isFactoryCalibrationSupported() const
{
    KVColorimeter const *meter
        = d->meter ? dynamic_cast<KVColorimeter const *>(d->meter->owner) : nullptr;
    return meter && supportedModels().contains(meter->model());
}

void KVCalibrationBundle::onOpened()
{
    empty();
    KVColorimeter *meter = d->meter ? dynamic_cast<KVColorimeter *>(d->meter->owner) : nullptr;
    if (!meter || !meter->isOpen())
        return;
    d->opened = true;
    if (!supportedModels().contains(meter->model()))
        return;
    d->verbosity = Colorimeter::DetailedVerbosity;

    // The processes live where the meter lives, whatever thread opens it, so
    // that the meter's opened and closed signals reach them.
    QThread *const home = meter->thread();
    auto add = [this, home](int type, Meter::ICalibrationProcess *created) {
        created->moveToThread(home);
        d->processes.insert(type, QSharedPointer<Meter::ICalibrationProcess>(created));
    };
    bool const spectral = meter->meterType() == 102;
    if (!spectral) {
        add(1, new KVDarkCalibration(this, d->meter));
        add(8, new KVRangeCalibration(this, d->meter));
    } else {
        add(2, new KVResponsivityCalibration(this, d->meter));
        add(4, new KVStraylightCalibration(this, d->meter));
        add(3, new KVOffsetCalibration(this, d->meter));
        add(5, new KVWavelengthCalibration(this, d->meter));
        add(6, new KVRadiometricCalibration(this, d->meter));
    }
    add(9, new KVAbsoluteCalibration(this, d->meter));
    if (spectral)
        add(7, new KVExposureLinearityCalibration(this, d->meter));

    d->archive = meter->archive().dynamicCast<KVArchive>();
    if (d->archive) {
        d->archive->download();
        d->correctionFactors = d->archive->correctionFactorsMap();
    }
}

void KVCalibrationBundle::onClosed()
{
    empty();
}

bool KVCalibrationBundle::isOpenedForCalibration() const
{
    return d->opened && d->meter;
}

} // namespace Tovani
