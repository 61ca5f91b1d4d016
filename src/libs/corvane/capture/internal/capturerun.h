#pragma once

#include <corvane/devices/lostmeters.h>

#include <corvane/activities/pooltasks.h>

#include <meter/imeter.h>

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;

namespace Application {

class Activity;

namespace Internal {

// The capture machinery the capture activities share: the repeat timer's
// interval, validation, the cycle on the global pool with one pool task per
// meter, the cycle lock, the timer tick and the user's stop.
//
// A run finishes exactly once, whoever gets there first (the last cycle, a
// stopped cycle or stop() itself), and no cycle starts after that: a tick
// or a queued cycle that comes late finds the run over and does nothing.
// With no pause between cycles, a tick that found a cycle running is served
// as soon as that cycle ends rather than at the tick after it, so a
// continuous capture of slow meters runs back to back.
// Flags read across threads are atomic; the meter list has a lock of its
// own, since stop() reads it on the main thread while the finishing cycle
// empties it on a pool thread. Locks and pool tasks are standard ones
// (PoolTasks), and every reading is handed to the activity's thread under a
// lock too, so a thread checker sees each hand-over.
//
// With a pause between cycles, a meter that has not answered when the next
// tick comes does not hold the others back: once another meter of the cycle
// has delivered, the tick ends the cycle and the next one starts at once;
// the late meter goes on alone (its reading, should it come, is still
// handed over) and the cycles it misses find it busy. A cycle none of whose
// meters has answered yet skips the tick, as before. The run's last cycle
// waits for every meter, so that the run ends once they have all let go.
//
// The only meter of a run, open when the run started and found closed
// later, has lost its link: the run names it once and stops at the end of
// that cycle, with or without abort on capture error, and delivers no
// reading after the loss. With linked meters a lost one, like one closed
// from the start, only reports each cycle that it is not available, and the
// other meters' readings are delivered.
class CaptureRun
{
public:
    using Deliver = std::function<void(Meter::IReadingPtr const &)>;

    CaptureRun(Activity &activity, Meter::MeterList const &meters, double delay, int repeat);
    ~CaptureRun();

    // Makes the repeat timer, a child of the activity.
    QTimer *createTimer();
    QTimer *timer() const;

    Meter::MeterList meters() const;
    void clearMeters();
    double delay() const;
    qint64 repeat() const;
    bool abortOnCaptureError() const;
    void setAbortOnCaptureError(bool abort);
    bool isBusy() const;
    bool isOver() const;
    QString description() const;

    bool validate();
    // The activity's start(): runs in the activity's thread.
    void start();
    // One cycle; a task of the global pool.
    void cycle();
    void captureMeter(Meter::MeterPtr const &meter);
    // Called on the activity's thread before a delivered reading is used:
    // takes over what the pool thread wrote before it handed the reading on.
    void takeOverReading();
    void timerExpired();
    void stop();
    // Waits for every task of the run; the activity's destructor calls it
    // while the activity is still whole.
    void shutdown();

    Deliver deliver;

private:
    // The captures one cycle started, how many have ended, and whether a
    // tick came while some were still under way (guarded by m_captureLock).
    struct CycleCaptures
    {
        int started = 0;
        int ended = 0;
        bool tickCame = false;
    };

    void scheduleCycle();
    void captureAll(Meter::MeterList const &list);
    void captureEnded(CycleCaptures &captures);
    // True when the tick ended the wait of a cycle with late meters.
    bool leaveLateMeters();
    // Waits for the tasks of every meter, late ones too.
    void waitForAllMeters();
    void finish();
    // StoppableOff and Stopped, once per run.
    void enterStopped();
    // True when the meter is the run's only one and was open at its start:
    // its loss is reported and the run is to stop.
    bool takeLostMeter(Meter::MeterPtr const &meter);

    Activity &m_activity;
    mutable std::mutex m_listLock;
    Meter::MeterList m_meters;
    double m_delay;
    qint64 m_repeat;
    std::atomic<bool> m_abortOnCaptureError { false };
    qint64 m_cycleCount = 0;
    PoolTasks m_meterTasks;
    std::mutex m_captureLock;
    std::condition_variable m_captureEnded;
    std::shared_ptr<CycleCaptures> m_captures;
    PoolTasks m_cycleTasks;
    std::mutex m_readingLock;
    QTimer *m_timer = nullptr;
    std::atomic<bool> m_inCycle { false };
    std::atomic<bool> m_cyclePending { false };
    // A tick came while a cycle ran with no pause wanted, or ended the wait
    // of a cycle for its late meters: the next cycle starts at once.
    std::atomic<bool> m_tickMissed { false };
    std::atomic<bool> m_over { false };
    // The user's stop came: the cycle under way ends the run.
    std::atomic<bool> m_stopped { false };
    std::mutex m_cycleLock;
    LostMeters m_lostMeters;
    std::atomic<bool> m_stopStatesSent { false };
};

} // namespace Internal
} // namespace Application
