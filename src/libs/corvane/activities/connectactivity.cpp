/*
 * Brings a list of meters to one wanted state, open or closed, and ends the run with Finished.
 * start() checks that there is work and then has connect() handle the meters: directly when
 * synchronous, otherwise as a pool task that starts one further task per meter and waits for them.
 * The activity's own thread stays free meanwhile.
 */
#include "connectactivity.h"

#include "meterstatusrelay.h"
#include "pooltasks.h"

#include <meter/imeter.h>

namespace Application {
namespace Internal {

class ConnectActivityPrivate
{
public:
    QList<QSharedPointer<Meter::IMeter>> meters;
    // The wanted state, compared with isOpen() of each meter.
    bool connect = true;
    // The run of an asynchronous activity on the pool.
    std::unique_ptr<PoolTasks> synchronizer;
};

} // namespace Internal

ConnectActivity::ConnectActivity(QList<QSharedPointer<Meter::IMeter>> const &meters, bool connect)
    : d(new Internal::ConnectActivityPrivate)
{
    d->meters = meters;
    d->connect = connect;
    init();
}

ConnectActivity::ConnectActivity(QSharedPointer<Meter::IMeter> const &meter, bool connect)
    : ConnectActivity(QList<QSharedPointer<Meter::IMeter>>() << meter, connect)
{ }

ConnectActivity::~ConnectActivity()
{
    // The pool tasks use this object, so they have to end before its members go.
    waitForTasks();
}

void ConnectActivity::init()
{
    // Opening or closing a meter is an exchange with it: it runs off the
    // window's thread, which answers the user meanwhile.
    setAsynchronous(true);
    // On a repeated call the earlier tasks end before their PoolTasks is replaced; on the first,
    // from the constructor, there is none yet.
    if (d->synchronizer)
        d->synchronizer->wait();
    d->synchronizer.reset(new PoolTasks);
}

void ConnectActivity::waitForTasks()
{
    d->synchronizer->wait();
}

QList<QSharedPointer<Meter::IMeter>> ConnectActivity::meters() const
{
    return d->meters;
}

QString ConnectActivity::toString() const
{
    return d->connect ? tr("Connecting...") : tr("Disconnecting...");
}

void ConnectActivity::stop()
{
    // The opening or closing in progress is not cut short.
    setState(StoppableOff);
    setState(Stopped);
    // Comes last, because the manager removes the activity on Finished. Pool tasks still at work
    // are waited for before the activity is deleted.
    setState(Finished);
}

void ConnectActivity::onStarted()
{
    relayMeterStatus(d->meters, this);
}

void ConnectActivity::onStopped() { }

void ConnectActivity::onFinished()
{
    for (auto const &meter : qAsConst(d->meters)) {
        // The list may hold null meters. Only connections to this activity are cut; other
        // receivers of a shared meter keep theirs.
        if (meter)
            disconnect(meter.data(), nullptr, this, nullptr);
    }
}

void ConnectActivity::start()
{
    setState(Started);
    if (!validate()) {
        setState(Stopped);
        // Needed on this path too: the manager starts the next activity only once the running one
        // has finished.
        setState(Finished);
        return;
    }
    setStopRequested(false);
    // Set before the work starts: a quick pool task could otherwise send its StoppableOff first
    // and leave the activity marked as stoppable.
    setState(StoppableOn);
    if (!isAsynchronous())
        connect();
    else
        d->synchronizer->start([this] { connect(); });
}

bool ConnectActivity::validate()
{
    if (d->meters.isEmpty()) {
        setStatus(ActivityStatus::Error, 0, QString(), tr("No meters available"),
                  QDateTime::currentDateTime());
        return false;
    }
    // A missing meter needs no work; it is reported when the meters are
    // handled.
    bool const needsWork = std::any_of(d->meters.cbegin(), d->meters.cend(), [this](auto const &m) {
        // When connecting, an open meter gives true != true and counts as no work. One closed
        // meter among open ones is enough to go on; the open ones are then reported one by one in
        // connect(meter).
        return m && m->isOpen() != d->connect;
    });
    if (!needsWork) {
        setStatus(ActivityStatus::Error, 0, QString(),
                  d->connect ? tr("There are no meters to connect")
                             : tr("There are no meters to disconnect"),
                  QDateTime::currentDateTime());
        return false;
    }
    return true;
}

void ConnectActivity::connect()
{
    QList<QSharedPointer<Meter::IMeter>> const meters = d->meters;
    if (!isAsynchronous()) {
        for (auto const &meter : meters)
            connect(meter);
    } else {
        // A group of its own, because this function is itself a task of d->synchronizer, and
        // waiting on that here would mean waiting for itself.
        PoolTasks tasks;
        for (auto const &meter : meters)
            tasks.start([this, meter] { connect(meter); });
        // Finished cuts the meters' reports off in onFinished(), so it has to follow the last
        // opening or closing.
        tasks.wait();
    }
    setState(StoppableOff);
    setState(Finished);
}

void ConnectActivity::connect(QSharedPointer<Meter::IMeter> const &meter)
{
    QString const title = d->connect ? QStringLiteral("Connect") : QStringLiteral("Disconnect");
    if (!meter) {
        setStatus(ActivityStatus::Error, -1, title, QStringLiteral("The meter is not available"),
                  QDateTime::currentDateTime());
        return;
    }
    if (d->connect) {
        if (meter->isOpen())
            setStatus(ActivityStatus::Error, -1, title, tr("The meter is already connected"),
                      QDateTime::currentDateTime());
        else
            meter->open();
    } else {
        if (!meter->isOpen())
            setStatus(ActivityStatus::Error, -1, title, tr("The meter is already disconnected"),
                      QDateTime::currentDateTime());
        else
            meter->close();
    }
}

void ConnectActivity::meterStatus(Meter::MeterStatus const &status)
{
    // sender() identifies the reporting meter only while its signal is being delivered to this
    // slot.
    ActivityStatus const relayed = relayedStatus(status, sender());
    setStatus(relayed.type(), relayed.number(), relayed.title(), relayed.description(),
              relayed.timeStamp());
}

} // namespace Application
