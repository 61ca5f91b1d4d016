#pragma once

// Shared pieces of the application-shell tests: the framework's
// registrations, an application object with the shell's managers, the
// virtual KV-900 and the maker's meter on the simulated KV meter over TCP,
// and recorders that may be fed from any thread.

#include <corvane/activities/activity.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/capture/capturereceiver.h>
#include <corvane/devices/imeterfactory.h>
#include <corvane/shell/applicationservices.h>

#include <colorimeter/virtualcolorimeter.h>
#include <meter/imeter.h>
#include <meter/ireading.h>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QThread>
#include <mutex>

#include <atomic>
#include <memory>

class KVSimulator;

namespace KVImages {
struct Meter;
}

namespace Tovani {
class KVColorimeter;
}

namespace ShellTesting {

// Constructs and initializes the framework's entry object once.
void initializeFramework();

// A virtual KV-900, open or closed, with a chosen measurement time.
QSharedPointer<Colorimeter::VirtualColorimeter> kv900(bool open = true, int delayMs = 0);

// The factory of KV-900s that the meter manager's table gets under "KV-900";
// new meters measure in `delayMs`.
class KV900Factory : public Application::IMeterFactory
{
    Q_OBJECT

public:
    explicit KV900Factory(int delayMs = 0);

    QList<QByteArray> availableModels() const override;
    Meter::MeterPtr createMeter(QByteArray const &model) override;

    int created = 0;
    bool openOnCreate = false;

private:
    int m_delayMs;
};

// An application object with the shell's managers (actions, activities,
// meters, workspaces, measurements, data acquisition, lamps, destroyed in
// the reverse order); the ones it lacks answer null.
class ShellApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    ShellApplication();
};

// Records an activity's states and reports in the order they were made,
// from whichever thread makes them, and notes when the activity is gone.
// Connected by name and directly, so no slot object is shared between the
// threads.
class StateRecorder : public QObject
{
    Q_OBJECT

public:
    explicit StateRecorder(Application::Activity *activity);

    QList<Application::Activity::ActivityState> states() const;
    int count(Application::Activity::ActivityState state) const;
    QList<Application::ActivityStatus> reports() const;
    // Whether the activity has gone. Asked on the recorder's thread, it
    // first delivers what the activity handed that thread before it went (a
    // reading, the run's end on their way to a receiver there), so that a
    // test goes on with all of it in.
    bool isGone() const;

private slots:
    void onState(Application::Activity::ActivityState state);
    void onStatus(Application::ActivityStatus status);
    void onDestroyed();

private:
    mutable std::mutex m_lock;
    QList<Application::Activity::ActivityState> m_states;
    QList<Application::ActivityStatus> m_reports;
    std::atomic<bool> m_gone { false };
};

// A capture receiver that keeps what it is handed, and on which threads.
class Receiver : public Application::CaptureReceiver
{
public:
    Meter::MeterPtr meter() const override { return Meter::MeterPtr(); }
    void onCaptureCompeted() override;
    void addReading(QSharedPointer<Meter::IReading> reading, short captureHint) override;

    int readingCount() const;
    QList<short> hints() const;
    // Milliseconds since construction at which each reading arrived.
    QList<qint64> arrivals() const;
    // When each reading was taken, by the meter's own time stamp.
    QList<QDateTime> takenAt() const;
    int completions() const { return m_completions.load(); }
    // The threads the readings and the end came on.
    QSet<QThread *> threads() const;

private:
    mutable std::mutex m_lock;
    QElapsedTimer m_clock { startedClock() };
    QList<QPair<short, qint64>> m_readings;
    QList<QDateTime> m_taken;
    QSet<QThread *> m_threads;
    std::atomic<int> m_completions { 0 };

    static QElapsedTimer startedClock();
};

// The simulated KV meter on a loopback TCP port and the maker's meter
// object on a channel to it, closed.
class SimulatedKV
{
public:
    SimulatedKV();
    explicit SimulatedKV(KVImages::Meter const &identity);
    ~SimulatedKV();

    bool isListening() const;
    KVSimulator &simulator() { return *m_simulator; }
    QSharedPointer<Tovani::KVColorimeter> meter() const { return m_meter; }
    Meter::MeterPtr meterPtr() const;

private:
    std::unique_ptr<KVSimulator> m_simulator;
    QSharedPointer<Tovani::KVColorimeter> m_meter;
    bool m_listening = false;
};

// The rows of an activity log as (type, number, title, description).
struct LogRow
{
    int type;
    qint64 number;
    QString title;
    QString description;
};
QList<LogRow> logRows(Application::IApplication const &application);
bool hasRow(QList<LogRow> const &rows, int type, qint64 number, QString const &title,
            QString const &description);

// Where tests put their pictures.
QString screenshotPath(QString const &name);

} // namespace ShellTesting
