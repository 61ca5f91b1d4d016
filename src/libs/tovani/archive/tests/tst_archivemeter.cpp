/*
 * Runs backups, restores and correction-factor saves against a simulated meter and checks both
 * ends: what the archive, the sets and the meter report, and what the simulator's flash, its
 * command log and the target folder hold afterwards. A test describes a meter, opens the shared
 * rig, usually takes a filled archive from downloaded(), acts, and compares. Failures are staged
 * by replacing flash images, queueing replies or setting a command's status to 0. An image
 * replaced while the meter is open does not reach the records the meter has read, so some tests
 * close and reopen it before downloading. The command log is cleared just before the step whose
 * traffic is examined.
 */
#include <tovani/testing/imagefixture.h>
#include <tovani/testing/meterfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/archive/kvchromaticitycorrectionfactors.h>
#include <tovani/archive/kvdarkcorrectionfactors.h>
#include <tovani/archive/kvexposurelinearitycorrectionfactors.h>
#include <tovani/archive/kvphotometriccorrectionfactors.h>
#include <tovani/archive/kvrangecorrectionfactors.h>
#include <tovani/archive/kvtemperaturelinearitycorrectionfactors.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>

#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/isystemcorrection.h>
#include <meter/tcpchannel.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>

using Tovani::KVArchive;

