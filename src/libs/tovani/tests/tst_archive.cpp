/*
 * Tests KVArchive from outside: each test lays out files or a zip in a temporary folder, opens
 * them, and checks the records held, the opened items and what a save leaves on disk. Expected
 * bytes come from ArchiveFixture, and heldImages() turns an archive into the same name-to-bytes
 * map, so a whole set is compared in one step. Damaged input and unusable names are covered by
 * data-driven tests that also check that the folder tree is unchanged. The password test alone
 * changes shared state, an entry in QSettings, and removes it again.
 */
#include "archivefixture.h"

#include <testregistry.h>
#include <tovani/kvarchive.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/kvconfiguration.h>

#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimeterreferencedata.h>
#include <colorimeter/icolorimetersetup.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/isystemcorrection.h>
#include <colorimeter/iwavelengthcorrection.h>

#include <QDirIterator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Tovani;
using namespace ArchiveFixture;

namespace {

// The returned pointer shares ownership with the one from sharedSelf(), so the archive lives as
// long as a test holds it. The cast is needed to reach the KVArchive members.
QSharedPointer<KVArchive> newArchive()
{
    return (new KVArchive)->sharedSelf().dynamicCast<KVArchive>();
}

// Keeps the order of the items, since the tests compare it as well as the names.
QStringList fileNames(QList<Meter::MeterArchiveItemPtr> const &items)
{
    QStringList names;
    for (auto const &item : items)
        names << item->fileName;
    return names;
}

// Every file below a folder, relative to it.
QStringList tree(QString const &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The images the archive holds, keyed like the new-set item names of 610SN42.
Files heldImages(KVArchive const &archive)
{
    Files held;
    // Generic because the getters return different record types. Null and empty records add no
    // key, so a record that was not loaded shows up as a missing name in the comparison.
    auto const put = [&held](QString const &name, auto const &record) {
        if (record && !record->isEmpty())
            held[name] = record->data();
    };
    put("610SN42.kvconfig", archive.configuration());
    put("610SN42.kvsetup", archive.setup());
    put("610SN42.kvsystem", archive.systemCorrection());
    put("610SN42.kvchroma", archive.chromaticityCorrection());
    put("610SN42.kvwav", archive.wavelengthCorrection(0));
    // The getters count from 0 and the file names from 1 with two digits, so index 2 becomes
    // 610SN42.kvacc03.
    for (short i = 0; i < 3; ++i)
        put(QStringLiteral("610SN42.kvacc%1").arg(i + 1, 2, 10, QLatin1Char('0')),
            archive.accessoryRadiometricCorrection(i));
    for (short i = 0; i < 2; ++i)
        put(QStringLiteral("610SN42.kvape%1").arg(i + 1, 2, 10, QLatin1Char('0')),
            archive.apertureRadiometricCorrection(i));
    put("610SN42.kvtables", archive.referenceData());
    put("610SN42.kvlookup", archive.lookupData());
    return held;
}

// The order in which items are listed after opening and in which entries lie in a saved zip; it is
// not alphabetical. The setup is absent because it is loaded without being listed among the opened
// items.
QStringList const expectedOrder { "610SN42.kvconfig", "610SN42.kvsystem", "610SN42.kvchroma",
                                  "610SN42.kvwav",    "610SN42.kvacc01",  "610SN42.kvacc03",
                                  "610SN42.kvape02",  "610SN42.kvtables", "610SN42.kvlookup" };

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    // Checks the empty state first, then that a configuration alone is enough to save, and that
    // taking it away makes saving fail again.
    void newArchiveHoldsNothing()
    {
        auto const archive = newArchive();
        QVERIFY(!archive->configuration() && !archive->setup() && !archive->systemCorrection());
        QVERIFY(!archive->chromaticityCorrection() && !archive->wavelengthCorrection(0));
        QVERIFY(!archive->referenceData() && !archive->lookupData());
        QVERIFY(archive->openedItems().isEmpty() && archive->savedItems().isEmpty());
        QVERIFY(!archive->isPacked() && archive->supportsPackage() && !archive->isConnected());
        QVERIFY(archive->errorString().isEmpty());
        QVERIFY(!archive->download());
        QVERIFY(!archive->containsArchive(QDir::tempPath()));

        // Lookups of absent keys leave null entries behind.
        QCOMPARE(archive->correctionFactorsCount(), short(0));
        // The lookup itself changes the count from 0 to 1, so it has to stand between the two
        // count checks.
        QVERIFY(!archive->correctionFactors(9));
        QCOMPARE(archive->correctionFactorsCount(), short(1));
        QCOMPARE(archive->correctionFactorsList().size(), 1);
        QVERIFY(!archive->correctionFactorsList().first());
        QVERIFY(!archive->accessoryRadiometricCorrection(5));

        QTemporaryDir dir;
        // The saved name is the model number followed by the serial number, both taken from this
        // configuration.
        archive->setConfiguration(
            QSharedPointer<KVConfiguration>::create(configuration(610, "SN42", 0, 0)));
        QVERIFY(archive->save(dir.path(), false));
        QCOMPARE(tree(dir.path()), QStringList { "610SN42.kvconfig" });
        archive->setConfiguration({});
        QVERIFY(!archive->configuration());
        // Without a configuration nothing is written.
        QTemporaryDir empty;
        // Both target forms are tried, a folder and a full file name, and neither may leave a file
        // behind.
        QVERIFY(!archive->save(empty.path(), false));
        QVERIFY(!archive->save(empty.filePath("x.archive"), true));
        QVERIFY(tree(empty.path()).isEmpty());
    }

    // With model number 0 and an empty serial number the archive looks for files with the base
    // name "0".
    void attachedArchiveFollowsItsMeter()
    {
        KVColorimeter meter;
        auto const archive = (new KVArchive(meter.commandLayer()))->sharedSelf();
        QVERIFY(!archive->isConnected());

        // A closed meter has model number 0 and no serial number.
        QTemporaryDir dir;
        QVERIFY(!archive->containsArchive(dir.path()));
        // A directory with a matching name does not count as an archive; the empty file made below
        // does, so the contents are not examined here.
        QVERIFY(QDir(dir.path()).mkdir("0.kvconfig"));
        QVERIFY(!archive->containsArchive(dir.path()));
        QFile file(dir.filePath("0.archive"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(archive->containsArchive(dir.path()));
    }

    void savedArchiveOpensWithTheSameImages_data()
    {
        QTest::addColumn<bool>("packed");
        QTest::newRow("zip") << true;
        QTest::newRow("folder") << false;
    }

    // Opens a folder, saves it as a zip or as a folder, and opens the result with a second
    // archive. Comparing the second archive's images with the source shows that nothing was lost
    // or changed on the way except the setup.
    void savedArchiveOpensWithTheSameImages()
    {
        QFETCH(bool, packed);
        QTemporaryDir dir;
        Files const source = fullSet("610SN42", false);
        writeFiles(dir.filePath("source"), source);

        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("source")));
        QVERIFY(!archive->isPacked());
        QCOMPARE(fileNames(archive->openedItems()), expectedOrder);
        QCOMPARE(heldImages(*archive), source);
        // The index comes from the number in the file name less one, not from the place in the
        // list: kvacc01 gives 0, kvacc03 gives 2 and kvape02 gives 1.
        QCOMPARE(archive->openedItems().at(4)->index, short(0));
        QCOMPARE(archive->openedItems().at(5)->index, short(2));
        QCOMPARE(archive->openedItems().at(6)->index, short(1));
        // The title starts with the name stored in the radiometric record, here "Diffuser".
        QCOMPARE(archive->openedItems().at(5)->title, QStringLiteral("Diffuser Calibration"));
        // Both arguments give the same object, so the index does not select between wavelength
        // corrections.
        QVERIFY(archive->wavelengthCorrection(0) == archive->wavelengthCorrection(7));

        QDir().mkpath(dir.filePath("out"));
        QVERIFY(archive->save(dir.filePath("out"), packed));
        QVERIFY(archive->errorString().isEmpty());

        Files written = source;
        written.remove("610SN42.kvsetup"); // a setup is never saved
        if (packed) {
            QCOMPARE(tree(dir.filePath("out")), QStringList { "610SN42.archive" });
            QString const zipPath = dir.filePath("out/610SN42.archive");
            QCOMPARE(readZip(zipPath, "qotwbyaPLXmfsHK3"), written);
            QuaZip zip(zipPath);
            QVERIFY(zip.open(QuaZip::mdUnzip));
            QCOMPARE(zip.getFileNameList(), expectedOrder);
            // In the zip format, bit 0 of the flags marks an encrypted entry and method 8 is
            // deflate.
            for (QuaZipFileInfo64 const &info : zip.getFileInfoList64()) {
                QVERIFY2(info.flags & 1, "entry not encrypted");
                QCOMPARE(info.method, quint16(8));
            }
        } else {
            // Both sides are sorted, tree() explicitly and the keys by QMap, so they can be
            // compared as lists.
            QCOMPARE(tree(dir.filePath("out")), written.keys());
        }

        auto const reopened = newArchive();
        // The folder is opened in both cases, so the packed case also checks that the zip is found
        // inside it.
        QVERIFY(reopened->open(dir.filePath("out")));
        QCOMPARE(reopened->isPacked(), packed);
        QCOMPARE(fileNames(reopened->openedItems()), expectedOrder);
        QCOMPARE(heldImages(*reopened), written);
        QVERIFY(reopened->errorString().isEmpty());
    }

    // The old extensions are read into the same records as the new ones. Unpacked files may have a
    // base name, here X, that differs from the meter's model and serial number.
    void oldNamingIsRead()
    {
        QTemporaryDir dir;
        Files const source = fullSet("X", true);
        writeFiles(dir.path(), source);
        // The new-set configuration sorts after X.cfg and is not read.
        writeFiles(dir.path(), { { "X.kvconfig", configuration(999, "OTHER", 0, 0) } });

        auto const archive = newArchive();
        QVERIFY(archive->open(dir.path()));
        QVERIFY(!archive->isPacked());
        QCOMPARE(fileNames(archive->openedItems()),
                 QStringList({ "X.cfg", "X.hcl", "X.ccl", "X.wcl", "X.a01", "X.a03", "X.ap02",
                               "X.ref", "X.cie" }));
        QCOMPARE(archive->configuration()->data(), source["X.cfg"]);
        // The setup is loaded although it is missing from the opened items checked above.
        QCOMPARE(archive->setup()->data(), source["X.sup"]);
        QCOMPARE(archive->accessoryRadiometricCorrection(2)->data(), source["X.a03"]);
        // Index 1 is accessory position 02, for which fullSet() has no file.
        QVERIFY(!archive->accessoryRadiometricCorrection(1));

        // Written back, it carries the new names of the meter.
        QTemporaryDir out;
        QVERIFY(archive->save(out.filePath("backup.archive"), false));
        auto const reopened = newArchive();
        // The base name of an archive file has to match the meter in its configuration, 610SN42.
        // The same file opens once it has been renamed.
        QVERIFY(reopened->open(out.filePath("backup.archive")) == false);
        QVERIFY(QFile::rename(out.filePath("backup.archive"), out.filePath("610SN42.archive")));
        QVERIFY(reopened->open(out.filePath("610SN42.archive")));
        QCOMPARE(reopened->lookupData()->data(), source["X.cie"]);
    }

    // Opening a list replaces the records it finds and keeps the others, while opening a single
    // path clears them first.
    void listFormKeepsEarlierRecords()
    {
        QTemporaryDir full, partial;
        writeFiles(full.path(), fullSet("X", false));
        Files lacking = fullSet("X", false);
        lacking.remove("X.kvlookup");
        writeFiles(partial.path(), lacking);

        auto const archive = newArchive();
        // The configuration is the only path given, yet nine items open: the companions are found
        // beside it by their base name.
        QVERIFY(archive->open(QStringList { full.filePath("X.kvconfig") }));
        QCOMPARE(archive->openedItems().size(), 9);
        // The configuration need not come first in the list. Eight items open because the lookup
        // file is missing, and the lookup data checked below is still the one from the first call.
        QVERIFY(archive->open(
            QStringList { partial.filePath("X.kvsystem"), partial.filePath("X.kvconfig") }));
        QCOMPARE(archive->openedItems().size(), 8);
        QVERIFY(archive->lookupData());
        // The one-path form starts over.
        QVERIFY(archive->open(partial.path()));
        QVERIFY(!archive->lookupData());

        // A list without a configuration fails even though the correction named in it exists. A
        // failed open also empties the list of opened items.
        QVERIFY(!archive->open(QStringList { partial.filePath("X.kvsystem") }));
        QVERIFY(!archive->open(QStringList {}));
        QVERIFY(archive->openedItems().isEmpty());
        QVERIFY(archive->errorString().isEmpty());
    }

    // A row either gives raw bytes for the archive file or a set of entries to be zipped with the
    // given password.
    void damagedArchivesFailCleanly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("zipBytes"); // used instead of `entries` when set
        QTest::addColumn<Files>("entries");
        QTest::addColumn<QByteArray>("password");

        Files const good = fullSet("610SN42", false);
        QByteArray const secret = "qotwbyaPLXmfsHK3";
        QTest::newRow("not a zip")
            << "610SN42.archive" << QByteArray(5000, 'z') << Files() << secret;
        QTest::newRow("empty file") << "610SN42.archive" << QByteArray("") << Files() << secret;
        // The entries and the password are good; the base name Y alone differs from 610SN42.
        QTest::newRow("renamed") << "Y.archive" << QByteArray() << good << secret;
        Files noConfig = good;
        noConfig.remove("610SN42.kvconfig");
        QTest::newRow("configuration missing")
            << "610SN42.archive" << QByteArray() << noConfig << secret;
        QTest::newRow("wrong password")
            << "610SN42.archive" << QByteArray() << good << QByteArray("guessed");
        QTest::newRow("no password") << "610SN42.archive" << QByteArray() << good << QByteArray();
        Files truncated = good;
        // Cuts 9216 bytes down to 9200. The size word still says 9216, and the end marker at 9212
        // is gone.
        truncated["610SN42.kvconfig"].chop(16);
        QTest::newRow("configuration truncated")
            << "610SN42.archive" << QByteArray() << truncated << secret;
        // The companion is named to match the serial number exactly, 610 followed by
        // ../../escaped, so a search by plain joining would find it.
        Files hostileSerial;
        hostileSerial["610SN42.kvconfig"] = configuration(610, "../../escaped", 1, 0);
        hostileSerial["610../../escaped.kvsystem"] = systemCorrection();
        QTest::newRow("serial number leaves the folder")
            << "610SN42.archive" << QByteArray() << hostileSerial << secret;
        Files absoluteSerial;
        absoluteSerial["610SN42.kvconfig"] = configuration(610, "/tmp/x", 0, 0);
        QTest::newRow("serial number with a separator")
            << "610SN42.archive" << QByteArray() << absoluteSerial << secret;
    }

