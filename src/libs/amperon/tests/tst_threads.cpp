#include "lampfixture.h"

#include <amperon/internal/ollampprivate.h>

#include <testsupport/testregistry.h>

#include <atomic>
#include <thread>

using AMPERON::Internal::OLLampPrivate;

// The lamp driven from pool threads while its poller runs and the main
// thread reads, writes the flash and finally closes: one exchange at a
// time, so the device sees only whole, well-formed reports.
class TestThreads : public QObject
{
    Q_OBJECT

private slots:
    void workersPollerAndFlashWrite()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setLampStatus(true);
        fixture.lamp->autoUpdate(true);
        AMPERON::OLLamp *lamp = fixture.lamp.get();
        std::atomic<int> refused { 0 };
        std::atomic<bool> done { false };
        // A standard thread, so that a thread checker sees its start and end.
        std::thread worker([lamp, &refused, &done] {
            for (int i = 0; i < 40; ++i) {
                if (!lamp->setTargetCurrent(3.0 + 0.05 * i, false))
                    ++refused;
            }
            done = true;
        });
        QByteArray const image = lamp->saveState();
        double sum = 0;
        while (!done) {
            sum += lamp->lampCurrent() + lamp->lampReading(1) + lamp->targetCurrent();
            QCoreApplication::processEvents();
        }
        QVERIFY(lamp->restoreState(image));
        worker.join();
        QCOMPARE(refused.load(), 0);
        QVERIFY(sum >= 0);
        QCOMPARE(fixture.device->targetMilliamperes(), 4950);
        QCOMPARE(fixture.device->flash().left(236), image.left(236));
        QVERIFY(lamp->close());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // A lamp opened and closed again and again keeps one polling thread,
    // asleep while the lamp is closed and reading again once it is opened:
    // with a thread started at every open, the sanitizers kept a record of
    // every ended thread and a process that opened the lamp all day grew
    // without end.
    void onePollerThroughReopens()
    {
        LampFixture fixture;
        OLLampPrivate *poller = fixture.lamp->link();
        // Each polling thread that reads a report counts itself once: a
        // thread's own flag starts cleared, whatever id the system hands it.
        // Replies read by the exchanges on this thread are not counted.
        static std::atomic<int> threads { 0 };
        threads = 0;
        std::atomic<int> reports { 0 };
        connect(
            poller, &OLLampPrivate::reportReceived, poller,
            [&reports, poller] {
                if (QThread::currentThread() != poller)
                    return;
                thread_local bool counted = false;
                if (!counted) {
                    counted = true;
                    ++threads;
                }
                ++reports;
            },
            Qt::DirectConnection);
        for (int round = 0; round < 3; ++round) {
            QVERIFY(fixture.lamp->open());
            QCOMPARE(fixture.lamp->serialNumber(), QByteArray("4242"));
            int const before = reports.load();
            // Reports the device sends by itself reach only a poller that
            // reads.
            fixture.lamp->autoUpdate(true);
            QTRY_VERIFY(reports.load() > before);
            QVERIFY(fixture.lamp->close());
        }
        QCOMPARE(threads.load(), 1);
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // The poller, let go after one exchange and held again at once for the
    // next, stays held: it never reads the reply the next exchange waits
    // for, so every command goes out once.
    void pollerHeldBetweenExchanges()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        AMPERON::OLTimings timings = fixture.lamp->timings();
        timings.replyTimeoutMs = 500;
        fixture.lamp->setTimings(timings);
        // A reply that comes within the poller's own read: one it would take
        // if it read while held.
        fixture.device->setReplyDelay(1);
        fixture.device->clearOutputReports();
        for (int i = 0; i < 6; ++i)
            fixture.lamp->setLampStatus(i % 2 == 0);
        QCOMPARE(fixture.sent(1).size(), 6);
        QVERIFY(!fixture.lamp->isLampOn());
        fixture.device->setReplyDelay(0);
        QVERIFY(fixture.lamp->close());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }
};

VISTREL_TEST(TestThreads)
#include "tst_threads.moc"