namespace {

using Items = QList<Meter::MeterArchiveItemPtr>;

// Keeps the order of the list, so a comparison with the result also pins the order of a backup's
// items.
QStringList archiveMeterFileNames(Items const &items)
{
    QStringList names;
    for (auto const &item : items)
        names << item->fileName;
    return names;
}

// Lists files in all subfolders by relative path, hidden ones too, so a leftover temporary file
// shows up. The names are sorted because QDirIterator promises no order. Folders themselves are
// not listed: a tree of empty folders gives an empty list.
QStringList archiveMeterTree(QString const &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// A file that cannot be opened and an empty file both give an empty array, so a test that compares
// two reads should first check that one of them is not empty.
QByteArray readFile(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds an item ready for upload, selected because upload passes over items that are not. The
// index counts from 0 while the number in the file name counts from 1: SN42.kvacc02 goes with
// index 1.
Meter::MeterArchiveItemPtr item(QString const &title, QString const &fileName,
                                QByteArray const &data, short index = 0)
{
    QSharedPointer<Meter::MeterArchiveItemEditor> made(new Meter::MeterArchiveItemEditor);
    made->title = title;
    made->fileName = fileName;
    made->data = data;
    made->index = index;
    made->selected = true;
    return made;
}

// A system correction whose range factors are all 1.0.
QByteArray neutralSystemCorrection()
{
    Tovani::KVSystemCorrection record(SimulatedMeter::systemCorrection());
    // Four ranges, three filters and two channels make 24 factors. All four ranges are set,
    // although the meters described below list two.
    for (short r = 0; r < 4; ++r) {
        for (int f = 0; f < 3; ++f) {
            for (short c = 0; c < 2; ++c)
                record.setRangeFactor(r, Colorimeter::FilterType(f), c, 1.0f);
        }
    }
    return record.data();
}

// A chromaticity correction whose exposure block claims twelve zones.
QByteArray linearChromaticityCorrection()
{
    ImageFixture image(SimulatedMeter::chromaticityCorrection());
    image.i16(784, 12);
    // Ten pairs are written while the count before them says 12. The exposures 10, 20 and so on to
    // 100 lie at 788 to 824, the ten factors of 1.0 at 828 to 864.
    for (int i = 0; i < 10; ++i)
        image.f32(788 + 4 * i, float(10 * (i + 1))).f32(828 + 4 * i, 1.0f);
    return image.bytes();
}

// The tests count on the positions given here: accessory C has index 2, aperture Q index 1, and
// there are two ranges. Type code 2 describes a spectral meter, which adds the wavelength
// correction, the lookup tables and the linearity sets to what is read.
KVImages::Meter description(QByteArray const &serial, quint16 modelNumber = 610,
                            qint16 typeCode = 0)
{
    KVImages::Meter meter;
    meter.serialNumber = serial;
    meter.modelNumber = modelNumber;
    meter.meterTypeCode = typeCode;
    meter.accessories = { { "A", 1, 0 }, { "B", 2, 1 }, { "C", 3, 1 } };
    meter.apertures = { { "P", 4 }, { "Q", 5 } };
    meter.ranges = { { "R0", 20 }, { "R1", 21 } };
    return meter;
}

} // namespace

// Backups of the simulated meter over TCP: download, save, reopen, upload
// item by item, and the six correction-factor sets saved into the meter and
// a folder.
class TestArchiveMeter : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class. Each test opens it with its own description, some of them
    // twice, and cleanup() closes it.
    SimulatedMeter m_rig;

    // Looks the simulator up in the rig at each call, so it follows the rig when a test opens it
    // again as another meter.
    KVSimulator &simulator() { return *m_rig.simulator; }

    // Gives a null pointer both when the meter's archive is not a KVArchive and when the download
    // fails; the reason for a failed download is then out of reach, so tests that need the error
    // text call download() themselves.
    QSharedPointer<KVArchive> downloaded()
    {
        auto const archive = m_rig.meter->archive().dynamicCast<KVArchive>();
        if (!archive || !archive->download())
            return {};
        return archive;
    }

    // The tests use type 1 for photometric, 2 for chromaticity, 3 for range, 4 for dark, 5 for
    // exposure linearity and 6 for temperature linearity factors. The cast gives null when the
    // number and the asked class do not belong together.
    template<typename Set> QSharedPointer<Set> set(KVArchive &archive, int type)
    {
        return archive.correctionFactors(type).dynamicCast<Set>();
    }

private slots:
    // Qt Test calls this after each test function and after each data row, also when the row
    // failed, so the next one finds the rig closed.
    void cleanup() { m_rig.close(); }

    // A type-100 meter whose second accessory image is refused: the items
    // are named after the serial number, accessory items keep their
    // positions, and no spectral calibration or lookup tables are read.
    void downloadNamesItsItems()
    {
        m_rig.start(description("SN42"));
        // Starting and opening are separate steps here so that the zero bytes replace accessory
        // B's image before the meter is opened.
        simulator().setImage(45, 1, QByteArray(2048, '\0'));
        QVERIFY(m_rig.openMeter());
        auto const archive = downloaded();
        QVERIFY(archive);
        QCOMPARE(archiveMeterFileNames(archive->savedItems()),
                 QStringList({ "SN42.kvconfig", "SN42.kvsystem", "SN42.kvchroma", "SN42.kvacc01",
                               "SN42.kvacc03", "SN42.kvape01", "SN42.kvape02", "SN42.kvtables" }));
        Items const items = archive->savedItems();
        // The index follows the accessory's place in the configuration, not its place among the
        // saved items: C is the second accessory saved but keeps index 2, which matches the 03 in
        // its file name. A restore can therefore put it back where it came from.
        QCOMPARE(items.at(3)->index, short(0));
        QCOMPARE(items.at(4)->index, short(2));
        QCOMPARE(items.at(4)->title, QStringLiteral("C Calibration"));
        QCOMPARE(items.at(1)->title, QStringLiteral("System Calibration"));
        QCOMPARE(items.at(1)->data, SimulatedMeter::systemCorrection());
        // The refused accessory is still there as an empty record rather than a null pointer, so
        // the places of the others do not shift.
        QVERIFY(archive->accessoryRadiometricCorrection(1)->isEmpty());
        QVERIFY(!archive->setup() && !archive->wavelengthCorrection(0) && !archive->lookupData());
        // The linearity sets, 5 and 6, are missing for a meter of this type.
        QCOMPARE(archive->correctionFactorsMap().keys(), (QList<int> { 1, 2, 3, 4 }));
        QVERIFY(archive->errorString().isEmpty());
        // The corrections are the meter's own records; the configuration is a
        // copy.
        QVERIFY(archive->systemCorrection() == m_rig.meter->commandLayer()->headCorrection());
        // Addresses are compared, so a configuration with equal contents still passes as long as
        // it is another object.
        QVERIFY(archive->configuration().data() != m_rig.meter->configuration());
    }

    void downloadOfASpectralMeter()
    {
        QVERIFY(m_rig.open(description("SN42", 610, 2)));
        auto const archive = downloaded();
        QVERIFY(archive);
        QStringList const names = archiveMeterFileNames(archive->savedItems());
        QVERIFY(names.contains("SN42.kvwav") && names.contains("SN42.kvlookup"));
        // A spectral meter keeps the photometric set and gains the two linearity sets, but has no
        // chromaticity, range or dark set.
        QCOMPARE(archive->correctionFactorsMap().keys(), (QList<int> { 1, 5, 6 }));
    }

    // A backup proves each lookup table it reads: two reads in a row must
    // agree, and a reply must hold the table's function. A reply another
    // program's reads on the meter made answer in between (an empty block
    // of the same table, or a table read while it changed) is read again;
    // a table no two reads of which agree, or that never comes with a
    // function, fails the backup, named, and nothing is written.
    void lookupTablesAreProved_data()
    {
        // Codes for the replies, used as positions in the answers array of the test; the two must
        // keep the same order.
        QTest::addColumn<QList<int>>("replies");
        // Whether the last reply is what the meter holds in the table's
        // place, answering every read after the others.
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<QString>("problem");
        // Each reply to a read of table 4: 0 the table, 1 the table with
        // one value changed, 2 an empty block, 3 table 6.
        QTest::newRow("one read spoiled") << QList<int> { 2, 0, 0 } << false << QString();
        // Another program reading the same table answers most reads, as a
        // second Toolvane window does: the table is read until it comes.
        QTest::newRow("twelve reads spoiled")
            << QList<int> { 2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3, 2, 0, 0 } << false << QString();
        // Four whole tables arrive, but no two neighbours are equal: the first and third agree,
        // which is not enough. The fourth read ends the attempt.
        QTest::newRow("reads that differ")
            << QList<int> { 0, 1, 0, 1 } << false
            << QStringLiteral("table 4 (CIEv2Deg): 4 reads of it did not agree twice in a row, so "
                              "what it holds could not be proved");
        // Without the spoiled replies 2, 3 and 2 the sequence is again 0, 1, 0, 1. The message
        // still speaks of 4 reads, so a spoiled reply does not count towards that limit.
        QTest::newRow("reads that differ, spoiled ones between")
            << QList<int> { 0, 2, 1, 3, 0, 2, 1 } << false
            << QStringLiteral("table 4 (CIEv2Deg): 4 reads of it did not agree twice in a row, so "
                              "what it holds could not be proved");
        // Three empty blocks are queued and the fourth stays in the meter, so a table with a
        // function never comes and the read has to end by itself.
        QTest::newRow("an empty block")
            << QList<int> { 2, 2, 2, 2 } << true
            << QStringLiteral("table 4 (CIEv2Deg): the reply holds no function (an empty table)");
        // With a single lasting reply nothing is queued: the wrong table is in the meter's place
        // from the first read on.
        QTest::newRow("another table")
            << QList<int> { 3 } << true
            << QStringLiteral("table 4 (CIEv2Deg): the reply holds table 6 instead");
    }

    void lookupTablesAreProved()
    {
        QFETCH(QList<int>, replies);
        QFETCH(bool, lasting);
        QFETCH(QString, problem);
        QVERIFY(m_rig.open(description("SN42", 610, 2)));
        QByteArray const table = simulator().flashImage(short(0x2540), 4);
        // Doubling the spectrum gives a table that is valid in itself but differs from the true
        // one, so it can be told apart by comparing two reads and not by looking at one.
        Tovani::KVCIEData changed(table);
        Spectrane::Spectrum spectrum = changed.spectrum();
        spectrum *= 2.0;
        changed.setSpectrum(spectrum);
        // Holds the same values as table 4 under the identifier of another table, so the
        // identifier is what gives the reply away.
        Tovani::KVCIEData sixth(table);
        sixth.setIdentifier(Tovani::KVLookupData::blockIdentifier(Tovani::CIEy10Deg));
        QByteArray const answers[]
            = { table, changed.data(), Tovani::KVCIEData(QByteArray()).data(), sixth.data() };
        // Tables 1 to 3 come whole first, each read twice.
        for (int i = 0; i < replies.size(); ++i) {
            // A queued reply answers one read, after six reads are let through: three tables, each
            // read twice. A lasting last reply is stored as the image of table 4 instead and
            // answers once the queue is used up. For the replies 2, 0, 0 the first read of table 4
            // is empty and the next two agree.
            if (lasting && i + 1 == replies.size())
                simulator().setImage(short(0x2540), 4, answers[replies.at(i)]);
            else
                simulator().misbehave(short(0x2540),
                                      MeterTest::PeerAction::reply(answers[replies.at(i)]), 1, 6);
        }
        auto const archive = m_rig.meter->archive().dynamicCast<KVArchive>();
        QVERIFY(archive);
        // The result is not looked at here because the rows are judged by what follows: the save
        // must succeed or refuse, and the error text must name the table.
        archive->download();
        QTemporaryDir folder;
        bool const saved = archive->save(folder.path(), false);
        if (problem.isEmpty()) {
            QVERIFY2(saved, qPrintable(archive->errorString()));
            auto const lookup = archive->lookupData().dynamicCast<Tovani::KVLookupData>();
            QVERIFY(lookup);
            // The table as the meter holds it, under the identifier the
            // lookup record gives its place.
            Tovani::KVCIEData held(table);
            // The ids count from 0 and the tables from 1, so id 3 is table 4. The identifier is
            // set first because the comparison below covers the whole block, not just the
            // spectrum.
            held.setIdentifier(Tovani::KVLookupData::blockIdentifier(Tovani::CIEDataIds(3)));
            QCOMPARE(lookup->CIEData(Tovani::CIEDataIds(3)).data(), held.data());
            return;
        }
        QVERIFY(!saved);
        QVERIFY2(archive->errorString().contains(problem), qPrintable(archive->errorString()));
        // The save must refuse before it creates a file; not even the items that were read well
        // may be left in the folder.
        QCOMPARE(archiveMeterTree(folder.path()), QStringList());
    }

    void closedOrVanishedMeter()
    {
        QVERIFY(m_rig.open(description("SN42")));
        auto archive = m_rig.meter->archive().dynamicCast<KVArchive>();
        QVERIFY(archive->isConnected());
        QVERIFY(m_rig.meter->close());
        // A failed download leaves the archive empty, not partly filled: no items, no
        // configuration and no sets.
        QVERIFY(!archive->download());
        QVERIFY(archive->savedItems().isEmpty() && !archive->configuration());
        QVERIFY(archive->correctionFactorsMap().isEmpty());

        // Once the meter is gone the archive acts as a detached one.
        m_rig.meter.reset();
        // The archive pointer outlives the meter, so each of these calls has to notice that the
        // meter is gone instead of reaching through to it.
        QVERIFY(!archive->isConnected());
        QVERIFY(!archive->download());
        QVERIFY(!archive->upload(Items { item("T", "x.kvsystem", QByteArray()) }));
        QVERIFY(!archive->upload(QStringLiteral("kvsystem"), 0));
        QVERIFY(!archive->containsArchive(QDir::tempPath()));
    }

    // A packed backup of the simulated meter as Info-ZIP sees it: the names
    // in order, deflated and encrypted, and an entry that extracts with the
    // password to the image in the meter's flash.
    void backupReadsWithInfoZip()
    {
        QString const zipinfo = QStandardPaths::findExecutable("zipinfo");
        QString const unzip = QStandardPaths::findExecutable("unzip");
        // A missing tool fails the test with a hint instead of skipping it.
        QVERIFY2(!zipinfo.isEmpty() && !unzip.isEmpty(),
                 "zipinfo and unzip are installed by scripts/install-deps.sh");
        QVERIFY(m_rig.open(description("SN42")));
        auto const archive = downloaded();
        QTemporaryDir dir;
        QVERIFY(archive->save(dir.path(), true));
        // The packed file is named after the model number and the serial number, 610 and SN42. Its
        // entries carry the same prefix, while the names in savedItems() begin with the serial
        // number alone.
        QString const path = dir.filePath("610SN42.archive");
        QVERIFY(archive->containsArchive(dir.path()));

        QProcess list;
        list.start(zipinfo, { path });
        QVERIFY(list.waitForFinished(10000));
        QStringList lines = QString::fromLatin1(list.readAllStandardOutput()).split('\n');
        QStringList names;
        for (QString const &line : lines) {
            // An entry line of zipinfo has nine columns: permissions, version, system, size, type,
            // method, date, time and name. simplified() folds the padding so that the positions
            // are fixed. The heading and the totals fail the check on the column count or on the
            // last column and are passed over.
            QStringList const columns = line.simplified().split(' ');
            if (columns.size() < 9 || !columns.last().startsWith("610SN42."))
                continue;
            names << columns.last();
            QVERIFY2(columns.at(4).startsWith('B'), qPrintable(line)); // binary, encrypted
            // The prefix is enough, since zipinfo adds a letter for the compression level, as in
            // defN or defX.
            QVERIFY2(columns.at(5).startsWith("def"), qPrintable(line));
        }
        QCOMPARE(names,
                 QStringList({ "610SN42.kvconfig", "610SN42.kvsystem", "610SN42.kvchroma",
                               "610SN42.kvacc01", "610SN42.kvacc02", "610SN42.kvacc03",
                               "610SN42.kvape01", "610SN42.kvape02", "610SN42.kvtables" }));

        QProcess extract;
        // With -p unzip writes the bytes of the entry, and nothing else, to standard output, so
        // they can be compared directly with the image of accessory B at index 1.
        extract.start(unzip, { "-p", "-P", "qotwbyaPLXmfsHK3", path, "610SN42.kvacc02" });
        QVERIFY(extract.waitForFinished(10000));
        QCOMPARE(extract.exitCode(), 0);
        QCOMPARE(extract.readAllStandardOutput(), simulator().flashImage(45, 1));
        QProcess guessed;
        guessed.start(unzip, { "-p", "-P", "guessed", path, "610SN42.kvacc02" });
        QVERIFY(guessed.waitForFinished(10000));
        // Judged by the output and not by the exit code: however unzip ends with the wrong
        // password, the image must not come out.
        QVERIFY(guessed.readAllStandardOutput() != simulator().flashImage(45, 1));
    }

    // Backed up, saved, reopened and restored item by item into the meter.
    void backupRestoresIntoTheMeter_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::addColumn<int>("items");
        // Nine items are the configuration, the system and chromaticity corrections, three
        // accessories, two apertures and the reference tables. The spectral meter adds the
        // wavelength correction and the lookup tables, which makes eleven.
        QTest::newRow("colorimeter") << qint16(0) << 9;
        QTest::newRow("spectroradiometer") << qint16(2) << 11;
    }

