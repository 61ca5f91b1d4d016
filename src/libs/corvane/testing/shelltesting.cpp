/*
 * Sets up the shell for tests and records what it does. Managers are held by an application
 * object, meters come either from a virtual device or from a simulator reached over loopback TCP,
 * and the recorders collect states, reports and readings that may arrive on other threads. Their
 * lists are guarded by a mutex and handed out as copies, so a test can inspect them while a
 * capture still runs. The log helpers turn the status model into plain rows to search.
 */
#include "shelltesting.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/corvane.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <meter/tcpchannel.h>

#include <QCoreApplication>
#include <QDir>

namespace ShellTesting {

using namespace Application;

void initializeFramework()
{
    // Runs once, on the first call. The entry object is itself static, so it outlives the lambda
    // and stays until the program exits.
    static bool const done = [] {
        static Application::Corvane entry;
        return entry.initialize(QStringList(), nullptr);
    }();
    Q_UNUSED(done)
}

QSharedPointer<Colorimeter::VirtualColorimeter> kv900(bool open, int delayMs)
{
    auto meter = QSharedPointer<Colorimeter::VirtualColorimeter>::create();
    meter->setMeasurementDelay(delayMs);
    meter->setMode(Colorimeter::VirtualColorimeter::Tristimulus);
    // Opened last, so the delay and mode are already in place when the meter opens.
    if (open)
        meter->open();
    return meter;
}

KV900Factory::KV900Factory(int delayMs)
    : m_delayMs(delayMs)
{ }

QList<QByteArray> KV900Factory::availableModels() const
{
    return Colorimeter::VirtualColorimeter::supportedModels();
}

Meter::MeterPtr KV900Factory::createMeter(QByteArray const &model)
{
    // An unknown model gets a null pointer and isn't counted, so `created` equals the number of
    // meters made.
    if (model != "KV-900")
        return Meter::MeterPtr();
    ++created;
    return kv900(openOnCreate, m_delayMs);
}

ShellApplication::ShellApplication()
{
    // Each manager is constructed with this application while only those above it are held, so a
    // manager whose constructor asks for another one must come after it.
    hold(std::make_unique<ActionManager>(this));
    hold(std::make_unique<ActivityManager>(false, this));
    hold(std::make_unique<MeterManager>(this));
    hold(std::make_unique<WorkspaceManager>(this));
    hold(std::make_unique<MeasurementManager>(this));
    hold(std::make_unique<DaqManager>(this));
    hold(std::make_unique<LampManager>(this));
}

StateRecorder::StateRecorder(Activity *activity)
{
    // Signal and slot are matched as text at run time, so the qualified type names must agree with
    // the declarations; a mismatch still compiles and only leaves the recorder without entries. A
    // direct slot runs on the emitting thread before the emission returns, which is why the slots
    // lock.
    connect(activity, SIGNAL(stateChanged(Application::Activity::ActivityState)), this,
            SLOT(onState(Application::Activity::ActivityState)), Qt::DirectConnection);
    connect(activity, SIGNAL(status(Application::ActivityStatus)), this,
            SLOT(onStatus(Application::ActivityStatus)), Qt::DirectConnection);
    connect(activity, SIGNAL(destroyed()), this, SLOT(onDestroyed()), Qt::DirectConnection);
}

void StateRecorder::onState(Activity::ActivityState state)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_states.append(state);
}

void StateRecorder::onStatus(ActivityStatus status)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_reports.append(status);
}

void StateRecorder::onDestroyed()
{
    // Runs inside the activity's destructor, possibly on another thread, so it touches nothing but
    // the atomic flag.
    m_gone.store(true);
}

bool StateRecorder::isGone() const
{
    if (!m_gone.load())
        return false;
    // The flag is read first: whatever the activity posted before it went is then already queued,
    // and is delivered before the answer is true. sendPostedEvents serves only objects of the
    // calling thread, so elsewhere the call would not help.
    if (QThread::currentThread() == thread())
        QCoreApplication::sendPostedEvents();
    return true;
}

QList<Activity::ActivityState> StateRecorder::states() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_states;
}

