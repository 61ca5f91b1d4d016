/*
 * Drives the whole command layer against a simulated meter over real TCP and pseudo-terminal
 * channels. Each test starts a simulator, builds a Rig that joins a meter object, the layer and a
 * list of reported statuses, and then compares the exact command codes the simulator received with
 * the results and reports on the host side. Faults are set up on the simulator: wrong codes,
 * silence, cut replies or a vanished peer. openTcp() only prepares the two ends, so a test opens
 * the layer itself, and cleanup() takes both ends down again.
 */
#include <kvsimulator.h>
#include <testsupport/otherthread.h>
#include <testsupport/testregistry.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvidentification.h>
#include <tovani/records/kvreading.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/temporal/temporal.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using MeterTest::PeerAction;
using Tovani::KVMeterParts;

namespace {

// A status signal reduced to plain values, so that tests can compare them after the signal is
// over. In these tests type 5 goes with errors and type 4 with warnings.
struct Report
{
    int type;
    qint64 code;
    QString text;
};

// A meter owner with its command layer on a channel to the simulated meter.
struct Rig
{
    // The channel is set and the reports are connected before the layer is built, so the list also
    // catches whatever the layer reports from its construction on.
    explicit Rig(Meter::IChannel::ChannelPtr channel)
    {
        owner.setChannel(channel);
        QObject::connect(&owner, &Meter::IMeter::status, [this](Meter::MeterStatus const &status) {
            reports.append({ int(status.type()), status.code(), status.toString() });
        });
        layer.reset(new KVMeterParts(&owner));
    }
    // Members are destroyed in reverse order, which would remove `reports` before the layer.
    // Ending the layer here lets a status sent during its destruction still find the list.
    ~Rig() { layer.reset(); }

    Colorimeter::IColorimeter owner;
    std::unique_ptr<KVMeterParts> layer;
    QList<Report> reports;
};

} // namespace

class TestCommandLayer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KVSimulator> m_meter;
    std::unique_ptr<Rig> m_rig;

    // Starts the simulator on a port of its own choice and points the rig at it, without opening
    // the layer. Settings that the opening must meet, such as wrong structure words, are made
    // between this call and open().
    void openTcp(KVImages::Meter const &meter = KVImages::Meter())
    {
        m_meter.reset(new KVSimulator(meter));
        QVERIFY(m_meter->listenTcp());
        m_rig.reset(
            new Rig(Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port())));
    }

