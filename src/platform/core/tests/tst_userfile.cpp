/*
 * Tests Core::UserFile on regular files, links and special files, with a limit of 64 bytes in the
 * reading tests. What is accepted goes through both read() and open(), and both must give the
 * bytes that were written. What is refused also goes through both, while a Testing::FifoRescue
 * shows whether a call got stuck on a pipe, and the reason must contain the word expected for that
 * kind. The last test covers how sizes are put into words.
 */
#include <core/userfile.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool userFileWriteBytes(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

class TestUserFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Testing::SpecialFiles m_special;
    QString path(QString const &name) const { return m_dir.filePath(name); }

private slots:
    // What may be read: a regular file up to the limit, also through a link.
    void readsRegularFilesUpToTheLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("text") << "a.csv" << QByteArray("380,1\n385,2\n") << false;
        // An empty file is a valid one: read() succeeds with no bytes, which is not a refusal.
        QTest::newRow("empty") << "b.csv" << QByteArray() << false;
        // The limit itself is still allowed; only a file of 65 bytes or more is too large.
        QTest::newRow("exactly the limit") << "c.bin" << QByteArray(64, 'x') << false;
        // The length of 3 is needed because the first byte is zero, and without it the array would
        // be empty.
        QTest::newRow("binary") << "d.bin" << QByteArray("\0\x01\xff", 3) << false;
        QTest::newRow("through a link") << "e.csv" << QByteArray("1,2\n") << true;
    }
    void readsRegularFilesUpToTheLimit()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, throughLink);
        QString target = path(name);
        QVERIFY(userFileWriteBytes(target, bytes));
        if (throughLink) {
            QString const link = path(name + QStringLiteral(".link"));
            // link() makes the second name point to the first. The test then goes on with the
            // link's path, and the bytes must be those of its target.
            QVERIFY(QFile::link(target, link));
            target = link;
        }
        QByteArray read;
        QString reason;
        // The reason serves as the failure message, so a refusal that should not happen explains
        // itself in the test's output.
        QVERIFY2(Core::UserFile::read(target, 64, &read, &reason), qPrintable(reason));
        QCOMPARE(read, bytes);

        QFile file;
        QVERIFY2(Core::UserFile::open(file, target, 64, &reason), qPrintable(reason));
        QVERIFY(file.isReadable());
        QCOMPARE(file.size(), qint64(bytes.size()));
        QCOMPARE(file.readAll(), bytes);
    }

    // What must be refused at once, each with its reason.
    void refusesWhatIsNotARegularFileOfItsSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The kinds come from SpecialFiles, so one that is added there is tested here without a
        // change. The rows after the loop are special cases that the test sets up itself.
        for (QString const &kind : Testing::SpecialFiles::kinds())
            QTest::newRow(qPrintable(kind)) << kind << Testing::SpecialFiles::expectedWord(kind);
        QTest::newRow("missing") << "missing"
                                 << "does not exist";
        QTest::newRow("link loop") << "loop"
                                   << "loop";
        QTest::newRow("link to a pipe") << "link to pipe"
                                        << "pipe";
        QTest::newRow("device") << "device"
                                << "device";
        QTest::newRow("no name") << "no name"
                                 << "No file";
    }
    void refusesWhatIsNotARegularFileOfItsSize()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        // Stays empty for "no name", which is just what that row passes on.
        QString target;
        if (kind == QLatin1String("missing")) {
            target = path(QStringLiteral("nothing.csv"));
        } else if (kind == QLatin1String("loop")) {
            target = path(QStringLiteral("loop-a"));
            // Each link points to the other. The first can be made while its target does not exist
            // yet, because a symbolic link may point to nothing.
            QVERIFY(QFile::link(path(QStringLiteral("loop-b")), target));
            QVERIFY(QFile::link(target, path(QStringLiteral("loop-b"))));
        } else if (kind == QLatin1String("link to pipe")) {
            QString const pipe = m_special.make(QStringLiteral("pipe"), QStringLiteral("p.csv"));
            target = path(QStringLiteral("to-pipe.csv"));
            QVERIFY(QFile::link(pipe, target));
        } else if (kind == QLatin1String("device")) {
            // Never runs out of bytes and reports a size of 0, so the size check would let it
            // through; its type has to cause the refusal.
            target = QStringLiteral("/dev/zero");
        } else if (kind != QLatin1String("no name")) {
            target = m_special.make(kind, QStringLiteral("chosen.csv"), 64);
        }

        // Both ways in are tried on the same target, each with a rescue of its own, so the time
        // and the rescue flag belong to one call.
        for (bool whole : { true, false }) {
            Testing::FifoRescue rescue(target);
            QString reason;
            bool accepted = false;
            if (whole) {
                // Filled beforehand to show that read() empties the array on a refusal too. A
                // caller cannot take old contents for the file's.
                QByteArray read("left over");
                accepted = Core::UserFile::read(target, 64, &read, &reason);
                QVERIFY(read.isEmpty());
            } else {
                QFile file;
                accepted = Core::UserFile::open(file, target, 64, &reason);
                QVERIFY(!file.isOpen());
            }
            QVERIFY(!accepted);
            QVERIFY(!rescue.rescued());
            // A reader that waited on the special file would have been freed by
            // the rescue; the time only bounds a refusal that waited otherwise
            // (a loaded machine can take more than a second to refuse).
            QVERIFY2(rescue.elapsed() < 10000, qPrintable(QString::number(rescue.elapsed())));
            QVERIFY2(reason.contains(expected, Qt::CaseInsensitive), qPrintable(reason));
            // A colon at the end would mean that the detail after it is missing.
            QVERIFY(!reason.trimmed().endsWith(QLatin1Char(':')));
        }
    }

    // The limit in the refusal reads as a person would write it.
    void namesTheLimitInWords_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(600) << "600 bytes";
        QTest::newRow("kilobytes") << qint64(64 * 1024) << "64 KB";
        QTest::newRow("megabytes") << qint64(16 * 1024 * 1024) << "16 MB";
        // 1537 is no whole number of kilobytes, so the exact count is shown and not a rounded one.
        QTest::newRow("uneven") << qint64(1536 + 1) << "1537 bytes";
    }
    void namesTheLimitInWords()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(Core::UserFile::sizeText(bytes), text);
    }
};

VISTREL_TEST(TestUserFile)
#include "tst_userfile.moc"
