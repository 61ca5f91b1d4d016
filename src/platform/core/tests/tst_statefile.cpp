/*
 * Tests Core::StateFile, which stores one byte array behind the serializer's header and adds a
 * checksum. Written files are compared with bytes put together by hand and are read back through
 * both StateFile and Core::DataSerializer, and files without the checksum must still open. Damaged
 * contents, a folder and a pipe must be refused. The last tests move damaged files aside under
 * free names, and make a write fail through a limit on the file size to see that the old file
 * survives.
 */
#include <core/dataserializer.h>
#include <core/statefile.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Big-endian in the file, so it shows as 40 a8 c9 93. The hex strings below spell it out and have
// to change together with it.
constexpr unsigned int kMagic = 0x40A8C993;

QByteArray stateFileFileBytes(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if write() took every byte; a short count or -1 is a failure, so no test goes on with
// half a file.
bool writeBytes(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// A state file as the earlier versions wrote it: the serializer's header
// and one byte array, nothing after it.
QByteArray withoutChecksum(QByteArray const &payload)
{
    // The length is written as 8 hex digits, which fromHex() turns into 4 big-endian bytes. For
    // "42" the size 2 becomes "2", then "00000002", then 00 00 00 02, and the whole file has 12 +
    // 4 + 2 = 18 bytes.
    return QByteArray::fromHex("40a8c993"
                               "00000001"
                               "00000001")
        + QByteArray::fromHex(QByteArray::number(payload.size(), 16).rightJustified(8, '0'))
        + payload;
}

} // namespace

class TestStateFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(QString const &name) const { return m_dir.filePath(name); }

private slots:
    // The file is the serializer's header, the byte array and "SHA2" with
    // the SHA-256 of all before it; the serializer still reads it.
    void writesAChecksummedFileTheSerializerReads()
    {
        QByteArray const payload("state \0 bytes", 13);
        QString const file = path("written.data");
        QString error;
        QVERIFY(Core::StateFile::write(file, kMagic, payload, &error));
        QVERIFY(error.isEmpty());
        QByteArray const contents = stateFileFileBytes(file);
        // The body is 12 + 4 + 13 = 29 bytes long, so the tag stands at 29 and the digest at 33.
        QByteArray const body = withoutChecksum(payload);
        QCOMPARE(contents.left(body.size()), body);
        QCOMPARE(contents.mid(body.size(), 4), QByteArray("SHA2"));
        // mid() without a length takes all that is left, so this also shows that nothing follows
        // the 32 bytes of the digest.
        QCOMPARE(contents.mid(body.size() + 4),
                 QCryptographicHash::hash(body, QCryptographicHash::Sha256));

        // The serializer reads the header and the array and leaves the 36 bytes of tag and digest
        // alone, so code that knows only the plain layout can still open new files.
        Core::DataSerializer older(file, kMagic, 1, 1);
        QVERIFY(older.openForReading());
        QByteArray read;
        older.stream() >> read;
        QCOMPARE(read, payload);

        QByteArray back;
        QCOMPARE(Core::StateFile::read(file, kMagic, &back, &error), Core::StateFile::Read);
        QCOMPARE(back, payload);
    }

    // Files of the earlier layout open as they did.
    void readsFilesWithoutChecksum()
    {
        QString const file = path("older.data");
        {
            Core::DataSerializer writer(file, kMagic, 1, 1);
            QVERIFY(writer.openForWriting());
            writer.stream() << QByteArray("42");
            QVERIFY(writer.close());
        }
        // Ties the hand-made layout to what the serializer really writes; the other tests that use
        // withoutChecksum() rest on this.
        QCOMPARE(stateFileFileBytes(file), withoutChecksum("42"));
        QByteArray back;
        QCOMPARE(Core::StateFile::read(file, kMagic, &back), Core::StateFile::Read);
        QCOMPARE(back, QByteArray("42"));
        // An absent file has a result of its own, so a caller can tell it from a damaged one.
        QCOMPARE(Core::StateFile::read(path("absent.data"), kMagic, &back),
                 Core::StateFile::Missing);
    }

    void damagedFilesAreRefusedWithAReason_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Comes to 92 bytes: header 0 to 11, length 12 to 15, state 16 to 55, tag 56 to 59, digest
        // 60 to 91. The offsets in the rows below follow from this and shift if the 40 changes.
        QByteArray const good = Core::StateFile::compose(kMagic, QByteArray(40, '\x2a'));
        // Flips a single bit in a copy, so the good bytes stay whole for the next row. A state
        // byte 0x2a becomes 0x2e.
        auto flipped = [&](int at) {
            QByteArray bytes = good;
            bytes[at] = char(bytes.at(at) ^ 0x04);
            return bytes;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(12);
        QTest::newRow("wrong magic") << flipped(0);
        QTest::newRow("cut in the state") << good.left(30);
        QTest::newRow("cut in the checksum") << good.left(good.size() - 5);
        QTest::newRow("bit flipped in the state") << flipped(30);
        QTest::newRow("bit flipped in the checksum") << flipped(good.size() - 1);
        // Byte 92 - 33 = 59 is the last of the tag, so "SHA2" becomes "SHA6". Such a file must not
        // pass as one without a checksum.
        QTest::newRow("bit flipped in the tag") << flipped(good.size() - 33);
        QTest::newRow("a byte more") << good + 'x';
        // Without a checksum the file has to end right after the array; even one byte more is
        // damage.
        QTest::newRow("older layout with a byte more") << withoutChecksum("42") + 'x';
        // The length claims 0x07ffffff bytes, over 134 million, while only 8 follow.
        QTest::newRow("length beyond the file")
            << QByteArray::fromHex("40a8c993000000010000000107ffffff") + QByteArray(8, 'a');
    }

    void damagedFilesAreRefusedWithAReason()
    {
        QFETCH(QByteArray, contents);
        QString const file = path(QStringLiteral("damaged-%1.data")
                                      .arg(QString::fromLatin1(QTest::currentDataTag()))
                                      .replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(writeBytes(file, contents));
        // Filled beforehand to show that a refused read leaves the caller's array alone.
        QByteArray back("untouched");
        QString reason;
        QCOMPARE(Core::StateFile::read(file, kMagic, &back, &reason), Core::StateFile::Damaged);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(back, QByteArray("untouched"));
    }

    // A folder or a pipe where the file belongs is damaged, never waited on.
    void folderAndPipeAreDamaged()
    {
        QString const folder = path("folder.data");
        QVERIFY(QDir().mkpath(folder));
        QString reason;
        QCOMPARE(Core::StateFile::read(folder, kMagic, nullptr, &reason), Core::StateFile::Damaged);
        QVERIFY(!reason.isEmpty());
        QString const pipe = path("pipe.data");
        // Mode 0600 lets the owner read, so permissions are not the reason for the refusal. Nobody
        // opens the pipe for writing, so an ordinary blocking open would hang here.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(Core::StateFile::read(pipe, kMagic, nullptr, &reason), Core::StateFile::Damaged);
    }

    // Kept aside under a name of its own, also when an earlier copy was.
    void keepsDamagedFilesAside()
    {
        QString const file = path("kept.data");
        QVERIFY(writeBytes(file, "first"));
        QString const first = Core::StateFile::keepAside(file);
        QCOMPARE(first, path("kept.data.damaged"));
        QVERIFY(!QFile::exists(file));
        // The same name is damaged a second time while the first copy is still there. The new copy
        // has to take the next free name and not replace the old one.
        QVERIFY(writeBytes(file, "second"));
        QString const second = Core::StateFile::keepAside(file);
        QCOMPARE(second, path("kept.data.damaged-2"));
        QCOMPARE(stateFileFileBytes(first), QByteArray("first"));
        QCOMPARE(stateFileFileBytes(second), QByteArray("second"));
        QString const folder = path("folder-kept.data");
        QVERIFY(QDir().mkpath(folder));
        // A folder in the file's place is moved aside like a file, which frees the path for a new
        // one.
        QCOMPARE(Core::StateFile::keepAside(folder), path("folder-kept.data.damaged"));
        QVERIFY(!QFileInfo::exists(folder));

        // A "%1" in the name is part of the name.
        QString const marked = path("100%1.data");
        QVERIFY(writeBytes(marked, "one"));
        QCOMPARE(Core::StateFile::keepAside(marked), path("100%1.data.damaged"));
        // The second round needs a number in the name. Putting it in with arg() on the whole path
        // would also replace the "%1" of the file's own name and give "1002.data.damaged-2".
        QVERIFY(writeBytes(marked, "two"));
        QCOMPARE(Core::StateFile::keepAside(marked), path("100%1.data.damaged-2"));
        QCOMPARE(stateFileFileBytes(path("100%1.data.damaged-2")), QByteArray("two"));

        QString error;
        // With nothing to move, the returned name is empty and the error says why.
        QVERIFY(Core::StateFile::keepAside(path("nothing.data"), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    // A state that cannot be written whole leaves the old file as it was.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("payloadSize");
        QTest::addColumn<bool>("fits");
        // Header, length, tag and digest add 52 bytes to the state. 100 bytes make a file of 152,
        // below the limit of 4096 set in the test, while 5,000 make 5,052 and go beyond it.
        QTest::newRow("100 bytes") << 100 << true;
        QTest::newRow("5,000 bytes") << 5000 << false;
        QTest::newRow("20,000 bytes") << 20000 << false;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, payloadSize);
        QFETCH(bool, fits);
        QString const file = path(QStringLiteral("limited-%1.data").arg(payloadSize));
        // Written before the limit is set; with 2,052 bytes it would fit anyway.
        QVERIFY(Core::StateFile::write(file, kMagic, QByteArray(2000, 'o')));
        QByteArray const old = stateFileFileBytes(file);
        QString error;
        bool written = false;
        {
            // Kept in a block of its own so that just the write under test runs while the limit
            // object exists. The result is checked after the block.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            written = Core::StateFile::write(file, kMagic, QByteArray(payloadSize, 'n'), &error);
        }
        QCOMPARE(written, fits);
        // The error is empty exactly when the write succeeded.
        QCOMPARE(error.isEmpty(), fits);
        QByteArray back;
        QCOMPARE(Core::StateFile::read(file, kMagic, &back), Core::StateFile::Read);
        // The file must hold one state whole, the new or the old, and still pass its checksum.
        QCOMPARE(back, fits ? QByteArray(payloadSize, 'n') : QByteArray(2000, 'o'));
        if (!fits)
            QCOMPARE(stateFileFileBytes(file), old);
    }
};

VISTREL_TEST(TestStateFile)
#include "tst_statefile.moc"
