#include "metersetupguard.h"

#include "calibrationapplication.h"

#include <corvane/activities/devicejobs.h>
#include <meter/imeter.h>
#include <meter/imetersetup.h>

#include <QObject>

#include <memory>

namespace Calibrator {

namespace {

QByteArray instrumentOf(Meter::IMeter &meter)
{
    return meter.model() + QByteArray(1, '\0') + meter.serialNumber();
}

// Puts the setup back when the meter is open, is the instrument the setup
// belongs to and is not busy; true when there is nothing left to wait for
// (under way, or the meter is another instrument now). The record takes the
// setup here; the meter is written off the window's thread, and is busy
// until it has been.
bool putBack(QPointer<Application::DeviceJobs> const &jobs,
             QSharedPointer<Meter::IMeter> const &meter, QByteArray const &setup,
             QByteArray const &instrument)
{
    if (!jobs)
        return true;
    if (!meter->isOpen() || meter->isBusy())
        return false;
    if (instrumentOf(*meter) != instrument)
        return true;
    Meter::IMeterSetup *record = meter->setup();
    if (!record || record->isEmpty() || record->data() == setup)
        return true;
    QByteArray const before = record->data();
    record->setData(setup);
    if (jobs->runMarkingBusy(meter, [](Meter::IMeter &held) { held.saveSetup(); }))
        return true;
    // Taken meanwhile: tried again once it is free.
    record->setData(before);
    return false;
}

// Waits for the meter to open again (or to end its measurement) and puts
// the setup back then, once; the wait lives with the meter object, not
// with the guard that asked for it.
void putBackLater(QPointer<Application::DeviceJobs> const &jobs,
                  QSharedPointer<Meter::IMeter> const &meter, QByteArray const &setup,
                  QByteArray const &instrument)
{
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    QWeakPointer<Meter::IMeter> const weak = meter;
    auto attempt = [jobs, weak, setup, instrument, connections] {
        QSharedPointer<Meter::IMeter> const held = weak.toStrongRef();
        if (!held || !putBack(jobs, held, setup, instrument))
            return;
        for (QMetaObject::Connection const &connection : qAsConst(*connections))
            QObject::disconnect(connection);
    };
    // Queued: the meter reports its opening and its end of measuring before
    // it is ready for another exchange.
    *connections << QObject::connect(meter.data(), &Meter::IMeter::opened, meter.data(), attempt,
                                     Qt::QueuedConnection)
                 << QObject::connect(meter.data(), &Meter::IMeter::busyChanged, meter.data(),
                                     attempt, Qt::QueuedConnection);
}

} // namespace

MeterSetupGuard::MeterSetupGuard(Application::IApplication *application)
{
    if (auto *calibration = qobject_cast<CalibrationApplication *>(application))
        m_jobs = calibration->meterJobs();
}

// The owner is going away, maybe half destroyed already: the setup goes
// back from the meter's own turn of the event loop, so that nothing the
// meter reports meanwhile reaches what is left of the owner.
MeterSetupGuard::~MeterSetupGuard()
{
    QSharedPointer<Meter::IMeter> const meter = m_meter.toStrongRef();
    if (!meter || m_setup.isEmpty())
        return;
    QByteArray const setup = m_setup;
    QByteArray const instrument = m_instrument;
    QWeakPointer<Meter::IMeter> const weak = m_meter;
    QPointer<Application::DeviceJobs> const jobs = m_jobs;
    QMetaObject::invokeMethod(
        meter.data(),
        [jobs, weak, setup, instrument] {
            if (QSharedPointer<Meter::IMeter> const held = weak.toStrongRef())
                if (!putBack(jobs, held, setup, instrument))
                    putBackLater(jobs, held, setup, instrument);
        },
        Qt::QueuedConnection);
}

void MeterSetupGuard::hold(QSharedPointer<Meter::IMeter> const &meter)
{
    if (meter && meter == m_meter.toStrongRef() && !m_setup.isEmpty())
        return;
    if (meter != m_meter.toStrongRef())
        restore();
    m_meter = meter;
    remember();
}

void MeterSetupGuard::remember()
{
    QSharedPointer<Meter::IMeter> const meter = m_meter.toStrongRef();
    if (!meter || !m_setup.isEmpty() || !meter->isOpen())
        return;
    Meter::IMeterSetup *record = meter->setup();
    if (!record || record->isEmpty())
        return;
    m_setup = record->data();
    m_instrument = instrumentOf(*meter);
}

bool MeterSetupGuard::isHolding() const
{
    return !m_meter.isNull();
}

void MeterSetupGuard::restore()
{
    QSharedPointer<Meter::IMeter> const meter = m_meter.toStrongRef();
    QByteArray const setup = m_setup;
    QByteArray const instrument = m_instrument;
    m_meter.clear();
    m_setup.clear();
    m_instrument.clear();
    if (!meter || setup.isEmpty())
        return;
    if (!putBack(m_jobs, meter, setup, instrument))
        putBackLater(m_jobs, meter, setup, instrument);
}

} // namespace Calibrator
