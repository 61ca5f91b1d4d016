/*
 * Checks Core::DataSerializer by writing files into a temporary folder and looking at them again,
 * through a second serializer or as raw bytes. Each test has file names of its own in that shared
 * folder, so the tests do not depend on their order. A writer that is expected to succeed lives in
 * a block or a loop pass, and the file is looked at only after the writer is destroyed. The
 * refused headers are built by hand with QDataStream, so they do not depend on the class under
 * test.
 */
#include <core/dataserializer.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDataSerializer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(QString const &name) const { return m_dir.filePath(name); }

    // An empty file and one that cannot be opened both give an empty array.
    static QByteArray fileBytes(QString const &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeBytes(QString const &path, QByteArray const &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void roundTripsOneByteArray()
    {
        // The explicit length keeps the zero byte and what follows it: 6 characters, the zero and
        // 6 more make 13. Without it the array would end after "state ".
        QByteArray const payload("state \0 bytes", 13);
        {
            Core::DataSerializer writer(path("state.data"), 0xF9388A7E, 1, 1);
            QVERIFY(writer.openForWriting());
            writer.stream() << payload;
        }
        Core::DataSerializer reader(path("state.data"), 0xF9388A7E, 1, 1);
        QVERIFY(reader.openForReading());
        QByteArray read;
        reader.stream() >> read;
        QCOMPARE(reader.stream().status(), QDataStream::Ok);
        QCOMPARE(read, payload);
        // Nothing may follow the array, so the file holds the header and this one value.
        QVERIFY(reader.stream().atEnd());
    }

    void refusesWhatItCannotTrust_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");

        QByteArray good;
        {
            // QDataStream writes big-endian by default, so the header is the 12 bytes 12 34 AB CD,
            // 00 00 00 01, 00 00 00 01.
            QDataStream out(&good, QIODevice::WriteOnly);
            out << quint32(0x1234ABCD) << qint32(1) << qint32(1);
        }
        QByteArray wrongMagic = good;
        // Only the first byte changes, from 0x12 to 0x55. The rest stays valid, so the magic alone
        // must cause the refusal.
        wrongMagic[0] = char(0x55);

        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("wrong magic") << wrongMagic << true;
        QTest::newRow("magic only") << good.left(4) << true;
        // Ten bytes end in the middle of the last number: 4 for the magic, 4 for the first number
        // and 2 of the 4 that the second needs.
        QTest::newRow("truncated header") << good.left(10) << true;
    }

    void refusesWhatItCannotTrust()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        // The row's name goes into the file name, so "missing file" cannot find a file that
        // another row wrote.
        QString const file = path(QStringLiteral("bad-%1.data").arg(QTest::currentDataTag()));
        if (exists)
            writeBytes(file, bytes);
        Core::DataSerializer reader(file, 0x1234ABCD, 1, 1);
        QVERIFY(!reader.openForReading());
        QVERIFY(!reader.isOpen());
    }

    void truncatedPayloadShowsInStreamStatus()
    {
        QString const file = path("cut.data");
        {
            Core::DataSerializer writer(file, 7, 1, 1);
            QVERIFY(writer.openForWriting());
            writer.stream() << QByteArray(100, 'x');
        }
        QByteArray bytes = fileBytes(file);
        // The whole file has 12 bytes of header, 4 of length and 100 of data, 116 in all. After
        // the cut the length still says 100, but only 90 bytes follow.
        writeBytes(file, bytes.left(bytes.size() - 10));

        Core::DataSerializer reader(file, 7, 1, 1);
        // Opening succeeds because the header is whole. The damage shows only when the array is
        // read, so a reader has to check the stream's status afterwards.
        QVERIFY(reader.openForReading());
        QByteArray read;
        reader.stream() >> read;
        QVERIFY(reader.stream().status() != QDataStream::Ok);
    }

    void rewritingReplacesTheWholeFile()
    {
        QString const file = path("rewrite.data");
        // The long array goes first. If the second pass wrote over the start of the old file
        // without replacing it, the rest of the 1000 bytes would follow the short array and
        // atEnd() below would fail.
        for (int size : { 1000, 3 }) {
            Core::DataSerializer writer(file, 9, 1, 1);
            QVERIFY(writer.openForWriting());
            writer.stream() << QByteArray(size, 'a');
        }
        Core::DataSerializer reader(file, 9, 1, 1);
        QVERIFY(reader.openForReading());
        QByteArray read;
        reader.stream() >> read;
        QCOMPARE(read, QByteArray(3, 'a'));
        QVERIFY(reader.stream().atEnd());
    }

    void cannotWriteIntoAMissingFolder()
    {
        Core::DataSerializer writer(path("no/such/folder/x.data"), 9, 1, 1);
        QVERIFY(!writer.openForWriting());
        QVERIFY(!writer.isOpen());
    }

    void aFailedWriteKeepsThePreviousFile()
    {
        QString const file = path("keep.data");
        {
            Core::DataSerializer writer(file, 3, 1, 1);
            QVERIFY(writer.openForWriting());
            writer.stream() << QByteArray("old");
        }
        QByteArray const before = fileBytes(file);
        {
            Core::DataSerializer writer(file, 3, 1, 1);
            QVERIFY(writer.openForWriting());
            writer.stream() << QByteArray("new");
            // Stands in for a write that failed, for instance on a full disk. The bytes of "new"
            // were accepted before, so the stream's status is what tells close() to report failure
            // and keep the old file.
            writer.stream().setStatus(QDataStream::WriteFailed);
            QVERIFY(!writer.close());
        }
        QCOMPARE(fileBytes(file), before);
    }
};

VISTREL_TEST(TestDataSerializer)
#include "tst_dataserializer.moc"
