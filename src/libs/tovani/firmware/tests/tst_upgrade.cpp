#include <tovani/testing/imagefixture.h>
#include <tovani/testing/meterfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/firmware/kvupgrade.h>
#include <tovani/images/crc.h>
#include <tovani/records/firmwarerecords.h>
#include <tovani/records/kvidentification.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

using MeterTest::PeerAction;
using Tovani::KVUpgrade;

Q_DECLARE_METATYPE(KVUpgrade::Written)

namespace {

QByteArray upgradeCounting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 256) & 0xFF);
    return bytes;
}

bool isFirmwareCommand(short code)
{
    quint16 const c = quint16(code);
    return c >= 0x1640 && c <= 0x1F40 && (c & 0xFF) == 0x40;
}

QList<short> firmwareCommands(QList<short> const &all)
{
    QList<short> firmware;
    for (short const code : all) {
        if (isFirmwareCommand(code))
            firmware.append(code);
    }
    return firmware;
}

// The three CRC-16 words of the first `words` 4-byte words, by the
// simulator's own routine.
QList<quint16> crcWords(QByteArray const &bytes, int words)
{
    quint16 crc[3];
    KVImages::crc16Array3(bytes, words, crc);
    return { crc[0], crc[1], crc[2] };
}

// Slot 0 of a signature record: covered length, CRC words, total sent.
struct Slot
{
    quint32 covered;
    QList<quint16> crc;
    quint32 total;
    quint32 fixed; // 5888
};