    void damagedArchivesFailCleanly()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, zipBytes);
        QFETCH(Files, entries);
        QFETCH(QByteArray, password);

        QTemporaryDir dir;
        QString const path = dir.filePath("in/" + fileName);
        QDir().mkpath(dir.filePath("in"));
        // The choice rests on the entries being empty, so the "empty file" row takes the second
        // branch and writes a file of zero bytes. An empty password is passed as null, which
        // leaves the entries unencrypted.
        if (!entries.isEmpty()) {
            QVERIFY(writeZip(path, entries, password.isEmpty() ? nullptr : password.constData()));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(zipBytes);
        }

        auto const archive = newArchive();
        // The same archive object is used for the file and then for its folder, so a failed open
        // must also leave nothing behind that could show in the next one.
        for (QString const &target : { path, dir.filePath("in") }) {
            QVERIFY(!archive->open(target));
            QVERIFY(!archive->isPacked());
            QVERIFY(archive->openedItems().isEmpty());
            QVERIFY(!archive->configuration());
            QVERIFY(!archive->systemCorrection());
            // A failed open is reported through the return value alone; the error text stays
            // empty.
            QVERIFY(archive->errorString().isEmpty());
        }
        // The input file must still be the only file, which shows that opening unpacked nothing
        // into the folder.
        QCOMPARE(tree(dir.path()), QStringList { "in/" + fileName });
    }

    // A companion that is damaged or wrongly named is left out while the rest of the archive still
    // opens.
    void brokenCompanionsAreSkipped()
    {
        QTemporaryDir dir;
        Files files = fullSet("610SN42", false);
        // The end marker at 1020 is cut off, and the size word still says 1024.
        files["610SN42.kvsystem"].chop(24); // 1000 bytes
        // The configuration lists three accessories, so positions 01 to 03 are looked up and 04 is
        // not.
        files["610SN42.kvacc04"] = radiometric("Beyond the list"); // never looked up
        files["../610SN42.kvchroma"] = chromaticityCorrection(); // hostile entry names
        files["/tmp/610SN42.kvlookup"] = lookupData();
        // The lookup data now exists only under the name with a path, so it must not be found. The
        // chromaticity correction is still there under its plain name as well and does load.
        files.remove("610SN42.kvlookup");
        QDir().mkpath(dir.filePath("in"));
        QVERIFY(writeZip(dir.filePath("in/610SN42.archive"), files, "qotwbyaPLXmfsHK3"));

        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("in/610SN42.archive")));
        QVERIFY(archive->isPacked());
        QCOMPARE(fileNames(archive->openedItems()),
                 QStringList({ "610SN42.kvconfig", "610SN42.kvchroma", "610SN42.kvwav",
                               "610SN42.kvacc01", "610SN42.kvacc03", "610SN42.kvape02",
                               "610SN42.kvtables" }));
        QVERIFY(!archive->systemCorrection());
        QVERIFY(!archive->accessoryRadiometricCorrection(3));
        QVERIFY(!archive->lookupData());
        QCOMPARE(archive->chromaticityCorrection()->data(), chromaticityCorrection());
        QCOMPARE(tree(dir.path()), QStringList { "in/610SN42.archive" });
    }

    void savingRefusesNamesThatLeaveTheFolder_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("packed");
        // Joined to the output folder this gives a/b/out/610/../../escaped, which resolves to
        // a/b/escaped: outside the output folder but still inside the temporary one, where tree()
        // would see it.
        QTest::newRow("parent, folder") << QByteArray("/../../escaped") << false;
        QTest::newRow("parent, zip") << QByteArray("/../../escaped") << true;
        QTest::newRow("backslash") << QByteArray("..\\escaped") << false;
        QTest::newRow("control character") << QByteArray("SN\n42") << false;
    }

    // Opening succeeds because the files are named X and the serial number plays no part in
    // finding them. It matters when saving, where it becomes part of the file names.
    void savingRefusesNamesThatLeaveTheFolder()
    {
        QFETCH(QByteArray, serial);
        QFETCH(bool, packed);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("a/b/out"));
        Files files = fullSet("X", false);
        files["X.kvconfig"] = configuration(610, serial, 3, 2);
        writeFiles(dir.filePath("a/b/in"), files);

        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("a/b/in/X.kvconfig")));
        // Taken after opening and before saving, so that a difference can come only from the save
        // calls.
        QStringList const before = tree(dir.path());
        QVERIFY(!archive->save(dir.filePath("a/b/out"), packed));
        // Giving the archive's file name explicitly does not avoid the refusal.
        QVERIFY(!archive->save(dir.filePath("a/b/out/named.archive"), packed));
        QCOMPARE(tree(dir.path()), before);
    }

    // The password is read from the settings at both saving and opening, so an archive written
    // under one setting fails to open once the setting is gone.
    void passwordComesFromTheSettings()
    {
        QTemporaryDir dir;
        writeFiles(dir.filePath("in"), fullSet("X", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("in")));

        QSettings().setValue("Archive/Password", "site-secret-7");
        // The out folder does not exist yet, so saving has to create it.
        bool const saved = archive->save(dir.filePath("out/610SN42.archive"), true);
        bool const readBack = newArchive()->open(dir.filePath("out"));
        // Removed before the results are checked: QVERIFY returns from the test on failure, and
        // the setting would then stay in force for the tests that follow.
        QSettings().remove("Archive/Password");
        QVERIFY(saved);
        QVERIFY(readBack);
        // Ten files in the set less the setup, which is not saved, leaves nine entries.
        QCOMPARE(readZip(dir.filePath("out/610SN42.archive"), "site-secret-7").size(), 9);
        // With the default password the entries do not open.
        QVERIFY(!newArchive()->open(dir.filePath("out")));
    }

    // Renames files step by step to show which ones a folder search picks up and which ones open
    // when named directly.
    void candidatesAndFolders()
    {
        QTemporaryDir dir;
        writeFiles(dir.filePath("f"), fullSet("610SN42", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("f")));
        QDir().mkpath(dir.filePath("f/z"));
        // Saved into a subfolder of the searched one, so that the unpacked configuration and the
        // zip are both within reach of the next open.
        QVERIFY(archive->save(dir.filePath("f/z"), true));
        // A packed archive wins over configuration files, even in a subfolder
        // whose name matches the search.
        QVERIFY(QDir().rename(dir.filePath("f/z"), dir.filePath("f/sub.archive")));
        QVERIFY(archive->open(dir.filePath("f")));
        QVERIFY(archive->isPacked());

        // Capitals and other suffixes are no candidates.
        QVERIFY(QFile::rename(dir.filePath("f/sub.archive/610SN42.archive"),
                              dir.filePath("f/sub.archive/610SN42.ARCHIVE")));
        // With the zip in capitals and the configuration ending in .bak, the search of the folder
        // has no candidate left.
        QVERIFY(QFile::rename(dir.filePath("f/610SN42.kvconfig"),
                              dir.filePath("f/610SN42.kvconfig.bak")));
        QVERIFY(!archive->open(dir.filePath("f")));
        QVERIFY(!archive->open(dir.filePath("f/610SN42.kvconfig.bak")));
        QVERIFY(!archive->open(dir.filePath("nothing here")));
        QVERIFY(QFile::rename(dir.filePath("f/sub.archive/610SN42.ARCHIVE"),
                              dir.filePath("f/610SN42.archive2")));
        // Named directly, a file with the suffix archive2 opens, while the .kvconfig.bak file
        // above did not. The base name is still 610SN42, as the configuration inside requires.
        QVERIFY(archive->open(dir.filePath("f/610SN42.archive2")));
        QCOMPARE(archive->openedItems().size(), 9);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included here, after the class.
VISTREL_TEST(TestArchive)
#include "tst_archive.moc"