    void backupRestoresIntoTheMeter()
    {
        QFETCH(qint16, typeCode);
        QFETCH(int, items);
        QVERIFY(m_rig.open(description("SN42", 610, typeCode)));
        QTemporaryDir dir;
        QVERIFY(downloaded()->save(dir.path(), true));
        auto const restore = m_rig.meter->archive().dynamicCast<KVArchive>();
        QVERIFY(restore->open(dir.filePath("610SN42.archive")));
        QCOMPARE(restore->openedItems().size(), items);

        // The meter's images change meanwhile; the restore puts them back.
        QByteArray const systemBefore = simulator().flashImage(16, 0);
        QByteArray changed = systemBefore;
        // The exclusive or with a nonzero value changes the byte whatever it was, so the new image
        // is sure to differ from the backup.
        changed[300] = char(changed.at(300) ^ 0x11);
        simulator().setImage(16, 0, changed);
        // Both images are replaced while the meter stays open, so its records still match the
        // backup. A restore that skipped images equal to those records would leave the flash wrong
        // and fail below.
        simulator().setImage(40, 1, KVImages::radiometricCorrection("Other"));
        simulator().clearCommands();
        QVERIFY2(restore->upload(restore->openedItems()), qPrintable(restore->errorString()));
        QVERIFY(restore->errorString().isEmpty());
        QCOMPARE(simulator().flashImage(16, 0), systemBefore);
        QCOMPARE(simulator().flashImage(40, 1), KVImages::radiometricCorrection("Q"));
        QVERIFY(simulator().commands().contains(25)); // the configuration went too
        // Besides the flash, the record the meter holds in memory must be that of the backup, as
        // later measurements and saves work from it.
        QCOMPARE(Tovani::KVRadiometricCorrection(
                     m_rig.meter->commandLayer()->apertureCorrection(1)->data())
                     .name(),
                 QStringLiteral("Q"));
        if (typeCode == 2) // the wavelength correction and the seven lookup blocks
            QVERIFY(simulator().commands().contains(54) && simulator().count(0x2440) == 7);

        // A setup item equal to the meter's is nothing to write; another one
        // is written and read back.
        QByteArray setup = simulator().setup();
        simulator().clearCommands();
        QVERIFY(restore->upload(Items { item("S", "SN42.kvsetup", setup) }));
        QVERIFY(!simulator().commands().contains(52));
        setup[182] = 4; // the exposure multiplier
        QVERIFY(restore->upload(Items { item("S", "SN42.kvsetup", setup) }));
        // The log must hold exactly the write and the read back. It was cleared before the upload
        // of the equal setup, so this also shows that the equal one sent no command at all.
        QCOMPARE(simulator().commands(), (QList<short> { 52, 53 }));
        // The meter's own setting follows the setup just written: byte 182 was set to 4.
        QCOMPARE(m_rig.meter->average(), short(4));
    }

