#include <tovani/testing/calibrationfixture.h>

#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <tovani/calibration/kvabsolutecalibration.h>
#include <tovani/calibration/kvcalibrationprocess.h>
#include <tovani/calibration/kvdarkcalibration.h>
#include <tovani/calibration/kvexposurelinearitycalibration.h>
#include <tovani/calibration/kvoffsetcalibration.h>
#include <tovani/calibration/kvradiometriccalibration.h>
#include <tovani/calibration/kvrangecalibration.h>
#include <tovani/calibration/kvresponsivitycalibration.h>
#include <tovani/calibration/kvstraylightcalibration.h>
#include <tovani/calibration/kvwavelengthcalibration.h>
#include <tovani/calibration/kvwavelengthconfiguration.h>

#include <colorimeter/wavelengthcorrectionband.h>
#include <meter/imetercorrectionfactors.h>
#include <meter/tcpchannel.h>

#include <QBuffer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

using namespace CalibrationTest;

namespace {

// Each kind of process as the bundle makes it, here without a bundle or a
// meter.
using ProcessMaker = std::function<std::unique_ptr<Colorimeter::ICalibrationProcess>()>;

template<typename Process> ProcessMaker maker()
{
    return [] { return std::make_unique<Process>(nullptr, nullptr); };
}

// Holds the thread that opens a meter at a point of its opening until the
// window's thread has looked at the meter: the look is posted from the held
// thread, after whatever that thread posted before it, and runs on the
// window's thread while this one waits.
class OpeningHold
{
public:
    explicit OpeningHold(std::function<void()> look)
        : m_look(std::move(look))
    { }

    // Called on the thread that emits; holds once, and never the window's
    // thread, whose own calls (a refused close) report too.
    void hold()
    {
        if (QThread::currentThread() == m_receiver.thread() || m_taken.exchange(true))
            return;
        QMetaObject::invokeMethod(
            &m_receiver,
            [this] {
                m_look();
                std::lock_guard<std::mutex> guard(m_lock);
                m_looked = true;
                m_released.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> guard(m_lock);
        // A bound against a hang only: the window's thread turns its loop.
        m_released.wait_for(guard, std::chrono::seconds(60), [this] { return m_looked; });
    }

    bool looked()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_looked;
    }

private:
    std::function<void()> m_look;
    QObject m_receiver;
    std::atomic<bool> m_taken { false };
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_looked = false;
};

// A connection to a served meter that does `first` once, on the thread of
// the exchange, just before the first exchange made while `now` holds.
class WatchedChannel : public Meter::TcpChannel
{
public:
    WatchedChannel(QString const &address, std::function<bool()> now, std::function<void()> first)
        : Meter::TcpChannel(address)
        , m_now(std::move(now))
        , m_first(std::move(first))
    { }

