/*
 * Runs a capture by handing control to a CaptureRun and carrying its results back across threads.
 * Timer ticks, start and stop pass into the run. Readings come out through its deliver callback,
 * travel as a queued signal to this object's thread, and go on through the receiver's gate. The
 * constructor calls create(), so the timer and the callback exist before start() can run.
 */
#include "captureactivity.h"

#include "capturereceiver.h"
#include "internal/capturerun.h"
#include <corvane/activities/meterstatusrelay.h>
#include <corvane/activities/ownergate.h>

#include <QTimer>

namespace Application {

CaptureActivity::CaptureActivity(QList<QSharedPointer<Meter::IMeter>> const &meters,
                                 CaptureReceiver &receiver, short captureHint, double delay,
                                 int repeat)
    : m_receiver(receiver)
    , m_gate(receiver.m_gate)
    , m_captureHint(captureHint)
    , m_run(new Internal::CaptureRun(*this, meters, delay, repeat))
{
    setStopRequested(false);
    // Comes before create(), which reads it: with a delay of 0 the timer's interval is 50 ms for
    // an asynchronous activity and 200 ms otherwise. A delay of 1.5 gives 1500 ms either way.
    setAsynchronous(true);
    create();
}

CaptureActivity::~CaptureActivity()
{
    // The run's tasks use this object by reference, so they must end before its members and base
    // class go.
    m_run->shutdown();
}

void CaptureActivity::create()
{
    QTimer *const timer = m_run->createTimer();
    // The connections that cross threads go by name: they then share no
    // slot object between the threads that use and release it.
    connect(this, SIGNAL(dataAvailable(Meter::IReadingPtr)), this,
            SLOT(dispatchReading(Meter::IReadingPtr)), Qt::QueuedConnection);
    connect(timer, &QTimer::timeout, this, &CaptureActivity::timerExpired);
    connect(this, SIGNAL(stopped()), timer, SLOT(stop()));
    connect(this, SIGNAL(finished()), timer, SLOT(stop()));
    // Called with the run's reading lock held. The queued connection only posts the reading; a
    // direct one would enter dispatchReading() at once, which takes the same non-recursive lock
    // again.
    m_run->deliver = [this](Meter::IReadingPtr const &reading) { emit dataAvailable(reading); };
}

QString CaptureActivity::toString() const
{
    return m_run->description();
}

void CaptureActivity::stop()
{
    m_run->stop();
}

bool CaptureActivity::validate()
{
    return m_run->validate();
}

bool CaptureActivity::isBusy()
{
    return m_run->isBusy();
}

QList<QSharedPointer<Meter::IMeter>> CaptureActivity::meters() const
{
    return m_run->meters();
}

CaptureReceiver &CaptureActivity::receiver() const
{
    return m_receiver;
}

short CaptureActivity::captureHint() const
{
    return m_captureHint;
}

double CaptureActivity::delay() const
{
    return m_run->delay();
}

int CaptureActivity::repeat() const
{
    return int(m_run->repeat());
}

bool CaptureActivity::abortOnCaptureError() const
{
    return m_run->abortOnCaptureError();
}

void CaptureActivity::setAbortOnCaptureError(bool abort)
{
    m_run->setAbortOnCaptureError(abort);
}

void CaptureActivity::capture(QSharedPointer<Meter::IMeter> const &meter)
{
    m_run->captureMeter(meter);
}

void CaptureActivity::start()
{
    m_run->start();
}

void CaptureActivity::capture()
{
    m_run->cycle();
}

void CaptureActivity::timerExpired()
{
    m_run->timerExpired();
}

void CaptureActivity::onStarted()
{
    relayMeterStatus(m_run->meters(), this);
}

void CaptureActivity::onStopped() { }

void CaptureActivity::waitForTasks()
{
    m_run->shutdown();
}

void CaptureActivity::onFinished()
{
    for (auto const &meter : m_run->meters()) {
        if (meter)
            disconnect(meter.data(), nullptr, this, nullptr);
    }
    // Emptied only after the loop above, which needs the list to find the meters to disconnect.
    m_run->clearMeters();
    CaptureReceiver *const receiver = &m_receiver;
    m_gate->pass([receiver] { receiver->onCaptureCompeted(); });
}

void CaptureActivity::meterStatus(Meter::MeterStatus const &status)
{
    ActivityStatus const relayed = relayedStatus(status, sender(), isStopRequested());
    setStatus(relayed.type(), relayed.number(), relayed.title(), relayed.description(),
              relayed.timeStamp());
}

void CaptureActivity::dispatchReading(Meter::IReadingPtr const &reading)
{
    m_run->takeOverReading();
    if (!reading)
        return;
    // The call carries the receiver, reading and hint but not this activity, so it does not depend
    // on the activity still being there when the gate runs it.
    CaptureReceiver *const receiver = &m_receiver;
    m_gate->pass(
        [receiver, reading, hint = m_captureHint] { receiver->addReading(reading, hint); });
}

void CaptureActivity::futureFinished() { }

} // namespace Application