    // Every selected item is tried; a failure anywhere makes the result
    // false and names the item.
    void uploadReportsEveryFailure()
    {
        QVERIFY(m_rig.open(description("SN42")));
        auto const archive = downloaded();
        Tovani::KVCommandLayer *layer = m_rig.meter->commandLayer();
        QByteArray const accessory = KVImages::radiometricCorrection("New");
        // Taken from the meter itself, so the third item is sure to be accepted and any failure
        // reported belongs to the second.
        QByteArray const tables = layer->referenceData()->data();

        simulator().setCommandStatus(47, 0); // accessory stores refused
        simulator().clearCommands();
        // The item to be refused stands in the middle, so that the upload of the tables after it
        // shows that a failure does not end the run.
        Items const three { item("A", "SN42.kvsystem", SimulatedMeter::systemCorrection()),
                            item("B", "SN42.kvacc02", accessory, 1),
                            item("C", "SN42.kvtables", tables) };
        QVERIFY(!archive->upload(three));
        QCOMPARE(archive->errorString(), QStringLiteral("B - Upload Failed\n"));
        QList<short> const sent = simulator().commands();
        // One command from each of the three items, in the log although the store of the second
        // was refused.
        QVERIFY(sent.contains(15) && sent.contains(44) && sent.contains(48));
        // The refused image did not replace what the meter holds.
        QCOMPARE(Tovani::KVRadiometricCorrection(layer->accessoryCorrection(1)->data()).name(),
                 QStringLiteral("B"));
        simulator().setCommandStatus(47, 1);

        // The same file name twice, the first refused by its record.
        simulator().clearCommands();
        // The 100 bytes are no valid record and are turned down before anything is sent, so
        // command 44 is logged once, for the second item. The later success under the same file
        // name must not hide the earlier failure.
        Items const twice { item("X", "SN42.kvacc01", QByteArray(100, 'x'), 0),
                            item("X", "SN42.kvacc01", accessory, 0) };
        QVERIFY(!archive->upload(twice));
        QCOMPARE(archive->errorString(), QStringLiteral("X - Upload Failed\n"));
        QCOMPARE(simulator().count(44), 1);

        // The extension decides what an item is, and this one matches nothing that can be
        // uploaded. The message names the item by its title, not by its file name.
        Items const unknown { item("T", "SN42.CFG", QByteArray()) };
        QVERIFY(!archive->upload(unknown));
        QCOMPARE(archive->errorString(), QStringLiteral("T is not a recognized item\n"));

        // An accessory the configuration does not list.
        QVERIFY(!archive->upload(Items { item("Far", "SN42.kvacc09", accessory, 8) }));
        QCOMPARE(archive->errorString(), QStringLiteral("Far - Upload Failed\n"));

        // Copies the pointers, not the items: clearing the flags also clears them in the list
        // above, which is not used again.
        Items unselected = three;
        for (auto const &entry : unselected)
            entry->selected = false;
        simulator().clearCommands();
        QVERIFY(archive->upload(unselected));
        QVERIFY(archive->errorString().isEmpty());
        QVERIFY(simulator().commands().isEmpty());
        // An empty list is a failure, while a list with nothing selected, as above, is a success
        // that sends nothing.
        QVERIFY(!archive->upload(Items()));

        QVERIFY(!archive->upload(QStringLiteral("kvnothing"), 0));
        QCOMPARE(archive->errorString(), QStringLiteral("kvnothing is not a recognized item\n"));
        simulator().setCommandStatus(18, 0);
        // Uploading by extension has no item to take a title from: an unknown extension is
        // reported as it stands, a known one under the title of its kind.
        QVERIFY(!archive->upload(QStringLiteral("kvsystem"), 0));
        QCOMPARE(archive->errorString(), QStringLiteral("System Calibration - Upload Failed\n"));
    }

    // A backup of another meter is restored only after a confirmation.
    void restoreIntoAnotherMeterNeedsConfirmation()
    {
        QVERIFY(m_rig.open(description("SN43")));
        QTemporaryDir dir;
        QVERIFY(downloaded()->save(dir.path(), true));
        // Opens the rig a second time as a different meter; the backup of the first one is by now
        // a file in the folder.
        QVERIFY(m_rig.open(description("SN42")));

        auto const archive = m_rig.meter->archive().dynamicCast<KVArchive>();
        QVERIFY(archive->open(dir.filePath("610SN43.archive")));
        simulator().clearCommands();
        QVERIFY(!archive->upload(archive->openedItems()));
        QCOMPARE(archive->errorString(),
                 QStringLiteral("The archive is of meter 610 SN43, the connected meter is 610 "
                                "SN42: nothing was written without a confirmation.\n"));
        // The serial numbers are compared before the first item is sent, so a refusal leaves the
        // meter untouched.
        QVERIFY(simulator().commands().isEmpty());

        archive->confirmOtherMeter();
        // Item 1 is the system correction, which follows the configuration in a backup. The
        // configuration of the other meter is left out of this upload.
        Items const system { archive->openedItems().at(1) };
        QVERIFY(archive->upload(system));
        QVERIFY(simulator().commands().contains(15));
        // Opening again withdraws the confirmation.
        QVERIFY(archive->open(dir.filePath("610SN43.archive")));
        // If the confirmation outlived open(), a yes given for one file would also cover the next
        // one.
        QVERIFY(!archive->isOtherMeterConfirmed());
    }

    // A restore runs on a pool thread and holds the meter: a measurement
    // meanwhile is refused.
    void restoreHoldsTheMeter()
    {
        QVERIFY(m_rig.open(description("SN42")));
        auto const archive = downloaded();
        Items many;
        // Twelve uploads of one image keep the restore going long enough for this thread to find
        // the meter busy.
        for (int i = 0; i < 12; ++i)
            many << item("A", "SN42.kvacc01", KVImages::radiometricCorrection("A"), 0);
        std::atomic<bool> done { false };
        std::atomic<bool> result { false };
        QThreadPool::globalInstance()->start([&] {
            // The result is stored before the done flag, so a thread that sees the flag set also
            // reads the final result.
            result = archive->upload(many);
            done = true;
        });
        // The wait also ends when the restore is already over, and the next check then fails at
        // once instead of after the full timeout.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.meter->isBusy() || done, 5000);
        QVERIFY(!done);
        QVERIFY(!m_rig.meter->measure());
        QCOMPARE(m_rig.meter->lastStatus().toString(), QStringLiteral("Meter is busy"));
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY(result);
        // Succeeds only if the restore has given the meter free again.
        QVERIFY(m_rig.meter->measure());
        // And a restore is refused while the meter is busy elsewhere.
        m_rig.meter->setBusy(true);
        // Refused as a whole: the error is the state of the meter and names no item.
        QVERIFY(!archive->upload(many.mid(0, 1)));
        QCOMPARE(archive->errorString(), QStringLiteral("Meter is busy\n"));
        m_rig.meter->setBusy(false);
    }