    bool executeMessage(Meter::IMessage *message, short attempts) override
    {
        if (!m_done.load() && m_now() && !m_done.exchange(true))
            m_first();
        return Meter::TcpChannel::executeMessage(message, attempts);
    }

private:
    std::function<bool()> m_now;
    std::function<void()> m_first;
    std::atomic<bool> m_done { false };
};

} // namespace

class TestCalibrationBundle : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void processesByMeterType_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<QList<int>>("types");
        // The correction-factor sets of the meter's backup, by set type.
        QTest::addColumn<QList<int>>("sets");
        QTest::newRow("KV-610, type 102")
            << QByteArray("KV-610") << 610 << 2 << QList<int> { 2, 3, 4, 5, 6, 7, 9 }
            << QList<int> { 1, 5, 6 };
        QTest::newRow("KV-550, type 102")
            << QByteArray("KV-550") << 550 << 2 << QList<int> { 2, 3, 4, 5, 6, 7, 9 }
            << QList<int> { 1, 5, 6 };
        QTest::newRow("KV-410, type 100") << QByteArray("KV-410") << 410 << 0
                                          << QList<int> { 1, 8, 9 } << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("KV-510, type 101") << QByteArray("KV-510") << 510 << 1
                                          << QList<int> { 1, 8, 9 } << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("KV-420 is not calibrated")
            << QByteArray("KV-420") << 420 << 0 << QList<int> {} << QList<int> {};
    }

    void processesByMeterType()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, number);
        QFETCH(int, typeCode);
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, sets);
        Bench bench;
        QVERIFY(bench.start(description(model, quint16(number), qint16(typeCode), "12AB")));
        Tovani::KVColorimeter &meter = *bench.meter;
        QList<int> listed;
        for (auto const &process : meter.calibrationProcessList())
            listed << process->type();
        QCOMPARE(listed, types);
        QCOMPARE(meter.calibrationProcessCount(), types.size());
        for (int type = 0; type <= 10; ++type)
            QCOMPARE(!meter.calibrationProcess(type).isNull(), types.contains(type));
        // Each typed accessor answers for its own type only.
        QCOMPARE(!meter.darkCalibration().isNull(), types.contains(1));
        QCOMPARE(!meter.responsivityCalibration().isNull(), types.contains(2));
        QCOMPARE(!meter.offsetCalibration().isNull(), types.contains(3));
        QCOMPARE(!meter.straylightCalibration().isNull(), types.contains(4));
        QCOMPARE(!meter.wavelengthCalibration().isNull(), types.contains(5));
        QCOMPARE(!meter.radiometricCalibration().isNull(), types.contains(6));
        QCOMPARE(!meter.exposureLinearityCalibration().isNull(), types.contains(7));
        QCOMPARE(!meter.rangeCalibration().isNull(), types.contains(8));
        QCOMPARE(!meter.absoluteCalibration().isNull(), types.contains(9));
        // An unsupported model keeps the verbosity it had; an open of a
        // supported one sets it to 1.
        QCOMPARE(int(meter.verbosity()), types.isEmpty() ? 0 : 1);
        QList<int> setTypes;
        for (auto const &set : meter.correctionFactorsList())
            setTypes << set->type();
        QCOMPARE(setTypes, sets);
        QCOMPARE(meter.correctionFactorsCount(), sets.size());
        for (int type = 0; type <= 7; ++type) {
            auto const set = meter.correctionFactors(type);
            QCOMPARE(!set.isNull(), sets.contains(type));
            QVERIFY(!set || set->type() == type);
        }
    }

    void processHeldAcrossCloseStillWorks()
    {
        Bench bench;
        QVERIFY(bench.start(kv610()));
        Tovani::KVColorimeter &meter = *bench.meter;
        QSharedPointer<Colorimeter::IAbsoluteCalibration> const held = meter.absoluteCalibration();
        QVERIFY(held);
        QVERIFY(held->initialize());
        QCOMPARE(held->steps().size(), 1);
        QSignalSpy changed(held.data(), &Meter::ICalibrationProcess::changed);
        QCOMPARE(held->logFileName(), QString("AbsCal61012AB.txt"));

        QCOMPARE(meter.correctionFactorsCount(), 3);
        QVERIFY(meter.close());
        QCOMPARE(meter.calibrationProcessCount(), 0);
        QCOMPARE(meter.correctionFactorsCount(), 0);
        QVERIFY(meter.correctionFactors(1).isNull());
        QVERIFY(meter.absoluteCalibration().isNull());
        // The detached process answers for a closed meter.
        QVERIFY(held->logFileName().isEmpty());
        QVERIFY(held->setupParameters().isEmpty());
        QVERIFY(held->initialize());
        QVERIFY(held->steps().isEmpty());
        QVERIFY(!held->measure(Meter::CalibrationStepPtr(), 0));
        QCOMPARE(bench.lastCode(), qint64(-300));

        QVERIFY(meter.open());
        QVERIFY(meter.absoluteCalibration());
        QVERIFY(meter.absoluteCalibration() != held);
        QCOMPARE(changed.count(), 0);
    }

    void verbosityAndConfigurations()
    {
        Tovani::KVColorimeter closed;
        QCOMPARE(int(closed.verbosity()), 0);
        QVERIFY(closed.wavelengthConfiguration());
        closed.setMeter(nullptr);
        QVERIFY(closed.wavelengthConfiguration().isNull());
        QVERIFY(closed.absoluteCalibration().isNull());
        closed.setMeter(&closed.parts());

        Bench bench;
        QVERIFY(bench.start(kv610()));
        Tovani::KVColorimeter &meter = *bench.meter;
        QCOMPARE(int(meter.verbosity()), 1);
        meter.setVerbosityLevel(Colorimeter::SummaryVerbosity);
        QCOMPARE(int(meter.verbosity()), 0);
        meter.setUser(QStringLiteral("Ada"));
        QVERIFY(meter.close());
        QVERIFY(meter.open());
        QCOMPARE(int(meter.verbosity()), 1);
        QCOMPARE(meter.user(), QString("Ada"));
        auto const first = meter.wavelengthConfiguration();
        auto const second = meter.wavelengthConfiguration();
        QVERIFY(first && second && first != second);
        QCOMPARE(first->bandCount(), 0);
    }

    // The process table of the bundle is built by the meter's open, on the
    // thread that opens it; the processes still live with the meter.
    void openOnAPoolThread()
    {
        Bench bench;
        QVERIFY(bench.start(kv410(), Elements(), false));
        QVERIFY(onPool([&] { return bench.meter->open(); }));
        auto const dark = bench.meter->darkCalibration();
        QVERIFY(dark);
        QCOMPARE(dark->thread(), bench.meter->thread());
        QSignalSpy changed(dark.data(), &Meter::ICalibrationProcess::changed);
        QVERIFY(onPool([&] { return bench.meter->close(); }));
        QTRY_COMPARE(changed.count(), 1);
    }

    // As the program ends a calibration: the processes made on the thread
    // that opened the meter, the meter closed and the last holder of a
    // process letting go on another thread, while the meter's thread turns
    // no loop (at the program's end it turns none any more). The process is
    // told of the close as it happens, on the closing thread, and nothing is
    // left waiting for it on the meter's thread: every process, the held one
    // among them, is gone once the closing thread has ended.
    void processEndedOnAnotherThread()
    {
        Bench bench;
        QVERIFY(bench.start(kv610(), Elements(), false));
        QVERIFY(onPool([&] { return bench.meter->open(); }));
        QSharedPointer<Colorimeter::IWavelengthCalibration> held
            = bench.meter->wavelengthCalibration();
        QVERIFY(held);
        QCOMPARE(held->thread(), bench.meter->thread());
        QList<QPointer<Meter::ICalibrationProcess>> made;
        for (auto const &process : bench.meter->calibrationProcessList())
            made << QPointer<Meter::ICalibrationProcess>(process.data());
        QCOMPARE(made.size(), 7);
        std::atomic<int> told { 0 };
        std::atomic<bool> toldOnCloser { false };
        QThread *closer = nullptr;
        QObject::connect(
            held.data(), &Meter::ICalibrationProcess::changed, held.data(),
            [&told, &toldOnCloser, &closer] {
                ++told;
                toldOnCloser = QThread::currentThread() == closer;
            },
            Qt::DirectConnection);
        closer = QThread::create([&bench, &held] {
            bench.meter->close();
            held.reset();
        });
        closer->start();
        // Waited for without a loop: nothing posted to this thread runs.
        QVERIFY(closer->wait(30000));
        delete closer;
        QCOMPARE(told.load(), 1);
        QVERIFY(toldOnCloser.load());
        for (auto const &process : made)
            QVERIFY(process.isNull());
    }

    // The meter opens on a pool thread while the window goes on; its bundle
    // reads the meter's backup as part of the opening. Held in that read (at
    // a reply that fails its check, or where the meter goes), the window
    // finds the meter not open yet, its bundle empty and a close refused. A
    // meter that stays is then open and told opened once, with its
    // processes and correction-factor sets. One that went fails to open,
    // told neither opened nor closed, with an empty bundle; nothing its
    // read used is freed under it.
    void opensWholeOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("meterGoes");
        QTest::addColumn<int>("processes");
        QTest::addColumn<int>("sets");
        QTest::newRow("KV-610, a reply fails its check") << QByteArray("KV-610") << false << 7 << 3;
        QTest::newRow("KV-610, the meter goes") << QByteArray("KV-610") << true << 0 << 0;
        QTest::newRow("KV-410, a reply fails its check") << QByteArray("KV-410") << false << 3 << 4;
        QTest::newRow("KV-410, the meter goes") << QByteArray("KV-410") << true << 0 << 0;
    }

    void opensWholeOrNotAtAll()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, meterGoes);
        QFETCH(int, processes);
        QFETCH(int, sets);
        Bench bench;
        QVERIFY(bench.start(model == "KV-610" ? kv610() : kv410(), Elements(), false));
        Tovani::KVColorimeter *meter = bench.meter.get();
        // The first aperture correction is read by the backup alone, not by
        // the command layer's own opening.
        if (meterGoes) {
            // Connected first, so that once the meter hangs up it is not
            // reached again: its program has gone. The simulator takes the
            // connection on its own thread: one still in the system's queue
            // when it stops listening would be reset, and the opening fail
            // before the bundle reads anything.
            QVERIFY(meter->channel()->open());
            QTRY_COMPARE(bench.simulator->peer()->openConnections(), 1);
            bench.simulator->peer()->stopListening();
            bench.simulator->misbehave(ApertureRead,
                                       MeterTest::PeerAction::dropMidReply(QByteArray(2, '\1'), 1));
        } else {
            bench.simulator->misbehave(ApertureRead,
                                       MeterTest::PeerAction::wrongHandshake(QByteArray()), 3);
        }

        bool openWhileHeld = true;
        int processesWhileHeld = -1;
        int setsWhileHeld = -1;
        bool closedWhileHeld = true;
        QString reportWhileHeld;
        QString closeAnswer;
        OpeningHold hold([&] {
            reportWhileHeld = meter->lastStatus().toString();
            openWhileHeld = meter->isOpen();
            processesWhileHeld = meter->calibrationProcessCount();
            setsWhileHeld = meter->correctionFactorsCount();
            closedWhileHeld = meter->close();
            closeAnswer = meter->lastStatus().toString();
        });
        if (meterGoes)
            QObject::connect(&bench.layer()->exchange(), &Tovani::KVExchange::linkLost,
                             [&hold] { hold.hold(); });
        else
            QObject::connect(meter, &Meter::IMeter::status, [&hold, &bench] {
                if (bench.simulator->count(ApertureRead) > 0)
                    hold.hold();
            });
        std::atomic<int> openedTold { 0 };
        std::atomic<int> closedTold { 0 };
        QObject::connect(meter, &Meter::IMeter::opened, [&openedTold] { ++openedTold; });
        QObject::connect(meter, &Meter::IMeter::closed, [&closedTold] { ++closedTold; });

        bool const opened = onPool([meter] { return meter->open(); });
        QVERIFY2(hold.looked(), qPrintable(meter->lastStatus().toString()));
        QVERIFY(!openWhileHeld);
        QCOMPARE(processesWhileHeld, 0);
        QCOMPARE(setsWhileHeld, 0);
        QVERIFY(!closedWhileHeld);
        QCOMPARE(closeAnswer, QStringLiteral("Meter is busy"));

        QCOMPARE(opened, !meterGoes);
        QCOMPARE(meter->isOpen(), !meterGoes);
        QCOMPARE(meter->isOpenedForCalibration(), !meterGoes);
        QCOMPARE(openedTold.load(), meterGoes ? 0 : 1);
        QCOMPARE(closedTold.load(), 0);
        QCOMPARE(meter->calibrationProcessCount(), processes);
        QCOMPARE(meter->correctionFactorsCount(), sets);
        if (meterGoes)
            QVERIFY2(reportWhileHeld.startsWith(QLatin1String("Communication connection lost")),
                     qPrintable(reportWhileHeld));
        else
            QVERIFY(meter->close());
        QCOMPARE(closedTold.load(), meterGoes ? 0 : 1);
    }

