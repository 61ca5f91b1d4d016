/*
 * Captures readings from a list of meters and passes them to a workspace, or to a measurement type
 * that works on it. The run itself is left to CaptureRun, to which most methods forward; this
 * class adds the signals, the status relay and the delivery. A reading enters through the run's
 * deliver callback, is emitted as dataAvailable, reaches dispatchReading() through the event loop,
 * and goes on through the workspace's gate.
 */
#include "workspacecaptureactivity.h"

#include "internal/capturerun.h"
#include <corvane/activities/meterstatusrelay.h>
#include <corvane/activities/ownergate.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/workspace/iworkspace.h>

#include <QPointer>
#include <QTimer>

namespace Application {

WorkspaceCaptureActivity::WorkspaceCaptureActivity(
    QList<QSharedPointer<Meter::IMeter>> const &meters, IWorkspace &workspace, double delay,
    int repeat)
    : m_workspace(workspace)
    , m_measurementType(nullptr)
    , m_run(new Internal::CaptureRun(*this, meters, delay, repeat))
{
    setStopRequested(false);
    setAsynchronous(true);
    create();
}

WorkspaceCaptureActivity::WorkspaceCaptureActivity(
    QList<QSharedPointer<Meter::IMeter>> const &meters, MeasurementType &measurementType,
    IWorkspace &workspace, double delay, int repeat)
    : WorkspaceCaptureActivity(meters, workspace, delay, repeat)
{
    // Set after create() has run, which is early enough because create() only makes the timer and
    // the connections.
    m_measurementType = &measurementType;
}

WorkspaceCaptureActivity::~WorkspaceCaptureActivity()
{
    // Done while the members still exist, because the run was given this activity and its deliver
    // callback emits from it.
    m_run->shutdown();
}

// Needs m_run and is called once, by the constructor. A second call would connect dataAvailable
// again, and each reading would then be dispatched twice.
void WorkspaceCaptureActivity::create()
{
    QTimer *const timer = m_run->createTimer();
    // The connections that cross threads go by name: they then share no
    // slot object between the threads that use and release it.
    connect(this, SIGNAL(dataAvailable(Meter::IReadingPtr)), this,
            SLOT(dispatchReading(Meter::IReadingPtr)), Qt::QueuedConnection);
    connect(timer, &QTimer::timeout, this, &WorkspaceCaptureActivity::timerExpired);
    // Either signal stops the timer; stopping it a second time does no harm.
    connect(this, SIGNAL(stopped()), timer, SLOT(stop()));
    connect(this, SIGNAL(finished()), timer, SLOT(stop()));
    m_run->deliver = [this](Meter::IReadingPtr const &reading) { emit dataAvailable(reading); };
}

QString WorkspaceCaptureActivity::toString() const
{
    return m_run->description();
}

void WorkspaceCaptureActivity::stop()
{
    m_run->stop();
}

IWorkspace &WorkspaceCaptureActivity::workspace() const
{
    return m_workspace;
}

MeasurementType *WorkspaceCaptureActivity::measurementType() const
{
    return m_measurementType;
}

QList<QSharedPointer<Meter::IMeter>> WorkspaceCaptureActivity::meters() const
{
    return m_run->meters();
}

double WorkspaceCaptureActivity::delay() const
{
    return m_run->delay();
}

int WorkspaceCaptureActivity::repeat() const
{
    return int(m_run->repeat());
}

bool WorkspaceCaptureActivity::abortOnCaptureError() const
{
    return m_run->abortOnCaptureError();
}

void WorkspaceCaptureActivity::setAbortOnCaptureError(bool abort)
{
    m_run->setAbortOnCaptureError(abort);
}

bool WorkspaceCaptureActivity::isBusy()
{
    return m_run->isBusy();
}

bool WorkspaceCaptureActivity::validate()
{
    return m_run->validate();
}

void WorkspaceCaptureActivity::capture(QSharedPointer<Meter::IMeter> const &meter)
{
    m_run->captureMeter(meter);
}

void WorkspaceCaptureActivity::start()
{
    m_run->start();
}

void WorkspaceCaptureActivity::capture()
{
    m_run->cycle();
}

void WorkspaceCaptureActivity::timerExpired()
{
    m_run->timerExpired();
}

void WorkspaceCaptureActivity::onStarted()
{
    relayMeterStatus(m_run->meters(), this);
}

void WorkspaceCaptureActivity::onStopped() { }

// The destructor calls shutdown() too, so it can be reached twice for one run.
void WorkspaceCaptureActivity::waitForTasks()
{
    m_run->shutdown();
}

void WorkspaceCaptureActivity::onFinished()
{
    // Has to come before clearMeters(), since the loop needs the list to find the connections to
    // cut. Null entries are skipped.
    for (auto const &meter : m_run->meters()) {
        if (meter)
            disconnect(meter.data(), nullptr, this, nullptr);
    }
    m_run->clearMeters();
}

void WorkspaceCaptureActivity::meterStatus(Meter::MeterStatus const &status)
{
    // sender() is only meaningful while a signal is being delivered, so this slot is not for
    // direct calls.
    ActivityStatus const relayed = relayedStatus(status, sender(), isStopRequested());
    setStatus(relayed.type(), relayed.number(), relayed.title(), relayed.description(),
              relayed.timeStamp());
}

// Checked here, on the activity's thread, where a refusal is told; taken
// on the workspace's thread.
void WorkspaceCaptureActivity::dispatchReading(Meter::IReadingPtr const &reading)
{
    // Comes before the null check, so that the run hears of empty deliveries as well.
    m_run->takeOverReading();
    if (!reading)
        return;
    // The lambdas capture this pointer rather than the activity, so they do not depend on the
    // activity when the gate runs them.
    IWorkspace *const workspace = &m_workspace;
    if (!m_measurementType) {
        workspace->gate()->pass(
            [workspace, reading] { workspace->addReading(reading, QString()); });
        return;
    }
    QString message;
    if (m_measurementType->isValidReading(reading, message)) {
        // The type may be deleted between this check and its turn at the gate. The guarded pointer
        // is then null and the reading is dropped.
        QPointer<MeasurementType> const type = m_measurementType;
        workspace->gate()->pass([workspace, type, reading] {
            if (type)
                type->addReading(reading, *workspace);
        });
        return;
    }
    // A refused reading is dropped with a warning that carries the type's own message; nothing
    // here stops the run.
    setStatus(ActivityStatus::Warning, -1, QStringLiteral("Measurement"),
              tr("Measurement type is not supported. %1").arg(message),
              QDateTime::currentDateTime());
}

void WorkspaceCaptureActivity::futureFinished() { }

} // namespace Application
