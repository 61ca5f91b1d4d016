/*
 * Covers the 256-byte flash image: how factors and names are encoded in it, how open() reads it
 * and how restoreState() writes it back. The encoding tests work on the link's image in memory and
 * need no device. The others go through a LampFixture and compare the driver's copy with the
 * device's flash and the reports sent. A restore first gets a report with id 4 answered, then
 * sends one report with id 3 for each byte, and the failure tests interrupt it at either stage.
 */
#include "lampfixture.h"

#include <amperon/internal/ollampprivate.h>

#include <testsupport/testregistry.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

using AMPERON::Internal::OLLampPrivate;

namespace {

// Converting to the host's byte order has to come before the copy into the float, or a
// little-endian machine would see the bytes reversed. For example, 40 20 00 00 is read as
// 0x40200000, which is 2.5.
float realAt(QByteArray const &image, int offset)
{
    quint32 const bits = qFromBigEndian<quint32>(image.constData() + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The exponent is signed, so -2 is stored as ff fe. Index 3 is the last one, since the names begin
// at byte 112.
qint16 exponentAt(QByteArray const &image, int index)
{
    return qFromBigEndian<qint16>(image.constData() + 104 + 2 * index);
}

// Addresses of the flash byte writes, in the order sent.
QList<int> writtenAddresses(LampFixture const &fixture)
{
    QList<int> addresses;
    // The address is sent low byte first. The uchar casts matter where char is signed: address 200
    // would otherwise come out as -56.
    for (QByteArray const &report : fixture.sent(3))
        addresses.append(uchar(report.at(1)) | (uchar(report.at(2)) << 8));
    return addresses;
}

} // namespace

class TestFlash : public QObject
{
    Q_OBJECT

private slots:
    void factorEncoding_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<float>("mantissa");
        QTest::addColumn<int>("exponent");
        // The stored value is mantissa times ten to the exponent, but the mantissa isn't always
        // between 1 and 10. An exact power of ten gets mantissa 10 and an exponent one lower: 1000
        // is 10 x 10^2, and 1 is 10 x 10^-1.
        QTest::newRow("25") << 25.0f << 2.5f << 1;
        QTest::newRow("1000") << 1000.0f << 10.0f << 2;
        QTest::newRow("7") << 7.0f << 7.0f << 0;
        QTest::newRow("1") << 1.0f << 10.0f << -1;
        // Below 1 the mantissa moves into the tens: 0.5 is stored as 50 x 10^-2, not as 5 x 10^-1.
        // A reader that multiplies the two parts gets the same number.
        QTest::newRow("0.5") << 0.5f << 50.0f << -2;
        QTest::newRow("10") << 10.0f << 10.0f << 0;
        // The sign stays in the mantissa, and the exponent is that of the same factor without its
        // sign.
        QTest::newRow("-5") << -5.0f << -5.0f << 0;
        QTest::newRow("-0.5") << -0.5f << -50.0f << -2;
        // Zero has no logarithm to take an exponent from, so it is stored as 0 with exponent 0.
        QTest::newRow("0") << 0.0f << 0.0f << 0;
    }

    void factorEncoding()
    {
        QFETCH(float, factor);
        QFETCH(float, mantissa);
        QFETCH(int, exponent);
        AMPERON::OLLamp lamp("OL-400C");
        // The link's image can be changed and saved without open(), whereas saveState() of the
        // closed lamp itself returns nothing.
        OLLampPrivate *link = lamp.link();
        link->setUserCalibrationFactor(2, factor);
        QByteArray const image = link->saveState();
        // Mantissas take four bytes a unit, so + 8 is unit 2.
        QCOMPARE(realAt(image, 88 + 8), mantissa);
        QCOMPARE(int(exponentAt(image, 2)), exponent);
        // The tolerance is relative for factors above 1 and a fixed 1e-6 below, as mantissa and
        // power are multiplied in floating point.
        QVERIFY(std::fabs(link->userCalibrationFactor(2) - factor)
                <= 1e-6f * std::max(1.0f, std::fabs(factor)));
    }

    // A factor that is not finite never reaches the image; neither does an
    // index outside the four units.
    void factorsOutsideTheEncodingChangeNothing()
    {
        AMPERON::OLLamp lamp("OL-400C");
        OLLampPrivate *link = lamp.link();
        // A factor other than the neutral 1 is stored first, so that a reset by one of the bad
        // calls would show.
        link->setUserCalibrationFactor(1, 3.0f);
        QByteArray const before = link->saveState();
        link->setUserCalibrationFactor(1, std::numeric_limits<float>::infinity());
        link->setUserCalibrationFactor(1, std::numeric_limits<float>::quiet_NaN());
        link->setUserCalibrationFactor(4, 3.0f);
        link->setUserCalibrationFactor(-1, 3.0f);
        QCOMPARE(link->saveState(), before);
        // An index outside 0-3 reads as 1, which leaves a value unchanged when multiplied.
        QCOMPARE(link->userCalibrationFactor(4), 1.0f);
        QCOMPARE(link->userCalibrationFactor(1), 3.0f);
    }

    void names()
    {
        AMPERON::OLLamp lamp("OL-400C");
        OLLampPrivate *link = lamp.link();
        // A name loses its outer spaces and is cut to the six bytes it has in the flash, so
        // "candela" keeps "candel". Unit 4 doesn't exist: writing it does nothing and reading it
        // gives a null string.
        link->setUserCalibrationName(0, QStringLiteral("  fL1 "));
        link->setUserCalibrationName(1, QStringLiteral("candela"));
        link->setUserCalibrationName(4, QStringLiteral("x"));
        QCOMPARE(link->userCalibrationName(0), QStringLiteral("fL1"));
        QCOMPARE(link->userCalibrationName(1), QStringLiteral("candel"));
        QVERIFY(link->userCalibrationName(4).isNull());
        // Erased flash reads 0xff, which is no part of a name.
        QByteArray image = link->saveState();
        // The literal is split after \xff because a hex escape takes in every hex digit that
        // follows, and "ab" would become part of it. 112 + 12 is the name of unit 2.
        image.replace(112 + 12, 6,
                      QByteArray("\xff"
                                 "ab\xff\xff\xff",
                                 6));
        // Around a space too: the name is trimmed once they are gone.
        image.replace(112 + 18, 6, QByteArray("\xff a \xff\xff", 6));
        LampFixture fixture;
        fixture.device->setFlash(image);
        QVERIFY(fixture.lamp->open());
        QCOMPARE(fixture.lamp->unitsLabels(), (QStringList { "A", "fL1", "candel", "ab", "a" }));
    }

    void openReadsTheFlash()
    {
        LampFixture fixture;
        fixture.device->setLevel(4, 5.125f, 2856.0f);
        QByteArray image = fixture.device->flash();
        // A mark in the last page, bytes 192-255, so that a page left out or put in the wrong
        // place would show in the comparison.
        image[200] = 0x5a;
        fixture.device->setFlash(image);
        QVERIFY(fixture.lamp->open());
        QCOMPARE(fixture.lamp->saveState(), image);
        QCOMPARE(fixture.lamp->colorTemperatureAmperes(4), 5.125);
        QCOMPARE(fixture.lamp->colorTemperatureKelvin(4), 2856.0);
        // The single bytes first, then four pages.
        QList<QByteArray> const requests = fixture.sent(2);
        // Ten single-byte requests, the last for address 0xeb or 235, and four pages of 64 bytes,
        // the last starting at 0xc0 or 192.
        QCOMPARE(requests.size(), 14);
        QCOMPARE(requests.at(9), hexBytes("02eb000000000000"));
        QCOMPARE(requests.at(13), hexBytes("02c0000000000000"));
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // Without feature reports only the single bytes (serial number,
    // firmware version) arrive; the pages stay zero.
    void emptyFeatureReportsKeepTheSingleBytes()
    {
        LampFixture fixture;
        fixture.device->setLevel(0, 3.5f, 2000.0f);
        fixture.device->setFeatureReportEmpty(true);
        QVERIFY(fixture.lamp->open());
        QCOMPARE(fixture.lamp->serialNumber(), QByteArray("4242"));
        QCOMPARE(fixture.lamp->version(), QStringLiteral("1.25"));
        // Level 0 has its current at byte 136, which comes with the pages, so the device's 3.5 A
        // never arrives although open() succeeds.
        QCOMPARE(fixture.lamp->colorTemperatureAmperes(0), 0.0);
        QVERIFY(!fixture.lamp->link()->readFlashPage(0));
        fixture.device->clearOutputReports();
        // Pages run from 0 to 3. Page 4 is refused before a request goes out, unlike page 0 above,
        // which fails for want of an answer.
        QVERIFY(!fixture.lamp->link()->readFlashPage(4));
        QVERIFY(fixture.device->outputReports().isEmpty());
    }

    void restoreNeedsExactly256Bytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("255") << 255;
        QTest::newRow("257") << 257;
        QTest::newRow("empty") << 0;
    }

    void restoreNeedsExactly256Bytes()
    {
        QFETCH(int, size);
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        QByteArray const before = fixture.lamp->saveState();
        fixture.device->clearOutputReports();
        QVERIFY(!fixture.lamp->restoreState(QByteArray(size, '\x11')));
        QVERIFY(fixture.device->outputReports().isEmpty());
        QCOMPARE(fixture.lamp->saveState(), before);
    }

    // A restore rewrites bytes 0-235 in order and leaves the lamp switched
    // and reporting as it found it.
    void restoreWritesTheImage_data()
    {
        QTest::addColumn<bool>("lampOn");
        QTest::addColumn<bool>("autoUpdate");
        QTest::newRow("on, reporting") << true << true;
        QTest::newRow("on, quiet") << true << false;
        QTest::newRow("off") << false << false;
    }

    void restoreWritesTheImage()
    {
        QFETCH(bool, lampOn);
        QFETCH(bool, autoUpdate);
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setLampStatus(lampOn);
        fixture.lamp->autoUpdate(autoUpdate);
        QByteArray image = fixture.lamp->saveState();
        // Bytes 4-83 get values of their own, so a byte written to the wrong address would show.
        // They end before the factors at 88.
        for (int i = 4; i < 84; ++i)
            image[i] = char(i);
        // Address 240 lies past the last byte a restore writes, 235, so the device must still hold
        // 0 there afterwards.
        image[240] = 0x33;
        fixture.device->clearOutputReports();
        QVERIFY(fixture.lamp->restoreState(image));
        QList<int> expected;
        for (int address = 0; address <= 235; ++address)
            expected.append(address);
        QCOMPARE(writtenAddresses(fixture), expected);
        QCOMPARE(fixture.device->flash().left(236), image.left(236));
        QCOMPARE(fixture.device->flash().at(240), '\0');
        // One report with id 4 is enough when the device answers it; a silent device gets three.
        QCOMPARE(fixture.sent(4).size(), 1);
        QCOMPARE(fixture.device->isLampOn(), lampOn);
        QCOMPARE(fixture.device->isAutoUpdate(), autoUpdate);
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // A device that stops answering halfway leaves the bytes written so far,
    // the lamp off, and the polling thread running again.
    void droppedFlashWrite()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setLampStatus(true);
        QByteArray image = fixture.lamp->saveState();
        // The new bytes reach past the point where the device falls silent, so bytes 0-99 must be
        // new and byte 100 still old.
        image.replace(0, 200, QByteArray(200, '\x42'));
        fixture.device->dropAfterFlashWrites(100);
        QVERIFY(!fixture.lamp->restoreState(image));
        QCOMPARE(fixture.device->flashByteWrites(), 100);
        QCOMPARE(fixture.device->flash().left(100), image.left(100));
        QCOMPARE(fixture.device->flash().at(100), '\0');
        QVERIFY(!fixture.device->isLampOn());
        fixture.device->dropAfterFlashWrites(-1);
        // The polling thread picks this report up in its own time, hence the retrying check. Had
        // the failed restore left the thread stopped, the value would not arrive.
        fixture.device->queueInputReport(hexBytes("0100010000000000"));
        QTRY_COMPARE(fixture.lamp->link()->monitorWord(), quint16(1));
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    void silentDeviceRefusesTheStart()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.device->setSilent(true);
        fixture.device->clearOutputReports();
        // The lamp's own image has the right size, so the refusal comes from the silence: three
        // tries to start, then no byte write at all.
        QVERIFY(!fixture.lamp->restoreState(fixture.lamp->saveState()));
        QCOMPARE(fixture.sent(4).size(), 3);
        QVERIFY(fixture.sent(3).isEmpty());
    }

    // Whatever the device sent before the write is taken in first.
    void drainDispatchesWaitingReports()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        // Decimal 1234 is 0x04d2 and differs from the 0x1234 queued below, low byte first, so the
        // device's own display value can't pass for the queued one.
        fixture.device->setDisplayValue(1234);
        fixture.device->queueInputReport(hexBytes("0834120000000000"));
        QVERIFY(fixture.lamp->restoreState(fixture.lamp->saveState()));
        QCOMPARE(fixture.lamp->link()->displayValue(), quint16(0x1234));
    }
};

VISTREL_TEST(TestFlash)
#include "tst_flash.moc"
