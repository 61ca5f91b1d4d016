/*
 * Exercises an AMPERON::OLLamp and its OLLampPrivate link in two ways. The tests that build a
 * LampFixture open the lamp against a simulated device and then check the reports that were
 * written, the state read back and the signals raised. The dispatcher and scaling tests build a
 * bare lamp, leave it closed and hand raw reports to handleReadyRead(), so their results can be
 * compared at once. In both, the first byte of a report is its id and multi-byte values are
 * little-endian.
 */
#include "lampfixture.h"

#include <amperon/internal/ollampprivate.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>

using AMPERON::Internal::OLLampPrivate;

// Qt Test runs the private slots as test functions; a slot named with _data fills the table for
// the slot of the same name and is not a test itself.
class TestLink : public QObject
{
    Q_OBJECT

private slots:
    // An OL-400C tries product 7, then 18; the first report is the single
    // byte 00; the first control report carries the flags cleared and the
    // target current the device reported for setup type 6.
    void openTriesProductsInOrderAndStartsClean()
    {
        // The list names the products the simulated device answers to. With 18 alone, the attempt
        // on 7 has to fail before the lamp opens.
        LampFixture fixture("OL-400C", { 18 });
        QVERIFY(fixture.lamp->open());
        QCOMPARE(fixture.device->openAttempts(), (QList<quint16> { 7, 18 }));
        QList<QByteArray> const all = fixture.device->outputReports();
        QVERIFY(!all.isEmpty());
        QCOMPARE(all.first(), QByteArray(1, '\0'));
        // Byte 1 holds the flags, here 00, and bytes 2 and 3 the target in milliamperes: 94 11 is
        // 0x1194 = 4500, the 4.5 A checked below. value(0) yields an empty array when nothing was
        // sent, so the comparison fails instead of reading past the list.
        QCOMPARE(fixture.sent(1).value(0), hexBytes("0100941100000000"));
        // The setup read: type 1 queried, set to 10, then types 2-14 and 254.
        QList<QByteArray> const queries = fixture.sent(5);
        // One query for type 1, thirteen for types 2 to 14 and one for 254 make 15.
        QCOMPARE(queries.size(), 15);
        // Byte 1 of a setup report is the setup type. The cast matters for 254, which a signed
        // char would hold as -2.
        QCOMPARE(uchar(queries.first().at(1)), uchar(1));
        QCOMPARE(uchar(queries.last().at(1)), uchar(254));
        QCOMPARE(fixture.sent(6).value(0),
                 hexBytes("0601"
                          "0a0000000000"));
        QCOMPARE(fixture.device->setupValue(1), qint64(10));
        QCOMPARE(fixture.lamp->targetCurrent(), 4.5);
        QCOMPARE(fixture.lamp->serialNumber(), QByteArray("4242"));
        QCOMPARE(fixture.lamp->version(), QStringLiteral("1.25"));
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    void openRefusesWhatItCannotReach_data()
    {
        // Columns: the model asked for, the products present, and the products the lamp is
        // expected to try before giving up.
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QList<quint16>>("products");
        QTest::addColumn<QList<quint16>>("attempts");
        // The model is supported, but the device present has product 16, so both 7 and 18 are
        // tried in vain. The two rows below are refused by their model before any attempt is made.
        QTest::newRow("no such device")
            << QByteArray("OL-400C") << QList<quint16> { 16 } << QList<quint16> { 7, 18 };
        QTest::newRow("no model") << QByteArray() << QList<quint16> { 16 } << QList<quint16> {};
        QTest::newRow("unsupported model")
            << QByteArray("OL-401C") << QList<quint16> { 15 } << QList<quint16> {};
    }

    void openRefusesWhatItCannotReach()
    {
        QFETCH(QByteArray, model);
        QFETCH(QList<quint16>, products);
        QFETCH(QList<quint16>, attempts);
        LampFixture fixture(model, products);
        QSignalSpy opened(fixture.lamp.get(), &Lamp::ILamp::opened);
        QVERIFY(!fixture.lamp->open());
        QVERIFY(!fixture.lamp->isOpen());
        QCOMPARE(fixture.device->openAttempts(), attempts);
        // A refused open must leave the device untouched: no report is written and opened() is not
        // raised.
        QVERIFY(fixture.device->outputReports().isEmpty());
        QCOMPARE(opened.count(), 0);
        // close() after a failed open has nothing left to release.
        QVERIFY(!fixture.lamp->close());
    }

    // Without the simulation QHidApi reaches hidraw, where no current source
    // of vendor 3188 is plugged in.
    void realBackendFindsNoLamp()
    {
        QHidApi::setBackend({});
        AMPERON::OLLamp lamp("OL-400C");
        QVERIFY(!lamp.open());
        QVERIFY(!lamp.isOpen());
        QVERIFY(lamp.serialNumber().isEmpty());
    }

    void secondOpenSendsNothing()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        // Drops what the first open wrote, so that whatever is found below comes from the second
        // one.
        fixture.device->clearOutputReports();
        // Opening a lamp that is already open returns false; it does not count as a success.
        QVERIFY(!fixture.lamp->open());
        QVERIFY(fixture.device->outputReports().isEmpty());
    }

