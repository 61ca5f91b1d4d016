#include <kvsimulator.h>
#include <testsupport/testregistry.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvidentification.h>
#include <tovani/records/kvreading.h>
#include <tovani/records/kvsetup.h>

#include <meter/busyhelper.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using Tovani::KVColorimeter;

class TestColorimeter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KVSimulator> m_simulator;
    std::unique_ptr<KVColorimeter> m_meter;

    void connectTcp(KVImages::Meter const &meter = KVImages::Meter())
    {
        m_simulator.reset(new KVSimulator(meter));
        QVERIFY(m_simulator->listenTcp());
        m_meter.reset(new KVColorimeter("KV-510"));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_simulator->port());
        m_meter->setChannel(channel);
    }

private slots:
    void cleanup()
    {
        m_meter.reset();
        m_simulator.reset();
    }

    void identityWhileClosed()
    {
        KVColorimeter meter;
        QCOMPARE(meter.availableModels().size(), 8);
        QCOMPARE(meter.availableModels().first(), QByteArray("KV-410"));
        QCOMPARE(meter.provider(), QString("Brenvale, Inc."));
        QVERIFY(meter.model().isEmpty());
        meter.setModel("KV-900");
        meter.setModel("kv-410");
        QVERIFY(meter.model().isEmpty());
        meter.setModel("KV-410");
        QCOMPARE(meter.model(), QByteArray("KV-410"));
        QCOMPARE(meter.modelNumber(), 0);
        QCOMPARE(meter.meterType(), short(-1));
        QVERIFY(!meter.isOpen());
        QVERIFY(meter.configuration());
        QVERIFY(meter.setup());
        QVERIFY(meter.version(0).isEmpty());
        QVERIFY(!meter.checkVersion(0, 0, 1));
        QVERIFY(!meter.supportsAsyncMeasure());
        QCOMPARE(KVColorimeter(QByteArray("KV-610")).model(), QByteArray("KV-610"));
    }

    void openMeasureAbortClose()
    {
        connectTcp();
        QSignalSpy opened(m_meter.get(), &Meter::IMeter::opened);
        QSignalSpy closed(m_meter.get(), &Meter::IMeter::closed);
        QVERIFY(m_meter->open());
        QCOMPARE(opened.count(), 1);
        QVERIFY(m_meter->isOpenedForCalibration());
        QCOMPARE(m_meter->meterType(), short(100));
        QCOMPARE(m_meter->modelNumber(), 510);
        QCOMPARE(m_meter->version(0), QString("1.40"));
        QVERIFY(m_meter->checkVersion(1, 26, 0));
        QVERIFY(!m_meter->checkVersion(1, 41, 0));
        QVERIFY(!m_meter->checkVersion(1, 26, 1));
        QVERIFY(m_meter->supportsAsyncMeasure());

        m_simulator->setMeasureDelay(10);
        QVERIFY(m_meter->measure());
        QVERIFY(m_simulator->count(30) == 1);
        QVERIFY(m_meter->reading());

        QSignalSpy friendly(m_meter.get(), &Meter::IMeter::friendlyNameChanged);
        QVERIFY(!m_meter->setAlias(m_meter->alias()));
        QVERIFY(m_meter->setAlias("Bench"));
        QCOMPARE(friendly.count(), 1);
        int const uploads = m_simulator->setupUploads();
        QCOMPARE(m_simulator->setupUploads(), uploads);
        m_meter->saveSetup();
        QCOMPARE(m_simulator->setupUploads(), uploads + 1);

        // Abort from the main thread while a pool thread measures.
        m_simulator->setMeasureDelay(60000);
        std::atomic<int> result { -1 };
        std::unique_ptr<QThread> measuring(
            QThread::create([this, &result] { result = m_meter->measure(); }));
        measuring->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_meter->canAbort(), 5000);
        // A second operation on the busy meter is refused.
        QVERIFY(!m_meter->open());
        QCOMPARE(m_meter->lastStatus().code(), qint64(-1));
        QCOMPARE(m_meter->lastStatus().toString(), QString("Meter is busy"));
        m_meter->abort();
        QVERIFY(measuring->wait(5000));
        QCOMPARE(result.load(), 0);
        QCOMPARE(m_meter->lastStatus().code(), qint64(-106));
        QVERIFY(!m_meter->isBusy());

        QVERIFY(m_meter->close());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!m_meter->isOpenedForCalibration());
        QCOMPARE(m_meter->meterType(), short(-1));
        QCOMPARE(m_meter->model(), QByteArray("KV-510"));
    }

    // The user interface asks for the state and the last reading while a
    // pool thread connects, measures and disconnects: every answer must be
    // whole (no torn or freed reading), and the last one must be right.
    void stateIsReadWhileAnotherThreadWorks()
    {
        KVImages::Meter images;
        images.asyncMeasurement = false;
        connectTcp(images);
        std::atomic<bool> done { false };
        std::atomic<int> measured { 0 };
        std::unique_ptr<QThread> working(QThread::create([this, &done, &measured] {
            if (m_meter->open()) {
                for (int i = 0; i < 8; ++i)
                    measured += m_meter->measure() ? 1 : 0;
                m_meter->close();
            }
            done = true;
        }));
        working->start();
        while (!done) {
            m_meter->isOpen();
            Meter::IReadingPtr const reading = m_meter->reading();
            if (auto const *record = dynamic_cast<Tovani::KVReading const *>(reading.data()))
                QCOMPARE(record->tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y(), 42.0);
            m_meter->lastStatus();
            m_meter->abort();
            QVERIFY(!m_meter->canAbort());
        }
        QVERIFY(working->wait(10000));
        QCOMPARE(measured.load(), 8);
        QVERIFY(!m_meter->isOpen());
        QVERIFY(!m_meter->isBusy());
        QVERIFY(m_meter->reading());
    }

    // The meter hangs up during a measurement and answers again: the status
    // polls go on over a new connection and the measurement completes.
    void meterHangingUpIsReachedAgain()
    {
        connectTcp();
        QVERIFY(m_meter->open());
        m_simulator->setMeasureDelay(1500);
        std::atomic<int> result { -1 };
        std::unique_ptr<QThread> measuring(
            QThread::create([this, &result] { result = m_meter->measure(); }));
        measuring->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->count(32) > 0, 5000);
        m_simulator->peer()->dropConnections();
        QVERIFY(measuring->wait(10000));
        QCOMPARE(result.load(), 1);
        QVERIFY(m_meter->reading());
        QVERIFY(m_meter->isOpen());
        QCOMPARE(m_simulator->peer()->connections(), 2);
        QVERIFY(m_meter->close());
    }

    // The meter's program is killed during a measurement: the measurement
    // ends at once with a lost connection (not a timeout), the meter is
    // announced closed, and once the meter is back the user opens it again.
    void meterGoneClosesTheMeter()
    {
        connectTcp();
        QVERIFY(m_meter->open());
        quint16 const port = m_simulator->port();
        QSignalSpy closed(m_meter.get(), &Meter::IMeter::closed);
        m_simulator->setMeasureDelay(60000);
        std::atomic<int> result { -1 };
        std::unique_ptr<QThread> measuring(
            QThread::create([this, &result] { result = m_meter->measure(); }));
        measuring->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->count(32) > 0, 5000);
        QElapsedTimer timer;
        timer.start();
        m_simulator.reset();
        QVERIFY(measuring->wait(5000));
        // One status poll waits up to 3000 ms for its reply.
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(result.load(), 0);
        QVERIFY(!m_meter->isOpen());
        QVERIFY(!m_meter->isBusy());
        QCOMPARE(m_meter->lastStatus().type(), Meter::MeterStatus::Error);
        QString const text = m_meter->lastStatus().toString();
        QVERIFY2(text.startsWith(QLatin1String("Communication connection lost")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("refused")), qPrintable(text));
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!m_meter->measure());
        QCOMPARE(m_meter->lastStatus().code(), qint64(-102));

        m_simulator.reset(new KVSimulator);
        QVERIFY(m_simulator->listenTcp(port));
        m_simulator->setMeasureDelay(10);
        QVERIFY(m_meter->open());
        QVERIFY(m_meter->measure());
        QVERIFY(m_meter->reading());
        QCOMPARE(closed.count(), 1);
    }

    // While the connection was down another meter took the address: it is
    // asked who it is before it gets a command; a stranger is sent nothing
    // more, the meter closes and says which meter answered, and opened
    // again it is the meter that answers now. The same meter back is used
    // on as before.
    void meterOnTheSamePortIsAskedWhoItIs_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("same");
        QTest::newRow("another model") << QByteArray("SIM00777") << QByteArray("KV-610") << false;
        QTest::newRow("another serial") << QByteArray("SIM00002") << QByteArray("KV-510") << false;
        QTest::newRow("the same meter") << QByteArray("SIM00001") << QByteArray("KV-510") << true;
    }

    void meterOnTheSamePortIsAskedWhoItIs()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QByteArray, model);
        QFETCH(bool, same);
        connectTcp();
        QVERIFY(m_meter->open());
        // The meter as the lists of meters name it.
        QString const known
            = QStringLiteral("KV-510 %1").arg(QString::fromLatin1(m_meter->serialNumber()));
        quint16 const port = m_simulator->port();
        QSignalSpy closed(m_meter.get(), &Meter::IMeter::closed);
        // The meter's program ends between two commands; another starts on
        // the same port.
        m_simulator.reset();
        KVImages::Meter next;
        next.serialNumber = serial;
        next.model = model;
        next.modelNumber = model.mid(3).toUShort();
        m_simulator.reset(new KVSimulator(next));
        QVERIFY(m_simulator->listenTcp(port));
        m_simulator->setMeasureDelay(10);
        bool const measured = m_meter->measure();
        QCOMPARE(m_simulator->count(35), 1);
        if (same) {
            QVERIFY2(measured, qPrintable(m_meter->lastStatus().toString()));
            QVERIFY(m_meter->reading());
            QVERIFY(m_meter->isOpen());
            QCOMPARE(closed.count(), 0);
            return;
        }
        QVERIFY(!measured);
        QCOMPARE(m_simulator->commands(), QList<short>() << 35);
        QVERIFY(!m_meter->isOpen());
        QString const text = m_meter->lastStatus().toString();
        QVERIFY2(text.startsWith(QLatin1String("Communication connection lost")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromLatin1(model + ' ' + serial)), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(", not %1)").arg(known)), qPrintable(text));
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(m_meter->open());
        QCOMPARE(m_meter->model(), model);
        QCOMPARE(m_simulator->count(35), 2);
        QVERIFY(m_meter->measure());
    }

    // A link check: answered, the meter stays open; unanswered (the meter's
    // program hangs, its connection stands), the meter is closed and said
    // closed, and once the meter answers again the user opens it on a new
    // connection.
    void unansweredLinkCheckClosesTheMeter()
    {
        connectTcp();
        QVERIFY(m_meter->open());
        QSignalSpy closed(m_meter.get(), &Meter::IMeter::closed);
        QVERIFY(m_meter->checkLink());
        QVERIFY(m_meter->isOpen());
        m_simulator->setSilent(true);
        QVERIFY(!m_meter->checkLink());
        QVERIFY(!m_meter->isOpen());
        QVERIFY(!m_meter->isBusy());
        QTRY_COMPARE(closed.count(), 1);
        // The served meter hears of the closed connection on its own thread.
        QTRY_COMPARE(m_simulator->peer()->openConnections(), 0);
        m_simulator->setSilent(false);
        QVERIFY(m_meter->open());
        QVERIFY(m_meter->checkLink());
        QCOMPARE(m_simulator->peer()->connections(), 2);
        QCOMPARE(closed.count(), 1);
    }

    // A link check under way (the meter utility checks the link after each
    // pane is shown) while the next pane reads the meter's image: the read
    // waits for the check instead of failing on a channel in use, and the
    // check is answered.
    void readDuringALinkCheckWaitsForIt()
    {
        connectTcp();
        QVERIFY(m_meter->open());
        QSignalSpy closed(m_meter.get(), &Meter::IMeter::closed);
        m_simulator->misbehave(
            32, MeterTest::PeerAction::late(QByteArray(KVStatus::ImageSize, '\0'), 500));
        std::atomic<int> answered { -1 };
        std::unique_ptr<QThread> checking(
            QThread::create([&] { answered = m_meter->checkLink() ? 1 : 0; }));
        checking->start();
        auto const joined = qScopeGuard([&checking] { checking->wait(); });
        QTRY_COMPARE(m_simulator->count(32), 1);
        bool const read = m_meter->parts().transfers().downloadConfig(nullptr);
        QVERIFY2(read, qPrintable(m_meter->lastStatus().toString()));
        QVERIFY(checking->wait(10000));
        QCOMPARE(answered.load(), 1);
        QVERIFY(m_meter->isOpen());
        QCOMPARE(closed.count(), 0);
    }

    // A spectral record may announce up to 65535 extended blocks; the reading
    // keeps the first one, so only that one is fetched, and a block that
    // cannot be fetched ends the measurement with the exchange's error.
    void extendedBlocksAreBoundedByTheReading_data()
    {
        QTest::addColumn<int>("announced");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("requests");
        QTest::addColumn<qint64>("code");
        QTest::newRow("one block, answered") << 1 << 1 << false << true << 1 << qint64(0);
        QTest::newRow("two announced, one answered") << 2 << 1 << false << true << 1 << qint64(0);
        QTest::newRow("65535 announced") << 65535 << 1 << false << true << 1 << qint64(0);
        QTest::newRow("65535 announced, 6K kind") << 65535 << 2 << false << true << 1 << qint64(0);
        QTest::newRow("first block refused") << 65535 << 1 << true << false << 3 << qint64(-10);
        QTest::newRow("unknown kind fetches nothing")
            << 65535 << 3 << false << true << 0 << qint64(0);
    }

    void extendedBlocksAreBoundedByTheReading()
    {
        QFETCH(int, announced);
        QFETCH(int, type);
        QFETCH(bool, refused);
        QFETCH(bool, result);
        QFETCH(int, requests);
        QFETCH(qint64, code);
        KVImages::Meter meter;
        meter.meterTypeCode = 2; // spectral records only
        connectTcp(meter);
        QVERIFY(m_meter->open());
        QVERIFY(m_meter->supportsAsyncMeasure());
        m_simulator->setSpectralRecord(
            KVImages::spectralRecord(meter, 0.25f, quint16(announced), quint16(type)));
        QByteArray const block = KVImages::temporalBlock(type == 2 ? 2 : 1, 100);
        m_simulator->setTemporalBlocks({ block });
        short const command = type == 2 ? 0x2A40 : 0x2940;
        if (refused)
            m_simulator->misbehave(command, MeterTest::PeerAction::wrongHandshake(block), 3);
        m_simulator->clearCommands();

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(m_meter->measure(), result);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(m_simulator->count(command), requests);
        QVERIFY(!m_meter->isBusy());
        QVERIFY(!m_meter->canAbort());
        auto const *reading = dynamic_cast<Tovani::KVReading const *>(m_meter->reading().data());
        QVERIFY(reading);
        QCOMPARE(reading->extendedDataCount(), type == 3 ? 65535 : announced);
        QCOMPARE(reading->extendedData(0), result && type != 3 ? block : QByteArray());
        if (code == 0) {
            QVERIFY2(m_meter->lastStatus().type() != Meter::MeterStatus::Error,
                     qPrintable(m_meter->lastStatus().toString()
                                + QString::number(m_meter->lastStatus().code())));
        } else {
            QCOMPARE(m_meter->lastStatus().type(), Meter::MeterStatus::Error);
            QCOMPARE(m_meter->lastStatus().code(), code);
            QVERIFY(!m_meter->lastStatus().toString().isEmpty());
        }
    }

    // A meter that stops answering while the extended block is fetched: the
    // abort ends the download after the attempt under way.
    void abortEndsTheBlockDownload()
    {
        KVImages::Meter meter;
        meter.meterTypeCode = 2;
        connectTcp(meter);
        QVERIFY(m_meter->open());
        m_simulator->setSpectralRecord(KVImages::spectralRecord(meter, 0.25f, 1, 1));
        m_simulator->setTemporalBlocks({});
        m_simulator->clearCommands();
        std::atomic<int> result { -1 };
        std::unique_ptr<QThread> measuring(
            QThread::create([this, &result] { result = m_meter->measure(); }));
        measuring->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->count(0x2940) > 0, 5000);
        QVERIFY(m_meter->canAbort());
        m_meter->abort();
        // The attempt under way waits out its 5000 ms read wait.
        QVERIFY(measuring->wait(8000));
        QCOMPARE(result.load(), 0);
        QCOMPARE(m_simulator->count(0x2940), 1);
        QCOMPARE(m_meter->lastStatus().code(), qint64(-106));
        QCOMPARE(m_meter->lastStatus().toString(), QString("Measurement aborted."));
        QVERIFY(!m_meter->reading());
        QVERIFY(!m_meter->canAbort());
        QVERIFY(!m_meter->isBusy());
    }

    // Every failed operation of the front leaves a status with a text.
    void failuresSayWhy_data()
    {
        QTest::addColumn<bool>("withChannel");
        QTest::addColumn<int>("operation");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");
        QString const notConnected = QStringLiteral("A connection is not established");
        QTest::newRow("measure, never opened") << true << 0 << qint64(-102) << notConnected;
        QTest::newRow("measure, no channel") << false << 0 << qint64(-102) << notConnected;
        QTest::newRow("range measure, never opened") << true << 1 << qint64(-102) << notConnected;
        QTest::newRow("aperture, never opened") << true << 2 << qint64(-102) << notConnected;
        QTest::newRow("system configuration, never opened")
            << true << 3 << qint64(-102) << notConnected;
        QTest::newRow("open, no channel")
            << false << 4 << qint64(-1) << QStringLiteral("Communication channel is not available");
    }

    void failuresSayWhy()
    {
        QFETCH(bool, withChannel);
        QFETCH(int, operation);
        QFETCH(qint64, code);
        QFETCH(QString, text);
        if (withChannel)
            connectTcp();
        else
            m_meter.reset(new KVColorimeter("KV-510"));
        bool result = true;
        switch (operation) {
        case 0:
            result = m_meter->measure();
            break;
        case 1:
            result = m_meter->measure(10, 20);
            break;
        case 2:
            result = m_meter->positionAperture();
            break;
        case 3:
            result = m_meter->saveSystemConfiguration();
            break;
        default:
            result = m_meter->open();
            break;
        }
        QVERIFY(!result);
        QCOMPARE(m_meter->lastStatus().type(), Meter::MeterStatus::Error);
        QCOMPARE(m_meter->lastStatus().code(), code);
        QCOMPARE(m_meter->lastStatus().toString(), text);
        QVERIFY(!m_meter->isBusy());
        if (m_simulator)
            QVERIFY(m_simulator->commands().isEmpty());
    }

    // Two meters on one channel: while one measures, the other's exchanges
    // are refused, and the refusal is its status.
    void sharedChannelInUse()
    {
        KVImages::Meter meter;
        meter.asyncMeasurement = false;
        connectTcp(meter);
        QVERIFY(m_meter->open());
        m_simulator->setMeasureDelay(1500);
        KVColorimeter second("KV-510");
        Meter::IChannel::ChannelPtr shared = m_meter->channel();
        second.setChannel(shared);
        std::atomic<int> result { -1 };
        std::unique_ptr<QThread> measuring(
            QThread::create([this, &result] { result = m_meter->measure(); }));
        measuring->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->count(29) > 0, 5000);
        QVERIFY(!second.open());
        QCOMPARE(second.lastStatus().code(), qint64(-5));
        QCOMPARE(second.lastStatus().toString(), QStringLiteral("Communication channel is in use"));
        QVERIFY(measuring->wait(10000));
        QCOMPARE(result.load(), 1);
        QVERIFY(m_meter->reading());
    }

    // The meter hangs up while it stores an image in flash: the store fails
    // with the lost connection, and the next operations reach the meter
    // again on a new connection without a reopening.
    void hangUpDuringAFlashStore()
    {
        connectTcp();
        QVERIFY(m_meter->open());
        m_simulator->misbehave(28, MeterTest::PeerAction::dropMidReply(QByteArray(2, '\1'), 1));
        QVERIFY(!m_meter->parts().transfers().uploadConfig(nullptr));
        QCOMPARE(m_meter->lastStatus().code(), qint64(-14));
        QVERIFY2(m_meter->lastStatus().toString().startsWith(
                     QLatin1String("Communication connection lost")),
                 qPrintable(m_meter->lastStatus().toString()));
        QVERIFY(m_meter->isOpen());
        m_simulator->setMeasureDelay(10);
        QVERIFY(m_meter->measure());
        QVERIFY(m_meter->positionAperture());
        QCOMPARE(m_simulator->peer()->connections(), 2);
        QVERIFY(!m_meter->isBusy());
    }

    // measure(start, end) sends the whole setup with the custom pixel range
    // before it measures, on meters that measure asynchronously too.
    void pixelRangeReachesTheMeter_data()
    {
        QTest::addColumn<bool>("async");
        QTest::addColumn<short>("start");
        QTest::newRow("synchronous") << false << short(29);
        QTest::newRow("asynchronous") << true << short(30);
    }

    void pixelRangeReachesTheMeter()
    {
        QFETCH(bool, async);
        QFETCH(short, start);
        KVImages::Meter meter;
        meter.asyncMeasurement = async;
        connectTcp(meter);
        QVERIFY(m_meter->open());
        QCOMPARE(m_meter->supportsAsyncMeasure(), async);
        m_simulator->setMeasureDelay(10);
        m_simulator->clearCommands();
        QVERIFY(m_meter->measure(12, 345));
        QList<short> const commands = m_simulator->commands();
        QVERIFY(commands.size() > 3);
        QCOMPARE(commands.mid(0, 3), (QList<short> { 52, 53, start }));
        Tovani::KVSetup sent;
        QVERIFY(sent.setData(m_simulator->setup()));
        QVERIFY(sent.isCustomPixelRangeEnabled());
        QCOMPARE(sent.customPixelRangeStartIndex(), 12);
        QCOMPARE(sent.customPixelRangeEndIndex(), 345);
        QVERIFY(m_meter->reading());

        // A plain measurement afterwards measures every pixel again: the
        // range goes off with the next setup it sends.
        m_simulator->clearCommands();
        QVERIFY(m_meter->measure());
        QCOMPARE(m_simulator->commands().first(), short(52));
        QVERIFY(sent.setData(m_simulator->setup()));
        QVERIFY(!sent.isCustomPixelRangeEnabled());
    }

    void busyMeterRefusesEveryGuardedOperation()
    {
        connectTcp();
        QSignalSpy opened(m_meter.get(), &Meter::IMeter::opened);
        Meter::BusyHelper holder(m_meter.get());
        QVERIFY(!holder.isPreviouslyBusy());
        QVERIFY(!m_meter->open());
        QVERIFY(!m_meter->measure());
        QVERIFY(!m_meter->close());
        QCOMPARE(opened.count(), 0);
        QVERIFY(!m_meter->isOpen());
        QCOMPARE(m_meter->lastStatus().type(), Meter::MeterStatus::Error);
        QCOMPARE(m_meter->lastStatus().toString(), QString("Meter is busy"));
        QVERIFY(m_simulator->commands().isEmpty());
    }

    void synchronousPathWithoutAsyncSupport()
    {
        KVImages::Meter meter;
        meter.asyncMeasurement = false;
        connectTcp(meter);
        QVERIFY(m_meter->open());
        m_simulator->clearCommands();
        QVERIFY(m_meter->measure());
        QCOMPARE(m_simulator->count(29), 1);
        QCOMPARE(m_simulator->count(30), 0);
        m_meter->setCanAbort(true);
        m_meter->abort();
        QVERIFY(m_meter->canAbort());
        m_meter->setCanAbort(false);
    }

    void failedOpenSkipsTheOpenedState()
    {
        connectTcp();
        m_simulator->setStructureWord(4, 1);
        QSignalSpy opened(m_meter.get(), &Meter::IMeter::opened);
        QVERIFY(!m_meter->open());
        QCOMPARE(opened.count(), 0);
        QVERIFY(!m_meter->isOpenedForCalibration());
        QCOMPARE(m_meter->lastStatus().toString(), QString("Configuration mismatch"));
    }

    void bundleLifecycle()
    {
        std::unique_ptr<KVColorimeter> meter(new KVColorimeter);
        QCOMPARE(meter->meter(), &meter->parts());
        QCOMPARE(meter->calibrationProcessCount(), 0);
        QVERIFY(meter->darkCalibration().isNull());
        // A closed meter gets no processes.
        meter->onOpened();
        QVERIFY(!meter->isOpenedForCalibration());
        QCOMPARE(meter->calibrationProcessCount(), 0);
        meter->setMeter(nullptr);
        QVERIFY(!meter->isOpenedForCalibration());
        meter->onOpened();
        QVERIFY(!meter->isOpenedForCalibration());
        QCOMPARE(Tovani::KVCalibrationBundle::supportedModels(),
                 (QList<QByteArray> { "KV-410", "KV-510", "KV-550", "KV-610" }));
        meter->setMeter(&meter->parts());
    }
};

VISTREL_TEST(TestColorimeter)
#include "tst_colorimeter.moc"
