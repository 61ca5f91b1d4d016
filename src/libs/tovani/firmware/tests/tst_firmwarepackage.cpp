/*
 * Checks how KVFirmwarePackage takes in a file, stores and returns a payload, and enciphers it
 * through firmwareCipher. The images come from packageImage(), which lays out the fields by hand,
 * and their payloads from counting(), whose bytes can be computed again for the comparison. The
 * cipher tests depend on state outside the objects: the Firmware/KeyFile setting, which selects
 * the key. cleanup() clears it after each test, so the next one starts without a key file.
 */
#include <tovani/testing/imagefixture.h>

#include <testsupport/testregistry.h>
#include <tovani/firmware/firmwarecipher.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/images/crc.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Tovani::KVFirmwarePackage;

namespace {

constexpr int ImageSize = 124928;

// A package image laid out field by field, its check words computed over
// bytes 0 .. 124,915 as the format fixes them.
QByteArray packageImage(QByteArray const &payload, bool sealed = true)
{
    ImageFixture image(ImageSize);
    image.u32(0, ImageSize).u16(6, 1022).u16(8, 1).u16(124926, 0xABCD);
    image.raw(172, "Meter firmware").raw(214, "R-17").u16(224, 1).u16(226, 52);
    image.u32(232, quint32(payload.size())).raw(246, payload);
    QByteArray bytes = image.bytes();
    quint16 crc[3];
    // 31229 words of 4 bytes are 124,916 bytes. The check words start at 124920, behind that
    // range, so storing them does not change what they were computed over.
    Crc16Array3(31229, bytes.constData(), crc);
    // One flipped bit in the middle check word leaves the layout and the end marker intact, so the
    // image is still taken as a package and only its validity fails.
    if (!sealed)
        crc[1] ^= 1;
    ImageFixture sealedImage(bytes);
    sealedImage.u16(124920, crc[0]).u16(124922, crc[1]).u16(124924, crc[2]);
    return sealedImage.bytes();
}

// The pattern runs 3, 10, 17 and so on, modulo 256. A shorter run is the beginning of a longer
// one, which lets the tests compare cut payloads with counting() of the smaller size.
QByteArray counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

} // namespace

class TestFirmwarePackage : public QObject
{
    Q_OBJECT

private slots:
    // The setting outlives the test that made it, while the file it names lies in a temporary
    // directory removed at the test's end. Left in place, it would leave later cipher tests
    // without a readable key.
    void cleanup() { QSettings().remove("Firmware/KeyFile"); }

    void filesOfEverySize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("valid");