    // Closing turns auto update off and releases the device; the lamp-on
    // flag is kept, so closing does not switch the lamp off.
    void closeKeepsTheLampOnAndZeroesState()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setLampStatus(true);
        fixture.lamp->autoUpdate(true);
        // Waits for the flag instead of testing it once, since it need not be set yet when
        // autoUpdate() returns.
        QTRY_VERIFY(fixture.lamp->isAutoUpdate());
        QSignalSpy closed(fixture.lamp.get(), &Lamp::ILamp::closed);
        fixture.device->clearOutputReports();
        QVERIFY(fixture.lamp->close());
        QCOMPARE(closed.count(), 1);
        // The flag byte is 0x80: the lamp bit stays while the auto update bit 0x10 is gone. The
        // target 0x1194 = 4500 mA is sent along unchanged.
        QCOMPARE(fixture.sent(1).value(0), hexBytes("0180941100000000"));
        QVERIFY(fixture.device->isLampOn());
        QVERIFY(!fixture.lamp->isOpen());
        OLLampPrivate *link = fixture.lamp->link();
        // The link forgets what it read even though the device still burns the lamp: status word,
        // flash image, setup values and control flags are all back to zero.
        QCOMPARE(link->statusWord(), 0u);
        QCOMPARE(link->saveState(), QByteArray(256, '\0'));
        QCOMPARE(link->setupValue(6), qint64(0));
        QCOMPARE(link->controlFlags(), uchar(0));
        // A closed lamp can be opened again; close() does not use up the object.
        QVERIFY(fixture.lamp->open());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // The dispatcher, fed directly: what each report changes and signals.
    void statusReportSignals_data()
    {
        // The rows show how the flag byte of report 1 maps to the status word: 0x80 to bit 2, 0x10
        // to bit 0, 0x08 to bit 1, the range number to bit 11 upwards and 0x20 to bit 14. Report 9
        // fills bits 3 to 10. A change of range or scale also raises readingChanged(), because the
        // same monitor word then means another value.
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("readings");
        QTest::addColumn<int>("statuses");
        QTest::addColumn<quint32>("status");
        QTest::newRow("lamp on only") << hexBytes("0180000000000000") << 0 << 1 << 0x4u;
        QTest::newRow("auto update only") << hexBytes("0110000000000000") << 0 << 1 << 0x1u;
        // Report 1 needs eight bytes. One byte short, it is dropped whole, including the lamp bit
        // and the words that did arrive.
        QTest::newRow("seven bytes") << hexBytes("01800102030405") << 0 << 0 << 0u;
        QTest::newRow("words") << hexBytes("0100010002000300") << 1 << 0 << 0u;
        QTest::newRow("auto range") << hexBytes("0108000000000000") << 1 << 1 << 0x2u;
        QTest::newRow("range 5") << hexBytes("0105000000000000") << 1 << 1 << (5u << 11);
        QTest::newRow("direct scale") << hexBytes("0120000000000000") << 1 << 1 << (1u << 14);
        QTest::newRow("reserved bit 6 ignored") << hexBytes("0140000000000000") << 0 << 0 << 0u;
        QTest::newRow("state bits") << hexBytes("09ff000000000000") << 0 << 0 << (0xffu << 3);
        QTest::newRow("state bits short") << hexBytes("09ff0000000000") << 0 << 0 << 0u;
        QTest::newRow("display") << hexBytes("0834120000000000") << 1 << 0 << 0u;
        QTest::newRow("display short") << hexBytes("08341200000000") << 0 << 0 << 0u;
        QTest::newRow("unknown id") << hexBytes("07ffffffffffffff") << 0 << 0 << 0u;
        // Id 5 is the answer to a setup query and is taken over; id 6 is the command that sets a
        // value, so the same bytes under that id change nothing.
        QTest::newRow("setup 2 by report 5") << hexBytes("050203") << 1 << 0 << 0u;
        QTest::newRow("setup 2 by report 6") << hexBytes("060203") << 0 << 0 << 0u;
        QTest::newRow("setup 2 too short") << hexBytes("0502") << 0 << 0 << 0u;
    }