#ifdef KVSIMULATOR_SERVE
    // A served meter whose program ends as its bundle starts to read the
    // meter's backup, once the command layer is open: the opening fails,
    // told neither opened nor closed, its bundle empty; while the opening
    // thread is held where it finds the link lost, the window finds the
    // meter not open and a close refused. Served again on the same port, the
    // same meter opens whole.
    void servedMeterGoneWhileItsBundleReads_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("processes");
        QTest::newRow("KV-610") << QStringLiteral("KV-610") << 7;
        QTest::newRow("KV-410") << QStringLiteral("KV-410") << 3;
    }

    void servedMeterGoneWhileItsBundleReads()
    {
        QFETCH(QString, model);
        QFETCH(int, processes);
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE), { QStringLiteral("--model"), model });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        Tovani::KVColorimeter meter(model.toLatin1());
        Tovani::KVMeterParts *const layer = &meter.parts();
        std::atomic<int> readsAfterOpen { 0 };
        Meter::IChannel::ChannelPtr channel(new WatchedChannel(
            address,
            [layer, &readsAfterOpen] {
                if (!layer->exchange().isOpen())
                    return false;
                ++readsAfterOpen;
                return true;
            },
            [&served] { served.kill(); }));
        meter.setChannel(channel);

        bool openWhileHeld = true;
        int processesWhileHeld = -1;
        bool closedWhileHeld = true;
        QString reportWhileHeld;
        QString closeAnswer;
        OpeningHold hold([&] {
            reportWhileHeld = meter.lastStatus().toString();
            openWhileHeld = meter.isOpen();
            processesWhileHeld = meter.calibrationProcessCount();
            closedWhileHeld = meter.close();
            closeAnswer = meter.lastStatus().toString();
        });
        QObject::connect(&layer->exchange(), &Tovani::KVExchange::linkLost,
                         [&hold] { hold.hold(); });
        std::atomic<int> openedTold { 0 };
        std::atomic<int> closedTold { 0 };
        QObject::connect(&meter, &Meter::IMeter::opened, [&openedTold] { ++openedTold; });
        QObject::connect(&meter, &Meter::IMeter::closed, [&closedTold] { ++closedTold; });

        QVERIFY(!onPool([&meter] { return meter.open(); }));
        QVERIFY(readsAfterOpen.load() > 0);
        QVERIFY(hold.looked());
        QVERIFY2(reportWhileHeld.startsWith(QLatin1String("Communication connection lost")),
                 qPrintable(reportWhileHeld));
        QVERIFY(!openWhileHeld);
        QCOMPARE(processesWhileHeld, 0);
        QVERIFY(!closedWhileHeld);
        QCOMPARE(closeAnswer, QStringLiteral("Meter is busy"));
        QVERIFY(!meter.isOpen());
        QVERIFY(!meter.isOpenedForCalibration());
        QCOMPARE(meter.calibrationProcessCount(), 0);
        QCOMPARE(meter.correctionFactorsCount(), 0);
        QCOMPARE(openedTold.load(), 0);
        QCOMPARE(closedTold.load(), 0);

        QString const port = address.section(QLatin1Char(':'), -1);
        QCOMPARE(served.start(QStringLiteral(KVSIMULATOR_SERVE),
                              { port, QStringLiteral("--model"), model }),
                 address);
        QVERIFY2(onPool([&meter] { return meter.open(); }),
                 qPrintable(meter.lastStatus().toString()));
        QVERIFY(meter.isOpen());
        QVERIFY(meter.isOpenedForCalibration());
        QCOMPARE(meter.calibrationProcessCount(), processes);
        // The served meter holds corrections for its apertures and accessories.
        QVERIFY(meter.correctionFactorsCount() > 0);
        QCOMPARE(openedTold.load(), 1);
        QVERIFY(meter.close());
        QCOMPARE(closedTold.load(), 1);
    }