    // Model 42, serial A17: a range factor from 1.0 to 1.5 reaches the
    // meter's flash and the folder; a refused store leaves no file and the
    // image at its old value.
    void rangeFactorsAreSaved()
    {
        QVERIFY(m_rig.open(description("A17", 42)));
        simulator().setImage(16, 0, neutralSystemCorrection());
        // Reopening makes the meter read the neutral image; without it the archive would share
        // records from the image replaced above.
        QVERIFY(m_rig.meter->close() && m_rig.meter->open());
        auto const archive = downloaded();
        auto const range = set<Tovani::KVRangeCorrectionFactors>(*archive, 3);
        QVERIFY(range);
        // The count comes from the two ranges in the configuration, not from the four in the
        // image.
        QCOMPARE(range->rangeCount(), short(2));
        QCOMPARE(range->channelCount(), short(2));
        QCOMPARE(range->rangeName(1), QStringLiteral("R1"));
        QCOMPARE(range->rangeFactor(0, Colorimeter::FilterType(0), 0), 1.0);
        // Points at the archive's own record, so the check after the refused save sees whether the
        // edit was taken out of it again.
        auto *system
            = dynamic_cast<Tovani::KVSystemCorrection *>(archive->systemCorrection().data());

        QTemporaryDir dir;
        // Makes the simulator refuse to store the system correction until the status is set back
        // to 1.
        simulator().setCommandStatus(18, 0);
        QVERIFY(!range->isModified());
        range->setRangeFactor(0, Colorimeter::FilterType(0), 0, 1.5);
        QVERIFY(range->isModified());
        Meter::CorrectionSaveOutcome const refused = range->save(QDir(dir.path()));
        QVERIFY(!refused.succeeded());
        QVERIFY(!refused.failure().isEmpty());
        // One image was involved and it was refused, so the list of images changed before the
        // failure is empty.
        QCOMPARE(refused.changedBeforeFailure(), QStringList());
        QVERIFY(range->isModified());
        QVERIFY(archiveMeterTree(dir.path()).isEmpty());
        // The record is back at 1.0 while the set still holds 1.5 as an unsaved edit. That is why
        // the next save stores 1.5 without the factor being set again.
        QCOMPARE(system->rangeFactor(0, Colorimeter::FilterType(0), 0), 1.0f);

        simulator().setCommandStatus(18, 1);
        Meter::CorrectionSaveOutcome const stored = range->save(QDir(dir.path()));
        QVERIFY(stored.succeeded());
        QVERIFY(stored.failure().isEmpty() && stored.changedBeforeFailure().isEmpty());
        QVERIFY(!range->isModified());
        QCOMPARE(Tovani::KVSystemCorrection(simulator().flashImage(16, 0))
                     .rangeFactor(0, Colorimeter::FilterType(0), 0),
                 1.5f);
        QCOMPARE(archiveMeterTree(dir.path()), QStringList { "42A17.kvsystem" });
        // The file must be byte for byte what the meter stored, so that folder and meter do not
        // drift apart.
        QCOMPARE(readFile(dir.filePath("42A17.kvsystem")), simulator().flashImage(16, 0));
        // Nothing changed: nothing sent, and nothing to save is no failure;
        // the value the set holds already is no edit.
        simulator().clearCommands();
        range->setRangeFactor(0, Colorimeter::FilterType(0), 0, 1.5);
        QVERIFY(!range->isModified());
        QVERIFY(range->save(QDir(dir.path())));
        QVERIFY(simulator().commands().isEmpty());
        // Keys outside the table are ignored.
        range->setRangeFactor(2, Colorimeter::FilterType(0), 0, 3.0);
        // Valid keys are ranges 0 and 1, filters 0 to 2 and channels 0 and 1. Each of the three
        // calls breaks one of these limits and keeps the other two.
        range->setRangeFactor(0, Colorimeter::FilterType(3), 0, 3.0);
        range->setRangeFactor(0, Colorimeter::FilterType(0), 5, 3.0);
        // A key outside the table reads as 0.0, unlike the linearity sets, which give 1.0 for a
        // zone they do not have.
        QCOMPARE(range->rangeFactor(0, Colorimeter::FilterType(0), 5), 0.0);
        QVERIFY(!range->isModified());
        QVERIFY(range->save(QDir(dir.path())));
        QVERIFY(simulator().commands().isEmpty());
    }

