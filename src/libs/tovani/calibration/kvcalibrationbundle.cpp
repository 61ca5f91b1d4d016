/*
 * Builds the calibration processes that fit the type of an opened meter and hands them out by
 * number or by interface. setMeter() attaches the driver's parts first; onOpened() then builds the
 * processes and correction factors aside and swaps them in under one lock, and onClosed() drops
 * them. Readers take copies under that same lock, so a process that somebody still holds outlives
 * the table it came from. A lookup gives a null pointer when nothing of that type was built.
 */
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
#include <colorimeter/icolorimeter.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/records/kvconfiguration.h>

#include <QMap>
#include <QThread>

#include <atomic>
#include <mutex>

namespace Tovani {
namespace Internal {

class KVCalibrationBundlePrivate
{
public:
    using Processes = QMap<int, QSharedPointer<Meter::ICalibrationProcess>>;
    using Sets = QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>>;

    // QMap shares its data implicitly, so the copy under the lock costs little more than a
    // reference count. It stays whole when onOpened() or empty() swaps the member afterwards.
    Processes processTable() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return processes;
    }
    Sets setTable() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return correctionFactors;
    }

    KVMeterParts *meter = nullptr;
    // The meter opens on a pool thread while the window reads the tables:
    // they are built aside and handed over whole under the lock, and read
    // as copies.
    mutable std::mutex lock;
    Processes processes;
    Sets correctionFactors;
    QSharedPointer<KVArchive> archive;
    QString user;
    // Set under the lock together with the tables, so whoever sees it true also finds the tables
    // of that opening.
    bool opened = false;
    // Read by the processes on the thread that runs them.
    std::atomic<int> verbosity { Colorimeter::SummaryVerbosity };
};

} // namespace Internal

