/*
 * Exercises the lamp driver from its public calls down to the reports that reach the simulated
 * device. Some tests use a bare OLLamp to see what it answers without a connection; the others
 * open the lamp of a LampFixture and compare the driver's answers with the device's state and
 * recorded traffic. Values the driver should find at once are set on the device before open(),
 * while later changes arrive through status reports and have to be waited for.
 */
#include "lampfixture.h"

#include <amperon/internal/ollampprivate.h>

#include <testsupport/testregistry.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <cmath>

class TestDriver : public QObject
{
    Q_OBJECT

private slots:
    // What follows from the model alone, such as limits and labels, is answered without a device;
    // what the device would have to supply comes back as -1, 0 or empty.
    void closedLampAnswersNeutrally()
    {
        AMPERON::OLLamp lamp("OL-400C");
        QCOMPARE(lamp.model(), QByteArray("OL-400C"));
        QVERIFY(lamp.serialNumber().isEmpty());
        QVERIFY(lamp.version().isNull());
        QVERIFY(lamp.saveState().isEmpty());
        // 256 bytes is the size a restore accepts, so the refusal is due to the closed lamp. The
        // 4.0 A further down likewise lies inside the 3.0 to 6.6 A range.
        QVERIFY(!lamp.restoreState(QByteArray(256, '\0')));
        QCOMPARE(lamp.units(), -1);
        QCOMPARE(lamp.lampUnits(), -1);
        QCOMPARE(lamp.range(), -1);
        QVERIFY(!lamp.isLampStable());
        QCOMPARE(lamp.targetCurrent(), 0.0);
        QCOMPARE(lamp.lifetimeElapsedTime(), qint64(0));
        QCOMPARE(lamp.userCalibrationFactor(0), 0.0);
        QVERIFY(!lamp.setTargetCurrent(4.0, false));
        QCOMPARE(lamp.minimumTargetCurrent(), 3.0);
        QCOMPARE(lamp.maximumTargetCurrent(), 6.6);
        // The first label is fixed; the other four are unit names from the flash, which has not
        // been read yet.
        QCOMPARE(lamp.unitsLabels(), (QStringList { "A", "", "", "", "" }));
        QCOMPARE(lamp.lampUnitsLabels(), (QStringList { "A & V", "A & K", "A & hr" }));
        QCOMPARE(lamp.rangeLabels().size(), 8);
        QCOMPARE(lamp.rangeLabels().first(), QStringLiteral("E-3"));
        QCOMPARE(lamp.rangeLabels().last(), QStringLiteral("E-10"));
        QVERIFY(lamp.chromaticityCalibration().isNull());
        QVERIFY(lamp.isCalibrationSupported());
        QVERIFY(lamp.calibrationProcessList().isEmpty());
        QCOMPARE(lamp.availableModels(), (QList<QByteArray> { "OL-400C", "OL-400CS" }));
    }

    void castsByName()
    {
        AMPERON::OLLamp lamp;
        QObject *object = &lamp;
        QCOMPARE(object->qt_metacast("AMPERON::OLLamp"), static_cast<void *>(&lamp));
        QCOMPARE(object->qt_metacast(Lamp_ILamp_iid), static_cast<void *>(&lamp));
        // A base class may start at another address than the whole object. The inner static_cast
        // moves the pointer to that base before it becomes void *, which is the address
        // qt_metacast() has to return.
        QCOMPARE(object->qt_metacast("OLCalibration"),
                 static_cast<void *>(static_cast<AMPERON::OLCalibration *>(&lamp)));
        QVERIFY(dynamic_cast<Lamp::ICalibration *>(object));
    }

    void modelChoice()
    {
        LampFixture fixture("OL-400C", { 7 });
        // Three calls are ignored without an error: an unknown model, a known one in the wrong
        // case, and a valid one while the lamp is open. After close() the same valid name is
        // taken.
        fixture.lamp->setModel("OL-401C");
        QCOMPARE(fixture.lamp->model(), QByteArray("OL-400C"));
        fixture.lamp->setModel("ol-400cs");
        QCOMPARE(fixture.lamp->model(), QByteArray("OL-400C"));
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setModel("OL-400CS");
        QCOMPARE(fixture.lamp->model(), QByteArray("OL-400C"));
        QVERIFY(fixture.lamp->close());
        fixture.lamp->setModel("OL-400CS");
        QCOMPARE(fixture.lamp->model(), QByteArray("OL-400CS"));
        AMPERON::OLLamp none;
        QVERIFY(none.model().isEmpty());
        QCOMPARE(none.maximumTargetCurrent(), 0.0);
        QVERIFY(none.unitsLabels().isEmpty());
    }

