/*
 * Checks how KVArchive reads sets of meter images from folders, zip files and devices, and how it
 * writes them back. The usual path writes a fixture set into a temporary folder, opens it with a
 * fresh archive, saves it elsewhere and opens the copy with a second archive, comparing item names
 * and image bytes. The failure tests damage a zip, an image or a target and look at the refusal,
 * the reason in errorString and the files left on disk. Tests share no archive or folder, and
 * process-wide state, the password setting and the file-size limit, is put back by the test that
 * changes it.
 */
#include <tovani/testing/archivefixture.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimeterreferencedata.h>
#include <colorimeter/icolorimetersetup.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/isystemcorrection.h>
#include <colorimeter/iwavelengthcorrection.h>

#include <tovani/corrections/kvsystemcorrection.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Tovani;
using namespace ArchiveFixture;

namespace {

QSharedPointer<KVArchive> newArchive()
{
    // The archive is held through the pointer from sharedSelf from the start. The dynamic cast
    // shares that pointer's reference count, so the object lives as long as the returned pointer
    // or a copy of it.
    return (new KVArchive)->sharedSelf().dynamicCast<KVArchive>();
}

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
    // Hidden files are listed too, so a temporary file left behind by a save shows up in the
    // comparisons. Folders themselves are not listed: a tree with nothing but empty folders in it
    // gives an empty list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so sorting is what makes the lists comparable.
    names.sort();
    return names;
}

// The images the archive holds, keyed like the new-set item names of 610SN42.
Files heldImages(KVArchive const &archive)
{
    Files held;
    auto const put = [&held](QString const &name, auto const &record) {
        // A missing or empty record gets no key at all. Comparing the result with a source set
        // therefore checks which images are held as well as their bytes.
        if (record && !record->isEmpty())
            held[name] = record->data();
    };
    put("610SN42.kvconfig", archive.configuration());
    put("610SN42.kvsetup", archive.setup());
    put("610SN42.kvsystem", archive.systemCorrection());
    put("610SN42.kvchroma", archive.chromaticityCorrection());
    put("610SN42.kvwav", archive.wavelengthCorrection(0));
    // The archive counts accessories from 0, the file names from 01: index 2 is padded to two
    // digits and gives kvacc03. The apertures below follow the same rule.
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

// Passed through the data table as an int and cast back to Damage in the test.
enum Damage { Intact, BrokenDirectory, BadSizeField };

// Breaks a zip written by writeZip: the central directory's entry signatures,
// or the compressed size the directory gives for one entry.
bool damageZip(QString const &path, Damage damage, QString const &entry = "610SN42.kvconfig")
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    QByteArray const central("PK\x01\x02", 4);
    bool changed = false;
    // Visits the directory record of each entry. The search resumes 4 bytes on, just past the
    // signature found, so it cannot find the same one again.
    for (int at = bytes.indexOf(central); at >= 0; at = bytes.indexOf(central, at + 4)) {
        if (damage == BrokenDirectory) {
            bytes[at + 3] = '\x07';
            changed = true;
            continue;
        }
        // The name length is stored low byte first: for 610SN42.kvconfig the bytes are 16 and 0,
        // which gives 16. The quint8 casts keep a byte above 127 from turning negative where char
        // is signed. The name itself follows the 46 fixed bytes of the record.
        int const nameLength = quint8(bytes.at(at + 28)) | quint8(bytes.at(at + 29)) << 8;
        if (bytes.mid(at + 46, nameLength) != entry.toLatin1())
            continue;
        bytes[at + 20] = 10; // compressed size: 10 bytes
        // The size is a four-byte field, low byte first, so the upper three bytes must be zero for
        // it to read as 10.
        bytes[at + 21] = bytes[at + 22] = bytes[at + 23] = 0;
        changed = true;
    }
    // The edits keep the length, so writing from the start replaces the old content completely.
    // The result is false when no record matched, which lets a test notice that it damaged
    // nothing.
    file.seek(0);
    file.write(bytes);
    return changed;
}

