#pragma once

#include <corvane/activities/activity.h>

#include <meter/imeter.h>
#include <meter/ireading.h>

#include <QList>
#include <QSharedPointer>

#include <memory>

namespace Meter {
class MeterStatus;
}

namespace Application {

class CaptureReceiver;
class OwnerGate;

namespace Internal {
class CaptureRun;
}

// Takes readings from a list of meters for a receiver, once or repeatedly
// with a pause between the starts of two cycles. The activity runs on a
// thread of its own; each cycle runs on the global thread pool and captures
// every meter in a pool task of its own; each reading travels back to the
// activity's thread and on to the receiver's, where it reaches the receiver
// one at a time, with the caller's capture hint, as the run's end does. A repeat of 0 or 1 means
// one cycle, a negative one until stopped.
class CaptureActivity : public Activity
{
    Q_OBJECT

public:
    CaptureActivity(QList<QSharedPointer<Meter::IMeter>> const &meters, CaptureReceiver &receiver,
                    short captureHint, double delay, int repeat);
    ~CaptureActivity() override;

    QString toString() const override;
    void stop() override;

    void create();
    bool validate();
    bool isBusy();
    QList<QSharedPointer<Meter::IMeter>> meters() const;
    CaptureReceiver &receiver() const;
    short captureHint() const;
    double delay() const;
    int repeat() const;
    bool abortOnCaptureError() const;
    void setAbortOnCaptureError(bool abort);
    void capture(QSharedPointer<Meter::IMeter> const &meter);

signals:
    void dataAvailable(Meter::IReadingPtr reading);

protected:
    void onStarted() override;
    void onStopped() override;
    void onFinished() override;
    void waitForTasks() override;

protected slots:
    void start() override;

private slots:
    void capture();
    void timerExpired();
    void meterStatus(Meter::MeterStatus const &status);
    void dispatchReading(Meter::IReadingPtr const &reading);
    void futureFinished();

private:
    CaptureReceiver &m_receiver;
    // Every call to the receiver goes through it (see CaptureReceiver).
    std::shared_ptr<OwnerGate> m_gate;
    short m_captureHint;
    std::unique_ptr<Internal::CaptureRun> m_run;
};

} // namespace Application