int StateRecorder::count(Activity::ActivityState state) const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return int(m_states.count(state));
}

QList<ActivityStatus> StateRecorder::reports() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_reports;
}

QElapsedTimer Receiver::startedClock()
{
    // Initializes m_clock as the receiver is constructed, so arrivals count from then and not from
    // the first reading.
    QElapsedTimer clock;
    clock.start();
    return clock;
}

void Receiver::onCaptureCompeted()
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_threads.insert(QThread::currentThread());
    }
    // Raised after the thread is noted, so a test that sees the completion also finds its thread
    // in threads().
    ++m_completions;
}

void Receiver::addReading(QSharedPointer<Meter::IReading> reading, short captureHint)
{
    // A null reading leaves no trace, not even its thread.
    if (!reading)
        return;
    std::lock_guard<std::mutex> locker(m_lock);
    m_threads.insert(QThread::currentThread());
    // Both lists grow under one lock, so an index means the same reading in hints(), arrivals()
    // and takenAt(). Hint 2 arriving after 150 ms is kept as (2, 150), with the meter's own time
    // stamp beside it.
    m_readings.append(qMakePair(captureHint, m_clock.elapsed()));
    m_taken.append(reading->timeStamp());
}

QList<QDateTime> Receiver::takenAt() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_taken;
}

QSet<QThread *> Receiver::threads() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_threads;
}

int Receiver::readingCount() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_readings.size();
}

QList<short> Receiver::hints() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    QList<short> result;
    for (auto const &entry : m_readings)
        result.append(entry.first);
    return result;
}

QList<qint64> Receiver::arrivals() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    QList<qint64> result;
    for (auto const &entry : m_readings)
        result.append(entry.second);
    return result;
}

SimulatedKV::SimulatedKV()
    : SimulatedKV(KVImages::Meter())
{ }

SimulatedKV::SimulatedKV(KVImages::Meter const &identity)
    : m_simulator(new KVSimulator(identity))
{
    // The simulator must listen before the channel is made, because the channel takes its port
    // from it.
    m_listening = m_simulator->listenTcp();
    m_meter = QSharedPointer<Tovani::KVColorimeter>::create(QByteArray("KV-510"));
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_simulator->port());
    m_meter->setChannel(channel);
}

SimulatedKV::~SimulatedKV()
{
    // The meter is closed and let go while the simulator still exists, so the far end of its
    // channel is there during the close. A test that kept a copy of the pointer keeps the meter
    // object alive beyond this.
    if (m_meter && m_meter->isOpen())
        m_meter->close();
    m_meter.clear();
    m_simulator.reset();
}

bool SimulatedKV::isListening() const
{
    return m_listening;
}

Meter::MeterPtr SimulatedKV::meterPtr() const
{
    // The cast shares the reference count with m_meter, so either pointer keeps the meter alive.
    return m_meter.staticCast<Meter::IMeter>();
}

QList<LogRow> logRows(IApplication const &application)
{
    QList<LogRow> rows;
    ActivityStatusModel const *const model = application.activityManager()->statusModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        ActivityStatus const status = model->status(row);
        // Rows are copied out of the model, so the list stays as it was when more is logged later.
        rows.append({ int(status.type()), status.number(), status.title(), status.description() });
    }
    return rows;
}

bool hasRow(QList<LogRow> const &rows, int type, qint64 number, QString const &title,
            QString const &description)
{
    // All four parts must be equal, text included to the letter, while position and repeats don't
    // matter; an empty list gives false.
    return std::any_of(rows.cbegin(), rows.cend(), [&](LogRow const &row) {
        return row.type == type && row.number == number && row.title == title
            && row.description == description;
    });
}

QString screenshotPath(QString const &name)
{
    QDir folder(QStringLiteral(TEST_BINARY_DIR));
    // Creates the folder if it isn't there and leaves an existing one alone. Only this level is
    // made, so `name` should be a plain file name.
    folder.mkpath(QStringLiteral("screenshots"));
    return folder.filePath(QStringLiteral("screenshots/") + name);
}

} // namespace ShellTesting
