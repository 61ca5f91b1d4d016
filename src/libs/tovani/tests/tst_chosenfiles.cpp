// The files a user names to the meter driver: a firmware package for an
// upgrade, an archive or a configuration file for a restore, and a reading
// file. A pipe, a folder, a file larger than its kind or one its owner may
// not read is refused at once, and the error text says why.
#include <meter/imeterfirmwarepackage.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/firmware/kvupgrade.h>
#include <tovani/records/kvmeafile.h>

#include <QTest>

class TestChosenFiles : public QObject
{
    Q_OBJECT

    Testing::SpecialFiles m_special;

private slots:
    void specialFilesAreRefusedAtOnce_data()
    {
        Testing::SpecialFiles::addReaderRows(
            { "firmware", "archive", "configuration", "readings" });
    }
    void specialFilesAreRefusedAtOnce()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        // The limits of the kinds: one firmware image, an archive of a few
        // dozen images, a reading file of a few thousand readings.
        qint64 limit = qint64(64) * 1024 * 1024;
        QString name = QStringLiteral("510A00001.archive");
        if (reader == QLatin1String("firmware")) {
            limit = Tovani::KVFirmwarePackage::ImageSize;
            name = QStringLiteral("KV510.kvos");
        } else if (reader == QLatin1String("configuration")) {
            name = QStringLiteral("510A00001.kvconfig");
        } else if (reader == QLatin1String("readings")) {
            name = QStringLiteral("bench.mea");
        }
        QString const path = m_special.make(kind, name, limit);

        Testing::FifoRescue rescue(path);
        QString error;
        bool accepted = false;
        if (reader == QLatin1String("firmware")) {
            Tovani::KVUpgrade upgrade;
            upgrade.setPath(path);
            accepted = !upgrade.package()->data().isEmpty();
            error = upgrade.errorString();
        } else if (reader == QLatin1String("readings")) {
            Tovani::KVMeaFile file(path);
            accepted = file.load();
            error = file.errorString();
        } else {
            Tovani::KVArchive archive;
            // A folder is searched for archives: this one holds none.
            accepted = archive.open(QStringList { path });
            error = archive.errorString();
        }
        QVERIFY(!rescue.rescued());
        // A reader that waited on the special file would have been freed by
        // the rescue; the time only bounds a refusal that waited otherwise
        // (a loaded machine can take more than a second to refuse).
        QVERIFY2(rescue.elapsed() < 10000, qPrintable(QString::number(rescue.elapsed())));
        QVERIFY(!accepted);
        QString const expected
            = kind == QLatin1String("folder") && reader != "firmware" && reader != "readings"
            ? QStringLiteral("No archive")
            : Testing::SpecialFiles::expectedWord(kind);
        QVERIFY2(error.contains(expected, Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(!error.trimmed().endsWith(QLatin1Char(':')));
    }
};

VISTREL_TEST(TestChosenFiles)
#include "tst_chosenfiles.moc"
