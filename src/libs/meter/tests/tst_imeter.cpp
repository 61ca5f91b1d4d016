/*
 * Checks the meter base class: its defaults, status reporting, busy and abort flags, channel
 * hand-over and deletion. Small subclasses record which virtual methods the base calls, in what
 * order, and on which thread a meter dies. BusyHelper is tested nested on one thread and then with
 * eight threads competing for the same meter. Status reports are announced each time, whereas
 * flags and channels are announced only when they change.
 */
#include <meter/busyhelper.h>
#include <meter/imeter.h>
#include <testsupport/testregistry.h>

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Meter;

namespace {

class Channel : public IChannel
{
public:
    ChannelCommunicationType type() const override { return Network; }
    bool supportsAutoConnect() const override { return false; }
    bool executeMessage(IMessage *, short) override { return false; }
    bool requiresInitialization() override { return false; }
};

// setChannel() is expected to go through the virtual takeChannel() before calling
// onChannelChanged(); the list keeps that order.
class CountingMeter : public IMeter
{
public:
    int takes = 0;
    QStringList calls;

    IChannel::ChannelPtr takeChannel() override
    {
        ++takes;
        calls << QStringLiteral("take");
        return IMeter::takeChannel();
    }

protected:
    void onChannelChanged() override { calls << QStringLiteral("changed"); }
};

// Tells on which thread it was deleted.
class PartingMeter : public IMeter
{
public:
    explicit PartingMeter(std::atomic<QThread *> &deletedOn)
        : m_deletedOn(deletedOn)
    { }
    ~PartingMeter() override { m_deletedOn = QThread::currentThread(); }

private:
    // Refers to a variable of the test, which has to outlive the meter because the destructor
    // writes to it. It is atomic because the writing thread may differ from the reading one.
    std::atomic<QThread *> &m_deletedOn;
};

} // namespace

