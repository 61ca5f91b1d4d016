#include "lampfixture.h"

#include <amperon/internal/ollampprivate.h>

#include <testregistry.h>

#include <QAtomicInt>
#include <QThreadPool>
#include <QtConcurrent>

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
        QAtomicInt refused;
        QFuture<void> worker = QtConcurrent::run([lamp, &refused] {
            for (int i = 0; i < 40; ++i) {
                if (!lamp->setTargetCurrent(3.0 + 0.05 * i, false))
                    refused.ref();
            }
        });
        QByteArray const image = lamp->saveState();
        double sum = 0;
        while (!worker.isFinished()) {
            sum += lamp->lampCurrent() + lamp->lampReading(1) + lamp->targetCurrent();
            QCoreApplication::processEvents();
        }
        QVERIFY(lamp->restoreState(image));
        worker.waitForFinished();
        QCOMPARE(refused.loadRelaxed(), 0);
        QVERIFY(sum >= 0);
        QCOMPARE(fixture.device->targetMilliamperes(), 4950);
        QCOMPARE(fixture.device->flash().left(236), image.left(236));
        QVERIFY(lamp->close());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }
};

VISTREL_TEST(TestThreads)
#include "tst_threads.moc"
