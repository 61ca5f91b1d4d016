/*
 * Checks that a save either replaces its target completely or leaves it as it was, with a reason
 * and no temporary file left. The cases cover a plain replacement, writes past a file-size limit,
 * targets that cannot be opened, and writes given up before the commit. The limit is tried both
 * through writeFileAtomically() and through DataSerializer, which saves by way of AtomicFile. All
 * cases share one temporary folder, so each uses file names of its own.
 */
#include <core/atomicfile.h>
#include <core/dataserializer.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// A file that cannot be opened gives an empty array, which fails the comparisons below, as they
// all expect some bytes.
QByteArray fileBytes(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Hidden files are listed too, so that a temporary file cannot go unnoticed.
    QStringList leftovers() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void replacesTheWholeFile()
    {
        QString const path = m_dir.filePath("whole.txt");
        // Longer than the second text, so a tail left from the old contents would show.
        QVERIFY(Core::writeFileAtomically(path, "old contents that are longer"));
        QString error;
        QVERIFY(Core::writeFileAtomically(path, "new", &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(fileBytes(path), QByteArray("new"));
    }

    // A save that cannot be completed keeps the old file byte for byte and
    // says why, in the system's words for a file past the size limit (the
    // write stops part-way, where Qt alone would say "Unknown error"),
    // whether the data is small enough to sit in a buffer until
    // the commit or large enough to fail while being written.
    void failingSaveKeepsTheOldFile_data()
    {
        // The limit below is 4096 bytes: 100 fits, even with the serializer's 12-byte header,
        // while 5,000 and 20,000 do not.
        QTest::addColumn<int>("payloadSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("100 bytes") << 100 << true;
        QTest::newRow("5,000 bytes") << 5000 << false;
        QTest::newRow("20,000 bytes") << 20000 << false;
    }

    void failingSaveKeepsTheOldFile()
    {
        QFETCH(int, payloadSize);
        QFETCH(bool, fits);
        QString const path = m_dir.filePath(QStringLiteral("limited-%1.data").arg(payloadSize));
        QByteArray const old(3000, 'o');
        QVERIFY(Core::writeFileAtomically(path, old));
        QByteArray const payload(payloadSize, 'n');

        // Collected under the limit and compared after the block, once the limit object is gone.
        bool saved = false;
        bool streamed = false;
        QString error;
        QString streamError;
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            saved = Core::writeFileAtomically(path, payload, &error);
            Core::DataSerializer serializer(m_dir.filePath("serialized.data"), 0x1234ABCD);
            QVERIFY(serializer.openForWriting());
            // The result is not looked at here: a short write shows in the stream's status or at
            // the commit, and close() reports both.
            serializer.stream().writeRawData(payload.constData(), payload.size());
            streamed = serializer.close();
            streamError = serializer.errorString();
        }
        QCOMPARE(saved, fits);
        QCOMPARE(streamed, fits);
        QCOMPARE(fileBytes(path), fits ? payload : old);
        QCOMPARE(error.isEmpty(), fits);
        if (!fits) {
            QString const reason = QString::fromLocal8Bit(std::strerror(EFBIG));
            QCOMPARE(error, reason);
            // Only the end is compared: DataSerializer puts the path in front when the stream
            // itself failed, but passes on the bare reason when the commit did.
            QVERIFY2(streamError.endsWith(reason), qPrintable(streamError));
        }
        // Removed so that the next row again starts without this target; after a failed save there
        // is nothing to remove.
        QFile::remove(m_dir.filePath("serialized.data"));
        // No temporary file is left beside the target.
        QVERIFY2(!leftovers().join(',').contains(".tmp")
                     && leftovers().filter(QStringLiteral("limited-%1").arg(payloadSize)).size()
                         == 1,
                 qPrintable(leftovers().join(',')));
    }

    void folderOrMissingFolderIsRefusedWithAReason()
    {
        QString error;
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
        // Refused by the folder check in open(), before any temporary file is made.
        QVERIFY(!Core::writeFileAtomically(m_dir.filePath("folder"), "x", &error));
        QVERIFY(!error.isEmpty());
        // Cleared so that the first reason cannot satisfy the second check.
        error.clear();
        QVERIFY(!Core::writeFileAtomically(m_dir.filePath("missing/file.txt"), "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(m_dir.filePath("folder")).isDir());
    }

    void cancelledOrAbandonedWriteLeavesTheTarget()
    {
        QString const path = m_dir.filePath("kept.txt");
        QVERIFY(Core::writeFileAtomically(path, "kept"));
        {
            Core::AtomicFile file(path);
            QVERIFY(file.open());
            QVERIFY(file.write("replaced"));
            file.cancel();
            // cancel() has dropped the file, so there is nothing left to commit.
            QVERIFY(!file.commit());
        }
        {
            Core::AtomicFile file(path);
            QVERIFY(file.open());
            // Leaves the scope without a commit; the destructor must discard the data.
            QVERIFY(file.write("abandoned"));
        }
        QCOMPARE(fileBytes(path), QByteArray("kept"));
        // Just the target may match: a temporary file named after it would make the count 2.
        QCOMPARE(leftovers().filter("kept").size(), 1);
    }
};

VISTREL_TEST(TestAtomicFile)
#include "tst_atomicfile.moc"
