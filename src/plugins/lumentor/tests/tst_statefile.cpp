/*
 * Checks how a lamp's state is kept on disk: where the image and its checksum go, that a saved
 * image brings the lamp back, and which result and message come out when the file, the folder or
 * the lamp does not play along. The tests call LampStateFile with the simulated lamp of a
 * LampFixture and a fresh temporary folder, so real files are written and read. Saving and
 * restoring need an open lamp; before that both answer NoLamp. The CalibrationDefaultPath setting
 * would outlast a test, so it is removed before and after each one.
 */
#include "lampfixture.h"

#include <lumentor/lampstatefile.h>

#include <sys/stat.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

using Lumentor::LampStateFile;

namespace {

// An empty result means an empty file as well as one that cannot be opened, so a caller that needs
// the file to be there has to check the size or the content too.
QByteArray readAll(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the missing folders first, since QFile does not, and truncates an old file, so a shorter
// image leaves no tail of the longer one. A failed open is silent and shows only in the caller's
// later checks.
void writeAll(QString const &path, QByteArray const &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

class TestStateFile : public QObject
{
    Q_OBJECT

private slots:
    // Removed beforehand as well, so that a value left by an earlier run that stopped midway
    // cannot decide where storageFolder() points.
    void init() { QSettings().remove(QStringLiteral("CalibrationDefaultPath")); }
    void cleanup() { QSettings().remove(QStringLiteral("CalibrationDefaultPath")); }

    void paths_data()
    {
        QTest::addColumn<QString>("storage");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("path");
        QTest::newRow("OL-400CS") << "/data/cal" << QByteArray("OL-400CS") << QByteArray("S")
                                  << "/data/cal/OL400CS_S/OL400CS_S.olfd";
        QTest::newRow("doubled separators")
            << "/data//cal/" << QByteArray("OL-400C") << QByteArray("4242")
            << "/data/cal/OL400C_4242/OL400C_4242.olfd";
        // The lengths are given because a plain C string would end at the zero byte: 7 characters,
        // the zero and "x" make 9. The serial's literal is split because "\034" would be read as
        // one octal escape instead of a zero followed by "34".
        QTest::newRow("zero byte ends the text") << "/data" << QByteArray("OL-400C\0x", 9)
                                                 << QByteArray("12\0"
                                                               "34",
                                                               5)
                                                 << "/data/OL400C_12/OL400C_12.olfd";
        // Each dot and slash becomes an underscore: "../.." gives five, the joint between model
        // and serial adds one, and "a/../b" becomes "a____b", hence six underscores before the
        // "a".
        QTest::newRow("no way out of the folder")
            << "/data" << QByteArray("../..") << QByteArray("a/../b")
            << "/data/______a____b/______a____b.olfd";
    }

    void paths()
    {
        QFETCH(QString, storage);
        QFETCH(QByteArray, model);
        QFETCH(QByteArray, serial);
        QFETCH(QString, path);
        QCOMPARE(LampStateFile::filePath(storage, model, serial), path);
        QVERIFY(!LampStateFile::lampTag(model).contains(QLatin1Char('/')));
        QVERIFY(!LampStateFile::serialText(serial).contains(QLatin1String("..")));
    }

    // The documents folder's "Brenvale", or without one the program's own
    // data folder, never a folder at the root; an empty key counts as none.
    void storageFolder()
    {
        QTemporaryDir home;
        QByteArray const oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        QString const withoutDocuments = LampStateFile::defaultCalibrationStorage();
        QString const dataLocation
            = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // The folder is made only between the two calls, so the first call sees a home without
        // documents and the second one with them.
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        QString const withDocuments = LampStateFile::defaultCalibrationStorage();
        // HOME is put back before the first comparison, because a failing QCOMPARE leaves the
        // function at once and later tests would run with a home that has been deleted.
        qputenv("HOME", oldHome);
        QCOMPARE(withoutDocuments, dataLocation);
        QVERIFY(withoutDocuments.startsWith(home.path()));
        QVERIFY(withoutDocuments != QStringLiteral("/Brenvale"));
        QCOMPARE(withDocuments, home.path() + QStringLiteral("/Documents/Brenvale"));

        QCOMPARE(LampStateFile::storageFolder(), LampStateFile::defaultCalibrationStorage());
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), QString());
        QCOMPARE(LampStateFile::storageFolder(), LampStateFile::defaultCalibrationStorage());
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), QStringLiteral("/x/y"));
        QCOMPARE(LampStateFile::storageFolder(), QStringLiteral("/x/y"));
    }

    // Takes one lamp through the whole cycle in order: closed, open without a file, saved,
    // changed, restored and saved again. Each result depends on the step before it.
    void saveAndRestore()
    {
        QTemporaryDir storage;
        LampFixture fixture;
        // 5.25 has an exact float form, so the current can later be compared with the double 5.25
        // without a tolerance.
        fixture.device->setLevel(4, 5.25f, 2856.0f);
        QString message;
        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::NoLamp);
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::NoLamp);
        QVERIFY(fixture.lamp->open());
        QVERIFY(!LampStateFile::exists(fixture.lamp.get(), storage.path()));
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::NoFile);

        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Saved);
        QCOMPARE(message, QStringLiteral("Light source state was successfully saved"));
        QString const path = storage.path() + QStringLiteral("/OL400CS_4242/OL400CS_4242.olfd");
        QVERIFY(LampStateFile::exists(fixture.lamp.get(), storage.path()));
        QByteArray const saved = readAll(path);
        // Checked before the comparison with saveState(), so that two empty arrays cannot pass as
        // a match.
        QCOMPARE(saved.size(), 256);
        QCOMPARE(saved, fixture.lamp->saveState());
        QCOMPARE(readAll(path + QStringLiteral(".sha256")).trimmed(),
                 LampStateFile::checksum(saved));

        // Change the lamp, then bring the saved state back.
        fixture.lamp->setColorTemperatureAmperes(4, 3.0);
        // Sends the lamp an image that holds 3.0 A. Without a changed lamp, the restore below
        // could do nothing and still pass.
        QVERIFY(fixture.lamp->restoreState(fixture.lamp->saveState()));
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Restored);
        QCOMPARE(message, QStringLiteral("Light source was successfully restored"));
        // Only the first 236 of the 256 bytes are compared; the last 20 are left out.
        QCOMPARE(fixture.device->flash().left(236), saved.left(236));
        QCOMPARE(fixture.lamp->colorTemperatureAmperes(4), 5.25);

        // Saving again replaces the file.
        fixture.lamp->setColorTemperatureAmperes(4, 4.0);
        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Saved);
        QVERIFY(readAll(path) != saved);
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // A file that is not this lamp's image is refused with a message and
    // nothing reaches the lamp.
    void foreignFilesAreRefused_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("255 bytes") << 0;
        QTest::newRow("257 bytes") << 1;
        QTest::newRow("another lamp's serial number") << 2;
        QTest::newRow("a real that is not a number") << 3;
        QTest::newRow("checksum does not match") << 4;
    }

    // Saves a good image, spoils it in one way and expects the restore to refuse it. Starting from
    // a good image means that the damage alone can be the reason.
    void foreignFilesAreRefused()
    {
        QFETCH(int, damage);
        QTemporaryDir storage;
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        QString message;
        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Saved);
        QString const path = LampStateFile::filePath(storage.path(), "OL-400CS", "4242");
        QByteArray image = readAll(path);
        switch (damage) {
        case 0:
            image.chop(1);
            break;
        case 1:
            image.append('\0');
            break;
        case 2:
            // The image begins with the serial number as a big-endian 32-bit value; 4243 is one
            // more than this lamp's 4242.
            qToBigEndian<quint32>(4243, image.data());
            break;
        case 3:
            // These four bytes are a big-endian single-precision NaN. Four bytes replace four, so
            // the size stays 256 and cannot be the cause of the refusal.
            image.replace(140, 4, QByteArray("\x7f\xc0\x00\x00", 4));
            break;
        case 4:
            // The size and the serial number stay right here, which leaves the kept checksum to
            // give the change away.
            image[60] = 1;
            break;
        }
        writeAll(path, image);
        // In the other cases the old checksum would no longer match either and could cause the
        // refusal by itself, hiding whether the image's own check works.
        if (damage != 4)
            QFile::remove(LampStateFile::checksumPath(path));
        // Forgets what opening and saving sent, so the list checked below holds only what the
        // restore sends.
        fixture.device->clearOutputReports();
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Refused);
        QVERIFY(message.contains(QStringLiteral("cannot be restored")));
        QVERIFY(fixture.device->outputReports().isEmpty());
    }

    // A pipe in the file's place (the storage folder is the user's) is
    // refused at once instead of keeping the window waiting for a writer.
    void aPipeIsRefusedAtOnce()
    {
        QTemporaryDir storage;
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        QString const path = LampStateFile::filePath(storage.path(), "OL-400CS", "4242");
        // mkfifo does not create parent folders, and no save has made them in this test.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString message;
        Testing::FifoRescue rescue(path);
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::OpenFailed);
        // The result alone would not show a restore that first hung and was then let go, so the
        // rescue must not have been needed and the time is bounded too.
        QVERIFY(!rescue.rescued());
        QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
        QVERIFY2(message.contains(QStringLiteral("pipe")), qPrintable(message));
    }

    void unreadableAndUnwritable()
    {
        QTemporaryDir storage;
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        QString const path = LampStateFile::filePath(storage.path(), "OL-400CS", "4242");
        // Makes a folder under the file's own name. Unlike taking away permissions, this also
        // stops a program that runs as root.
        QDir().mkpath(path);
        QString message;
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::OpenFailed);
        // The refusal's own words, then why.
        QVERIFY2(message.startsWith(QStringLiteral("Unable too open light source archive file\n"))
                     && message.contains(QStringLiteral("folder")),
                 qPrintable(message));
        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::SaveFailed);
        QVERIFY2(message.startsWith(QStringLiteral("Error saving Light source state\n\n")),
                 qPrintable(message));
    }

    // A save that cannot be completed (here the file-size limit cuts the
    // 256-byte image) says so with its reason and leaves the image and its
    // checksum as they were, so the lamp still takes them back.
    void saveThatCannotCompleteKeepsTheOldFiles()
    {
        QTemporaryDir storage;
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setColorTemperatureAmperes(4, 5.25);
        QString message;
        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Saved);
        QString const path = LampStateFile::filePath(storage.path(), "OL-400CS", "4242");
        QByteArray const image = readAll(path);
        QByteArray const sum = readAll(LampStateFile::checksumPath(path));
        fixture.lamp->setColorTemperatureAmperes(4, 4.0);
        // Declared outside the block so that the limit is gone before the result is checked and
        // files are read or written again.
        LampStateFile::Result result;
        {
            // 128 bytes is half an image, so the write starts and is cut off midway.
            Testing::FileSizeLimit limit(128);
            QVERIFY(limit.isActive());
            result = LampStateFile::save(fixture.lamp.get(), storage.path(), &message);
        }
        QCOMPARE(result, LampStateFile::SaveFailed);
        // The fixed opening is 33 characters long, so more than 40 means that a reason follows it.
        QVERIFY2(message.startsWith(QStringLiteral("Error saving Light source state\n\n"))
                     && message.size() > 40,
                 qPrintable(message));
        QCOMPARE(readAll(path), image);
        QCOMPARE(readAll(LampStateFile::checksumPath(path)), sum);
        // The image and its checksum make two; a partial file left beside them would make three.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 2);
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Restored);
        QCOMPARE(fixture.lamp->colorTemperatureAmperes(4), 5.25);
    }

    // The image is good and the lamp goes silent only after the save, so the failure is the
    // lamp's: RestoreFailed, not Refused.
    void lampRefusingTheImage()
    {
        QTemporaryDir storage;
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        QString message;
        QCOMPARE(LampStateFile::save(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::Saved);
        fixture.device->setSilent(true);
        QCOMPARE(LampStateFile::restore(fixture.lamp.get(), storage.path(), &message),
                 LampStateFile::RestoreFailed);
        QCOMPARE(message, QStringLiteral("Unable not restore the data to lamp"));
    }
};

VISTREL_TEST(TestStateFile)
#include "tst_statefile.moc"