Slot slotOf(QByteArray const &record)
{
    return { KVImages::u32(record, 24),
             { KVImages::u16(record, 30), KVImages::u16(record, 32), KVImages::u16(record, 34) },
             KVImages::u32(record, 36),
             KVImages::u32(record, 20) };
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private:
    SimulatedMeter m_rig;
    QTemporaryDir m_dir;

    QString file(QString const &name, QByteArray const &bytes)
    {
        QString const path = m_dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(bytes);
        return path;
    }

    QSharedPointer<KVUpgrade> upgradeOf(QString const &path)
    {
        auto upgrade = m_rig.meter->upgrade().dynamicCast<KVUpgrade>();
        if (upgrade)
            upgrade->setPath(path);
        return upgrade;
    }

    bool openMeter(quint16 minor = 40, bool pseudoTerminal = false)
    {
        KVImages::Meter description;
        description.minorVersion = minor;
        return m_rig.open(description, "KV-510", pseudoTerminal);
    }

    QByteArray packageWith(QByteArray const &payload, bool encrypt)
    {
        ImageFixture image(Tovani::KVFirmwarePackage::ImageSize);
        image.u32(0, Tovani::KVFirmwarePackage::ImageSize).u16(6, 1022).u16(8, 1);
        image.u16(124926, 0xABCD);
        Tovani::KVFirmwarePackage package(image.bytes());
        package.setPayload(payload, encrypt);
        return package.data();
    }

private slots:
    void cleanup() { m_rig.close(); }

    // Raw firmware of 12,345 bytes: three pages of 5000, 5000 and 2,345, the
    // signature over 3,086 words, a boot directive of 13 blocks; compared
    // with the upload area and, being raw, with the saved firmware.
    void confirmedRawFirmware_data()
    {
        QTest::addColumn<bool>("pseudoTerminal");
        QTest::newRow("tcp") << false;
        QTest::newRow("pseudo-terminal") << true;
    }

    void confirmedRawFirmware()
    {
        QFETCH(bool, pseudoTerminal);
        QVERIFY(openMeter(40, pseudoTerminal));
        QByteArray const firmware = upgradeCounting(12345);
        auto const upgrade = upgradeOf(file("raw.bin", firmware));
        QVERIFY(upgrade->package()->isRaw());
        QVERIFY(upgrade->canUpgrade(nullptr));

        // Not without the user's confirmation.
        QVERIFY(!upgrade->upgrade());
        QCOMPARE(upgrade->errorString(),
                 QStringLiteral("Raw firmware needs a confirmation before it is written"));
        QVERIFY(firmwareCommands(m_rig.simulator->commands()).isEmpty());

        upgrade->confirmRawFirmware();
        QVERIFY2(upgrade->upgrade(), qPrintable(upgrade->errorString()));
        QVERIFY(upgrade->errorString().isEmpty());
        QVERIFY(!m_rig.meter->isBusy());

        QCOMPARE(m_rig.simulator->storedPageCount(1), 3);
        QList<int> const counts { 5000, 5000, 2345 };
        for (int page = 0; page < 3; ++page) {
            QByteArray const stored = m_rig.simulator->firmwarePage(1, page);
            QCOMPARE(int(KVImages::u16(stored, 5008)), counts.at(page));
            QCOMPARE(stored.mid(8, counts.at(page)), firmware.mid(5000 * page, counts.at(page)));
            QCOMPARE(m_rig.simulator->firmwarePage(2, page), stored);
        }
        // Each page compared with the upload area and with the saved firmware.
        QCOMPARE(m_rig.simulator->count(short(0x1B40)), 6);

        QByteArray const signatures = m_rig.simulator->firmwareSignatureRecord();
        QVERIFY(KVImages::isSealed(signatures));
        Slot const slot = slotOf(signatures);
        QCOMPARE(slot.covered, quint32(12345));
        QCOMPARE(slot.crc, crcWords(firmware, 3086));
        QCOMPARE(slot.total, quint32(12345));
        QCOMPARE(slot.fixed, quint32(5888));

        QByteArray const boot = m_rig.simulator->bootDirective();
        QVERIFY(KVImages::isSealed(boot));
        QCOMPARE(KVImages::u16(boot, 4), quint16(1021));
        QCOMPARE(KVImages::u16(boot, 16), quint16(0x1111));
        QCOMPARE(KVImages::u16(boot, 18), quint16(13));
        QCOMPARE(KVImages::u32(boot, 28), quint32(128000));
        QCOMPARE(firmwareCommands(m_rig.simulator->commands()).last(), short(0x1640));

        // A new path withdraws the confirmation.
        upgrade->setPath(file("raw2.bin", upgradeCounting(10)));
        QVERIFY(!upgrade->isRawFirmwareConfirmed());
    }

    // A package image goes whole on firmware 1.6 and later: 25 pages, the
    // signature over the stored payload only, no comparison with the saved
    // firmware.
    void packageImageOnCurrentFirmware()
    {
        QVERIFY(openMeter(40));
        QByteArray const payload = upgradeCounting(70001);
        QByteArray const image = packageWith(payload, false);
        auto const upgrade = upgradeOf(file("firmware.kvos", image));
        QVERIFY(!upgrade->package()->isRaw());
        QVERIFY(upgrade->package()->isValid());
        QVERIFY2(upgrade->upgrade(), qPrintable(upgrade->errorString()));
        QCOMPARE(m_rig.simulator->storedPageCount(1), 25);
        QCOMPARE(int(KVImages::u16(m_rig.simulator->firmwarePage(1, 24), 5008)), 4928);
        QCOMPARE(m_rig.simulator->count(short(0x1B40)), 25);
        Slot const slot = slotOf(m_rig.simulator->firmwareSignatureRecord());
        QCOMPARE(slot.covered, quint32(70001));
        QCOMPARE(slot.crc, crcWords(payload, 70001 / 4));
        QCOMPARE(slot.total, quint32(Tovani::KVFirmwarePackage::ImageSize));
        QCOMPARE(KVImages::u16(m_rig.simulator->bootDirective(), 18), quint16(70001 / 1024 + 1));
    }

    // Older firmware takes the deciphered payload as a raw run, compared with
    // the saved firmware too; the package's check words are verified first.
    void olderFirmwareTakesTheDecipheredPayload()
    {
        QVERIFY(openMeter(5));
        QByteArray const payload = upgradeCounting(9000);
        QString const path = file("old.kvos", packageWith(payload, true));
        auto const upgrade = upgradeOf(path);
        QVERIFY(upgrade->package()->isEncrypted());
        QString message;
        QVERIFY(!upgrade->canUpgrade(&message));
        QCOMPARE(message, QStringLiteral("The firmware carrier format is not supported."));
        QVERIFY2(upgrade->upgrade(), qPrintable(upgrade->errorString()));
        QByteArray const sent = payload + QByteArray(8, '\0'); // padded to whole blocks
        QCOMPARE(slotOf(m_rig.simulator->firmwareSignatureRecord()).total, quint32(sent.size()));
        QCOMPARE(m_rig.simulator->firmwarePage(2, 1).mid(8, 4008), sent.mid(5000));
        QCOMPARE(m_rig.simulator->count(short(0x1B40)), 4);

        QByteArray broken = packageWith(payload, true);
        broken[300] = char(broken.at(300) ^ 1);
        m_rig.simulator->clearCommands();
        auto const refused = upgradeOf(file("broken.kvos", broken));
        QVERIFY(!refused->upgrade());
        QCOMPARE(refused->errorString(), QStringLiteral("File verification failed"));
        QVERIFY(firmwareCommands(m_rig.simulator->commands()).isEmpty());
    }

    // Files that must not reach the meter: a clear result and no firmware
    // command at all.
    void badFilesSendNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("error");
        QByteArray wrongCrc = packageWith(upgradeCounting(3000), false);
        wrongCrc[124920] = char(wrongCrc.at(124920) ^ 0x10);
        QTest::newRow("bad package check value")
            << wrongCrc << true << QStringLiteral("File verification failed");
        QTest::newRow("raw, 124,672 bytes")
            << upgradeCounting(124672) << true << QStringLiteral("File verification failed");
        QTest::newRow("image without end marker")
            << packageWith(upgradeCounting(3000), false).chopped(2) + QByteArray(2, '\0') << true
            << QStringLiteral("File verification failed");
        QTest::newRow("empty file")
            << QByteArray() << true << QStringLiteral("Firmware data is empty");
        QTest::newRow("raw, unconfirmed")
            << upgradeCounting(124671) << false
            << QStringLiteral("Raw firmware needs a confirmation before it is written");
    }

    void badFilesSendNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, confirm);
        QFETCH(QString, error);
        QVERIFY(openMeter());
        auto const upgrade = upgradeOf(file("input", bytes));
        upgrade->confirmRawFirmware(confirm);
        QVERIFY(!upgrade->upgrade());
        QCOMPARE(upgrade->errorString(), error);
        QVERIFY(firmwareCommands(m_rig.simulator->commands()).isEmpty());
        QCOMPARE(upgrade->written(), KVUpgrade::Written::Nothing);
        QVERIFY(m_rig.reports.isEmpty());
    }

    // A file is refused when it is chosen, with the reason, and leaves no
    // path behind: one that bears the package's extension without being a
    // package image (whatever its case), one too large for raw firmware and
    // one larger than a package image. Raw firmware under another name, and
    // a package image, are taken.
    void chosenFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("4 KB of noise named as a package")
            << "noise.kvos" << upgradeCounting(4096)
            << "%1 is not a firmware package: a .kvos file holds a package image of 124928 bytes "
               "with its check words, and this one holds 4096 bytes that are not one.";
        QTest::newRow("noise named as a package in capitals")
            << "NOISE.KVOS" << upgradeCounting(100)
            << "%1 is not a firmware package: a .kvos file holds a package image of 124928 bytes "
               "with its check words, and this one holds 100 bytes that are not one.";
        QTest::newRow("one byte too long for raw firmware")
            << "long.bin" << upgradeCounting(124672)
            << "%1 is neither a firmware package nor raw firmware: raw firmware holds at most "
               "124671 bytes, and the file holds 124672.";
        QTest::newRow("one byte more than a package image")
            << "huge.kvos" << upgradeCounting(124929) << "%1 could not be read: ";
        QTest::newRow("raw firmware") << "raw.bin" << upgradeCounting(4096) << QString();
        QTest::newRow("package image")
            << "firmware.kvos" << packageWith(upgradeCounting(3000), false) << QString();
    }

    void chosenFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        KVUpgrade upgrade;
        // A file taken before: a refused one does not leave it in place.
        upgrade.setPath(file("before.bin", upgradeCounting(10)));
        QCOMPARE(upgrade.path(), m_dir.filePath("before.bin"));
        QString const path = file(name, bytes);
        upgrade.setPath(path);
        if (refusal.isEmpty()) {
            QCOMPARE(upgrade.path(), path);
            QCOMPARE(upgrade.errorString(), QString());
            QVERIFY(!upgrade.package()->isEmpty());
            return;
        }
        QCOMPARE(upgrade.path(), QString());
        QVERIFY2(upgrade.errorString().startsWith(refusal.arg(QDir::toNativeSeparators(path))),
                 qPrintable(upgrade.errorString()));
        QVERIFY(upgrade.package()->isEmpty());
        QVERIFY(!upgrade.package()->isValid());
    }

    // What the meter answers decides each step; the upgrade stops at the
    // first failure with one message.
    void meterAnswers_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("upgraded");
        QTest::addColumn<QString>("error");
        QTest::addColumn<short>("lastCommand");
        // How far the meter was written: a failure before the save leaves
        // the firmware it runs as it was, one from the save on may not.
        QTest::addColumn<KVUpgrade::Written>("written");
        auto const upload = KVUpgrade::Written::UploadArea;
        auto const saved = KVUpgrade::Written::SavedFirmware;
        QTest::newRow("page store answers 01 00")
            << 0 << false << "Uploaded failed" << short(0x1A40) << upload;
        QTest::newRow("page write answers '1' NUL")
            << 1 << false << "Uploaded failed" << short(0x1840) << upload;
        QTest::newRow("page write answers ASCII 00") << 2 << true << "" << short(0x1640) << saved;
        QTest::newRow("page reads back changed")
            << 3 << false << "Verification of upload failed" << short(0x1940) << upload;
        QTest::newRow("signature record with a wrong CRC")
            << 4 << false << "Uploaded failed" << short(0x1D40) << upload;
        QTest::newRow("signature record with another id")
            << 5 << true << "" << short(0x1640) << saved;
        QTest::newRow("save refused")
            << 6 << false << "Save firmware failed" << short(0x1F40) << saved;
        QTest::newRow("boot directive refused")
            << 7 << false << "Modification of boot directive failed" << short(0x1640) << saved;
        QTest::newRow("page read-back oversized")
            << 8 << false << "Verification of upload failed" << short(0x1940) << upload;
        QTest::newRow("signature record oversized")
            << 9 << false << "Uploaded failed" << short(0x1D40) << upload;
    }

    void meterAnswers()
    {
        QFETCH(int, fault);
        QFETCH(bool, upgraded);
        QFETCH(QString, error);
        QFETCH(short, lastCommand);
        QFETCH(KVUpgrade::Written, written);
        QVERIFY(openMeter());
        KVSimulator &simulator = *m_rig.simulator;
        QByteArray signatures = KVImages::firmwareSignatures();
        switch (fault) {
        case 0:
            simulator.misbehave(short(0x1A40), PeerAction::reply(QByteArray("\x01\x00", 2)));
            break;
        case 1:
            simulator.misbehave(short(0x1840), PeerAction::reply(QByteArray("1\0", 2)));
            break;
        case 2:
            simulator.setFirmwareDoneReply("00");
            break;
        case 3:
            simulator.setCorruptPageRead(true);
            break;
        case 4:
            signatures[100] = char(signatures.at(100) ^ 1);
            simulator.setFirmwareSignatureRecord(signatures);
            break;
        case 5:
            KVImages::setU16(signatures, 4, 999);
            KVImages::sealFirmwareRecord(signatures);
            simulator.setFirmwareSignatureRecord(signatures);
            break;
        case 6:
            simulator.misbehave(short(0x1F40), PeerAction::wrongHandshake(QByteArray(2, '\0')), 3);
            break;
        case 7:
            simulator.misbehave(short(0x1640), PeerAction::wrongHandshake(QByteArray(2, '\0')), 3);
            break;
        case 8:
            simulator.misbehave(short(0x1940), PeerAction::wrongLength(QByteArray(5120, '\0'), 7),
                                3);
            break;
        case 9:
            simulator.misbehave(short(0x1D40), PeerAction::wrongLength(signatures, 9), 6);
            break;
        }
        auto const upgrade = upgradeOf(file("raw.bin", upgradeCounting(12345)));
        upgrade->confirmRawFirmware();
        QCOMPARE(upgrade->upgrade(), upgraded);
        QCOMPARE(upgrade->errorString(), error);
        QCOMPARE(upgrade->written(), written);
        QList<short> const sent = firmwareCommands(simulator.commands());
        QCOMPARE(sent.last(), lastCommand);
        if (!upgraded)
            QVERIFY(fault == 7 || !sent.contains(short(0x1640)));
        if (fault == 4 || fault == 9) // a record that fails its check is not written back
            QVERIFY(!sent.contains(short(0x1C40)) && !sent.contains(short(0x1840)));
        if (fault == 5) {
            QByteArray const record = simulator.firmwareSignatureRecord();
            QCOMPARE(KVImages::u16(record, 4), quint16(1020));
            QCOMPARE(slotOf(record).covered, quint32(12345));
        }
        // The upgrade reports only through its text.
        QVERIFY(m_rig.reports.isEmpty());
    }

    void repliesThatReadAsZero_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("zero");
        QTest::newRow("two zero bytes") << QByteArray(2, '\0') << true;
        QTest::newRow("ASCII 00") << QByteArray("00") << true;
        QTest::newRow("ASCII 0, NUL") << QByteArray("0\0", 2) << true;
        QTest::newRow("binary 1") << QByteArray("\x01\x00", 2) << false;
        QTest::newRow("binary 256") << QByteArray("\x00\x01", 2) << false;
        QTest::newRow("ASCII 1, NUL") << QByteArray("1\0", 2) << false;
        QTest::newRow("ASCII 10") << QByteArray("10") << false;
        QTest::newRow("space, 0") << QByteArray(" 0") << false;
        QTest::newRow("short") << QByteArray(1, '\0') << false;
    }

    void repliesThatReadAsZero()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, zero);
        QCOMPARE(Tovani::replyReadsAsZero(reply), zero);
    }

    // An upgrade needs an open meter, and holds it for its whole run: a
    // measurement meanwhile is refused.
    void upgradeHoldsTheMeter()
    {
        KVUpgrade detached;
        QVERIFY(!detached.upgrade());
        QCOMPARE(detached.errorString(), QStringLiteral("No meter to upgrade"));

        QVERIFY(openMeter());
        QString const path = file("firmware.kvos", packageWith(upgradeCounting(100000), false));
        QVERIFY(m_rig.meter->close());
        auto const closed = upgradeOf(path);
        QVERIFY(!closed->upgrade());
        QCOMPARE(closed->errorString(), QStringLiteral("The meter is not open"));
        QVERIFY(m_rig.meter->open());

        auto const upgrade = upgradeOf(path);
        std::atomic<bool> done { false };
        std::atomic<bool> result { false };
        QThreadPool::globalInstance()->start([&] {
            result = upgrade->upgrade();
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.simulator->count(short(0x1840)) > 2 || done, 10000);
        QVERIFY(!done);
        QVERIFY(!m_rig.meter->measure());
        QCOMPARE(m_rig.meter->lastStatus().toString(), QStringLiteral("Meter is busy"));
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY2(result, qPrintable(upgrade->errorString()));
        QVERIFY(!m_rig.meter->isBusy());
        QVERIFY(m_rig.meter->measure());
    }

    // Another thread's exchange and the upgrade's never meet on the channel,
    // where the later one is refused at once as the channel is in use and,
    // were it the upgrade's, the upload stops part way: a link check under
    // way as the upgrade starts (the window's watch began it just before
    // the upgrade took the meter, and on a busy machine its reply takes
    // long) is waited for, and a read that comes while the upgrade runs (a
    // pane reading the meter) waits until the upgrade has ended. Nothing
    // comes between the upgrade's steps.
    void otherExchangesWaitTheirTurn_data()
    {
        QTest::addColumn<bool>("checkUnderWay");
        QTest::newRow("link check under way as it starts") << true;
        QTest::newRow("read that comes while it runs") << false;
    }

    void otherExchangesWaitTheirTurn()
    {
        QFETCH(bool, checkUnderWay);
        QVERIFY(openMeter());
        KVSimulator &simulator = *m_rig.simulator;
        auto const upgrade = upgradeOf(file("raw.bin", upgradeCounting(12345)));
        upgrade->confirmRawFirmware();
        std::atomic<bool> upgraded { false };
        std::atomic<bool> otherDone { false };
        std::unique_ptr<QThread> beside;
        auto const joined = qScopeGuard([&beside] {
            if (beside)
                beside->wait();
        });
        if (checkUnderWay) {
            // The check's reply comes late: the upgrade starts meanwhile.
            simulator.misbehave(short(32),
                                PeerAction::late(QByteArray(KVStatus::ImageSize, '\0'), 1500));
            beside.reset(QThread::create([&] { otherDone = m_rig.meter->checkLink(); }));
            beside->start();
            QTRY_COMPARE(simulator.count(short(32)), 1);
            upgraded = upgrade->upgrade();
        } else {
            // A slow meter: the read comes while one of the upgrade's
            // exchanges waits for its reply.
            simulator.setReplyDelay(200);
            beside.reset(QThread::create([&] { upgraded = upgrade->upgrade(); }));
            beside->start();
            QTRY_VERIFY(simulator.count(short(0x1840)) > 0);
            otherDone = m_rig.meter->parts().transfers().downloadConfig(nullptr);
        }
        QVERIFY(beside->wait(30000));
        QVERIFY2(upgraded, qPrintable(upgrade->errorString()));
        QVERIFY2(otherDone, qPrintable(m_rig.meter->lastStatus().toString()));
        QVERIFY(m_rig.meter->isOpen());
        QVERIFY(!m_rig.meter->isBusy());
        QCOMPARE(simulator.storedPageCount(1), 3);
        QList<short> const sent = simulator.commands();
        int const first
            = int(std::find_if(sent.cbegin(), sent.cend(), isFirmwareCommand) - sent.cbegin());
        int const last = sent.lastIndexOf(short(0x1640));
        QVERIFY(first < last);
        for (int i = first; i <= last; ++i)
            QVERIFY2(isFirmwareCommand(sent.at(i)),
                     qPrintable(
                         QStringLiteral("command %1 between the upgrade's steps").arg(sent.at(i))));
        // The link check was asked before the upgrade's steps, the
        // configuration read after them.
        if (checkUnderWay)
            QVERIFY(sent.indexOf(short(32)) < first);
        else
            QVERIFY(sent.lastIndexOf(short(26)) > last);
    }

    // A meter let go while the upgrade holds its exchanges (the program's
    // window goes) is let go at once: the exchange under way is cut short,
    // the let-go waits for no reply, and the upgrade says it stopped part
    // way, the meter closed.
    void meterLetGoDuringTheUpgrade()
    {
        QVERIFY(openMeter());
        KVSimulator &simulator = *m_rig.simulator;
        auto const upgrade = upgradeOf(file("raw.bin", upgradeCounting(12345)));
        upgrade->confirmRawFirmware();
        // Each reply takes a second: the let-go comes while one is awaited.
        simulator.setReplyDelay(1000);
        std::atomic<bool> upgraded { true };
        std::unique_ptr<QThread> beside(QThread::create([&] { upgraded = upgrade->upgrade(); }));
        beside->start();
        auto const joined = qScopeGuard([&beside] { beside->wait(); });
        QTRY_VERIFY_WITH_TIMEOUT(simulator.count(short(0x1840)) > 0, 20000);
        QElapsedTimer letGo;
        letGo.start();
        m_rig.meter->dropLink();
        QVERIFY2(letGo.elapsed() < 1000, qPrintable(QString::number(letGo.elapsed())));
        QVERIFY(beside->wait(10000));
        QVERIFY(!upgraded);
        QCOMPARE(upgrade->errorString(), QStringLiteral("Uploaded failed"));
        QCOMPARE(upgrade->written(), KVUpgrade::Written::UploadArea);
        QVERIFY(!m_rig.meter->isOpen());
        QVERIFY(!firmwareCommands(simulator.commands()).contains(short(0x1F40)));
    }

    // The command layer's own signature commands: read with its check, write
    // back sealed, replace a record of another kind by the default one.
    void signatureCommandsOfTheLayer()
    {
        QVERIFY(openMeter());
        Tovani::KVMeterParts *layer = &m_rig.meter->parts();
        Tovani::sFirmwareSignatures record;
        QVERIFY(layer->factory().downloadFirmwareSignatures(&record));
        QCOMPARE(record.bytes(), KVImages::firmwareSignatures());
        quint16 const crc[3] = { 1, 2, 3 };
        record.setSlot0(10, crc, 11);
        QVERIFY(layer->factory().uploadFirmwareSignatures(&record));
        QVERIFY(KVImages::isSealed(m_rig.simulator->firmwareSignatureRecord()));
        QCOMPARE(slotOf(m_rig.simulator->firmwareSignatureRecord()).covered, quint32(10));

        QByteArray other = KVImages::firmwareSignatures();
        KVImages::setU16(other, 6, 2);
        KVImages::sealFirmwareRecord(other);
        m_rig.simulator->setFirmwareSignatureRecord(other);
        QVERIFY(layer->factory().testFirmwareSignatures());
        QCOMPARE(m_rig.simulator->firmwareSignatureRecord(), KVImages::firmwareSignatures());

        QVERIFY(layer->factory().initFirmwareSignatures(&record));
        QCOMPARE(record.bytes().left(1014), KVImages::firmwareSignatures().left(1014));
        other[50] = 1; // breaks its check
        m_rig.simulator->setFirmwareSignatureRecord(other);
        QVERIFY(!layer->factory().downloadFirmwareSignatures(&record));
    }
};

VISTREL_TEST(TestUpgrade)
#include "tst_upgrade.moc"
