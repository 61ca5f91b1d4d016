// The image files of the maker's meters: the instrument folder and the
// configuration with its default companions, reference tables, firmware
// packages, and what a reader does with a folder, a missing, short, long or
// damaged file.

#include "sondreltesting.h"

#include <kvimages.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <sondrel/kvcolorimeterfactory.h>

#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvbandwidth.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using DataList = QList<QSharedPointer<Meter::IMeterData>>;

namespace {

// A file that cannot be opened and a file with no bytes both come back as an empty array.
// Comparing the result with a non-empty image therefore also proves that the file exists.
QByteArray contents(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates what was there, so a file already under that name keeps no old tail. A short write
// counts as failure, because the byte count has to match the whole array.
bool write(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Every file below a folder, relative to it, sorted.
QStringList tree(QString const &folder)
{
    QStringList files;
    // Folders are listed as entries of their own beside the files in them, so one saved
    // configuration gives two entries: "7A1234" and "7A1234/7A1234.kvconfig". Hidden entries are
    // left out, since QDir::Hidden is not set.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted before a test compares it with a fixed
    // one.
    files.sort();
    return files;
}

// Starts from an empty image and fills it through the setters. One text serves as both name and
// identifier. The index is zero-based, while the number in a companion's file extension is one
// higher: index 9 becomes "kvacc10".
template<typename Element>
QSharedPointer<Element> element(QByteArray const &name, short index, bool enabled)
{
    auto result = QSharedPointer<Element>::create(QByteArray());
    result->setName(QString::fromLatin1(name));
    result->setIdentifier(name);
    result->setIdentifierIndex(index);
    result->setEnabled(enabled);
    return result;
}

// A configuration of model number 7 (or another), serial number "A1234"
// with zero bytes after it, with two enabled accessories at identifier
// indexes 0 and 9, a disabled one, an aperture and two bandwidths, one of
// them disabled.
QSharedPointer<Tovani::KVConfiguration>
configuration(int modelNumber = 7, QByteArray const &serial = "A1234", qint16 meterTypeCode = 0)
{
    KVImages::Meter meter;
    meter.serialNumber = serial;
    meter.model = "KV-410";
    meter.modelNumber = quint16(modelNumber);
    // The code is the last digit of the meter type: 0, 1 and 2 stand for types 100, 101 and 102,
    // as the rows of companions_data() pair them.
    meter.meterTypeCode = meterTypeCode;
    // The record is built from a whole image and then changed through its setters, so data()
    // afterwards returns the image with the accessories, apertures and bandwidths in it.
    auto record = QSharedPointer<Tovani::KVConfiguration>::create(KVImages::configuration(meter));
    record->setAccessories({ element<Tovani::KVAccessory>("Lens", 0, true),
                             element<Tovani::KVAccessory>("Diffuser", 9, true),
                             element<Tovani::KVAccessory>("Spare", 3, false) });
    record->setApertures({ element<Tovani::KVAperture>("1 deg", 1, true),
                           element<Tovani::KVAperture>("Off", 2, false) });
    record->setBandwidths({ element<Tovani::KVBandwidth>("5 nm", 0, true),
                            element<Tovani::KVBandwidth>("10 nm", 1, false) });
    return record;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without it. A failed QVERIFY or QCOMPARE returns from the slot at once, so
// later steps may rely on earlier checks. Every test makes its own temporary folders, which remove
// themselves; only the factory is shared.
class TestDataFiles : public QObject
{
    Q_OBJECT

    KVColorimeterFactory m_factory;

private slots:
    // Qt Test calls this slot once before all the others, so the set-up is in place when the first
    // _data slot builds its images.
    void initTestCase() { SondrelTesting::initialize(); }

    // The folder and the file are named by the model number
    // and the serial number up to its first zero byte; the file holds the
    // image byte for byte.
    void configurationAlone()
    {
        QTemporaryDir target;
        auto const record = configuration();
        // The serial number starts at byte 10 of the image. Seven bytes are compared, the five
        // characters and two zeros, to show that the field really is padded and that the names
        // below must stop at the first zero.
        QCOMPARE(record->data().mid(10, 7), QByteArray("A1234\0\0", 7));
        // The list starts with one entry so that a change would show: the save has to leave it at
        // size 1, while the load further down has to empty it.
        DataList data { QSharedPointer<Tovani::KVReferenceData>::create(QByteArray()) };
        // The last argument asks for the companions. With false the tree holds the folder and the
        // configuration file and nothing else.
        QVERIFY(m_factory.saveConfiguration(record, QDir(target.path()), data, false));
        QCOMPARE(tree(target.path()), QStringList({ "7A1234", "7A1234/7A1234.kvconfig" }));
        // The record is read after the save, so the file is compared with the image as the save
        // left it.
        QCOMPARE(contents(target.filePath("7A1234/7A1234.kvconfig")), record->data());
        // The stamp is checked against the present with a minute to spare, since the save and the
        // check do not fall in the same instant.
        QVERIFY(record->timeStamp().secsTo(QDateTime::currentDateTime()) < 60);
        QCOMPARE(data.size(), 1); // the list is not used
        // The file reads back as the same image.
        auto const again = m_factory.loadConfiguration("KV-410", data,
                                                       target.filePath("7A1234/7A1234.kvconfig"));
        QVERIFY(again);
        QVERIFY(data.isEmpty());
        QCOMPARE(again->data(), record->data());
    }

    // The companions, accessories "kvacc01" and "kvacc10",
    // bandwidth "kvbw1"; disabled accessories and apertures get no file, a
    // disabled bandwidth does; no wavelength or lookup file but for meter
    // type 102.
    void companions_data()
    {
        QTest::addColumn<int>("meterTypeCode");
        QTest::addColumn<QStringList>("extensions");
        // Accessories and apertures carry two digits, bandwidths one, each the index plus one:
        // indexes 0 and 9 give "kvacc01" and "kvacc10", aperture index 1 gives "kvape02". The
        // disabled accessory at index 3 would be "kvacc04" and the disabled aperture at index 2
        // "kvape03"; neither may appear. The list is kept in sorted order because companions()
        // sorts what it finds.
        QStringList const common { "kvacc01", "kvacc10",  "kvape02",  "kvbw1",
                                   "kvbw2",   "kvchroma", "kvconfig", "kvsystem" };
        QTest::newRow("type 100") << 0 << common;
        QTest::newRow("type 101") << 1 << common;
        QStringList spectral = common;
        spectral << "kvlookup"
                 << "kvwav";
        // The two additions go in at the end, but "kvlookup" belongs between "kvconfig" and
        // "kvsystem". Without the sort the comparison would fail on order alone.
        spectral.sort();
        QTest::newRow("type 102") << 2 << spectral;
    }

    void companions()
    {
        QFETCH(int, meterTypeCode);
        QFETCH(QStringList, extensions);
        QTemporaryDir target;
        auto const record = configuration(7, "A1234", qint16(meterTypeCode));
        DataList data;
        QVERIFY(m_factory.saveConfigurationFiles(record, QDir(target.path()), data, true));
        QStringList found;
        for (QString const &file : QDir(target.filePath("7A1234")).entryList(QDir::Files)) {
            QVERIFY2(file.startsWith("7A1234."), qPrintable(file));
            // The prefix "7A1234." checked just above is seven characters long, so mid(7) leaves
            // the bare extension: "7A1234.kvacc01" becomes "kvacc01".
            found << file.mid(7);
        }
        found.sort();
        QCOMPARE(found, extensions);

        // The companion is read back from its bytes on disk. Its name, identifier and serial
        // number must come from the configuration it was saved with, here from the first
        // accessory, at index 0.
        Tovani::KVAccessoryRadiometricCorrection const lens(
            contents(target.filePath("7A1234/7A1234.kvacc01")));
        QCOMPARE(lens.name(), QStringLiteral("Lens"));
        QCOMPARE(lens.identifier(), record->accessories().first()->identifier());
        QCOMPARE(lens.serialNumber().left(5), QByteArray("A1234"));
        // "kvbw2" belongs to the bandwidth at index 1, the disabled one, so this also shows that
        // its file is filled in properly and not merely present.
        Tovani::KVBandwidthRadiometricCorrection const slit(
            contents(target.filePath("7A1234/7A1234.kvbw2")));
        QCOMPARE(slit.name(), QStringLiteral("10 nm"));
        if (meterTypeCode == 2) {
            Tovani::KVWavelengthCorrection const wavelength(
                contents(target.filePath("7A1234/7A1234.kvwav")));
            QCOMPARE(wavelength.firstUsablePixel(), 3);
            // The upper limit is worked out from the sensor length stored in the same file, so the
            // check holds for any number of elements.
            QCOMPARE(wavelength.lastUsablePixel(), wavelength.sensorElements() - 3);
        }
    }

    // The head correction of the dark-offset family limits the dark
    // offsets (range 3 keeps 4300 and 1000); other models leave them 0.
    void systemCorrection_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("lastMaximum");
        // The first two limits hold for ranges 0 to 2, and the last column replaces the maximum in
        // range 3 only. There the minimum stays 4300 while the maximum is 1000, so code that uses
        // these values must not assume that the minimum is the smaller one.
        QTest::newRow("KV-410") << 410 << 4300 << 4300 << 1000;
        QTest::newRow("KV-420") << 420 << 4300 << 4300 << 1000;
        QTest::newRow("KV-430") << 430 << 4300 << 4300 << 1000;
        QTest::newRow("KV-510") << 510 << 4300 << 4300 << 1000;
        QTest::newRow("KV-520") << 520 << 0 << 0 << 0;
        QTest::newRow("KV-550") << 550 << 0 << 0 << 0;
    }

    void systemCorrection()
    {
        QFETCH(int, modelNumber);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, lastMaximum);
        QTemporaryDir target;
        // Only the model number changes from row to row. configuration() writes the model text
        // "KV-410" every time, so the expected offsets have to follow from the number and not from
        // the text.
        auto const record = configuration(modelNumber);
        DataList data;
        QVERIFY(m_factory.saveConfiguration(record, QDir(target.path()), data, true));
        QString const base = QString::number(modelNumber) + "A1234";
        Tovani::KVSystemCorrection const system(
            contents(target.filePath(base + '/' + base + ".kvsystem")));
        QCOMPARE(system.modelNumber(), modelNumber);
        // All twelve pairs of three filters and four ranges are checked, so a limit filled in for
        // just one filter would be noticed.
        for (short filter = 0; filter < 3; ++filter) {
            auto const type = Colorimeter::FilterType(filter);
            for (short range = 0; range < 4; ++range) {
                QCOMPARE(int(system.minimumOffset(range, type)), minimum);
                QCOMPARE(int(system.maximumOffset(range, type)),
                         range == 3 ? lastMaximum : maximum);
            }
        }
    }

    // Serial numbers that would name other folders are cleaned as every
    // file name from a meter is: the files land in a folder inside the
    // target named by the cleaned text, and nothing escapes it.
    void hostileSerialNumbers_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("base");
        // Each dot, slash and backslash turns into one underscore and the model number goes in
        // front: "../x" has three such characters, giving "7" + "___x". Nothing is dropped or
        // merged, so the length of the serial number is kept.
        QTest::newRow("parent") << QByteArray("../x") << "7___x";
        QTest::newRow("absolute") << QByteArray("/tmp/x") << "7_tmp_x";
        QTest::newRow("dots") << QByteArray("..") << "7__";
        // In the source each backslash is doubled. The serial number itself is seven characters,
        // six of which are replaced, hence six underscores before the "y".
        QTest::newRow("backslash") << QByteArray("..\\..\\y") << "7______y";
    }

    void hostileSerialNumbers()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, base);
        // The target lies one level down in a folder that holds nothing else. A path that climbed
        // out by one step would leave an entry beside "target", where the listing below would find
        // it.
        QTemporaryDir outer;
        QString const target = outer.filePath("target");
        QVERIFY(QDir().mkpath(target));
        auto const record = configuration(7, serial);
        DataList data;
        QVERIFY(m_factory.saveConfiguration(record, QDir(target), data, true));
        QStringList const inside = tree(target);
        QVERIFY(inside.contains(base + '/' + base + ".kvconfig"));
        // The tree includes the folder itself, so both the folder name and every file path must
        // begin with the cleaned text.
        for (QString const &path : inside)
            QVERIFY2(path.startsWith(base), qPrintable(path));
        // Nothing beside the target folder.
        QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({ "target" }));

        // Reference tables are saved by another method of the factory, so the same serial numbers
        // are tried there too. Only the outer folder is examined this time.
        auto reference = QSharedPointer<Tovani::KVReferenceData>::create(
            Tovani::KVReferenceData(QByteArray()).data());
        reference->setSerialNumber(serial);
        QVERIFY(m_factory.saveReferenceData(reference, QDir(target)));
        QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({ "target" }));
    }

    // The folder cannot be made (a file has its name): false, nothing
    // written. A companion that cannot be written: false, the others are.
    void writeFailures()
    {
        QTemporaryDir target;
        // A plain file takes the name that the instrument folder needs, so the folder cannot be
        // created. The file must still hold its text afterwards.
        QVERIFY(write(target.filePath("7A1234"), "in the way"));
        DataList data;
        QVERIFY(!m_factory.saveConfiguration(configuration(), QDir(target.path()), data, false));
        QCOMPARE(contents(target.filePath("7A1234")), QByteArray("in the way"));

        QTemporaryDir second;
        // A folder named like the chroma companion makes that one file impossible to write,
        // whatever rights the user running the test has. mkpath() also creates the instrument
        // folder, so the save has to cope with one that already exists.
        QVERIFY(QDir().mkpath(second.filePath("7A1234/7A1234.kvchroma")));
        // One failed companion makes the whole result false, but it must not stop the rest: the
        // configuration, the system correction and the first bandwidth are still looked for below.
        QVERIFY(!m_factory.saveConfiguration(configuration(), QDir(second.path()), data, true));
        QVERIFY(QFile::exists(second.filePath("7A1234/7A1234.kvconfig")));
        QVERIFY(QFile::exists(second.filePath("7A1234/7A1234.kvsystem")));
        QVERIFY(QFile::exists(second.filePath("7A1234/7A1234.kvbw1")));

        QVERIFY(!m_factory.saveConfiguration(QSharedPointer<Meter::IMeterConfiguration>(),
                                             QDir(target.path()), data, true));
        QVERIFY(
            !m_factory.saveConfigurationArchive(configuration(), QDir(second.path()), data, true));
        QVERIFY(!m_factory.saveReferenceData(QSharedPointer<Meter::IMeterReferenceData>(),
                                             QDir(target.path())));
        QTemporaryDir blocked;
        // Tables made from an empty array have model number 0 and no serial text, so their folder
        // would be called "0". A file of that name blocks it.
        QVERIFY(write(blocked.filePath("0"), "in the way"));
        QVERIFY(!m_factory.saveReferenceData(
            QSharedPointer<Tovani::KVReferenceData>::create(QByteArray()), QDir(blocked.path())));
    }

    // A disk that fills up (the file-size limit stands for it) fails the
    // save and keeps every image that was there byte for byte.
    void fullDiskKeepsTheImages()
    {
        QTemporaryDir target;
        DataList data;
        QVERIFY(m_factory.saveConfiguration(configuration(), QDir(target.path()), data, true));
        QHash<QString, QByteArray> before;
        // Hidden files are included here and in the second walk, so a temporary file left behind
        // by the failed save would be counted as well.
        QDirIterator it(target.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString const path = it.next();
            before.insert(path, contents(path));
        }
        // With nothing recorded, the comparison below would pass without testing anything.
        QVERIFY(!before.isEmpty());
        // Declared outside the block so that the result outlives the limit. The comparisons run
        // after the limit object is gone.
        bool saved = true;
        {
            // The limit lies far below the size of a configuration image, whose end marker alone
            // sits at 9212, so the second save cannot finish its files.
            Testing::FileSizeLimit limit(64);
            // Where the limit cannot be set, the save would succeed and prove nothing, so the test
            // stops here.
            QVERIFY(limit.isActive());
            saved = m_factory.saveConfiguration(configuration(), QDir(target.path()), data, true);
        }
        QVERIFY(!saved);
        int files = 0;
        QDirIterator after(target.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (after.hasNext()) {
            QString const path = after.next();
            // For a path not seen before, value() returns an empty array. A new file with bytes in
            // it fails here; a new empty one would pass and is caught by the count below, as is an
            // image that has disappeared.
            QCOMPARE(contents(path), before.value(path));
            ++files;
        }
        QCOMPARE(files, before.size());
    }

    // Bad input: nothing but a whole image of the right kind is read.
    void configurationReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QByteArray const good = configuration()->data();
        QTest::newRow("image") << good << true;
        QTest::newRow("one byte short") << good.left(good.size() - 1) << false;
        QTest::newRow("one byte long") << good + QByteArray(1, '\0') << false;
        QTest::newRow("twice") << good + good << false;
        QByteArray marker = good;
        // The image is 9216 bytes long and the marker takes the last four. Clearing one of its
        // bytes leaves the length right, so the reader has to look at the marker itself.
        marker[marker.size() - 4] = 0; // the end marker at 9212
        QTest::newRow("no marker") << marker << false;
        QByteArray length = good;
        // Size and end marker stay correct and only the first byte differs, which isolates the
        // check of the length word.
        length[0] = 1;
        QTest::newRow("wrong length word") << length << false;
        QTest::newRow("reference tables") << Tovani::KVReferenceData(QByteArray()).data() << false;
        // An empty file is refused, unlike an empty path, which gives a new record in
        // pathsThatNameNoImage().
        QTest::newRow("empty") << QByteArray() << false;
    }

    void configurationReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QTemporaryDir folder;
        QString const path = folder.filePath("file.kvconfig");
        QVERIFY(write(path, bytes));
        DataList data { QSharedPointer<Tovani::KVReferenceData>::create(QByteArray()) };
        auto const record = m_factory.loadConfiguration("KV-410", data, path);
        // The list was filled beforehand and must be empty after a failed load too, so a caller
        // never keeps the companions of an earlier configuration.
        QVERIFY(data.isEmpty());
        QCOMPARE(bool(record), read);
        if (read)
            QCOMPARE(record->data(), bytes);
    }

    void referenceReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QByteArray const good = KVImages::referenceData();
        QTest::newRow("image") << good << true;
        // This cuts the image off in the middle, while the next row adds a single byte; both must
        // be refused.
        QTest::newRow("short") << good.left(6000) << false;
        QTest::newRow("long") << good + "x" << false;
        QTest::newRow("configuration") << configuration()->data() << false;
    }

    void referenceReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QTemporaryDir folder;
        QString const path = folder.filePath("file.kvtables");
        QVERIFY(write(path, bytes));
        auto const record = m_factory.loadReferenceData("KV-410", path);
        QCOMPARE(bool(record), read);
        // The general loader must agree with the special one on every row. It is passed 0, the
        // number dataKinds() ties to "kvconfig", yet the result is expected to be reference
        // tables.
        auto const data = m_factory.loadData(0, "KV-410", path);
        QCOMPARE(bool(data), read);
        if (read) {
            QCOMPARE(record->data(), bytes);
            QVERIFY(dynamic_cast<Tovani::KVReferenceData *>(data.data()));
            // Written back into the instrument's folder as it was read.
            QTemporaryDir target;
            QVERIFY(m_factory.saveReferenceData(record, QDir(target.path())));
            // Both saves go to the same target folder, so the second meets what the first left
            // there. The bytes compared below are those present after both.
            QVERIFY(m_factory.saveData(2, data, QDir(target.path())));
            // The expected name is built the way the configuration's is: model number, then the
            // serial number up to its first zero byte. The image must contain such a zero, since
            // indexOf() gives -1 without one.
            QString const base = QString::number(record->modelNumber())
                + QString::fromLatin1(record->serialNumber().left(
                    record->serialNumber().indexOf('\0')));
            QCOMPARE(contents(target.filePath(base + '/' + base + ".kvtables")), bytes);
        }
    }

    // A folder, a missing file and a named file that is gone give nothing;
    // only an empty path gives a new empty record.
    void pathsThatNameNoImage()
    {
        QTemporaryDir folder;
        DataList data;
        QVERIFY(!m_factory.loadConfiguration("KV-410", data, folder.path()));
        QVERIFY(!m_factory.loadConfiguration("KV-410", data, folder.filePath("missing.kvconfig")));
        // An empty path means "no file chosen" and yields a record whose isEmpty() is true. The
        // two calls above return null, so a caller can tell a new record from a failed load.
        auto const fresh = m_factory.loadConfiguration("KV-410", data, QString());
        QVERIFY(fresh);
        QVERIFY(fresh->isEmpty());
        QVERIFY(dynamic_cast<Tovani::KVConfiguration *>(fresh.data()));

        QVERIFY(!m_factory.loadReferenceData("KV-410", folder.path()));
        QVERIFY(!m_factory.loadReferenceData("KV-410", folder.filePath("missing.kvtables")));
        QVERIFY(m_factory.loadReferenceData("KV-410", QString()));
        QVERIFY(!m_factory.loadFirmware(folder.path()));
        QVERIFY(!m_factory.loadFirmware(folder.filePath("missing.kvos")));
        // Firmware differs from the two record kinds above: an empty path gives null here as well.
        QVERIFY(!m_factory.loadFirmware(QString()));
    }

    // A complete package and any file up to the largest raw firmware are
    // packages; a file of another length beyond that is none.
    void firmwareReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("raw");
        Tovani::KVFirmwarePackage package;
        package.setMajorVersion(1);
        package.setMinorVersion(7);
        package.setRevision("a");
        package.setPayload(QByteArray(1000, 'f'), false);
        QTest::newRow("package") << package.data() << true << false;
        QTest::newRow("raw") << QByteArray(12345, 'r') << true << true;
        // This row and the next sit on either side of the limit: 124671 bytes are still taken as
        // raw firmware, one byte more is not.
        QTest::newRow("largest raw") << QByteArray(124671, 'r') << true << true;
        QTest::newRow("too long for raw") << QByteArray(124672, 'r') << false << false;
        // One extra byte spoils the length of a package, and the result is not taken as raw
        // either. A package with only 1000 bytes of payload is thus already longer than the raw
        // limit, and the two forms cannot be confused by size.
        QTest::newRow("longer than a package") << package.data() + "x" << false << false;
    }

    void firmwareReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(bool, raw);
        QTemporaryDir folder;
        QString const path = folder.filePath("firmware.kvos");
        QVERIFY(write(path, bytes));
        auto const package = m_factory.loadFirmware(path);
        QCOMPARE(bool(package), read);
        if (!read)
            return;
        // The raw flag has to come from the file's content and length, as every row uses the same
        // file name.
        QCOMPARE(package->isRaw(), raw);
        QString const copy = folder.filePath("copy.kvos");
        QVERIFY(m_factory.saveFirmware(package, copy));
        QCOMPARE(contents(copy), package->data());
        // A folder cannot be opened as a file for writing, so the save must report false.
        QVERIFY(!m_factory.saveFirmware(package, folder.path()));
        QVERIFY(!m_factory.saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage>(), copy));
    }

    void dataKinds()
    {
        QCOMPARE(m_factory.dataExtension(0), QStringLiteral("kvconfig"));
        QCOMPARE(m_factory.dataExtension(1), QStringLiteral("kvsystem"));
        QCOMPARE(m_factory.dataExtension(2), QStringLiteral("kvtables"));
        QCOMPARE(m_factory.dataExtension(3), QStringLiteral("kvlookup"));
        QCOMPARE(m_factory.dataExtension(4), QStringLiteral("kvsetup"));
        // Kinds run from 0 to 4. A number on either side gives an empty extension.
        QVERIFY(m_factory.dataExtension(5).isEmpty());
        QVERIFY(m_factory.dataExtension(-1).isEmpty());

        QVERIFY(dynamic_cast<Tovani::KVConfiguration *>(m_factory.newData(0).data()));
        QVERIFY(dynamic_cast<Tovani::KVSystemConfiguration *>(m_factory.newData(1).data()));
        QVERIFY(dynamic_cast<Tovani::KVReferenceData *>(m_factory.newData(2).data()));
        QVERIFY(dynamic_cast<Tovani::KVLookupData *>(m_factory.newData(3).data()));
        // Kind 4 has the extension "kvsetup" but no record to create, so callers must expect null
        // even for a number that has an extension.
        QVERIFY(!m_factory.newData(4));
        QVERIFY(!m_factory.newData(9));

        // The null entry in front must be passed over without being used. Two configurations
        // follow the tables so that the choice between equals can be seen.
        DataList list { QSharedPointer<Meter::IMeterData>(), m_factory.newData(2),
                        m_factory.newData(0), m_factory.newData(0) };
        // Shared pointers compare by address, so this demands the very object at position 2, the
        // first of the two configurations, and not the equal one at position 3.
        QCOMPARE(m_factory.retrieveMeterData(0, list), list.at(2));
        QCOMPARE(m_factory.retrieveMeterData(2, list), list.at(1));
        // The list has no lookup data, and kind 4 has no record at all; both must give null.
        QVERIFY(!m_factory.retrieveMeterData(3, list));
        QVERIFY(!m_factory.retrieveMeterData(4, list));
    }
};

// The class is declared in this source file with Q_OBJECT, so the generated moc code has to be
// included here, after the full declaration.
VISTREL_TEST(TestDataFiles)
#include "tst_datafiles.moc"