class TestIMeter : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        IMeter meter;
        QCOMPARE(meter.meterType(), short(-1));
        QVERIFY(!meter.open());
        QVERIFY(!meter.measure());
        QVERIFY(meter.reading().isNull());
        QVERIFY(!meter.isBusy());
        QVERIFY(meter.channel().isNull());
        QVERIFY(meter.takeChannel().isNull());
        // Reads the same values through the property system, where a misspelt name would give an
        // invalid variant instead of a compile error.
        QCOMPARE(meter.property("MeterType").value<short>(), short(-1));
        QCOMPARE(meter.property("IsBusy").toBool(), false);
        QVERIFY(qobject_cast<Core::ISerializable *>(&meter));
        QVERIFY(QMetaType::type("Meter::IReadingPtr") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("Meter::MeterList") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("Meter::MeterStatus") != QMetaType::UnknownType);
    }

    void statusTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("result");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("unnamed") << 2 << true;
        // A warning is the case where two answers part: setStatus() returns true for it, but the
        // stored status converts to false, since only types below 4 count as good there.
        QTest::newRow("warning") << 4 << true;
        QTest::newRow("error") << 5 << false;
        QTest::newRow("failure") << 6 << false;
    }

    void statusTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, result);
        IMeter meter;
        QSignalSpy spy(&meter, &IMeter::status);
        QDateTime const when = QDateTime::currentDateTime();
        QCOMPARE(meter.setStatus(MeterStatus::Type(type), -3, QStringLiteral("text"), when),
                 result);
        QCOMPARE(meter.setStatus(MeterStatus::Type(type), -3, QStringLiteral("text"), when),
                 result);
        // Reporting an identical status twice emits twice; equal reports are not merged.
        QCOMPARE(spy.count(), 2);
        MeterStatus const status = meter.lastStatus();
        QCOMPARE(int(status.type()), type);
        QCOMPARE(status.code(), qint64(-3));
        QCOMPARE(status.toString(), QStringLiteral("text"));
        QCOMPARE(status.timeStamp(), when);
        QCOMPARE(bool(status), type < 4);
    }

    void clearStatusEmitsNothing()
    {
        IMeter meter;
        meter.setStatus(MeterStatus::Error, -1, QStringLiteral("bad"),
                        QDateTime::currentDateTime());
        QSignalSpy spy(&meter, &IMeter::status);
        meter.clearStatus();
        QCOMPARE(spy.count(), 0);
        MeterStatus const status = meter.lastStatus();
        QCOMPARE(status.type(), MeterStatus::NoStatus);
        QCOMPARE(status.code(), qint64(0));
        QVERIFY(status.toString().isEmpty());
        QVERIFY(status.timeStamp().isNull());
        // A cleared status converts to true, so "no status" reads as success.
        QVERIFY(bool(status));
    }

    void flagsAnnounceChangesOnly()
    {
        IMeter meter;
        QSignalSpy busy(&meter, &IMeter::busyChanged);
        QSignalSpy abort(&meter, &IMeter::abortChanged);
        meter.setBusy(true);
        meter.setBusy(true);
        meter.setCanAbort(true);
        meter.setCanAbort(true);
        meter.setCanAbort(false);
        // Two calls with true give one busy signal. The abort flag goes to true, stays there and
        // returns to false, which gives two.
        QCOMPARE(busy.count(), 1);
        QCOMPARE(abort.count(), 2);
    }

    void busyHelperNesting()
    {
        IMeter meter;
        {
            BusyHelper outer(&meter);
            QVERIFY(!outer.isPreviouslyBusy());
            QVERIFY(meter.isBusy());
            {
                BusyHelper inner(&meter);
                // The inner helper finds the meter busy and leaves the flag alone when it ends;
                // only the outer one, which set it, clears it.
                QVERIFY(inner.isPreviouslyBusy());
            }
            QVERIFY(meter.isBusy());
        }
        QVERIFY(!meter.isBusy());
        BusyHelper none(nullptr);
        // A null meter is reported as already busy, so a caller that gives up on busy gives up
        // here too.
        QVERIFY(none.isPreviouslyBusy());
    }

    void busyHelperAdmitsOneOfManyThreads()
    {
        // The thread that gets the meter holds it until every thread has
        // tried, so exactly one may be admitted.
        IMeter meter;
        int const count = 8;
        std::atomic<int> admitted { 0 };
        std::atomic<int> attempts { 0 };
        QVector<QThread *> threads;
        for (int i = 0; i < count; ++i) {
            threads << QThread::create([&] {
                BusyHelper guard(&meter);
                // Counted after the guard is built, so once attempts reaches 8 every thread has
                // had its try while the winner still held the meter.
                ++attempts;
                if (guard.isPreviouslyBusy())
                    return;
                ++admitted;
                // Ends the wait if some thread never gets to run; at 10 seconds it is shorter than
                // the 15 seconds allowed for joining below.
                QDeadlineTimer deadline(10000);
                while (attempts.load() < count && !deadline.hasExpired())
                    QThread::yieldCurrentThread();
            });
        }
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(15000));
            delete thread;
        }
        QCOMPARE(attempts.load(), count);
        QCOMPARE(admitted.load(), 1);
        QVERIFY(!meter.isBusy());
    }

    void channelHandOver()
    {
        CountingMeter meter;
        QSignalSpy spy(&meter, &IMeter::channelChanged);
        IChannel::ChannelPtr none;
        // Null replaced by null is no change, so takeChannel() is not even called.
        meter.setChannel(none);
        QCOMPARE(meter.takes, 0);

        IChannel::ChannelPtr first(new Channel);
        meter.setChannel(first);
        QCOMPARE(meter.calls, (QStringList { QStringLiteral("take"), QStringLiteral("changed") }));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(meter.channel(), first);

        meter.setChannel(first);
        // Setting the channel already held stops before the hand-over, so neither count moves.
        QCOMPARE(meter.takes, 1);
        QCOMPARE(spy.count(), 1);

        IChannel::ChannelPtr second(new Channel);
        meter.setChannel(second);
        QCOMPARE(meter.takes, 2);
        QCOMPARE(spy.count(), 2);
        // Watches the first channel without keeping it alive. It turns null below only if the
        // meter has let go of its own reference.
        QWeakPointer<IChannel> released = first;
        spy.clear(); // the spy holds copies of the announced channels
        first.reset();
        QVERIFY(released.isNull());

        // The qualified name skips the counting override. Taking returns the held channel and
        // leaves the meter without one.
        QCOMPARE(meter.IMeter::takeChannel(), second);
        QVERIFY(meter.channel().isNull());
    }

    // A held meter let go last by a job off its thread is deleted on its
    // own thread: there its queued calls are delivered, and a deletion
    // elsewhere would run under one of them.
    void adoptedMeterIsDeletedOnItsOwnThread()
    {
        std::atomic<QThread *> deletedOn { nullptr };
        MeterPtr held = adoptMeter(new PartingMeter(deletedOn));
        // The worker drops the last reference through a captured reference, so this thread must
        // not touch held until wait() has returned.
        QThread *const worker = QThread::create([&held] { held.reset(); });
        worker->start();
        QVERIFY(worker->wait(10000));
        // The worker has finished but nothing is deleted yet: the deletion waits for this thread's
        // event loop, which the next check runs.
        QCOMPARE(deletedOn.load(), static_cast<QThread *>(nullptr));
        QTRY_COMPARE(deletedOn.load(), QThread::currentThread());
        delete worker;

        held = adoptMeter(new PartingMeter(deletedOn));
        deletedOn = nullptr;
        // On the meter's own thread the deletion takes place within reset(), so the result is
        // compared at once, without running the event loop.
        held.reset();
        QCOMPARE(deletedOn.load(), QThread::currentThread());
    }
};

VISTREL_TEST(TestIMeter)
#include "tst_imeter.moc"