// The order in which opened items are listed and zip entries are written. The setup image is
// absent although the archive holds it after opening, and the gaps in the numbers, no kvacc02 and
// no kvape01, are those of the fixture set.
QStringList const expectedOrder { "610SN42.kvconfig", "610SN42.kvsystem", "610SN42.kvchroma",
                                  "610SN42.kvwav",    "610SN42.kvacc01",  "610SN42.kvacc03",
                                  "610SN42.kvape02",  "610SN42.kvtables", "610SN42.kvlookup" };

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without that
// ending, which then runs once per row.
class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void newArchiveHoldsNothing()
    {
        auto const archive = newArchive();
        QVERIFY(!archive->configuration() && !archive->setup() && !archive->systemCorrection());
        QVERIFY(!archive->chromaticityCorrection() && !archive->wavelengthCorrection(0));
        QVERIFY(!archive->referenceData() && !archive->lookupData());
        QVERIFY(archive->openedItems().isEmpty() && archive->savedItems().isEmpty());
        QVERIFY(!archive->isPacked() && archive->supportsPackage() && !archive->isConnected());
        QVERIFY(archive->errorString().isEmpty());
        // An archive made without a meter has nothing to download from, so the call must fail.
        QVERIFY(!archive->download());
        QVERIFY(!archive->containsArchive(QDir::tempPath()));

        // Lookups of absent keys answer null and leave nothing behind.
        QCOMPARE(archive->correctionFactorsCount(), short(0));
        QVERIFY(!archive->correctionFactors(9));
        QCOMPARE(archive->correctionFactorsCount(), short(0));
        QVERIFY(archive->correctionFactorsList().isEmpty());
        QVERIFY(!archive->accessoryRadiometricCorrection(5));
        QVERIFY(!archive->apertureRadiometricCorrection(5));

        QTemporaryDir dir;
        // The configuration alone is enough for a save, as it supplies the base name of the files:
        // model 610 and serial SN42 give 610SN42.
        archive->setConfiguration(
            QSharedPointer<KVConfiguration>::create(configuration(610, "SN42", 0, 0)));
        QVERIFY(archive->save(dir.path(), false));
        QCOMPARE(tree(dir.path()), QStringList { "610SN42.kvconfig" });
        archive->setConfiguration({});
        QVERIFY(!archive->configuration());
        // Without a configuration nothing is written.
        QTemporaryDir empty;
        // Both forms are tried, loose files into a folder and a zip named by the caller: even a
        // given zip name does not stand in for the configuration.
        QVERIFY(!archive->save(empty.path(), false));
        QVERIFY(!archive->save(empty.filePath("x.archive"), true));
        QVERIFY(tree(empty.path()).isEmpty());
    }

    void attachedArchiveFollowsItsMeter()
    {
        // Declared before the archive, so it is destroyed after it: the archive was given a
        // pointer to the meter's parts.
        KVColorimeter meter;
        auto const archive = (new KVArchive(&meter.parts()))->sharedSelf();
        QVERIFY(!archive->isConnected());

        // A closed meter has model number 0 and no serial number.
        QTemporaryDir dir;
        QVERIFY(!archive->containsArchive(dir.path()));
        // Model 0 and an empty serial number give the base name 0. A folder of the right name must
        // not count as a configuration file.
        QVERIFY(QDir(dir.path()).mkdir("0.kvconfig"));
        QVERIFY(!archive->containsArchive(dir.path()));
        QFile file(dir.filePath("0.archive"));
        // Opening for writing creates the file and nothing is put into it, so this shows that the
        // name decides and the content is not looked at.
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
        // Positions in the list and indexes differ. Position 5 holds kvacc03 with index 2 and
        // position 6 holds kvape02 with index 1, so a gap in the numbers is kept and not closed
        // up.
        QCOMPARE(archive->openedItems().at(4)->index, short(0));
        QCOMPARE(archive->openedItems().at(5)->index, short(2));
        QCOMPARE(archive->openedItems().at(6)->index, short(1));
        QCOMPARE(archive->openedItems().at(5)->title, QStringLiteral("Diffuser Calibration"));
        // Compares pointers: number 7 answers with the very record of number 0, not with an equal
        // copy.
        QVERIFY(archive->wavelengthCorrection(0) == archive->wavelengthCorrection(7));

        // A folder given as the target has to exist before the save; it is not created on the way.
        QDir().mkpath(dir.filePath("out"));
        QVERIFY(archive->save(dir.filePath("out"), packed));
        QVERIFY(archive->errorString().isEmpty());

        Files written = source;
        written.remove("610SN42.kvsetup"); // a setup is never saved
        if (packed) {
            QCOMPARE(tree(dir.filePath("out")), QStringList { "610SN42.archive" });
            QString const zipPath = dir.filePath("out/610SN42.archive");
            // Read with the fixture's own zip reader and then with QuaZip directly, so an error
            // that the archive's reading and writing have in common cannot hide here.
            QCOMPARE(readZip(zipPath, "qotwbyaPLXmfsHK3"), written);
            QuaZip zip(zipPath);
            QVERIFY(zip.open(QuaZip::mdUnzip));
            QCOMPARE(zip.getFileNameList(), expectedOrder);
            for (QuaZipFileInfo64 const &info : zip.getFileInfoList64()) {
                // Bit 0 of the flags marks an encrypted entry, and method 8 is deflate.
                QVERIFY2(info.flags & 1, "entry not encrypted");
                QCOMPARE(info.method, quint16(8));
            }
        } else {
            QCOMPARE(tree(dir.filePath("out")), written.keys());
        }

        auto const reopened = newArchive();
        QVERIFY(reopened->open(dir.filePath("out")));
        QCOMPARE(reopened->isPacked(), packed);
        QCOMPARE(fileNames(reopened->openedItems()), expectedOrder);
        // Compared with the written set, not the source: the setup image was left out by the save
        // and so cannot come back.
        QCOMPARE(heldImages(*reopened), written);
        QVERIFY(reopened->errorString().isEmpty());
    }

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
        QCOMPARE(archive->setup()->data(), source["X.sup"]);
        // X.a03 is index 2. The set has no X.a02, so index 1 stays null.
        QCOMPARE(archive->accessoryRadiometricCorrection(2)->data(), source["X.a03"]);
        QVERIFY(!archive->accessoryRadiometricCorrection(1));

        // Written back, it carries the new names of the meter.
        QTemporaryDir out;
        // The path names an archive file, and that gives one zip although packed is false. Opening
        // it as backup.archive fails, because the configuration entry is looked up under the base
        // name of the file, here backup.kvconfig. Once the file is called 610SN42.archive, the
        // names agree and it opens.
        QVERIFY(archive->save(out.filePath("backup.archive"), false));
        auto const reopened = newArchive();
        QVERIFY(reopened->open(out.filePath("backup.archive")) == false);
        QVERIFY(QFile::rename(out.filePath("backup.archive"), out.filePath("610SN42.archive")));
        QVERIFY(reopened->open(out.filePath("610SN42.archive")));
        QCOMPARE(reopened->lookupData()->data(), source["X.cie"]);
    }

    void listFormKeepsEarlierRecords()
    {
        QTemporaryDir full, partial;
        writeFiles(full.path(), fullSet("X", false));
        Files lacking = fullSet("X", false);
        lacking.remove("X.kvlookup");
        writeFiles(partial.path(), lacking);

        auto const archive = newArchive();
        // One path is enough: the other eight items are found beside the configuration by their
        // common base name X.
        QVERIFY(archive->open(QStringList { full.filePath("X.kvconfig") }));
        QCOMPARE(archive->openedItems().size(), 9);
        // The configuration is found although it is second in the list. This folder has no
        // X.kvlookup, so 8 items are opened, while the lookup data held are still those of the
        // first call.
        QVERIFY(archive->open(
            QStringList { partial.filePath("X.kvsystem"), partial.filePath("X.kvconfig") }));
        QCOMPARE(archive->openedItems().size(), 8);
        QVERIFY(archive->lookupData());
        // The one-path form starts over.
        QVERIFY(archive->open(partial.path()));
        QVERIFY(!archive->lookupData());

        // A list without a configuration fails even though X.kvconfig lies in the same folder: the
        // list form does not search around the paths it gets. An empty list ends the same way, and
        // the items opened before are no longer listed.
        QVERIFY(!archive->open(QStringList { partial.filePath("X.kvsystem") }));
        QVERIFY(!archive->open(QStringList {}));
        QVERIFY(archive->openedItems().isEmpty());
        QCOMPARE(archive->errorString(),
                 QStringLiteral("No archive or configuration file was found.\n"));

        // Images of another meter are not mixed in: its configuration drops
        // what the list form kept.
        QTemporaryDir other;
        // The model number is the same, 610; the serial number alone, SN43 in place of SN42, makes
        // this another meter.
        Files foreign;
        foreign["Y.kvconfig"] = configuration(610, "SN43", 3, 2);
        foreign["Y.kvsystem"] = systemCorrection();
        writeFiles(other.path(), foreign);
        // Fills the archive again, as the failed calls before would otherwise leave the test
        // nothing to see dropped.
        QVERIFY(archive->open(QStringList { full.filePath("X.kvconfig") }));
        QVERIFY(archive->lookupData() && archive->chromaticityCorrection());
        QVERIFY(archive->open(QStringList { other.filePath("Y.kvconfig") }));
        QCOMPARE(archive->configuration()->serialNumber(), QByteArray("SN43"));
        // Comes from the new folder, which has a kvsystem file of its own. The images it lacks
        // must be null and not those of SN42.
        QVERIFY(archive->systemCorrection());
        QVERIFY(!archive->lookupData() && !archive->chromaticityCorrection());
        QVERIFY(!archive->accessoryRadiometricCorrection(0));
    }

    void damagedArchivesFailCleanly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("zipBytes"); // used instead of `entries` when set
        QTest::addColumn<Files>("entries");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("reason");

        Files const good = fullSet("610SN42", false);
        QByteArray const secret = "qotwbyaPLXmfsHK3";
        QString const unreadable = "610SN42.archive is not a readable zip archive";
        QTest::newRow("not a zip") << "610SN42.archive" << QByteArray(5000, 'z') << Files()
                                   << secret << int(Intact) << unreadable;
        // Leaves the entries empty, which sends the test down the raw-bytes path and creates a
        // file of length zero.
        QTest::newRow("empty file") << "610SN42.archive" << QByteArray("") << Files() << secret
                                    << int(Intact) << unreadable;
        QTest::newRow("broken central directory")
            << "610SN42.archive" << QByteArray() << good << secret << int(BrokenDirectory)
            << "610SN42.kvconfig was not read: the archive's directory is damaged";
        QTest::newRow("bad size field")
            << "610SN42.archive" << QByteArray() << good << secret << int(BadSizeField)
            << "610SN42.kvconfig was not read: its data fail their check";
        // The zip itself is sound, but its file name makes the archive look for Y.kvconfig, while
        // the entry is called 610SN42.kvconfig.
        QTest::newRow("renamed") << "Y.archive" << QByteArray() << good << secret << int(Intact)
                                 << "Y.archive holds no configuration Y.kvconfig";
        Files noConfig = good;
        noConfig.remove("610SN42.kvconfig");
        QTest::newRow("configuration missing")
            << "610SN42.archive" << QByteArray() << noConfig << secret << int(Intact)
            << "holds no configuration 610SN42.kvconfig";
        QTest::newRow("wrong password") << "610SN42.archive" << QByteArray() << good
                                        << QByteArray("guessed") << int(Intact) << "wrong password";
        // The empty password makes the test write the entries without encryption. Such a zip is
        // refused too, although its images could be read.
        QTest::newRow("no password")
            << "610SN42.archive" << QByteArray() << good << QByteArray() << int(Intact)
            << "610SN42.kvconfig was not read: it is not protected by the archive password";
        // Shortened before packing, so the entry decrypts and passes its check, and the refusal
        // comes from the image itself being 16 bytes short.
        Files truncated = good;
        truncated["610SN42.kvconfig"].chop(16);
        QTest::newRow("configuration truncated")
            << "610SN42.archive" << QByteArray() << truncated << secret << int(Intact)
            << "610SN42.kvconfig is not a configuration image";
    }

    // Every refusal says why, and nothing is kept or written.
    void damagedArchivesFailCleanly()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, zipBytes);
        QFETCH(Files, entries);
        QFETCH(QByteArray, password);
        QFETCH(int, damage);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        QString const path = dir.filePath("in/" + fileName);
        QDir().mkpath(dir.filePath("in"));
        // The entries decide: a row that has them gets a zip, a row without them gets its raw
        // bytes written as they are.
        if (!entries.isEmpty()) {
            QVERIFY(writeZip(path, entries, password.isEmpty() ? nullptr : password.constData()));
            // Fails the row when no directory record was hit; otherwise an undamaged zip would be
            // tested under a damaged row's name.
            if (damage != Intact)
                QVERIFY(damageZip(path, Damage(damage)));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(zipBytes);
        }

        auto const archive = newArchive();
        // The zip is opened by its own path and then by way of its folder, with one archive
        // object. Both ways must give the same reason, and the second also shows that a failed
        // open does not upset the next.
        for (QString const &target : { path, dir.filePath("in") }) {
            QVERIFY(!archive->open(target));
            QVERIFY(!archive->isPacked());
            QVERIFY(archive->openedItems().isEmpty());
            QVERIFY(!archive->configuration());
            QVERIFY(!archive->systemCorrection());
            QVERIFY2(archive->errorString().contains(reason), qPrintable(archive->errorString()));
        }
        // The input is still the only file, so nothing was unpacked beside it or above it.
        QCOMPARE(tree(dir.path()), QStringList { "in/" + fileName });
    }

    // A companion that is there but cannot be read is named in the error
    // text; the archive opens with the images it could read, so what a
    // restore would write and what it would miss are both in view.
    void brokenCompanionsAreReported()
    {
        QTemporaryDir dir;
        Files files = fullSet("610SN42", false);
        files["610SN42.kvsystem"].chop(24); // 1000 bytes
        files["610SN42.kvacc04"] = radiometric("Beyond the list"); // never looked up
        files["../610SN42.kvchroma"] = chromaticityCorrection(); // hostile entry names
        files["/tmp/610SN42.kvlookup"] = lookupData();
        // With the plain lookup entry gone, the one under /tmp is the only candidate left. That
        // lookupData is null further down shows that an entry is matched by its whole name and not
        // by the part after the last slash.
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
        // The text must be exactly this one line. The missing kvlookup and the extra kvacc04 are
        // therefore not reported: an error is given for a companion that is present under an
        // expected name and cannot be used.
        QCOMPARE(archive->errorString(),
                 QStringLiteral("610SN42.kvsystem was not read: it is not a valid image of its "
                                "kind.\n"));
        QVERIFY(!archive->systemCorrection());
        QVERIFY(!archive->accessoryRadiometricCorrection(3));
        QVERIFY(!archive->lookupData());
        QCOMPARE(archive->chromaticityCorrection()->data(), chromaticityCorrection());
        QCOMPARE(tree(dir.path()), QStringList { "in/610SN42.archive" });

        // An entry that fails its check is named as well; so is a file of a
        // folder that is too large to be an image.
        Files unprotected = fullSet("610SN42", false);
        QDir().mkpath(dir.filePath("mixed"));
        QVERIFY(writeZip(dir.filePath("mixed/610SN42.archive"), unprotected, "qotwbyaPLXmfsHK3"));
        // Only the directory record of kvwav is changed. The configuration still passes its check,
        // so the archive opens, unlike in the bad size field row, where the configuration is the
        // entry that suffers.
        QVERIFY(damageZip(dir.filePath("mixed/610SN42.archive"), BadSizeField, "610SN42.kvwav"));
        QVERIFY(archive->open(dir.filePath("mixed/610SN42.archive")));
        QVERIFY(archive->errorString().startsWith("610SN42.kvwav was not read: its data fail"));
        QVERIFY(!fileNames(archive->openedItems()).contains("610SN42.kvwav"));
        QVERIFY(!archive->wavelengthCorrection(0));

        Files oversized = fullSet("X", false);
        oversized["X.kvtables"] = QByteArray(70000, 'x');
        writeFiles(dir.filePath("folder"), oversized);
        QVERIFY(archive->open(dir.filePath("folder")));
        QCOMPARE(
            archive->errorString(),
            QStringLiteral("X.kvtables was not read: it is larger than any instrument image.\n"));
        // Nine items less the refused kvtables.
        QCOMPARE(archive->openedItems().size(), 8);
    }

    // Serial numbers become names by the one cleaning rule: whatever the
    // meter reports, every file stays in the chosen folder, and an archive
    // saved so opens again with all its images, packed or as a folder.
    void serialNumbersRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("packed");
        QTest::addColumn<QString>("base");
        for (bool const packed : { true, false }) {
            char const *const form = packed ? "zip" : "folder";
            QTest::addRow("SN42, %s", form) << QByteArray("SN42") << packed << "610SN42";
            QTest::addRow("SN.42, %s", form) << QByteArray("SN.42") << packed << "610SN.42";
            QTest::addRow("dots, %s", form) << QByteArray("..") << packed << "610__";
            // Cut to 9 bytes the serial number is "/../../es". Its seven slashes and dots become
            // underscores, which gives 610_______es. A single dot between other characters stays,
            // as the SN.42 row shows.
            QTest::addRow("parent, %s", form)
                << QByteArray("/../../escaped") << packed << "610_______es";
            QTest::addRow("backslash, %s", form) << QByteArray("..\\x") << packed << "610___x";
            QTest::addRow("control, %s", form) << QByteArray("SN\n42") << packed << "610SN_42";
        }
    }

    void serialNumbersRoundTrip()
    {
        QFETCH(QByteArray, serial);
        QFETCH(bool, packed);
        QFETCH(QString, base);
        QTemporaryDir dir;
        // The target lies three folders deep, so a name that climbed out with ../../ would still
        // land inside the temporary folder, where the count of the whole tree below finds it.
        QDir().mkpath(dir.filePath("a/b/out"));
        Files files = fullSet("X", false);
        files["X.kvconfig"] = configuration(610, serial, 3, 2);
        writeFiles(dir.filePath("a/b/in"), files);

        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("a/b/in/X.kvconfig")));
        QCOMPARE(archive->openedItems().size(), 9);
        QVERIFY(archive->save(dir.filePath("a/b/out"), packed));
        QStringList written = tree(dir.filePath("a/b/out"));
        if (packed) {
            QCOMPARE(written, QStringList { base + ".archive" });
        } else {
            // The input has ten files and nine are written, as the setup is not saved.
            QCOMPARE(written.size(), 9);
            for (QString const &name : written)
                QVERIFY2(name.startsWith(base + '.'), qPrintable(name));
        }
        // Ten input files plus the written ones make up everything below the temporary folder. A
        // file that ended up elsewhere in it would raise the count.
        QCOMPARE(tree(dir.path()).size(), 10 + written.size());

        auto const reopened = newArchive();
        QVERIFY(reopened->open(dir.filePath("a/b/out")));
        QVERIFY2(reopened->errorString().isEmpty(), qPrintable(reopened->errorString()));
        QCOMPARE(reopened->isPacked(), packed);
        QCOMPARE(reopened->openedItems().size(), 9);
        // The image keeps the serial number as the meter reports it, cut to the field; the
        // cleaning touches file names only. For "/../../escaped" that is "/../../es".
        QCOMPARE(reopened->configuration()->serialNumber(), serial.left(9)); // a 9-byte field
        QCOMPARE(reopened->lookupData()->data(), lookupData());
        QCOMPARE(reopened->accessoryRadiometricCorrection(2)->data(), radiometric("Diffuser"));
    }

    // A save that could not write every image says which and fails: a backup
    // that misses an image is no whole backup. Nothing is half written.
    void savingReportsEveryFailure()
    {
        QTemporaryDir dir;
        writeFiles(dir.filePath("in"), fullSet("610SN42", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("in")));

        // A folder takes the name of the kvsystem file, so this one image cannot be written while
        // the others could. The tree must be empty all the same, so the images that could have
        // been written are not left there either.
        QVERIFY(QDir().mkpath(dir.filePath("out/610SN42.kvsystem")));
        QVERIFY(!archive->save(dir.filePath("out"), false));
        QVERIFY2(archive->errorString().startsWith("610SN42.kvsystem cannot be written: "),
                 qPrintable(archive->errorString()));
        QVERIFY(tree(dir.filePath("out")).isEmpty());

        // A folder that is not there takes no files.
        QVERIFY(!archive->save(dir.filePath("missing/x.kvconfig"), false));
        QVERIFY(archive->errorString().startsWith("610SN42.kvconfig cannot be written: "));
        // Nor can a zip file be made where a file stands in for its folder.
        QVERIFY(!archive->save(dir.filePath("in/610SN42.kvtables/x.archive"), true));
        QVERIFY(archive->errorString().startsWith("x.archive cannot be written: "));

        // The folder ok does not exist yet. A path that names an archive file has its folder
        // created, while a folder given as the target must already be there. The good save also
        // clears the error text of the failed ones.
        QVERIFY(archive->save(dir.filePath("ok/610SN42.archive"), true));
        QVERIFY(archive->errorString().isEmpty());

        // Without a configuration there is nothing to name the items after.
        auto const empty = newArchive();
        QVERIFY(!empty->save(dir.filePath("ok"), true));
        QVERIFY(!empty->errorString().isEmpty());
    }

    // A packed backup goes where it was asked or nowhere: a chosen folder
    // that has gone, or a path that is no folder and names no archive file,
    // fails with the path in the reason, and not one image lands unpacked
    // in the folder around it.
    void packedSaveGoesWhereAskedOrFails_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("makeFile");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder removed") << "backup" << false << "does not exist";
        QTest::newRow("nested folder missing") << "gone/backup" << false << "does not exist";
        QTest::newRow("a file, not a folder") << "notes.txt" << true << "is not a folder";
        // Only the lower-case suffix names an archive file. In capitals the path is taken for a
        // folder, which is not there.
        QTest::newRow("suffix in capitals") << "x.ARCHIVE" << false << "does not exist";
    }

    void packedSaveGoesWhereAskedOrFails()
    {
        QFETCH(QString, target);
        QFETCH(bool, makeFile);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeFiles(dir.filePath("in"), fullSet("610SN42", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("in")));
        QVERIFY(QDir().mkpath(dir.filePath("parent")));
        QString const path = dir.filePath("parent/" + target);
        if (makeFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        // Holds notes.txt in the one row that makes it and is empty in the others.
        QStringList const before = tree(dir.filePath("parent"));

        QVERIFY(!archive->save(path, true));
        QVERIFY2(archive->errorString().contains(QDir::toNativeSeparators(path))
                     && archive->errorString().contains(reason),
                 qPrintable(archive->errorString()));
        QCOMPARE(tree(dir.filePath("parent")), before);
        // Needed beside the tree comparison, which lists files only and would miss an empty folder
        // created by the failed save.
        QVERIFY(!QFileInfo::exists(dir.filePath("parent/gone")));
    }

    // A save that runs into the file-size limit (as a full disk would) keeps
    // the previous archive byte for byte, packed or as item files, and says
    // which file failed.
    void failedSaveKeepsThePreviousFiles_data()
    {
        QTest::addColumn<bool>("packed");
        QTest::newRow("zip") << true;
        QTest::newRow("items") << false;
    }

    void failedSaveKeepsThePreviousFiles()
    {
        QFETCH(bool, packed);
        QTemporaryDir dir;
        writeFiles(dir.filePath("in"), fullSet("610SN42", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("in")));
        // Packed, the target is the zip itself; unpacked, it is the folder that receives the item
        // files.
        QString const target = packed ? dir.filePath("out/610SN42.archive") : dir.filePath("out");
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QVERIFY(archive->save(target, packed));
        Files before;
        for (QString const &name : tree(dir.filePath("out"))) {
            QFile file(dir.filePath("out/" + name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            before[name] = file.readAll();
        }
        // Guards the comparison below, which two empty sets would pass.
        QVERIFY(!before.isEmpty());

        // Every image changes, and none may reach the disk.
        auto *system = archive->systemCorrection().data();
        QByteArray changed = system->data();
        // XOR with a nonzero value always changes the byte, so the new content differs from the
        // saved one whatever the fixture holds at 300. A save that got through would show in the
        // comparison.
        changed[300] = char(changed.at(300) ^ 0x5A);
        QVERIFY(dynamic_cast<KVSystemCorrection *>(system)->setData(changed));
        bool saved = true;
        {
            // The limit lasts until the closing brace, so it covers the save and nothing else. The
            // result is carried out in a variable and checked once files can be written normally
            // again.
            Testing::FileSizeLimit const limit(256); // below any file of the archive
            saved = archive->save(target, packed);
        }
        QVERIFY(!saved);
        QVERIFY2(archive->errorString().contains(" cannot be written: "),
                 qPrintable(archive->errorString()));
        Files after;
        for (QString const &name : tree(dir.filePath("out"))) {
            QFile file(dir.filePath("out/" + name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            after[name] = file.readAll();
        }
        // The names are compared first: a partly written temporary file left beside the old ones
        // would show up here, as tree also lists hidden files.
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);

        // Once it fits, the same save goes through.
        QVERIFY(archive->save(target, packed));
        QVERIFY(archive->errorString().isEmpty());
    }

    // A packed archive read from a device in memory, as from its file; bytes
    // that are no archive are refused with a reason and leave nothing held.
    void packedArchiveFromADevice()
    {
        QTemporaryDir dir;
        QVERIFY(writeZip(dir.filePath("610SN42.archive"), fullSet("610SN42", false),
                         "qotwbyaPLXmfsHK3"));
        QFile file(dir.filePath("610SN42.archive"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        auto const archive = newArchive();
        // A device has no file name, so the caller passes one; the configuration entry is looked
        // up by its base name, 610SN42.
        QVERIFY(archive->openPacked(&buffer, "610SN42.archive"));
        QVERIFY(archive->isPacked());
        QCOMPARE(fileNames(archive->openedItems()), expectedOrder);
        QCOMPARE(heldImages(*archive).value("610SN42.kvsystem"), systemCorrection());

        // Starts with the signature of a zip entry but has no directory, so a look at the first
        // bytes alone would not be enough to refuse it.
        QByteArray garbage("PK\x03\x04 no zip");
        QBuffer other(&garbage);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QVERIFY(!archive->openPacked(&other, "610SN42.archive"));
        QVERIFY(!archive->errorString().isEmpty());
        // The same object held a full set a moment ago, so this checks that a refused device
        // clears it and does not leave the old images in place.
        QVERIFY(!archive->configuration() && !archive->isPacked());
        QVERIFY(!archive->openPacked(nullptr, "610SN42.archive"));
    }

    void passwordComesFromTheSettings()
    {
        QTemporaryDir dir;
        writeFiles(dir.filePath("in"), fullSet("X", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("in")));

        QSettings().setValue("Archive/Password", "site-secret-7");
        // Results are kept in variables and checked only after the key is removed. QVERIFY leaves
        // the function when it fails, and a check made earlier could leave this password set for
        // the tests that follow.
        bool const saved = archive->save(dir.filePath("out/610SN42.archive"), true);
        bool const readBack = newArchive()->open(dir.filePath("out"));
        QSettings().remove("Archive/Password");
        QVERIFY(saved);
        QVERIFY(readBack);
        // Nine entries open with the password from the settings, so the save did use it and not
        // the default.
        QCOMPARE(readZip(dir.filePath("out/610SN42.archive"), "site-secret-7").size(), 9);
        // With the default password the entries do not open.
        QVERIFY(!newArchive()->open(dir.filePath("out")));
    }

    void candidatesAndFolders()
    {
        QTemporaryDir dir;
        writeFiles(dir.filePath("f"), fullSet("610SN42", false));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("f")));
        QDir().mkpath(dir.filePath("f/z"));
        QVERIFY(archive->save(dir.filePath("f/z"), true));
        // A packed archive wins over configuration files, even in a subfolder
        // whose name matches the search.
        QVERIFY(QDir().rename(dir.filePath("f/z"), dir.filePath("f/sub.archive")));
        // The folder now holds 610SN42.kvconfig directly and the zip one level down, inside a
        // folder whose own name ends in .archive. That folder must be searched and not mistaken
        // for an archive.
        QVERIFY(archive->open(dir.filePath("f")));
        QVERIFY(archive->isPacked());

        // Capitals and other suffixes are no candidates.
        QVERIFY(QFile::rename(dir.filePath("f/sub.archive/610SN42.archive"),
                              dir.filePath("f/sub.archive/610SN42.ARCHIVE")));
        QVERIFY(QFile::rename(dir.filePath("f/610SN42.kvconfig"),
                              dir.filePath("f/610SN42.kvconfig.bak")));
        // The other images are still there under their usual names, but without a configuration or
        // a zip of the right suffix the folder gives nothing to start from.
        QVERIFY(!archive->open(dir.filePath("f")));
        QVERIFY(!archive->open(dir.filePath("f/610SN42.kvconfig.bak")));
        QVERIFY(!archive->open(dir.filePath("nothing here")));
        QVERIFY(QFile::rename(dir.filePath("f/sub.archive/610SN42.ARCHIVE"),
                              dir.filePath("f/610SN42.archive2")));
        // Given directly, the zip opens even with the suffix archive2. The base name is still
        // 610SN42, so the configuration entry is found, and all nine items come with it.
        QVERIFY(archive->open(dir.filePath("f/610SN42.archive2")));
        QCOMPARE(archive->openedItems().size(), 9);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it for its meta-object code to be compiled.
VISTREL_TEST(TestArchive)
#include "tst_archive.moc"
