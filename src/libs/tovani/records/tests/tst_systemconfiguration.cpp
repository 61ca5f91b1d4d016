/*
 * Checks how KVSystemConfiguration loads, guards and edits the 256-byte image of the control unit.
 * An image has to pass two tests: framing, meaning length, size word and end marker, and three
 * check words stored just below the marker. The two failures differ in effect: bad framing marks
 * the record empty, while wrong check words leave it filled with the new bytes, though setData
 * returns false for both. data() computes the check words afresh, so what it hands out can be
 * loaded again.
 */
#include <tovani/testing/imagefixture.h>

#include <testsupport/testregistry.h>
#include <tovani/images/crc.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <QSignalSpy>
#include <QTest>

using namespace Tovani;

namespace {

// Framed but not sealed: the check words are still missing, so setData takes this image only after
// it has gone through sealed().
ImageFixture controlUnit()
{
    ImageFixture image(256);
    image.frame(254);
    return image;
}

// Stores the three check words the way the instrument does.
QByteArray sealed(ImageFixture image)
{
    // Sealing has to come last, after the fields are patched, because the words are computed from
    // the bytes as they stand at this point. Patching a covered field afterwards makes them stale.
    QByteArray bytes = image.bytes();
    quint16 words[3];
    Crc16Array3(61, bytes.constData(), words);
    return ImageFixture(bytes).u16(248, words[0]).u16(250, words[1]).u16(252, words[2]).bytes();
}

} // namespace

class TestSystemConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecord()
    {
        KVSystemConfiguration record;
        QVERIFY(record.isEmpty());
        QByteArray const image = record.data();
        QCOMPARE(image.size(), 256);
        QCOMPARE(ImageFixture::u16At(image, 0), quint16(256));
        QCOMPARE(ImageFixture::u16At(image, 254), quint16(0xABCD));
        // The comparison stops before the check words at 248 to 253, which need not be zero even
        // in an empty record.
        QCOMPARE(image.mid(2, 244), QByteArray(244, '\0'));
        // With everything zero, the static and the factory addresses are equal, and that is what
        // counts as factory settings.
        QVERIFY(record.isFactoryNetworkSettings());
    }

    void acceptsASealedImage()
    {
        QByteArray const image = sealed(controlUnit()
                                            .i16(4, 3)
                                            .i16(6, 2)
                                            .u8(58, 10)
                                            .u8(59, 0)
                                            .u8(60, 0)
                                            .u8(61, 7)
                                            .u8(62, 255)
                                            .u8(63, 255)
                                            .u8(64, 255)
                                            .u8(65, 0)
                                            .u8(70, 10)
                                            .u8(71, 0)
                                            .u8(72, 0)
                                            .u8(73, 1)
                                            .u8(84, 192)
                                            .u8(85, 168)
                                            .u8(86, 0)
                                            .u8(87, 9)
                                            .u8(96, 192)
                                            .u8(97, 168)
                                            .u8(98, 0)
                                            .u8(99, 1)
                                            .raw(100, QByteArray::fromHex("001aff000102"))
                                            .u8(106, 192)
                                            .u8(107, 168)
                                            .u8(108, 0)
                                            .u8(109, 9)
                                            .u8(110, 255)
                                            .u8(111, 255)
                                            .u8(112, 0)
                                            .u8(113, 0)
                                            .u8(114, 3));
        KVSystemConfiguration record;
        QSignalSpy changed(&record, &KVSystemConfiguration::changed);
        QVERIFY(record.setData(image));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!record.isEmpty());
        QCOMPARE(record.dataIdentifier(), short(3));
        QCOMPARE(record.dataVersion(), short(2));
        // Addresses are stored with the first octet first and returned with it in the top byte:
        // 10, 0, 0, 7 becomes 0x0A000007.
        QCOMPARE(record.dhcpIPv4Address(), 0x0A000007u);
        QCOMPARE(record.dhcpSubnetMask(), 0xFFFFFF00u);
        QCOMPARE(record.dhcpRouter(), 0x0A000001u);
        QCOMPARE(record.staticIPv4Address(), 0xC0A80009u);
        QCOMPARE(record.staticRouter(), 0xC0A80001u);
        QCOMPARE(record.factorySubnetMask(), 0xFFFF0000u);
        QCOMPARE(record.hardwareAddress(), QString("00:1a:ff:00:01:02"));
        QCOMPARE(record.networkMode(), Colorimeter::FactoryNetwork);
        QVERIFY(!record.isFactoryNetworkSettings());
        QCOMPARE(record.data(), image);
    }

    void wrongCheckWordsKeepTheBytes()
    {
        QByteArray image = sealed(controlUnit().u8(84, 1));
        // Flipping one bit in the second check word leaves framing and fields intact, so only the
        // checksum test can fail.
        image[250] = char(image[250] ^ 1);
        KVSystemConfiguration record;
        QSignalSpy changed(&record, &KVSystemConfiguration::changed);
        QVERIFY(!record.setData(image));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!record.isEmpty());
        // The new bytes are readable despite the false result, so a caller who ignores the return
        // value works with unverified data.
        QCOMPARE(record.staticIPv4Address(), 0x01000000u);
        // Handing the bytes out seals them again.
        QByteArray const out = record.data();
        QVERIFY(record.setData(out));
        QCOMPARE(changed.count(), 1);
    }

    void badFramingIsRefused_data()
    {
        QTest::addColumn<QByteArray>("image");
        // The rows damage an image that was sealed first, so that framing is what gets it refused.
        QTest::newRow("255 bytes") << sealed(controlUnit()).left(255);
        QTest::newRow("size word 255") << ImageFixture(sealed(controlUnit())).u16(0, 255).bytes();
        QTest::newRow("no marker") << ImageFixture(sealed(controlUnit())).u16(254, 0).bytes();
        QTest::newRow("empty") << QByteArray();
    }

    void badFramingIsRefused()
    {
        QFETCH(QByteArray, image);
        KVSystemConfiguration record(sealed(controlUnit().u8(84, 9)));
        QVERIFY(!record.isEmpty());
        QVERIFY(!record.setData(image));
        QVERIFY(record.isEmpty());
        QCOMPARE(record.staticIPv4Address(), 0x09000000u);
    }

    void settersAndSignals()
    {
        KVSystemConfiguration record(sealed(controlUnit()));
        QSignalSpy changed(&record, &KVSystemConfiguration::changed);
        // The field is already 0, so storing 0 again is no change and stays silent.
        record.setStaticIPv4Address(0);
        QCOMPARE(changed.count(), 0);
        record.setStaticIPv4Address(0xC0A80114u);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(record.data().mid(84, 4), QByteArray::fromHex("c0a80114"));
        record.setStaticSubnetMask(0xFFFFFF00u);
        record.setStaticRouter(0xC0A80101u);
        record.setFactoryIPv4Address(0xC0A80114u);
        record.setFactorySubnetMask(0xFFFFFF00u);
        // One signal for each of the five address setters so far. The identifier, version and
        // hardware address setters below store without a signal, which is why the count is still 5
        // after them.
        QCOMPARE(changed.count(), 5);
        // Static and factory address and mask now match. The static router was set as well and
        // does not stand in the way.
        QVERIFY(record.isFactoryNetworkSettings());
        record.setDataIdentifier(9);
        record.setDataVersion(8);
        // Groups may have one digit and either case; reading back pads each to two digits in lower
        // case, and that text can be fed to the setter again.
        record.setHardwareAddress("0:1A:2b:3:4:5");
        QCOMPARE(changed.count(), 5);
        QCOMPARE(record.hardwareAddress(), QString("00:1a:2b:03:04:05"));
        record.setHardwareAddress(record.hardwareAddress());
        QCOMPARE(record.data().mid(100, 6), QByteArray::fromHex("001a2b030405"));
        // Hyphens are not a separator of the control unit, five groups are too few.
        record.setHardwareAddress("11-22-33-44-55-66");
        record.setHardwareAddress("11:22:33:44:55");
        QCOMPARE(record.data().mid(100, 6), QByteArray::fromHex("001a2b030405"));
        // Announces a change on request, though no field was altered.
        record.setChanged();
        QCOMPARE(changed.count(), 6);
    }

    void networkModeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        // The stored code is not the enum value: 1, 2 and 3 map to 3, 1 and 2, so casting the byte
        // directly would give the wrong mode. Codes from 4 up fall back to 0, as the rows for 4
        // and 255 check.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 3;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 2;
        QTest::newRow("4") << 4 << 0;
        QTest::newRow("255") << 255 << 0;
    }

    void networkModeCodes()
    {
        QFETCH(int, code);
        QFETCH(int, mode);
        KVSystemConfiguration record(sealed(controlUnit().u8(114, quint8(code))));
        QCOMPARE(int(record.networkMode()), mode);
    }
};

VISTREL_TEST(TestSystemConfiguration)
#include "tst_systemconfiguration.moc"
