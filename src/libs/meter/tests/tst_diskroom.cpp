// Whether a calibration's files fit on the disk of the instrument folder:
// the files' size and the room the writes keep free (64 KiB) are told
// apart in the refusal, never added up as if they were the files' size.
#include <meter/storageproof.h>
#include <testsupport/testregistry.h>

#include <QTest>

class TestDiskRoom : public QObject
{
    Q_OBJECT

private slots:
    void refusal_data()
    {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("plenty") << qint64(10000000) << qint64(20000) << QString();
        // 20000 + 65536 = 85536 bytes exactly.
        QTest::newRow("just enough") << qint64(85536) << qint64(20000) << QString();
        QTest::newRow("one byte short")
            << qint64(85535) << qint64(20000)
            << "The disk of /data/61012345 has 85535 bytes free; the files need 20000 bytes and "
               "65536 bytes are kept free beside them.";
        QTest::newRow("files alone fit, not with the spare room")
            << qint64(30000) << qint64(20000)
            << "The disk of /data/61012345 has 30000 bytes free; the files need 20000 bytes and "
               "65536 bytes are kept free beside them.";
    }

    void refusal()
    {
        QFETCH(qint64, available);
        QFETCH(qint64, needed);
        QFETCH(QString, refusal);
        QCOMPARE(Meter::StorageProof::diskRoomRefusal(QStringLiteral("/data/61012345"), available,
                                                      needed),
                 refusal);
    }
};

VISTREL_TEST(TestDiskRoom)
#include "tst_diskroom.moc"