    // Targets outside the lamp's range are refused before anything is sent.
    void targetCurrent_data()
    {
        QTest::addColumn<double>("amperes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("report");
        // Byte 0 is the report id, byte 1 the setup type, and then comes the target in
        // milliamperes, low byte first: 4.004 A is 4004, or 0x0fa4, sent as a4 0f. The rows for
        // 6.6 and 3 show that both limits are accepted.
        QTest::newRow("4.004") << 4.004 << true << hexBytes("0606a40f00000000");
        QTest::newRow("6.6") << 6.6 << true << hexBytes("0606c81900000000");
        QTest::newRow("3") << 3.0 << true << hexBytes("0606b80b00000000");
        QTest::newRow("7.0 above") << 7.0 << false << QByteArray();
        QTest::newRow("2.0 below") << 2.0 << false << QByteArray();
        QTest::newRow("negative") << -1.0 << false << QByteArray();
        // Comparisons with NaN are false, so a range check that merely looks for too low or too
        // high would let it through.
        QTest::newRow("not a number") << qQNaN() << false << QByteArray();
    }

    void targetCurrent()
    {
        QFETCH(double, amperes);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, report);
        LampFixture fixture("OL-400C", { 7 });
        QVERIFY(fixture.lamp->open());
        // open() sends requests of its own; without this the comparison with a single expected
        // report would fail.
        fixture.device->clearOutputReports();
        QCOMPARE(fixture.lamp->setTargetCurrent(amperes, false), accepted);
        if (accepted) {
            QCOMPARE(fixture.device->outputReports(), QList<QByteArray> { report });
            QCOMPARE(fixture.lamp->targetCurrent(), double(qRound(amperes * 1000)) / 1000);
        } else {
            QVERIFY(fixture.device->outputReports().isEmpty());
            // The fixture stored 4500 under setup type 6, and a refused target must leave that
            // value in place.
            QCOMPARE(fixture.lamp->targetCurrent(), 4.5);
        }
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // The link itself truncates to whole milliamperes.
    void linkTruncatesToMilliamperes()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.device->clearOutputReports();
        // The link has no lower limit of 3 A. 0.0005 A is half a milliampere and becomes 0, and
        // 4.0049 A becomes 4004, or 0x0fa4; rounding would give 1 and 4005.
        QVERIFY(fixture.lamp->link()->setLampTarget(0.0005));
        QVERIFY(fixture.lamp->link()->setLampTarget(4.0049));
        QCOMPARE(
            fixture.sent(6),
            (QList<QByteArray> { hexBytes("0606000000000000"), hexBytes("0606a40f00000000") }));
    }

    // Waiting returns once the reported current is within 0.1 A of the
    // target, and gives up after the settle time-out.
    void waitForTheCurrent()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        // At 50 mA a status report, a rise of 1 A takes 20 reports, so the wait has to follow a
        // moving current.
        fixture.device->setRampStep(50);
        fixture.lamp->setLampStatus(true);
        fixture.lamp->autoUpdate(true);
        QVERIFY(fixture.lamp->setTargetCurrent(5.0, true));
        QVERIFY(std::fabs(fixture.lamp->lampCurrent() - 5.0) < 0.1);
        // The wait may end up to 0.1 A short of the target, so this only checks that the current
        // has not passed 5000 mA.
        QVERIFY(fixture.device->lampCurrentMilliamperes() < 5000 + 1);

        // With the lamp off the current can't settle at 5.5 A, so the call runs into the time-out,
        // cut here from the fixture's 3000 ms to 200.
        fixture.lamp->setLampStatus(false);
        AMPERON::OLTimings timings = fixture.lamp->timings();
        timings.settleTimeoutMs = 200;
        fixture.lamp->setTimings(timings);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!fixture.lamp->setTargetCurrent(5.5, true));
        QVERIFY(timer.elapsed() >= 200);
    }

    void setupAnswers()
    {
        LampFixture fixture;
        // Both times are divided by ten on the way out: 72000 gives 7200, and 3600005 gives 360000
        // with the remainder dropped.
        fixture.device->setSetupValue(3, 72000);
        fixture.device->setSetupValue(254, 3600005);
        fixture.device->setSetupValue(7, 2);
        QVERIFY(fixture.lamp->open());
        QCOMPARE(fixture.lamp->lampTimer(), quint64(7200));
        QCOMPARE(fixture.lamp->lifetimeElapsedTime(), qint64(360000));
        QCOMPARE(fixture.lamp->lampUnits(), 2);
        QCOMPARE(fixture.lamp->units(), 0);
        fixture.lamp->setUnits(3);
        fixture.lamp->setLampUnits(1);
        QCOMPARE(fixture.device->setupValue(2), qint64(3));
        QCOMPARE(fixture.device->setupValue(7), qint64(1));
        QCOMPARE(fixture.lamp->units(), 3);
        // 0x0d is 8 + 5, and range() answers 5: the eight ranges need just the low three bits.
        // Switching on auto range afterwards must not disturb that index.
        fixture.lamp->setRange(0x0d);
        fixture.lamp->setAutoRange(true);
        QCOMPARE(fixture.lamp->range(), 5);
        QVERIFY(fixture.lamp->isAutoRange());
        fixture.device->setStateBits(0x40 | 0x80 | 0x10);
        fixture.lamp->autoUpdate(true);
        // The new bits reach the driver with a later status report, so the first check has to
        // retry; the ones after it can then read directly.
        QTRY_VERIFY(fixture.lamp->isLampRamping());
        QVERIFY(!fixture.lamp->isLampStable());
        QVERIFY(fixture.lamp->isShutterOpen());
        QVERIFY(!fixture.lamp->isApertureEnabled());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    void openAndCloseSignal()
    {
        LampFixture fixture;
        // The spies must exist before open(), or they would miss its signal.
        QSignalSpy opened(fixture.lamp.get(), &Lamp::ILamp::opened);
        QSignalSpy closed(fixture.lamp.get(), &Lamp::ILamp::closed);
        QVERIFY(fixture.lamp->open());
        QVERIFY(!fixture.lamp->chromaticityCalibration().isNull());
        QVERIFY(fixture.lamp->close());
        QVERIFY(fixture.lamp->chromaticityCalibration().isNull());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(closed.count(), 1);
        // Closing a closed lamp fails and emits nothing, so the count stays at 1.
        QVERIFY(!fixture.lamp->close());
        QCOMPARE(closed.count(), 1);
    }
};

VISTREL_TEST(TestDriver)
#include "tst_driver.moc"
