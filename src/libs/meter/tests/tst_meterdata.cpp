/*
 * Pins down what the meter data interfaces do by themselves, through two small subclasses that
 * override a few methods with fixed answers. The configuration and setup tests look at default
 * values, interface casts and signal arguments. The correction-factor tests look at the modified
 * flag and at saveData, which writes below a temporary folder that is removed when the test ends.
 * They look at the disk as well as the return value, because saveData can succeed without writing.
 */
#include <meter/imeterconfiguration.h>
#include <meter/imetercorrectionfactors.h>
#include <meter/imetersetup.h>
#include <meter/safefilename.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Overrides just these five methods, so the meter type, model, time stamp and due period read in
// the test come from the base classes.
class MeterDataConfiguration : public Meter::IMeterConfigurationEditor
{
public:
    bool isEmpty() const override { return true; }
    short dataVersion() const override { return 0; }
    short dataIdentifier() const override { return 0; }
    void setDataVersion(short) override { }
    void setDataIdentifier(short) override { }
};

// save reports success without touching the disk; the files in these tests come from the inherited
// saveData.
class Factors : public Meter::IMeterCorrectionFactors
{
public:
    int type() const override { return 7; }
    bool reset() override { return true; }
    bool load() override { return true; }
    Meter::CorrectionSaveOutcome save(QDir const &) override
    {
        return Meter::CorrectionSaveOutcome::saved();
    }
};

// A missing file and an empty one both give an empty array, so the tests compare with non-empty
// content.
QByteArray readFile(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMeterData : public QObject
{
    Q_OBJECT

private slots:
    void configurationEditorDefaults()
    {
        MeterDataConfiguration configuration;
        QCOMPARE(configuration.meterType(), short(0));
        QCOMPARE(configuration.calibrationDuePeriod(), 0.0);
        // The base refuses data and, below, ignores the model it is given.
        QVERIFY(!configuration.setData(QByteArray(8, 'x')));
        QVERIFY(configuration.timeStamp().isNull());
        configuration.setModel("KV-410");
        QVERIFY(configuration.model().isEmpty());

        QObject *object = &configuration;
        QVERIFY(qobject_cast<Meter::IMeterConfiguration *>(object));
        QVERIFY(qobject_cast<Meter::IMeterDataEditor *>(object));
        // Asks by the interface's id string instead of a C++ type. The class has no Q_OBJECT of
        // its own, so the answer comes from its bases.
        QVERIFY(object->qt_metacast(Meter_IMeterConfiguration_iid));
    }

    void setupChangedCarriesSection()
    {
        Meter::IMeterSetup setup;
        QSignalSpy spy(&setup, &Meter::IMeterSetup::changed);
        setup.setChanged(3);
        // Emitting without an argument sends the default, 0, while setChanged passes its section
        // on.
        emit setup.changed();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
        QCOMPARE(spy.at(1).at(0).toInt(), 0);
        QVERIFY(setup.isEmpty());
    }

    void modifiedFlag()
    {
        Factors factors;
        QVERIFY(!factors.isModified());
        // Set twice and cleared once: this is a flag, not a count of changes.
        factors.setModified(true);
        factors.setModified(true);
        QVERIFY(factors.isModified());
        factors.setModified(false);
        QVERIFY(!factors.isModified());
    }

    void saveDataCreatesFolderAndKeepsExistingFile()
    {
        QTemporaryDir dir;
        Factors factors;
        QString const folder = dir.filePath(QStringLiteral("a/b"));
        // Empty data is refused before the folder is made, so a failed save leaves no empty
        // folders behind.
        QVERIFY(!factors.saveData(QByteArray(), folder, QStringLiteral("x.bin"), true));
        QVERIFY(!QDir(folder).exists());
        QVERIFY(!factors.saveData("data", QString(), QStringLiteral("x.bin"), true));

        QVERIFY(factors.saveData("first", folder, QStringLiteral("x.bin"), false));
        QCOMPARE(readFile(folder + QStringLiteral("/x.bin")), QByteArray("first"));
        // With overwriting off, an existing file counts as success, yet "second" is never written.
        // A true result therefore does not prove that the data is on disk.
        QVERIFY(factors.saveData("second", folder, QStringLiteral("x.bin"), false));
        QCOMPARE(readFile(folder + QStringLiteral("/x.bin")), QByteArray("first"));
        QVERIFY(factors.saveData("third", folder, QStringLiteral("x.bin"), true));
        QCOMPARE(readFile(folder + QStringLiteral("/x.bin")), QByteArray("third"));
    }

    void saveDataRefusesNamesLeavingTheFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent") << QStringLiteral("../escape.bin");
        QTest::newRow("dots") << QStringLiteral("..");
        QTest::newRow("subfolder") << QStringLiteral("sub/escape.bin");
        // A backslash separates folders on Windows only, but the name has to be refused on other
        // systems too.
        QTest::newRow("backslash") << QStringLiteral("..\\escape.bin");
        QTest::newRow("empty") << QString();
    }

    void saveDataRefusesNamesLeavingTheFolder()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        QString const folder = dir.filePath(QStringLiteral("target"));
        Factors factors;
        // Overwriting is allowed and the data is not empty, so the refusal can only come from the
        // name. "../escape.bin" would land beside the target folder, which is where the next check
        // looks.
        QVERIFY(!factors.saveData("data", folder, fileName, true));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escape.bin"))));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/sub/escape.bin")));
    }

    // The one rule for the folder under which the instruments' files go:
    // absolute and not a root, also once ".." and blanks are read.
    void usableStorageFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("usable");
        QTest::newRow("absolute") << QStringLiteral("/home/user/Brenvale") << true;
        // A separator at the end does not turn a folder into a root.
        QTest::newRow("trailing separator") << QStringLiteral("/data/") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << false;
        QTest::newRow("relative") << QStringLiteral("Brenvale") << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("root") << QStringLiteral("/") << false;
        // Read through its "..", this path is "/", so a comparison of the text as typed would miss
        // it.
        QTest::newRow("root through dots") << QStringLiteral("/data/..") << false;
    }

    void usableStorageFolders()
    {
        QFETCH(QString, folder);
        QTEST(Meter::isUsableStorageFolder(folder), "usable");
    }
};

VISTREL_TEST(TestMeterData)
#include "tst_meterdata.moc"