#endif

    void wavelengthConfiguration()
    {
        Elements elements;
        elements.sensor.elements = 300;
        Bench bench;
        QVERIFY(bench.start(kv610(), elements));
        QSharedPointer<Colorimeter::IWavelengthConfiguration> const configuration
            = bench.meter->wavelengthConfiguration();
        QVERIFY(configuration->initialize());
        QCOMPARE(configuration->bandCount(), 7);
        QCOMPARE(configuration->maximumBandCount(), 7);
        QCOMPARE(configuration->primaryBandIndex(), 3);
        QCOMPARE(configuration->primaryBand()->lowerPixel(), 250);
        QCOMPARE(configuration->primaryBand()->upperPixel(), 280);
        QCOMPARE(configuration->primaryBand()->peakWavelength(), 587.5622);
        QCOMPARE(configuration->pixelRange(), 5);
        QCOMPARE(configuration->dispersion(), 0.835);
        QCOMPARE(configuration->alignmentExposure(), 42.0);
        QCOMPARE(configuration->sensorElements(), short(300));
        QVERIFY(!configuration->band(6)->useForAverage());
        QVERIFY(configuration->band(5)->useForAverage());
        QVERIFY(!configuration->registerBand(2, 10, 500.0, true));

        auto *kv = dynamic_cast<Tovani::KVWavelengthConfiguration *>(configuration.data());
        QVERIFY(kv->verifyBand(2, 297));
        QVERIFY(!kv->verifyBand(2, 298));
        QVERIFY(!kv->verifyBand(1, 10));
        QVERIFY(!kv->verifyBand(20, 20));
        QSharedPointer<Colorimeter::WavelengthCorrectionBand> const old = configuration->band(0);
        QVERIFY(
            !configuration->setBand(0, Colorimeter::WavelengthCorrectionBand(1, 40, 400, true)));
        QCOMPARE(configuration->band(0), old);
        QVERIFY(configuration->setBand(0, Colorimeter::WavelengthCorrectionBand(3, 40, 400, true)));
        QCOMPARE(configuration->indexOfBand(old), -1);
        QCOMPARE(configuration->band(0)->lowerPixel(), 3);
        QCOMPARE(configuration->indexOfBand(configuration->band(0)), 0);
        QVERIFY(configuration->band(7).isNull());

        // Another model: the sensor elements, nothing else.
        Bench other;
        QVERIFY(other.start(description("KV-580", 580, 2, "9"), elements));
        auto const plain = other.meter->wavelengthConfiguration();
        QVERIFY(plain->initialize());
        QCOMPARE(plain->bandCount(), 0);
        QCOMPARE(plain->sensorElements(), short(300));
        QCOMPARE(plain->pixelRange(), 0);
        QVERIFY(plain->primaryBand().isNull());
    }

    void reportNamesAndSetupRows()
    {
        Bench bench;
        QVERIFY(bench.start(kv610()));
        Tovani::KVColorimeter &meter = *bench.meter;
        QCOMPARE(meter.absoluteCalibration()->logFileName(), QString("AbsCal61012AB.txt"));
        QCOMPARE(meter.radiometricCalibration()->logFileName(), QString("RelCal61012AB.txt"));
        QCOMPARE(meter.exposureLinearityCalibration()->logFileName(), QString("LinCal61012AB.txt"));
        QCOMPARE(meter.wavelengthCalibration()->logFileName(), QString("WavCal61012AB.txt"));
        for (auto const &process :
             { meter.offsetCalibration().staticCast<Colorimeter::ICalibrationProcess>(),
               meter.responsivityCalibration().staticCast<Colorimeter::ICalibrationProcess>(),
               meter.straylightCalibration().staticCast<Colorimeter::ICalibrationProcess>() })
            QCOMPARE(process->logFileName(), QString("HardwarePerformance61012AB.txt"));

        // The rows are screen texts, their numbers in the default locale's
        // form: C here, as the rows below write them.
        QLocale::setDefault(QLocale::c());
        auto const systemLocale = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        meter.setSpeed(0);
        meter.setExposureMode(Colorimeter::AutomaticExposure);
        meter.setSyncMode(Colorimeter::UserSync);
        meter.setSyncFrequency(60.0);
        meter.setAverage(3);
        QList<QPair<QString, QString>> const expected {
            { "Aperture", "1 deg" },
            { "Accessory", "Objective" },
            { "Filters", "None" },
            { "Speed", "Low" },
            { "Exposure", "Automatic" },
            { "Sync", "60.00 Hz." },
            { "Average", "3 measurements." },
        };
        QCOMPARE(meter.absoluteCalibration()->setupParameters(), expected);
        meter.setAverage(1);
        meter.setSyncMode(Colorimeter::NoSync);
        meter.setExposureMode(Colorimeter::ManualExposure);
        meter.setExposure(0.25);
        QList<QPair<QString, QString>> const manual {
            { "Aperture", "1 deg" },         { "Accessory", "Objective" },
            { "Filters", "None" },           { "Speed", "Low" },
            { "Exposure", "250 msec(s)." },  { "Sync", "None" },
            { "Average", "1 measurement." },
        };
        QCOMPARE(meter.wavelengthCalibration()->setupParameters(), manual);
    }

    void colorimeterSetupRows()
    {
        Bench bench;
        Elements elements;
        elements.ranges = { { "Only", 0 } };
        QVERIFY(bench.start(kv410(), elements));
        Tovani::KVColorimeter &meter = *bench.meter;
        meter.setExposureMode(Colorimeter::ManualExposure);
        meter.setExposure(0.5);
        meter.setSyncMode(Colorimeter::NoSync);
        meter.setAverage(2);
        // With one range the exposure shown is the minimum one.
        QList<QPair<QString, QString>> const expected {
            { "Aperture", "1 deg" },        { "Accessory", "Objective" },
            { "Filters", "None" },          { "Range", "Only" },
            { "Exposure", "1 msec(s)." },   { "Sync", "None" },
            { "Exposure Multiplier", "2" },
        };
        QCOMPARE(meter.darkCalibration()->setupParameters(), expected);
        QVERIFY(meter.close());
        QVERIFY(meter.darkCalibration().isNull());
    }

    // The serial number comes from the instrument; a report name made of it
    // stays a plain name.
    void serialNumbersAreCleanedInReportNames_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QByteArray("../x") << QString("DarkCal410___x.txt");
        QTest::newRow("separator") << QByteArray("a/b") << QString("DarkCal410a_b.txt");
        QTest::newRow("backslash") << QByteArray("a\\b") << QString("DarkCal410a_b.txt");
    }

    void serialNumbersAreCleanedInReportNames()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, name);
        Bench bench;
        QVERIFY(bench.start(kv410(serial)));
        QCOMPARE(bench.meter->darkCalibration()->logFileName(), name);
        QCOMPARE(bench.meter->rangeCalibration()->logFileName(),
                 QString(name).replace("DarkCal", "RangeCal"));
    }

    // A report that does not reach its device is not reported as written.
    void reportsThatCannotBeWritten()
    {
        Bench spectral;
        QVERIFY(spectral.start(kv610()));
        Bench colorimeter;
        QVERIFY(colorimeter.start(kv410()));
        struct Report
        {
            QSharedPointer<Meter::ICalibrationProcess> process;
            Colorimeter::CalibrationMode mode;
        };
        QList<Report> const reports {
            { spectral.meter->absoluteCalibration(), Colorimeter::CalibrateMode },
            { spectral.meter->radiometricCalibration(), Colorimeter::CalibrateMode },
            { spectral.meter->exposureLinearityCalibration(), Colorimeter::CalibrateMode },
            { spectral.meter->wavelengthCalibration(), Colorimeter::VerifyMode },
            { spectral.meter->offsetCalibration(), Colorimeter::VerifyMode },
            { spectral.meter->responsivityCalibration(), Colorimeter::VerifyMode },
            { spectral.meter->straylightCalibration(), Colorimeter::VerifyMode },
            { colorimeter.meter->darkCalibration(), Colorimeter::CalibrateMode },
            { colorimeter.meter->rangeCalibration(), Colorimeter::CalibrateMode },
        };
        for (Report const &report : reports) {
            auto *process = qobject_cast<Colorimeter::ICalibrationProcess *>(report.process.data());
            QVERIFY(process);
            QBuffer writable;
            writable.open(QIODevice::WriteOnly);
            QVERIFY(process->log(writable, {}, report.mode));
            QBuffer readOnly;
            readOnly.open(QIODevice::ReadOnly);
            QVERIFY2(!process->log(readOnly, {}, report.mode), process->metaObject()->className());
        }
    }

    // What each kind of process answers of itself, with no bundle and no
    // meter, as the driver's process tables give it: its type, whether it
    // calibrates (the dark, range, wavelength and hardware checks whatever
    // their bundle; the others only with one), verifies, takes its steps as
    // one whole, may skip steps, stamps them and can be asked to stop (true
    // when asked the first time, false while the request is pending; the
    // wavelength process only through a step of its own); what resetting
    // its data returns; and that without a meter it has no error, no report
    // name, no setup rows, no steps and no time stamp.
    void answersOfEveryProcess_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("verifies");
        QTest::addColumn<bool>("interdependent");
        QTest::addColumn<bool>("skips");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<bool>("canAbort");
        QTest::addColumn<bool>("aborts");
        QTest::addColumn<bool>("resets");
        // kind, type, supported, verifies, interdependent, skips, stamped,
        // canAbort, aborts, resets
        QTest::newRow("dark") << 0 << 1 << true << false << false << false << false << false
                              << false << false;
        QTest::newRow("responsivity")
            << 1 << 2 << true << false << false << false << false << false << false << false;
        QTest::newRow("offset") << 2 << 3 << true << false << false << false << false << false
                                << false << false;
        QTest::newRow("stray light")
            << 3 << 4 << true << false << false << false << false << false << false << false;
        QTest::newRow("wavelength")
            << 4 << 5 << true << true << true << false << true << true << false << true;
        QTest::newRow("radiometric")
            << 5 << 6 << false << false << true << true << false << false << true << false;
        QTest::newRow("exposure linearity")
            << 6 << 7 << false << false << false << false << false << false << false << false;
        QTest::newRow("range") << 7 << 8 << true << false << true << true << false << false << true
                               << false;
        QTest::newRow("absolute") << 8 << 9 << false << false << true << true << false << false
                                  << true << false;
    }

    void answersOfEveryProcess()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(bool, supported);
        QFETCH(bool, verifies);
        QFETCH(bool, interdependent);
        QFETCH(bool, skips);
        QFETCH(bool, stamped);
        QFETCH(bool, canAbort);
        QFETCH(bool, aborts);
        QFETCH(bool, resets);
        ProcessMaker const makers[] = { maker<Tovani::KVDarkCalibration>(),
                                        maker<Tovani::KVResponsivityCalibration>(),
                                        maker<Tovani::KVOffsetCalibration>(),
                                        maker<Tovani::KVStraylightCalibration>(),
                                        maker<Tovani::KVWavelengthCalibration>(),
                                        maker<Tovani::KVRadiometricCalibration>(),
                                        maker<Tovani::KVExposureLinearityCalibration>(),
                                        maker<Tovani::KVRangeCalibration>(),
                                        maker<Tovani::KVAbsoluteCalibration>() };
        std::unique_ptr<Colorimeter::ICalibrationProcess> const process = makers[kind]();
        QCOMPARE(process->type(), type);
        QCOMPARE(process->isCalibrationSupported(), supported);
        QCOMPARE(process->isVerificationSupported(), verifies);
        QCOMPARE(process->isCalibrationInterdependentBetweenSteps(), interdependent);
        QCOMPARE(process->canSkipSteps(), skips);
        QCOMPARE(process->timeStampAvailable({}), stamped);
        QCOMPARE(process->canAbort({}), canAbort);
        QCOMPARE(process->abort({}), aborts);
        QVERIFY(!process->abort({}));
        QCOMPARE(process->resetData(), resets);
        QCOMPARE(process->errorCode(), 0);
        QVERIFY(process->errorDescription().isEmpty());
        QCOMPARE(int(process->verbosity()), 0);
        QVERIFY(process->logFileName().isEmpty());
        QVERIFY(process->setupParameters().isEmpty());
        QVERIFY(process->steps().isEmpty());
        QVERIFY(process->timeStamp({}).isNull());
    }

    void coreOfAProcess()
    {
        Tovani::KVColorimeter meter;
        Tovani::KVCalibrationProcess core(&meter, &meter.parts());
        QVERIFY(core.isCalibrationSupported());
        QCOMPARE(core.bundle(), static_cast<Tovani::KVCalibrationBundle *>(&meter));
        QCOMPARE(core.meter(), &meter.parts());
        QVERIFY(core.steps().isEmpty());
        QVERIFY(!Tovani::KVCalibrationProcess(nullptr, nullptr).isCalibrationSupported());

        Tovani::KVAbsoluteCalibration detached(nullptr, nullptr);
        QVERIFY(!detached.isCalibrationSupported());
        QCOMPARE(int(detached.verbosity()), 0);
        QVERIFY(detached.logFileName().isEmpty());
        QVERIFY(qobject_cast<Colorimeter::IAbsoluteCalibration *>(&detached));
        QVERIFY(detached.qt_metacast(Colorimeter_IAbsoluteCalibration_iid));
    }
};

VISTREL_TEST(TestCalibrationBundle)
#include "tst_calibrationbundle.moc"