private slots:
    // Runs after every test function and data row, so each starts with a new meter and an empty
    // report list. The rig goes first, while its peer still exists.
    void cleanup()
    {
        m_rig.reset();
        m_meter.reset();
    }

    void openMeasureAndCloseOverTcp()
    {
        openTcp();
        KVMeterParts &layer = *m_rig->layer;
        QVERIFY(layer.session().config() && layer.session().setup());
        // A closed meter gives no identification and must not be asked for one; the exact command
        // list after opening would show such a request.
        QVERIFY(!layer.session().idData());
        QCOMPARE(layer.session().modelNumber(), 0);
        QVERIFY(layer.open());
        QVERIFY(layer.exchange().isOpen());
        QCOMPARE(m_meter->commands(), (QList<short> { 35, 14, 27, 26, 53 }));
        QCOMPARE(layer.session().modelNumber(), 510);
        QCOMPARE(layer.session().model(), QByteArray("KV-510"));
        QCOMPARE(layer.session().serialNumber(), QByteArray("A00001"));
        QVERIFY(layer.session().idData()->supportsAsyncMeasurement());
        QVERIFY(!layer.session().config()->isEmpty());
        QVERIFY(!layer.session().setup()->isEmpty());

        m_meter->clearCommands();
        QVERIFY(layer.readings().measure(false));
        // One measurement is two commands here: 29 measures and 20 fetches the colour record.
        QCOMPARE(m_meter->commands(), (QList<short> { 29, 20 }));
        auto const *reading
            = dynamic_cast<Tovani::KVReading const *>(layer.readings().lastReading().data());
        QVERIFY(reading);
        QCOMPARE(reading->tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y(), 42.0);
        QVERIFY(!m_rig->owner.isBusy());

        // A changed setup goes back at closing and is stored in flash.
        layer.session().setup()->setAverage(3);
        // The setter reports the change as part 0, which sets bit 0, so closing sends the whole
        // image.
        QCOMPARE(layer.session().setupChangeMask(), quint8(1));
        m_meter->clearCommands();
        QVERIFY(layer.close());
        // The order matters: 52 writes the setup, 0x2340 then stores it in flash, and 63 ends the
        // session.
        QCOMPARE(m_meter->commands(), (QList<short> { 52, 0x2340, 63 }));
        QVERIFY(!layer.exchange().isOpen());
        QVERIFY(layer.session().config()->isEmpty());
        QVERIFY(layer.session().setup()->isEmpty());
        // Read from the simulator's own copy, which proves that the edit arrived; the average is
        // the 16-bit value at byte 182.
        QCOMPARE(KVImages::u16(m_meter->setup(), 182), quint16(3));
        // Closing empties the configuration and setup but leaves the last reading available.
        QVERIFY(layer.readings().lastReading());
        QVERIFY(m_rig->reports.isEmpty());
    }

    // The same opening over a serial line: a -1 is recorded ahead of the five commands known from
    // TCP. The measurement is the polled one, with a short delay at the meter.
    void openOverThePseudoTerminal()
    {
        m_meter.reset(new KVSimulator);
        QVERIFY(m_meter->openPty());
        m_rig.reset(new Rig(Meter::SerialChannel::create(m_meter->ptyPath(), true)));
        KVMeterParts &layer = *m_rig->layer;
        QVERIFY(layer.open());
        QCOMPARE(m_meter->commands(), (QList<short> { -1, 35, 14, 27, 26, 53 }));
        m_meter->setMeasureDelay(20);
        QVERIFY(layer.readings().measureAsync());
        QVERIFY(layer.readings().lastReading());
        QVERIFY(layer.close());
        QVERIFY(!layer.exchange().isOpen());
    }

    // For this meter type the record is fetched with command 12 instead of 20, followed by the
    // temporal extension with 0x2940.
    void spectralMeterWithTemporalExtensions()
    {
        KVImages::Meter meter;
        meter.meterTypeCode = 2;
        openTcp(meter);
        m_meter->setSpectralRecord(KVImages::spectralRecord(meter, 0.25f, 2, 1));
        m_meter->setTemporalBlocks(
            { KVImages::temporalBlock(1, 100), KVImages::temporalBlock(1, 200) });
        KVMeterParts &layer = *m_rig->layer;
        QVERIFY(layer.open());
        m_meter->clearCommands();
        // The reading keeps the first block; the second is not fetched.
        QVERIFY(layer.readings().measure(true));
        QCOMPARE(m_meter->commands(), (QList<short> { 29, 12, 0x2940 }));
        // The two zero bytes are the argument of the request: block index 0.
        QCOMPARE(m_meter->peer()->requests().last(),
                 MeterTest::MeterPeer::commandFrame(0x2940, QByteArray(2, '\0')));
        auto const *reading
            = dynamic_cast<Tovani::KVReading const *>(layer.readings().lastReading().data());
        QVERIFY(reading);
        // The first of the two blocks the simulator offers must arrive unchanged.
        QCOMPARE(reading->extendedData(0), KVImages::temporalBlock(1, 100));

        // A missing extension fails the measurement and keeps the reading.
        m_meter->misbehave(0x2940, PeerAction::raw(QByteArray(1, char(0x15))), 3);
        m_rig->reports.clear();
        QVERIFY(!layer.readings().measure(true));
        QVERIFY(layer.readings().lastReading());
        QVERIFY(!layer.readings().lastReading()->isEmpty());
        // The meter answers wrongly three times, but the user gets a single error for the
        // measurement.
        QCOMPARE(m_rig->reports.size(), 1);
        QCOMPARE(m_rig->reports.last().type, 5);
    }

    // Each row gives the code the meter returns for a measurement and what must follow from it. A
    // command list of only 29 means that no record was fetched. Code -336 is the special case: it
    // is reported as a warning, yet it stops the measurement.
    void measurementStatusReports_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<short>>("commands");
        QTest::newRow("unknown error")
            << -320 << false << 5 << "An unknown error (-320) has occurred" << QList<short> { 29 };
        QTest::newRow("unknown warning")
            << 7 << true << 4 << "An unknown warning (7) has occurred" << QList<short> { 29, 20 };
        QTest::newRow("constant light")
            << 101 << true << 4 << "Cannot sync to constant light source"
            << QList<short> { 29, 20 };
        QTest::newRow("matrix warning stops")
            << -336 << false << 4 << "Incorrect calibration matrix selection"
            << QList<short> { 29 };
        QTest::newRow("light overload")
            << -306 << false << 5 << "Light overload" << QList<short> { 29 };
    }

    // Sends each code through a synchronous measurement and expects exactly one report with the
    // code unchanged.
    void measurementStatusReports()
    {
        QFETCH(int, code);
        QFETCH(bool, result);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QList<short>, commands);
        openTcp();
        QVERIFY(m_rig->layer->open());
        m_meter->setMeasurementCode(qint16(code));
        m_meter->clearCommands();
        QCOMPARE(m_rig->layer->readings().measure(false), result);
        QCOMPARE(m_meter->commands(), commands);
        QCOMPARE(m_rig->reports.size(), 1);
        QCOMPARE(m_rig->reports.at(0).type, type);
        QCOMPARE(m_rig->reports.at(0).code, qint64(code));
        QCOMPARE(m_rig->reports.at(0).text, text);
        // The meter is new for each row, so a reading can only come from this measurement: there
        // is one exactly when it succeeded.
        QCOMPARE(bool(m_rig->layer->readings().lastReading()), result);
    }

    // Code 101 lets the synchronous measurement go on to its download, as the table above shows.
    // The polled one instead fails with the same text and must not send command 20.
    void asyncWarningDownloadsNothing()
    {
        openTcp();
        QVERIFY(m_rig->layer->open());
        m_meter->setMeasurementCode(101);
        m_meter->clearCommands();
        QVERIFY(!m_rig->layer->readings().measureAsync());
        QCOMPARE(m_meter->count(20), 0);
        QCOMPARE(m_rig->reports.last().text, QString("Cannot sync to constant light source"));
    }

    // The measurement blocks a second thread while this one requests the abort, as a user
    // interface would. The delay of 60000 is far longer than the test waits, so only the abort can
    // end it in time.
    void abortFromTheMainThread()
    {
        openTcp();
        QVERIFY(m_rig->layer->open());
        m_meter->setMeasureDelay(60000);
        QSignalSpy completed(&m_rig->owner, &Meter::IMeter::measureCompleted);
        // Starts at -1 so that a thread which stored no result is not mistaken for one that
        // returned false.
        std::atomic<int> result { -1 };
        std::unique_ptr<QThread> measuring(
            QThread::create([this, &result] { result = m_rig->layer->readings().measureAsync(); }));
        measuring->start();
        // Waits for the first status poll, command 32; an abort requested earlier could come
        // before the measurement was under way.
        QTRY_VERIFY_WITH_TIMEOUT(m_meter->count(32) > 0, 5000);
        QVERIFY(m_rig->owner.isBusy());
        // Withdrawing the permission to abort is itself the abort request, which the polling
        // thread picks up.
        m_rig->owner.setCanAbort(false);
        QVERIFY(measuring->wait(5000));
        QCOMPARE(result.load(), 0);
        // The meter must be told to stop as well, and only once.
        QCOMPARE(m_meter->count(31), 1);
        QCOMPARE(m_rig->reports.last().code, qint64(-106));
        QCOMPARE(m_rig->reports.last().text, QString("Measurement aborted."));
        QVERIFY(!m_rig->owner.canAbort());
        QVERIFY(!m_rig->layer->readings().lastReading());
        // The completion signal may need this thread's event loop to arrive, so it is waited for
        // instead of checked at once.
        QTRY_COMPARE(completed.count(), 1);
        QVERIFY(!m_rig->owner.isBusy());
    }

    // The meter hangs up in the middle of a status reply: the poll fails
    // with the lost connection (not a timeout), the next poll reaches the
    // meter on a new connection and the measurement completes.
    void droppedLinkWhilePollingIsHealed()
    {
        openTcp();
        QVERIFY(m_rig->layer->open());
        m_meter->setMeasureDelay(1500);
        // Only one status reply is cut, after 10 bytes; the following polls are answered normally.
        m_meter->misbehave(32, PeerAction::dropMidReply(KVImages::status(1, 0), 10), 1);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(m_rig->layer->readings().measureAsync());
        QVERIFY(timer.elapsed() < 10000);
        QVERIFY(m_rig->layer->readings().lastReading());
        bool lost = false;
        // The whole list is searched, because the test does not fix where among the reports the
        // lost connection appears.
        for (Report const &report : m_rig->reports)
            lost = lost
                || (report.code == -14 && report.text.startsWith("Communication connection lost"));
        QVERIFY(lost);
        // One connection from opening and one made again after the cut; more would mean needless
        // reconnecting.
        QCOMPARE(m_meter->peer()->connections(), 2);
    }

    // The meter's program ends while a measurement is polled: the wait ends
    // at once with the lost connection.
    void meterGoneWhilePollingEndsTheWait()
    {
        openTcp();
        QVERIFY(m_rig->layer->open());
        m_meter->setMeasureDelay(60000);
        // The timer fires in this thread's event loop, so the measurement has to run on another
        // thread. Destroying the simulator closes its end of the connection.
        QTimer::singleShot(300, [this] { m_meter.reset(); });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!TestSupport::runOnAnotherThread(
            [this] { return m_rig->layer->readings().measureAsync(); }));
        // Far below the measurement delay of 60000, so the wait cannot have run its full course.
        QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!m_rig->reports.isEmpty());
        QCOMPARE(m_rig->reports.last().code, qint64(-14));
        // With nobody left to connect to, the layer must not go on claiming to be open.
        QVERIFY(!m_rig->layer->exchange().isOpen());
    }

    // Spoils three words of the structure table, whose expected values are 256, 52 and 192. The
    // opening must fail, but only after all three have been reported in table order.
    void structureMismatches()
    {
        openTcp();
        m_meter->setStructureWord(0, 255);
        m_meter->setStructureWord(12, 50);
        m_meter->setStructureWord(20, 1);
        QVERIFY(!m_rig->layer->open());
        QVERIFY(!m_rig->layer->exchange().isOpen());
        QStringList texts;
        for (Report const &report : m_rig->reports) {
            QCOMPARE(report.code, qint64(-101));
            texts << report.text;
        }
        // Word 12 has no fixed text; this simulated meter's type leads to the range message, not
        // the speed one.
        QCOMPARE(texts,
                 (QStringList { "Firmware verification failed", "Range mismatch",
                                "Measured data mismatch" }));
        // Command 26, which follows 27 in a good opening, is not reached, while 63 is still sent
        // once to end the session.
        QCOMPARE(m_meter->count(26), 0);
        QCOMPARE(m_meter->count(63), 1);
    }

    void refusedImagesFailTheOpen_data()
    {
        QTest::addColumn<bool>("configuration");
        QTest::newRow("configuration") << true;
        QTest::newRow("setup") << false;
    }

    // Zeroes one 16-bit word in the configuration or the setup, so that the image arrives
    // completely but its record refuses it. The opening must then fail as a whole.
    void refusedImagesFailTheOpen()
    {
        QFETCH(bool, configuration);
        openTcp();
        if (configuration) {
            QByteArray image = m_meter->configuration();
            KVImages::setU16(image, 9212, 0);
            m_meter->setConfiguration(image);
        } else {
            QByteArray image = m_meter->setup();
            KVImages::setU16(image, 2046, 0);
            m_meter->setSetup(image);
        }
        QVERIFY(!m_rig->layer->open());
        QVERIFY(!m_rig->layer->exchange().isOpen());
        // Nothing all-zero went back to the meter.
        QCOMPARE(m_meter->count(52), 0);
        QCOMPARE(m_meter->count(25), 0);
    }

    // Three unanswered requests use up one call and give one error. The second call succeeds on
    // the same layer, so silence does not spoil later commands.
    void silentMeterReportsTheMessageError()
    {
        openTcp();
        QVERIFY(m_rig->layer->open());
        m_meter->misbehave(9, PeerAction::silent(), 3);
        QVERIFY(!m_rig->layer->readings().setMeasurementTransferIndex(2));
        QCOMPARE(m_rig->reports.size(), 1);
        QVERIFY(m_rig->reports.at(0).code < 0);
        QCOMPARE(m_rig->reports.at(0).type, 5);
        QVERIFY(m_rig->layer->readings().setMeasurementTransferIndex(2));
    }

    // Follows a configuration upload through its checks: the good case first, then a read-back
    // that differs (-105) and a store in flash that the meter does not confirm (-104).
    void configurationUpload()
    {
        openTcp();
        KVMeterParts &layer = *m_rig->layer;
        QVERIFY(layer.open());
        layer.session().config()->setOwner("Lab 7");
        QVERIFY(layer.transfers().uploadConfig(nullptr));
        // Compares the simulator's copy with the host's record, so the whole image must have
        // arrived and not just the edited owner.
        QCOMPARE(m_meter->configuration(), layer.session().config()->data());

        m_meter->setCorruptReadBack(true);
        QVERIFY(!layer.transfers().uploadConfig(nullptr));
        QCOMPARE(m_rig->reports.last().code, qint64(-105));
        QCOMPARE(m_rig->reports.last().text, QString("Error verifying configuration."));

        // A store the meter does not confirm is a failure.
        m_meter->setCorruptReadBack(false);
        m_meter->setFlashStatus(0);
        QVERIFY(!layer.transfers().uploadConfig(nullptr));
        QCOMPARE(m_rig->reports.last().code, qint64(-104));
        // Starts at 1, so that the 0 seen afterwards must have come from the meter.
        short status = 1;
        QVERIFY(layer.transfers().readConfigFromFlash(&status));
        QCOMPARE(status, short(0));
        // Without a place to put the status, the bad store is reported as -103 instead of being
        // handed back.
        QVERIFY(layer.transfers().readConfigFromFlash(nullptr));
        QCOMPARE(m_rig->reports.last().code, qint64(-103));
        QVERIFY(!layer.transfers().readSetupFromFlash(nullptr));
        QCOMPARE(m_rig->reports.last().text, QString("Error reading setup."));
    }

    // Follows the change mask through uploads with nothing changed, with force, with the whole
    // image and with a single part.
    void setupUploads()
    {
        openTcp();
        KVMeterParts &layer = *m_rig->layer;
        QVERIFY(layer.open());
        m_meter->clearCommands();
        // With no change marked, the upload succeeds without sending anything.
        QVERIFY(layer.session().uploadSetup(nullptr, false, false));
        QVERIFY(m_meter->commands().isEmpty());
        QVERIFY(layer.session().uploadSetup(nullptr, false, true));
        QCOMPARE(m_meter->commands(), QList<short> { 52 });
        QVERIFY(layer.session().isSetupFlashPending());

        m_meter->clearCommands();
        layer.session().setupChanged(2);
        layer.session().setupChanged(3);
        layer.session().setupChanged(-1);
        // Only the 2 counts, as bit 2 with the value 4; the numbers 3 and -1 lie outside the parts
        // and are ignored.
        QCOMPARE(layer.session().setupChangeMask(), quint8(4));
        layer.session().setup()->setAlias("Part one");
        layer.session().setupChanged(0);
        QVERIFY(layer.session().uploadSetup(nullptr, true, false));
        // Although part bits are set too, bit 0 makes it one whole write with 52; 53 is the
        // read-back asked for.
        QCOMPARE(m_meter->commands(), (QList<short> { 52, 53 }));
        QCOMPARE(layer.session().setupChangeMask(), quint8(0));

        // Only part 1 (bytes 520 to 1031) changed: it goes alone.
        QByteArray changed = m_meter->setup();
        m_meter->clearCommands();
        layer.session().setupChanged(2);
        QVERIFY(layer.session().uploadSetup(nullptr, true, false));
        // 0x0A40 selects the part, 0x0B40 writes it and 53 reads the setup back.
        QCOMPARE(m_meter->commands(), (QList<short> { 0x0A40, 0x0B40, 53 }));
        // The part was marked but not edited, so writing it to the right place leaves the meter's
        // setup as it was.
        QCOMPARE(m_meter->setup(), changed);
    }

    // The store needs major version 1 with a minor version of at least 8. That is why 2.0 stores
    // nothing although it is the higher version.
    void setupStoreNeedsFirmware18_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("stored");
        QTest::newRow("1.7") << 1 << 7 << false;
        QTest::newRow("1.8") << 1 << 8 << true;
        QTest::newRow("2.0") << 2 << 0 << false;
    }

    void setupStoreNeedsFirmware18()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, stored);
        KVImages::Meter meter;
        meter.majorVersion = quint16(major);
        meter.minorVersion = quint16(minor);
        openTcp(meter);
        QVERIFY(m_rig->layer->open());
        // Makes an edit, since closing has a setup to write and store only when something changed.
        m_rig->layer->session().setup()->setAverage(4);
        m_meter->clearCommands();
        QVERIFY(m_rig->layer->close());
        QCOMPARE(m_meter->count(0x2340), stored ? 1 : 0);
        // The session is ended in the same way whether or not the setup was stored.
        QCOMPARE(m_meter->count(63), 1);
    }

    // Exposures are in microseconds, so 5000000 is 5 s. The two rows vary the longest exposure and
    // the average together.
    void readWaitOfTheMeasureCommand_data()
    {
        QTest::addColumn<quint32>("exposure");
        QTest::addColumn<int>("average");
        QTest::addColumn<int>("wait");
        QTest::newRow("5 s, 1") << 5000000u << 1 << 19000;
        QTest::newRow("30 s, 2") << 30000000u << 2 << 131000;
    }

    void readWaitOfTheMeasureCommand()
    {
        QFETCH(quint32, exposure);
        QFETCH(int, average);
        QFETCH(int, wait);
        KVImages::Meter meter;
        meter.maximumExposureMicroseconds = exposure;
        openTcp(meter);
        QVERIFY(m_rig->layer->open());
        // Set only in the host's record and not uploaded: the wait is worked out from the records
        // the host holds.
        m_rig->layer->session().setup()->setAverage(short(average));
        QCOMPARE(m_rig->layer->readings().measureReadWait(), wait);
    }

    // A layer that was not opened must refuse its operations with a report and without sending
    // anything.
    void closedLayer()
    {
        openTcp();
        KVMeterParts &layer = *m_rig->layer;
        QVERIFY(!layer.session().verifyConnect());
        QCOMPARE(m_rig->reports.last().code, qint64(-102));
        QCOMPARE(m_rig->reports.last().text, QString("A connection is not established"));
        QVERIFY(!layer.readings().uploadMeasurement());
        // The meter object does not list this model, so the name is dropped and model() stays
        // empty.
        layer.session().setModel("KV-999");
        QVERIFY(layer.session().model().isEmpty());
        QVERIFY(m_meter->commands().isEmpty());
    }
};

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included after it.
VISTREL_TEST(TestCommandLayer)
#include "tst_commandlayer.moc"