    void statusReportSignals()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, readings);
        QFETCH(int, statuses);
        QFETCH(quint32, status);
        AMPERON::OLLamp lamp("OL-400C");
        OLLampPrivate *link = lamp.link();
        QSignalSpy reading(&lamp, &Lamp::ILamp::readingChanged);
        QSignalSpy statusSpy(&lamp, &Lamp::ILamp::statusChanged);
        QSignalSpy received(link, &OLLampPrivate::reportReceived);
        link->handleReadyRead(report);
        QCOMPARE(reading.count(), readings);
        QCOMPARE(statusSpy.count(), statuses);
        QCOMPARE(link->statusWord(), status);
        // reportReceived() is raised for ignored reports too, such as an unknown id or a short
        // one.
        QCOMPARE(received.count(), 1);
        // The same report again changes nothing more.
        link->handleReadyRead(report);
        // Report 5 raises readingChanged() each time it carries a usable value, even an unchanged
        // one, so the count doubles. For the row that is too short it stays 0 * 2 = 0.
        QCOMPARE(reading.count(), readings * (report.at(0) == 5 ? 2 : 1));
        QCOMPARE(statusSpy.count(), statuses);
    }

    void reportsStoreWhatTheyCarry()
    {
        AMPERON::OLLamp lamp("OL-400C");
        OLLampPrivate *link = lamp.link();
        // After the flag byte come three words, low byte first: 10 27 is the monitor word 0x2710,
        // 20 03 the lamp current 0x0320 and 40 04 the lamp voltage 0x0440.
        link->handleReadyRead(hexBytes("0100102720034004"));
        QCOMPARE(link->monitorWord(), quint16(0x2710));
        QCOMPARE(link->lampCurrentWord(), quint16(0x0320));
        QCOMPARE(link->lampVoltageWord(), quint16(0x0440));
        // Report 2 carries one byte of the flash image: the position in byte 1 and the value in
        // byte 3.
        link->handleReadyRead(hexBytes("02050099"));
        QCOMPARE(uchar(link->saveState().at(5)), uchar(0x99));
        // Position 255 is not stored, although the image is 256 bytes long. The report after it
        // lacks the value byte and is ignored.
        link->handleReadyRead(hexBytes("02ff0077"));
        QCOMPARE(uchar(link->saveState().at(255)), uchar(0));
        link->handleReadyRead(hexBytes("020600"));
        QCOMPARE(uchar(link->saveState().at(6)), uchar(0));
        // Setup values: signed, little-endian, in the width of their type.
        link->handleReadyRead(hexBytes("0506a00f"));
        QCOMPARE(link->setupValue(6), qint64(4000));
        // Type 254 is 32 bits wide. Four bytes of ff give -1; the next report brings two bytes and
        // must leave that value alone.
        link->handleReadyRead(hexBytes("05feffffffff"));
        QCOMPARE(link->setupValue(254), qint64(-1));
        link->handleReadyRead(hexBytes("05fe0100"));
        QCOMPARE(link->setupValue(254), qint64(-1));
        // Types 0 and 255 are not setup values, so neither may be stored.
        link->handleReadyRead(hexBytes("05000102030405"));
        link->handleReadyRead(hexBytes("05ff0102030405"));
        QCOMPARE(link->setupValue(0), qint64(0));
        QCOMPARE(link->setupValue(255), qint64(0));
        // An empty report has no id byte to look at; the handler has to return before reading one.
        link->handleReadyRead(QByteArray());
    }

    void readingsScaleByRange_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("expected");
        // Monitor word 5000 throughout.
        QTest::newRow("direct, any index") << hexBytes("0120881300000000") << 3 << 5.0;
        QTest::newRow("range 0 base") << hexBytes("0100881300000000") << 0 << 5.0 * 0.0001;
        QTest::newRow("range 2 base") << hexBytes("0102881300000000") << 5 << 5.0 * 0.000001;
        QTest::newRow("range 0 unit 1") << hexBytes("0100881300000000") << 1 << 5.0 * 0.0001 * 25;
    }

    void readingsScaleByRange()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, index);
        QFETCH(double, expected);
        AMPERON::OLLamp lamp("OL-400C");
        OLLampPrivate *link = lamp.link();
        link->setUserCalibrationFactor(0, 25.0f);
        link->handleReadyRead(status);
        QVERIFY(qAbs(link->lampReading(index) - expected) < 1e-12);
        // Bit 0x20 selects direct scale, where the word is divided by 1000; otherwise it is
        // divided by 10000, giving 0.5. The range number plays no part in monitorValue().
        bool const direct = status.at(1) & 0x20;
        QCOMPARE(link->monitorValue(), direct ? 5.0 : 0.5);
    }

    // A device that answers with another id, cut short or not at all makes
    // every exchange run through its three writes of five reads each.
    void misbehavingDevice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("silent") << 0;
        QTest::newRow("other id") << 2;
        QTest::newRow("failing writes") << 3;
    }

    void misbehavingDevice()
    {
        QFETCH(int, mode);
        LampFixture fixture;
        // Opened while the device still behaves, so the serial number and setup values are in
        // place before the trouble starts.
        QVERIFY(fixture.lamp->open());
        switch (mode) {
        case 0:
            fixture.device->setSilent(true);
            break;
        case 2:
            fixture.device->setReplyId(7);
            break;
        case 3:
            fixture.device->failWrites(3);
            break;
        }
        fixture.device->clearOutputReports();
        QVERIFY(!fixture.lamp->setTargetCurrent(4.0, false));
        // Three writes are recorded in each mode, failed ones included. The new target is kept in
        // the lamp even though the call returned false.
        QCOMPARE(fixture.sent(6).size(), 3);
        QCOMPARE(fixture.lamp->targetCurrent(), 4.0);
        // Short or foreign answers changed nothing they should not.
        QCOMPARE(fixture.lamp->serialNumber(), QByteArray("4242"));
        // The three failures are used up by the refused command, so the next one succeeds with its
        // first write.
        if (mode == 3) {
            fixture.device->clearOutputReports();
            QVERIFY(fixture.lamp->setTargetCurrent(5.0, false));
            QCOMPARE(fixture.sent(6).size(), 1);
        }
    }

    // Reports that the device sends by itself reach the lamp through the
    // polling thread.
    void pollingDeliversReports()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        // Flags 80 mean lamp on, and the current word 00 10 is 0x1000 = 4096 mA. Both come in one
        // report, so the current needs no wait of its own once the lamp reads as on.
        fixture.device->queueInputReport(hexBytes("0180e80300100000"));
        QTRY_VERIFY(fixture.lamp->isLampOn());
        QCOMPARE(fixture.lamp->lampCurrent(), 4.096);
        fixture.device->setDisplayValue(2856);
        fixture.lamp->setLampStatus(true);
        fixture.lamp->autoUpdate(true);
        QTRY_COMPARE(fixture.lamp->colorTemperature(), 2856.0);
        // The current moves from the queued 4.096 to the target of 4.5 once the device sends its
        // own reports.
        QTRY_COMPARE(fixture.lamp->lampCurrent(), 4.5);
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // Answers too short for their type are ignored: here every reply is cut
    // to three bytes, too few for the 16-bit target and the 32-bit counters.
    void shortAnswersAreIgnored()
    {
        LampFixture fixture;
        // Set before open(), because the setup values are read while opening.
        fixture.device->setSetupValue(254, 360000);
        fixture.device->setSetupValue(2, 1);
        fixture.device->setShortReplies(3);
        QVERIFY(fixture.lamp->open());
        // The device holds 4.5 A, but a reply of three bytes has room for one value byte after id
        // and type. The value stays at zero and open() still succeeds.
        QCOMPARE(fixture.lamp->targetCurrent(), 0.0);
        QCOMPARE(fixture.lamp->lifetimeElapsedTime(), qint64(0));
        QCOMPARE(fixture.lamp->units(), 0);
        QCOMPARE(fixture.lamp->serialNumber(), QByteArray("4242"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VISTREL_TEST(TestLink)
#include "tst_link.moc"