        QTest::newRow("package image") << packageImage(counting(3000)) << true << false << true;
        // Acceptance and validity are separate answers: setData() takes this image, and only
        // isValid() reports the wrong check word.
        QTest::newRow("image with a wrong check value")
            << packageImage(counting(3000), false) << true << false << false;
        // Without its marker the image can only count as raw, and its 124,928 bytes exceed the
        // 124,671 that raw firmware may hold, so it is refused. The image one byte short fails in
        // the same way.
        QByteArray unmarked = packageImage(counting(3000));
        unmarked[124926] = 0;
        QTest::newRow("image without its end marker") << unmarked << false << true << false;
        QTest::newRow("image one byte short")
            << packageImage(counting(3000)).chopped(1) << false << true << false;
        QTest::newRow("raw, largest") << counting(124671) << true << true << true;
        QTest::newRow("raw, one byte too many") << counting(124672) << false << true << false;
        // At 50,000 bytes a cut image fits the raw limit and is accepted as valid raw firmware,
        // although it begins with a package header.
        QTest::newRow("raw, truncated image")
            << packageImage(counting(3000)).left(50000) << true << true << true;
        QTest::newRow("empty file") << QByteArray() << true << true << true;
    }

    void filesOfEverySize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(bool, raw);
        QFETCH(bool, valid);

        KVFirmwarePackage package;
        QCOMPARE(package.setData(bytes), accepted);
        // isEmpty() tells whether a file was accepted, not whether it has bytes: the empty file is
        // accepted and gives false here.
        QCOMPARE(package.isEmpty(), !accepted);
        QCOMPARE(package.isRaw(), raw);
        QCOMPARE(package.isValid(), valid);
        if (!accepted) {
            QVERIFY(package.data().isEmpty());
            QCOMPARE(package.size(), 0);
        } else if (raw) {
            QCOMPARE(package.data(), bytes);
            QCOMPARE(package.payload(), bytes);
            QCOMPARE(package.size(), bytes.size());
            QVERIFY(!package.isEncrypted());
        } else {
            QCOMPARE(package.data(), bytes);
            QCOMPARE(package.payload(), counting(3000));
            QCOMPARE(package.description(), QStringLiteral("Meter firmware"));
            QCOMPARE(package.revision(), QByteArray("R-17"));
            QCOMPARE(package.majorVersion(), 1);
            QCOMPARE(package.minorVersion(), 52);
        }
    }

    // An image whose length field claims more than the payload area gives no
    // more than the area.
    void lengthFieldIsBounded()
    {
        QByteArray image = packageImage(counting(100));
        ImageFixture claim(image);
        // Read as a signed 32-bit number this length would be -16, so the bound has to hold for
        // such a value as well as for one that is merely too large.
        claim.u32(232, 0xFFFFFFF0u);
        KVFirmwarePackage package(claim.bytes());
        QVERIFY(!package.isEmpty());
        QCOMPARE(package.payload().size(), KVFirmwarePackage::PayloadArea);
    }

    void payloadsAreStoredAndChecked()
    {
        KVFirmwarePackage package;
        // A payload that is too long is not refused: setPayload() returns true and keeps only the
        // first PayloadArea bytes.
        QVERIFY(package.setPayload(counting(130000), false));
        QCOMPARE(package.size(), KVFirmwarePackage::PayloadArea);
        QCOMPARE(package.payload(), counting(KVFirmwarePackage::PayloadArea));
        QVERIFY(!package.isRaw());
        // Made by setPayload alone, the package is still empty and so not valid.
        QVERIFY(!package.isValid());

        KVFirmwarePackage loaded(packageImage(counting(10)));
        // On a loaded image setPayload() also renews the check words, which is why the package is
        // still valid with 4000 bytes in place of 10.
        QVERIFY(loaded.setPayload(counting(4000), false));
        QVERIFY(loaded.isValid());
        QCOMPARE(loaded.data().size(), ImageSize);
        QCOMPARE(KVFirmwarePackage(loaded.data()).payload(), counting(4000));
        // 0x1FFFF needs 17 bits and reads back as 0xFFFF, the most a 16-bit field holds. Unlike
        // setPayload(), this setter leaves the check words as they were.
        loaded.setMinorVersion(0x1FFFF);
        QCOMPARE(loaded.minorVersion(), 0xFFFF);
        // Header fields lie inside the checked range.
        QVERIFY(!loaded.isValid());
    }

    void encipheredPayloads()
    {
        KVFirmwarePackage package(packageImage(QByteArray()));
        // 20 bytes are filled with 12 zeros to two cipher blocks of 16, and the stored length
        // becomes 32. The original length is not kept, so payload() returns the zeros too.
        QVERIFY(package.setPayload(counting(20), true));
        QVERIFY(package.isEncrypted());
        QCOMPARE(package.size(), 32);
        QVERIFY(package.isValid());
        // data() holds the enciphered bytes, from offset 246 on, while payload() deciphers them.
        QByteArray const stored = package.data().mid(246, 32);
        QVERIFY(stored != counting(20) + QByteArray(12, '\0'));
        QCOMPARE(package.payload(), counting(20) + QByteArray(12, '\0'));

        // CBC starts from the fixed vector on every call.
        bool ok = false;
        QByteArray const plain = counting(64);
        QByteArray const cipher = Tovani::firmwareCipher(plain, true, &ok);
        QVERIFY(ok);
        QCOMPARE(Tovani::firmwareCipher(plain, true), cipher);
        QCOMPARE(Tovani::firmwareCipher(cipher, false), plain);
        // A second block differs from the first although the input repeats:
        // the blocks are chained.
        QByteArray const same(32, 'a');
        QByteArray const chained = Tovani::firmwareCipher(same, true);
        QVERIFY(chained.left(16) != chained.mid(16));

        // A stored length that is not a multiple of 16 deciphers its last
        // block from a zero-filled one and is cut to the length.
        ImageFixture odd(package.data());
        odd.u32(232, 25);
        KVFirmwarePackage partial(odd.bytes());
        QCOMPARE(partial.payload().size(), 25);
        // Only the first block is compared. The second is left with 9 of its 16 enciphered bytes,
        // so it no longer deciphers to the original text; in CBC this does not reach back into the
        // block before it.
        QCOMPARE(partial.payload().left(16), counting(16));
    }

    void keyComesFromTheKeyFile()
    {
        QTemporaryDir dir;
        QString const path = dir.filePath("site.key");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "# site key\n00112233445566778899aabbccddeeff\n0f0e0d0c0b0a09080706050403020100\n");
        // Closing writes out what QFile still buffers; the cipher opens the file by its path and
        // would otherwise find it incomplete.
        file.close();

        QByteArray const plain = counting(48);
        // Enciphered before the setting names a file, so this is the result without a key file.
        // The later difference shows that the setting is looked up again on a call, not just once
        // per process.
        QByteArray const development = Tovani::firmwareCipher(plain, true);
        QSettings().setValue("Firmware/KeyFile", path);
        QCOMPARE(Tovani::firmwareKeyPath(), path);
        QByteArray const site = Tovani::firmwareCipher(plain, true);
        QVERIFY(!site.isEmpty() && site != development);
        QCOMPARE(Tovani::firmwareCipher(site, false), plain);
        unsigned char iv[16];
        // With a key file set, the vector is the file's second digit line, the one after the key,
        // with the comment line skipped.
        QVERIFY(Tovani::AESGenerateIV(iv, 1));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(iv), 16),
                 QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100"));

        // Without a readable key nothing is enciphered and the package stays
        // as it was.
        QSettings().setValue("Firmware/KeyFile", dir.filePath("missing.key"));
        KVFirmwarePackage package(packageImage(counting(10)));
        // A failed encipherment must not leave a half-changed package: the flag and the old
        // 10-byte payload both stay.
        QVERIFY(!package.setPayload(counting(20), true));
        QVERIFY(!package.isEncrypted());
        QCOMPARE(package.payload(), counting(10));
        QVERIFY(!Tovani::AESGenerateIV(iv, 1));
    }

    // A key file holds its key and vector as lines of exactly 32
    // hexadecimal digits; a line with anything else in it is no key, not
    // the key its digits would make once the rest is skipped.
    void keyFileLines_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("keyed");
        QByteArray const key = "00112233445566778899aabbccddeeff";
        QByteArray const vector = "0f0e0d0c0b0a09080706050403020100";
        QTest::newRow("two lines") << key + '\n' + vector + '\n' << true;
        // Blank lines and comment lines may stand before the key and also between key and vector.
        QTest::newRow("capitals, CR LF, comments") << "# key\r\n\r\n" + key.toUpper() + "\r\n#\r\n"
                + vector.toUpper() + "\r\n" << true;
        QTest::newRow("space inside the key") << "0011223344556677 8899aabbccddeeff\n" + vector
                + '\n' << false;
        // "0x" and 30 digits make exactly 32 characters, so a check of the length alone would let
        // this line pass. The stray letter in the next row is the same case.
        QTest::newRow("0x before the vector") << key + "\n0x" + vector.mid(2) + '\n' << false;
        QTest::newRow("stray letter in the vector") << key + '\n' + vector.left(31) + "g\n"
                                                    << false;
        QTest::newRow("31 digits") << key.left(31) + '\n' + vector + '\n' << false;
        QTest::newRow("33 digits") << key + "0\n" + vector + '\n' << false;
        QTest::newRow("one line") << key + '\n' << false;
    }

    void keyFileLines()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, keyed);
        QTemporaryDir dir;
        QString const path = dir.filePath("site.key");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        QSettings().setValue("Firmware/KeyFile", path);

        unsigned char iv[16];
        QCOMPARE(Tovani::AESGenerateIV(iv, 1), keyed);
        // The buffer is not initialised above, so the zeros expected without a key must have been
        // written by AESGenerateIV() itself, even as it returns false.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(iv), 16),
                 keyed ? QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100")
                       : QByteArray(16, '\0'));
        bool ok = false;
        QByteArray const cipher = Tovani::firmwareCipher(counting(32), true, &ok);
        QCOMPARE(ok, keyed);
        // The input has 32 bytes, so an empty result can only mean failure, in agreement with the
        // ok flag.
        QCOMPARE(cipher.isEmpty(), !keyed);
    }

    void textFields()
    {
        KVFirmwarePackage package;
        QCOMPARE(package.filter(), QStringLiteral("Firmware (*.kvos)"));
        QCOMPARE(package.fileExtension(), QStringLiteral("kvos"));
        package.setRevision(QByteArray("2.3.4\0junk", 10));
        // The text ends at the first NUL: of the ten bytes given, the five before it come back.
        // The explicit length of 10 is what carries the bytes behind the NUL into the QByteArray.
        QCOMPARE(package.revision(), QByteArray("2.3.4"));
        package.setDescription(QString(60, 'd'));
        // 42 is the room between the description at offset 172 and the revision at 214. A text
        // that fills it comes back whole, with no place taken by a closing NUL.
        QCOMPARE(package.description(), QString(42, 'd'));
    }
};

VISTREL_TEST(TestFirmwarePackage)
#include "tst_firmwarepackage.moc"