namespace {

template<typename Interface>
QSharedPointer<Interface> process(Internal::KVCalibrationBundlePrivate const &d, int type)
{
    // Without the driver's parts no process is given out. Otherwise the result is null as well
    // when the type was not built or does not offer the interface asked for.
    if (!d.meter)
        return {};
    return d.processTable().value(type).template dynamicCast<Interface>();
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

// Runs on close, on a change of parts and at the start of each opening, so tables of two openings
// never mix. The user and the verbosity are kept.
void KVCalibrationBundle::empty()
{
    // The old tables go outside the lock: a process that goes with them may
    // take its time.
    Internal::KVCalibrationBundlePrivate::Processes processes;
    Internal::KVCalibrationBundlePrivate::Sets sets;
    QSharedPointer<KVArchive> archive;
    {
        std::lock_guard<std::mutex> guard(d->lock);
        archive.swap(d->archive);
        processes.swap(d->processes);
        sets.swap(d->correctionFactors);
        d->opened = false;
    }
}

void KVCalibrationBundle::setMeter(KVMeterParts *meter)
{
    // The processes were built with the old parts pointer, so they leave the tables before it is
    // replaced. Without earlier parts there is nothing to drop.
    if (d->meter)
        empty();
    d->meter = meter;
}

KVMeterParts *KVCalibrationBundle::meter() const
{
    return d->meter;
}
QString KVCalibrationBundle::user() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->user;
}
void KVCalibrationBundle::setUser(QString const &user)
{
    std::lock_guard<std::mutex> guard(d->lock);
    d->user = user;
}
int KVCalibrationBundle::calibrationProcessCount() const
{
    return d->processTable().size();
}

QList<QSharedPointer<Meter::ICalibrationProcess>>
KVCalibrationBundle::calibrationProcessList() const
{
    // QMap gives its values in ascending order of type, whatever the order of adding: a spectral
    // meter lists 2, 3, 4, 5, 6, 7, 9.
    return d->processTable().values();
}

QSharedPointer<Meter::ICalibrationProcess> KVCalibrationBundle::calibrationProcess(int type) const
{
    return d->processTable().value(type);
}

int KVCalibrationBundle::correctionFactorsCount() const
{
    return d->setTable().size();
}

QList<QSharedPointer<Meter::IMeterCorrectionFactors>>
KVCalibrationBundle::correctionFactorsList() const
{
    return d->setTable().values();
}

QSharedPointer<Meter::IMeterCorrectionFactors>
KVCalibrationBundle::correctionFactors(int type) const
{
    return d->setTable().value(type);
}

QSharedPointer<Colorimeter::IWavelengthConfiguration>
KVCalibrationBundle::wavelengthConfiguration() const
{
    if (!d->meter)
        return {};
    // Each call makes a new object that the caller owns. It depends on the attached parts alone,
    // not on onOpened().
    return QSharedPointer<Colorimeter::IWavelengthConfiguration>(
        new KVWavelengthConfiguration(d->meter));
}

QSharedPointer<Colorimeter::IWavelengthCalibration>
KVCalibrationBundle::wavelengthCalibration() const
{
    // The number is the key under which onOpened() adds the process, so the two must change
    // together. A meter that is not spectral has no entry 5 and gets null here; the other typed
    // getters work alike.
    return process<Colorimeter::IWavelengthCalibration>(*d, 5);
}

QSharedPointer<Colorimeter::IAbsoluteCalibration> KVCalibrationBundle::absoluteCalibration() const
{
    return process<Colorimeter::IAbsoluteCalibration>(*d, 9);
}

QSharedPointer<Colorimeter::IRadiometricCalibration>
KVCalibrationBundle::radiometricCalibration() const
{
    return process<Colorimeter::IRadiometricCalibration>(*d, 6);
}

QSharedPointer<Colorimeter::IExposureLinearityCalibration>
KVCalibrationBundle::exposureLinearityCalibration() const
{
    return process<Colorimeter::IExposureLinearityCalibration>(*d, 7);
}

QSharedPointer<Colorimeter::IRangeCalibration> KVCalibrationBundle::rangeCalibration() const
{
    return process<Colorimeter::IRangeCalibration>(*d, 8);
}

QSharedPointer<Colorimeter::IDarkCalibration> KVCalibrationBundle::darkCalibration() const
{
    return process<Colorimeter::IDarkCalibration>(*d, 1);
}

QSharedPointer<Colorimeter::IStraylightCalibration>
KVCalibrationBundle::straylightCalibration() const
{
    return process<Colorimeter::IStraylightCalibration>(*d, 4);
}

QSharedPointer<Colorimeter::IResponsivityCalibration>
KVCalibrationBundle::responsivityCalibration() const
{
    return process<Colorimeter::IResponsivityCalibration>(*d, 2);
}

QSharedPointer<Colorimeter::IOffsetCalibration> KVCalibrationBundle::offsetCalibration() const
{
    return process<Colorimeter::IOffsetCalibration>(*d, 3);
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
    Colorimeter::IColorimeter const *meter = d->meter ? d->meter->meter() : nullptr;
    return meter && supportedModels().contains(meter->model());
}

void KVCalibrationBundle::onOpened()
{
    // Emptying comes before the checks, so an early return below leaves the bundle not opened and
    // without processes.
    empty();
    Colorimeter::IColorimeter *meter = d->meter ? d->meter->meter() : nullptr;
    // The driver's parts, not the meter: the meter tells itself open only
    // once this has ended.
    if (!meter || !d->meter->exchange().isOpen())
        return;
    Internal::KVCalibrationBundlePrivate::Processes processes;
    Internal::KVCalibrationBundlePrivate::Sets sets;
    QSharedPointer<KVArchive> archive;
    // A model that is not in the list still ends as opened, with both tables empty.
    bool const supported = supportedModels().contains(meter->model());
    if (supported) {
        // Each opening of a supported meter goes back to detailed, over a level chosen earlier
        // with setVerbosityLevel().
        d->verbosity = Colorimeter::DetailedVerbosity;
        // The processes live where the meter lives, whatever thread opens
        // it, so that the meter's opened and closed signals reach them.
        QThread *const home = meter->thread();
        // Takes ownership of the new process. A QObject can only be pushed to another thread from
        // the one it lives in, so the move happens here, on the thread that has just created it.
        auto add = [&processes, home](int type, Meter::ICalibrationProcess *created) {
            created->moveToThread(home);
            processes.insert(type, QSharedPointer<Meter::ICalibrationProcess>(created));
        };
        // Type 102 gets the processes 2 to 7 and 9, other types get 1, 8 and 9.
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

        // Held here for the whole download, whatever happens to the bundle
        // meanwhile.
        archive = meter->archive().dynamicCast<KVArchive>();
        // The map is read after the download so that it holds what the download brought. With an
        // archive of another class the cast gives null and the correction factors stay empty.
        if (archive) {
            archive->download();
            sets = archive->correctionFactorsMap();
        }
    }
    // Declared after the local tables, the guard is destroyed before them: whatever the swaps
    // leave in the locals is released outside the lock.
    std::lock_guard<std::mutex> guard(d->lock);
    d->processes.swap(processes);
    d->correctionFactors.swap(sets);
    d->archive.swap(archive);
    d->opened = true;
}

void KVCalibrationBundle::onClosed()
{
    empty();
}

bool KVCalibrationBundle::isOpenedForCalibration() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->opened && d->meter;
}

} // namespace Tovani