    // The photometric set saves accessory 2 as 42A17.kvacc03; a refused
    // upload keeps the modified mark and restores the image. A refusal
    // after the meter took the overall factor's image says so.
    void photometricFactorsAreSaved()
    {
        QVERIFY(m_rig.open(description("A17", 42)));
        auto const archive = downloaded();
        auto const photometric = set<Tovani::KVPhotometricCorrectionFactors>(*archive, 1);
        QVERIFY(photometric);
        // One overall factor, two apertures and three accessories make six. They stand in that
        // order, so factor 2 is aperture 1, which is Q, and factor 5 is accessory 2, which is C.
        QCOMPARE(photometric->factorCount(), short(6));
        QCOMPARE(photometric->factorName(0), QStringLiteral("Overall"));
        QCOMPARE(photometric->factorName(5), QStringLiteral("C"));
        QCOMPARE(photometric->accessoryIndex(5), short(2));
        QCOMPARE(photometric->apertureIndex(2), short(1));

        QTemporaryDir dir;
        photometric->setPhotometricFactor(5, 1.5);
        QVERIFY(photometric->isModified());
        QVERIFY(photometric->save(QDir(dir.path())));
        QVERIFY(!photometric->isModified());
        // Just the image that holds the edited factor is written, not the whole backup.
        QCOMPARE(archiveMeterTree(dir.path()), QStringList { "42A17.kvacc03" });
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(simulator().flashImage(45, 2))
                     .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0),
                 1.5);

        simulator().setCommandStatus(47, 0);
        photometric->setPhotometricFactor(5, 2.5);
        Meter::CorrectionSaveOutcome const refused = photometric->save(QDir(dir.path()));
        QVERIFY(!refused.succeeded());
        QVERIFY(!refused.failure().isEmpty());
        QCOMPARE(refused.changedBeforeFailure(), QStringList());
        QVERIFY(photometric->isModified());
        QCOMPARE(archive->accessoryRadiometricCorrection(2)->absolutePhotometricIntensityFactor(
                     Colorimeter::FactorMode0),
                 1.5);
        // The file from the earlier save stays as it was and still matches the flash, since the
        // refused image reached neither.
        QCOMPARE(readFile(dir.filePath("42A17.kvacc03")), simulator().flashImage(45, 2));

        photometric->setPhotometricFactor(0, 1.75);
        // Two edits are waiting now: the overall factor in the chromaticity image and 2.5 in the
        // image of accessory C. The first image is taken, the second still refused, so the outcome
        // is a failure that lists one changed image. The flash then holds 1.75 for the overall
        // factor but keeps 1.5 for the accessory.
        Meter::CorrectionSaveOutcome const partly = photometric->save(QDir(dir.path()));
        QVERIFY(!partly.succeeded());
        QVERIFY(!partly.failure().isEmpty());
        QCOMPARE(partly.changedBeforeFailure().size(), 1);
        QCOMPARE(Tovani::KVChromaticityCorrection(simulator().flashImage(22, 0))
                     .overallFactor(Colorimeter::SensorId(1)),
                 1.75f);
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(simulator().flashImage(45, 2))
                     .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0),
                 1.5);
    }

    void chromaticityFactorsAreSaved()
    {
        QVERIFY(m_rig.open(description("A17", 42)));
        auto const archive = downloaded();
        auto const chromaticity = set<Tovani::KVChromaticityCorrectionFactors>(*archive, 2);
        QVERIFY(chromaticity);
        // One internal factor and three accessories make four, so factor 3 is accessory 2. There
        // are no aperture entries as in the photometric set.
        QCOMPARE(chromaticity->factorCount(), short(4));
        QCOMPARE(chromaticity->accessoryIndex(3), short(2));
        QTemporaryDir dir;
        // Nothing changed: true, nothing written.
        QVERIFY(chromaticity->save(QDir(dir.path())));
        QVERIFY(archiveMeterTree(dir.path()).isEmpty());
        chromaticity->setChromaticityFactor(0, Spectrane::XYZ(1.25, 1.0, 0.75));
        // Factor 2 is accessory 1 and ends up in kvacc02, while factor 0 is the internal one and
        // goes into kvchroma. One save therefore writes two files.
        chromaticity->setChromaticityFactor(2, Spectrane::XYZ(0.5));
        QVERIFY(chromaticity->save(QDir(dir.path())));
        QCOMPARE(archiveMeterTree(dir.path()), QStringList({ "42A17.kvacc02", "42A17.kvchroma" }));
        Tovani::KVChromaticityCorrection const flash(simulator().flashImage(22, 0));
        // Filter 1 takes X and filter 2 takes Z of the factor set above, hence 1.25 and 0.75.
        QCOMPARE(flash.internalAccessoryChromaticityFactor(0, Colorimeter::FilterType(1)), 1.25f);
        QCOMPARE(flash.internalAccessoryChromaticityFactor(0, Colorimeter::FilterType(2)), 0.75f);
    }

    // Dark offsets of 0 to 65535 for ranges 0 to 3 and filters 0 to 2 only;
    // every save uploads, a refused one restores the image.
    void darkOffsetsAreSaved()
    {
        QVERIFY(m_rig.open(description("A17", 42)));
        auto const archive = downloaded();
        auto const dark = set<Tovani::KVDarkCorrectionFactors>(*archive, 4);
        QVERIFY(dark);
        QCOMPARE(dark->offsetCount(), short(2));
        // Offset 1 is the maximum offset, which is where the 300 set below is looked for in the
        // flash.
        QCOMPARE(dark->offsetLabel(1), QStringLiteral("Max."));
        dark->setDarkFactor(0, Colorimeter::FilterType(1), 1, 70000);
        dark->setDarkFactor(4, Colorimeter::FilterType(1), 1, 300);
        dark->setDarkFactor(0, Colorimeter::FilterType(3), 1, 300);
        dark->setDarkFactor(0, Colorimeter::FilterType(1), 1, -1);
        QVERIFY(!dark->isModified());
        // Writing back the value the set already holds is no edit.
        dark->setDarkFactor(0, Colorimeter::FilterType(1), 1,
                            dark->darkFactor(0, Colorimeter::FilterType(1), 1));
        QVERIFY(!dark->isModified());
        dark->setDarkFactor(0, Colorimeter::FilterType(1), 1, 300);
        QVERIFY(dark->isModified());

        QTemporaryDir dir;
        QVERIFY(dark->save(QDir(dir.path())));
        QVERIFY(!dark->isModified());
        QCOMPARE(Tovani::KVSystemCorrection(simulator().flashImage(16, 0))
                     .maximumOffset(0, Colorimeter::FilterType(1)),
                 quint16(300));
        // The dark offsets share an image with the range factors, so this save writes the same
        // file as the range set does.
        QCOMPARE(archiveMeterTree(dir.path()), QStringList { "42A17.kvsystem" });

        simulator().setCommandStatus(18, 0);
        dark->setDarkFactor(0, Colorimeter::FilterType(1), 1, 400);
        Meter::CorrectionSaveOutcome const refused = dark->save(QDir(dir.path()));
        QVERIFY(!refused.succeeded());
        QVERIFY(!refused.failure().isEmpty());
        QCOMPARE(refused.changedBeforeFailure(), QStringList());
        QVERIFY(dark->isModified());
        // The record goes back to the 300 stored last, while the set stays modified with its 400.
        QCOMPARE(archive->systemCorrection()->maximumOffset(0, Colorimeter::FilterType(1)),
                 quint16(300));
    }

    // Linearity zones of a spectral meter: at most ten, however many the
    // image claims.
    void linearityFactorsAreSaved()
    {
        QVERIFY(m_rig.open(description("A17", 42, 2)));
        // The image claims twelve zones but has room for ten, and the meter is reopened below so
        // that the archive gets this image.
        simulator().setImage(22, 0, linearChromaticityCorrection());
        QVERIFY(m_rig.meter->close() && m_rig.meter->open());
        auto const archive = downloaded();
        auto const exposure = set<Tovani::KVExposureLinearityCorrectionFactors>(*archive, 5);
        auto const temperature = set<Tovani::KVTemperatureLinearityCorrectionFactors>(*archive, 6);
        QVERIFY(exposure && temperature);
        QCOMPARE(exposure->zoneCount(), 10);
        // Zone 9 is the last one, with the exposure 10 * (9 + 1) = 100.
        QCOMPARE(exposure->exposure(9), 100.0);
        // Zones -1 and 10 lie just outside the table on either side; both give 1.0, a factor that
        // changes nothing.
        QCOMPARE(temperature->temperatureLinearityFactor(-1), 1.0);
        QCOMPARE(exposure->exposureLinearityFactor(10), 1.0);

        QTemporaryDir dir;
        // Nothing to save: true, and nothing reaches the meter or the folder.
        simulator().clearCommands();
        QVERIFY(temperature->save(QDir(dir.path())));
        QVERIFY(exposure->save(QDir(dir.path())));
        QVERIFY(simulator().commands().isEmpty() && archiveMeterTree(dir.path()).isEmpty());
        // The last valid zone is edited, so a limit that is one too low would show.
        exposure->setExposureLinearityFactor(9, 1.25);
        QVERIFY(exposure->isModified());
        QVERIFY(exposure->save(QDir(dir.path())));
        QVERIFY(!exposure->isModified());
        QCOMPARE(archiveMeterTree(dir.path()), QStringList { "42A17.kvchroma" });
        QCOMPARE(Tovani::KVChromaticityCorrection(simulator().flashImage(22, 0))
                     .linearityFactor(Colorimeter::LinearityType(0), 9),
                 1.25);

        // Makes the simulator refuse the chromaticity image, which also holds the linearity zones.
        simulator().setCommandStatus(24, 0);
        exposure->setExposureLinearityFactor(0, 2.0);
        Meter::CorrectionSaveOutcome const refused = exposure->save(QDir(dir.path()));
        QVERIFY(!refused.succeeded());
        QVERIFY(!refused.failure().isEmpty());
        QCOMPARE(refused.changedBeforeFailure(), QStringList());
        QVERIFY(exposure->isModified());
        QCOMPARE(
            archive->chromaticityCorrection()->linearityFactor(Colorimeter::LinearityType(0), 0),
            1.0);
    }

    // Each set, read from the meter, is saved while another program on the
    // same meter has changed another value of the image its edit lives in
    // (a second connection, as two programs on a served meter): nothing is
    // written, the save names the image. Read afresh, the set's edit then
    // goes into the image as the meter holds it, the other program's value
    // kept.
    void setsWriteOnlyIntoWhatTheyWereReadFrom_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("photometric: accessory C's factor, its chromaticity changed") << 1;
        QTest::newRow("chromaticity: accessory C's factor, its photometric changed") << 2;
        QTest::newRow("range: a range factor, an offset changed") << 3;
        QTest::newRow("dark offsets: an offset, a range factor changed") << 4;
        QTest::newRow("exposure linearity: a zone's factor, the second overall changed") << 5;
    }

    void setsWriteOnlyIntoWhatTheyWereReadFrom()
    {
        QFETCH(int, type);
        // The exposure linearity set exists just for a spectral meter, so this row alone needs
        // type code 2 and an image with zones.
        bool const linearity = type == 5;
        QVERIFY(m_rig.open(description("A17", 42, linearity ? 2 : 0)));
        if (linearity) {
            simulator().setImage(22, 0, linearChromaticityCorrection());
            QVERIFY(m_rig.meter->close() && m_rig.meter->open());
        }
        auto const archive = downloaded();
        QVERIFY(archive);
        QSharedPointer<Meter::IMeterCorrectionFactors> const set = archive->correctionFactors(type);
        QVERIFY(set);
        // The image of the edit: the accessory C's, the head or the
        // chromaticity correction.
        short const code = type <= 2 ? 45 : type <= 4 ? 16 : 22;
        short const index = type <= 2 ? 2 : 0;
        // The flash index counts from 0, the name in the message from 1: index 2 is accessory
        // correction 3. The name has to match the text of the outcome exactly.
        QString const name = type <= 2 ? QStringLiteral("accessory correction 3")
            : type <= 4                ? QStringLiteral("head correction")
                                       : QStringLiteral("chromaticity correction");
        // Used twice, once for the save that is refused and again after the set was read afresh.
        auto const edit = [&] {
            switch (type) {
            case 1:
                set.dynamicCast<Tovani::KVPhotometricCorrectionFactors>()->setPhotometricFactor(
                    5, 1.5);
                break;
            // Accessory C is factor 3 in this set and factor 5 in the photometric one, which lists
            // the two apertures before the accessories.
            case 2:
                set.dynamicCast<Tovani::KVChromaticityCorrectionFactors>()->setChromaticityFactor(
                    3, Spectrane::XYZ(0.5));
                break;
            case 3:
                set.dynamicCast<Tovani::KVRangeCorrectionFactors>()->setRangeFactor(
                    0, Colorimeter::FilterType(0), 0, 1.5);
                break;
            case 4:
                set.dynamicCast<Tovani::KVDarkCorrectionFactors>()->setDarkFactor(
                    0, Colorimeter::FilterType(1), 1, 300);
                break;
            default:
                set.dynamicCast<Tovani::KVExposureLinearityCorrectionFactors>()
                    ->setExposureLinearityFactor(9, 1.25);
                break;
            }
        };
        // Whether an image holds the edit, and the other program's value.
        auto const holdsEdit = [&](QByteArray const &image) {
            // Exact comparison works because 1.5, 0.5 and 1.25 have an exact binary form, as float
            // and as double.
            switch (type) {
            case 1:
                return Tovani::KVAccessoryRadiometricCorrection(image)
                           .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0)
                    == 1.5;
            case 2:
                return Tovani::KVAccessoryRadiometricCorrection(image).chromaticityFactor().X()
                    == 0.5;
            case 3:
                return Tovani::KVSystemCorrection(image).rangeFactor(0, Colorimeter::FilterType(0),
                                                                     0)
                    == 1.5f;
            case 4:
                return Tovani::KVSystemCorrection(image).maximumOffset(0,
                                                                       Colorimeter::FilterType(1))
                    == 300;
            default:
                return Tovani::KVChromaticityCorrection(image).linearityFactor(
                           Colorimeter::LinearityType(0), 9)
                    == 1.25;
            }
        };
        // In each case this value lies in the same image as the edit but in another field. Writing
        // back a stale copy of the image would wipe it out, while an edit merged into the current
        // image keeps both.
        auto const holdsOther = [&](QByteArray const &image) {
            switch (type) {
            case 1:
                return Tovani::KVAccessoryRadiometricCorrection(image).chromaticityFactor().X()
                    == 0.5;
            case 2:
                return Tovani::KVAccessoryRadiometricCorrection(image)
                           .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0)
                    == 1.25;
            case 3:
                return Tovani::KVSystemCorrection(image).minimumOffset(1,
                                                                       Colorimeter::FilterType(1))
                    == 77;
            case 4:
                return Tovani::KVSystemCorrection(image).rangeFactor(1, Colorimeter::FilterType(0),
                                                                     1)
                    == 1.75f;
            default:
                return Tovani::KVChromaticityCorrection(image).overallFactor(
                           Colorimeter::SensorId(1))
                    == 2.5f;
            }
        };

        // The other program writes the image, read from the meter.
        Tovani::KVColorimeter other("KV-510");
        // A connection of its own to the same simulator. What is uploaded over it changes the
        // flash but not the records that the first meter and its archive have read.
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator().port());
        other.setChannel(channel);
        QVERIFY(other.open());
        // Starting from the bytes in the flash, the upload changes one value and leaves the rest
        // of the image alone.
        QByteArray const held = simulator().flashImage(code, index);
        if (code == 45) {
            Tovani::KVAccessoryRadiometricCorrection image(held);
            if (type == 1)
                image.setChromaticityFactor(Spectrane::XYZ(0.5, 1.0, 1.0));
            else
                image.setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode0, 1.25);
            QVERIFY(other.commandLayer()->uploadAccessoryCorrection(index, &image));
        } else if (code == 16) {
            Tovani::KVSystemCorrection image(held);
            if (type == 3)
                image.setMinimumOffset(1, Colorimeter::FilterType(1), 77);
            else
                image.setRangeFactor(1, Colorimeter::FilterType(0), 1, 1.75f);
            QVERIFY(other.commandLayer()->uploadHeadCorrection(&image));
        } else {
            Tovani::KVChromaticityCorrection image(held);
            image.setOverallFactor(2.5f, Colorimeter::SensorId(1));
            QVERIFY(other.commandLayer()->uploadChromaticityCorrection(&image));
        }
        // Kept to show later that the refused save did not touch the image, and checked at once so
        // that the test does not run on a change that never arrived.
        QByteArray const written = simulator().flashImage(code, index);
        QVERIFY(holdsOther(written));

        QTemporaryDir dir;
        // The set was filled before the other program wrote, so its edit rests on an image the
        // meter no longer holds.
        edit();
        QVERIFY(set->isModified());
        Meter::CorrectionSaveOutcome const refused = set->save(QDir(dir.path()));
        QVERIFY(!refused.succeeded());
        QCOMPARE(refused.changedImage(), name);
        QVERIFY2(refused.failure().startsWith(
                     QStringLiteral("The %1 in the meter changed since it was read").arg(name)),
                 qPrintable(refused.failure()));
        QCOMPARE(simulator().flashImage(code, index), written);
        QVERIFY(archiveMeterTree(dir.path()).isEmpty());
        // The edit is not lost by the refusal; the caller can still see that something is unsaved.
        QVERIFY(set->isModified());

        // The set is read again from the meter and then reloaded, in this order, before the edit
        // is repeated. From then on the set rests on the image that holds the other program's
        // value, and the same save goes through.
        QVERIFY(set->readAfresh());
        QVERIFY(set->load());
        edit();
        Meter::CorrectionSaveOutcome const saved = set->save(QDir(dir.path()));
        QVERIFY2(saved.succeeded(), qPrintable(saved.failure()));
        QByteArray const flash = simulator().flashImage(code, index);
        QVERIFY(holdsEdit(flash));
        QVERIFY(holdsOther(flash));
    }

    // A serial number that would leave the folder: the sets' files stay in it.
    void correctionFilesStayInTheFolder()
    {
        QVERIFY(m_rig.open(description("../x", 42)));
        auto const archive = downloaded();
        QTemporaryDir dir;
        // The set saves into a subfolder of the folder that is listed, so a file that went one
        // level up would still show in the list.
        QDir().mkpath(dir.filePath("sets"));
        auto const dark = set<Tovani::KVDarkCorrectionFactors>(*archive, 4);
        // No edit is needed to get a file, because the dark set uploads and writes on each save.
        QVERIFY(dark->save(QDir(dir.filePath("sets"))));
        // The two dots and the slash of ../x each become an underscore, which gives ___x after the
        // model number 42.
        QCOMPARE(archiveMeterTree(dir.path()), QStringList { "sets/42___x.kvsystem" });
        QCOMPARE(archiveMeterFileNames(archive->savedItems()).first(),
                 QStringLiteral("___x.kvconfig"));
    }

    // A detached archive reaches no meter: a set's save writes the edits into
    // the images the archive holds, succeeds and writes no file; the
    // archive's own save then carries them to disk.
    void detachedArchiveSavesIntoItsImages()
    {
        QVERIFY(m_rig.open(description("A17", 42)));
        QTemporaryDir dir;
        // Saved unpacked, as single files in the folder; opening the configuration file then
        // brings in the ones next to it.
        QVERIFY(downloaded()->save(dir.path(), false));
        QSharedPointer<KVArchive> archive = (new KVArchive)->sharedSelf().dynamicCast<KVArchive>();
        QVERIFY(archive->open(dir.filePath("42A17.kvconfig")));
        QVERIFY(!archive->isConnected());
        auto const photometric = set<Tovani::KVPhotometricCorrectionFactors>(*archive, 1);
        photometric->setPhotometricFactor(0, 1.75);
        photometric->setPhotometricFactor(5, 2.5);
        QVERIFY(photometric->isModified());
        QStringList const before = archiveMeterTree(dir.path());
        QByteArray const chromaticityFile = readFile(dir.filePath("42A17.kvchroma"));
        // readFile gives an empty array for a missing file too, and two empty arrays would make
        // the comparison after the save pass for nothing.
        QVERIFY(!chromaticityFile.isEmpty());
        QByteArray const meterFlash = simulator().flashImage(45, 2);
        simulator().clearCommands();
        // The folder is passed but not used by a detached archive: the edits go into its images,
        // and the files, the flash and the command log stay as they were.
        QVERIFY(photometric->save(QDir(dir.path())));
        QVERIFY(!photometric->isModified());
        QCOMPARE(archiveMeterTree(dir.path()), before);
        QCOMPARE(readFile(dir.filePath("42A17.kvchroma")), chromaticityFile);
        QVERIFY(simulator().commands().isEmpty());
        QCOMPARE(simulator().flashImage(45, 2), meterFlash);
        QCOMPARE(archive->chromaticityCorrection()->overallFactor(Colorimeter::SensorId(1)), 1.75f);
        // Both edits arrive, although they belong to different images: factor 0 to the
        // chromaticity correction, factor 5 to accessory C.
        QCOMPARE(archive->accessoryRadiometricCorrection(2)->absolutePhotometricIntensityFactor(
                     Colorimeter::FactorMode0),
                 2.5);

        // The range set likewise; the archive's save writes both images out.
        auto const range = set<Tovani::KVRangeCorrectionFactors>(*archive, 3);
        QCOMPARE(range->rangeCount(), short(2));
        range->setRangeFactor(1, Colorimeter::FilterType(2), 1, 0.5);
        QVERIFY(range->save(QDir(dir.path())));
        QVERIFY(!range->isModified());
        QCOMPARE(archive->systemCorrection()->rangeFactor(1, Colorimeter::FilterType(2), 1), 0.5f);
        // The range set has changed the image in memory by now, but the folder still lists the
        // same files.
        QCOMPARE(archiveMeterTree(dir.path()), before);
        QVERIFY(archive->save(dir.path(), false));
        // A fresh archive has nothing in memory, so the values checked below can have come from
        // the files alone.
        auto const reopened = (new KVArchive)->sharedSelf().dynamicCast<KVArchive>();
        QVERIFY(reopened->open(dir.filePath("42A17.kvconfig")));
        QCOMPARE(reopened->chromaticityCorrection()->overallFactor(Colorimeter::SensorId(1)),
                 1.75f);
        QCOMPARE(reopened->systemCorrection()->rangeFactor(1, Colorimeter::FilterType(2), 1), 0.5f);

        // A set does not keep its archive alive, and without it has nothing.
        archive.reset();
        QVERIFY(!range->load());
        // The count drops from the 2 seen above to 0: a load that fails empties the set instead of
        // leaving old values in it.
        QCOMPARE(range->rangeCount(), short(0));
        // With the archive gone there is no image to write into, so this save fails where the one
        // on the detached archive succeeded.
        QVERIFY(!range->save(QDir(dir.path())));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in a source file and
// not in a header.
VISTREL_TEST(TestArchiveMeter)
#include "tst_archivemeter.moc"
