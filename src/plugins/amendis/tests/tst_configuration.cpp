/*
 * Checks the INI text that ConfigurationMode makes from an instrument configuration and its
 * reference data. Two builders give fresh fake sources, textOf turns them into text, and readIni
 * parses the result so that tests can look up groups and keys or compare whole files. Later tests
 * put the same fakes into an archive, hand it to a workspace, and drive the mode's display, Reset
 * and Save from there. The golden files and the literals in the tests both depend on the builders'
 * values, so a value changed there has to be changed in all three places.
 */
#include "amendistesting.h"
#include "fakeconfiguration.h"

#include <amendis/factorsworkspace/configurationmode.h>
#include <amendis/factorsworkspace/correctionfactorsworkspace.h>

#include <tovani/archive/kvarchive.h>
#include <tovani/records/kvconfiguration.h>

#include <testsupport/filechooseranswers.h>
#include <testsupport/testregistry.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace AmendisTesting;
using Amendis::ConfigurationMode;

namespace {

QSharedPointer<FakeElement> element(QString name, short id, bool enabled = true)
{
    // Only name, id and the enabled flag are set here. Whatever a caller does not assign
    // afterwards keeps the default of FakeElement and still reaches the text.
    return QSharedPointer<FakeElement>::create(name, id, enabled);
}

// The configuration of the golden files.
QSharedPointer<FakeConfiguration> goldenConfiguration()
{
    // A new object at each call, so a test may change the owner, serial number, due period or
    // lists of its copy without any effect on other tests or on a second text made for comparison.
    auto const c = QSharedPointer<FakeConfiguration>::create();
    auto lens = element("Lens", 10);
    lens->radiometric = Spectrane::RadiometricType(2);
    lens->photometric = 3;
    lens->sync = true;
    auto diffuser = element("Diffuser", 12);
    diffuser->accessoryType = Colorimeter::AddonAccessory;
    diffuser->radiometric = Spectrane::RadiometricType(1);
    diffuser->photometric = 4;
    // The disabled element stands between two enabled ones on purpose. It shows that groups are
    // numbered by list position: the text must hold Accessory_0 and Accessory_2 with a count of 3,
    // not a closed-up Accessory_1.
    c->accessoryList = { lens, element("Hood", 11, false), diffuser };
    auto spot = element("Spot", 20);
    spot->place = 5;
    auto wide = element("Wide", 21);
    wide->place = 6;
    c->apertureList = { spot, wide };
    // Filters differ from the other elements: their id is 0 and the number that tells them apart
    // goes into dataId. The type is cast from a plain number, so the lists below can pair a
    // position with any code.
    auto const filter = [](QString name, short dataId, int type, bool enabled = true) {
        auto made = element(name, 0, enabled);
        made->version = 2;
        made->dataId = dataId;
        made->filter = Colorimeter::FilterType(type);
        return made;
    };
    // There is no F3, so from the fourth entry on, name and position part: F4 sits at index 3 and
    // F5 at index 4. Type 4 at index 3 is expected as FilterType -1, and type 5 at index 4 as 4.
    // F2 is disabled and gives no group Filter_2.
    c->filterList = { filter("F0", 30, 0), filter("F1", 31, 1), filter("F2", 32, 2, false),
                      filter("F4", 34, 4), filter("F5", 35, 5) };
    // Only list 0 is filled. The second gain set therefore has nothing to show, and its summary
    // group is expected with a count of 0 and no Gain2_0.
    c->rangeLists.insert(0, { element("R0", 40), element("R1", 41) });
    // The part after the colon becomes the key in the control-unit group, with spaces taken out:
    // "0:Fiber 2017" is expected as Fiber2017=1, while the hyphen in RS-232 stays.
    c->enabledOptions = QStringList { "1:USBEnabled", "1:SDEnabled", "0:RS-232", "0:Fiber 2017" };
    c->optionValues
        = { { "1:RAMSize", 512 }, { "1:FLASHSize", 2048 }, { "1:MaximumMeasurementsInFLASH", -1 } };
    // The times are in seconds and the text gives microseconds: min0/0 at 0.0015 is expected as a
    // MinimumExposureTime of 1500.
    c->exposureTimes
        = { { "min0/0", 0.0015 }, { "max0/0", 5.0 }, { "min1/0", 0.001 }, { "max1/0", 2.5 },
            { "min0/1", 0.002 },  { "max0/1", 1.0 }, { "min1/1", 0.003 }, { "max1/1", 2.0 } };
    return c;
}

// The reference data of the golden files: an illuminant at x 0.5, y 0.31256.
QSharedPointer<FakeReferenceData> goldenReferenceData()
{
    auto const r = QSharedPointer<FakeReferenceData>::create();
    // The first source has four different components, so a swapped pair shows up in the text. The
    // second is disabled: it counts towards the total of 3 but gets no group of its own.
    r->factorySources = {
        QSharedPointer<FakeSource>::create("Incandescent", 1,
                                           Spectrane::Tristimulus(1.0, 0.25, 0.5, 1.5)),
        QSharedPointer<FakeSource>::create("Fluorescent", 2, Spectrane::Tristimulus(1.0, 1.0, 1.0),
                                           false),
        QSharedPointer<FakeSource>::create("Daylight", 3,
                                           Spectrane::Tristimulus(2.0, 0.0, 1.0, 0.75)),
    };
    // Eleven sources, so that the last index has two digits and the group name
    // UserCalibrationSource_10 is covered.
    for (int i = 0; i < 11; ++i)
        r->userSources << QSharedPointer<FakeSource>::create(
            QStringLiteral("User %1").arg(i), short(20 + i), Spectrane::Tristimulus(1.0, 1.0, 1.0));
    double const x = 0.5;
    double const y = 0.31256;
    // Tristimulus values worked back from the chromaticity with Y set to 1: X is 0.5 / 0.31256,
    // about 1.5997, and Z is 0.18744 / 0.31256, about 0.5997. Their sum is 1 / y, so dividing X
    // and Y by it gives 0.5 and 0.31256 again.
    r->illuminants = { QSharedPointer<FakeIlluminant>::create(
        "D50", "d50.csv", Spectrane::Tristimulus(x / y, 1.0, (1.0 - x - y) / y)) };
    r->phosphors = { QSharedPointer<FakePhosphor>::create("sRGB") };
    return r;
}

QString golden(QString const &name)
{
    // The folder comes from a compile-time string joined to the path, so the tests find the golden
    // files whatever the working folder is. That matters because one test changes the working
    // folder.
    return QString::fromUtf8(readFile(QStringLiteral(TEST_SOURCE_DIR "/tests/golden/") + name));
}

QString textOf(ConfigurationMode::Configuration const &configuration,
               ConfigurationMode::ReferenceData const &reference = {})
{
    // A reported error does not stop the helper: it goes to the log and the text is returned as it
    // is. The caller's comparison then fails with the reason printed just before it.
    QString error;
    QString const text = ConfigurationMode::configurationText(configuration, reference, &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// An archive that holds a configuration and reference data of a case.
QSharedPointer<FakeArchive> archiveOf(ConfigurationMode::Configuration const &configuration,
                                      ConfigurationMode::ReferenceData const &reference = {})
{
    // The archive holds the caller's own object, not a copy. A test can therefore change the
    // configuration after the archive was set, as resetAsksFirst does, and a later rebuild sees
    // the change.
    auto const archive = FakeArchive::create();
    archive->config = configuration;
    archive->reference = reference;
    return archive;
}

} // namespace

// The instrument configuration INI text: its groups and keys against golden
// files worked out by hand and read back by the tests' own reader, values
// that are no plain copies (times, codes, truncations), names that try to
// add groups, and the configuration mode that shows and saves the text.
class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void textMatchesTheGoldenFiles_data()
    {
        QTest::addColumn<bool>("configuration");
        QTest::addColumn<bool>("reference");
        QTest::addColumn<QString>("file");
        QTest::newRow("both") << true << true << "instrument.ini";
        QTest::newRow("configuration only") << true << false << "configuration-only.ini";
        QTest::newRow("reference data only") << false << true << "reference-only.ini";
        // With no source at all the expected text is empty, so the row names no file and the test
        // reads none.
        QTest::newRow("neither") << false << false << QString();
    }

    void textMatchesTheGoldenFiles()
    {
        QFETCH(bool, configuration);
        QFETCH(bool, reference);
        QFETCH(QString, file);
        QString const text
            = textOf(configuration ? goldenConfiguration() : ConfigurationMode::Configuration(),
                     reference ? goldenReferenceData() : ConfigurationMode::ReferenceData());
        QString const expected = file.isEmpty() ? QString() : golden(file);
        // Names the first line that differs before QCOMPARE fails, since two long texts are hard
        // to compare in its message. QStringList::value gives an empty string past the end, which
        // lets the loop run to the length of the longer text: with 10 lines against 12, index 10
        // compares "" with the eleventh expected line.
        if (text != expected) {
            QStringList const got = text.split('\n');
            QStringList const want = expected.split('\n');
            for (int i = 0; i < qMax(got.size(), want.size()); ++i) {
                if (got.value(i) != want.value(i)) {
                    qWarning("line %d: got \"%s\", expected \"%s\"", i + 1,
                             qPrintable(got.value(i)), qPrintable(want.value(i)));
                    break;
                }
            }
        }
        QCOMPARE(text, expected);
        // The same text twice from the same source.
        QCOMPARE(textOf(configuration ? goldenConfiguration() : ConfigurationMode::Configuration(),
                        reference ? goldenReferenceData() : ConfigurationMode::ReferenceData()),
                 text);
        IniText const ini = readIni(text);
        QVERIFY2(ini.errors.isEmpty(), qPrintable(ini.errors.join('\n')));
        // Each source brings its own groups, so one group from each tells whether that half was
        // written. The row's flags serve directly as the expected answers.
        QCOMPARE(ini.names().contains("Head_Configuration"), configuration);
        QCOMPARE(ini.names().contains("RGBPhosphors_Configuration"), reference);
    }

    // The values of the general, head and control-unit groups, read back:
    // scaled times are microseconds truncated toward zero (249 us, stored as
    // seconds, gives 248), and the head group cuts its three sync times to
    // 16 bits (40000 reads -25536) while the auxiliary group does not.
    void generalAndHeadGroups()
    {
        IniText const ini = readIni(textOf(goldenConfiguration()));
        QVERIFY(ini.errors.isEmpty());
        IniSection const *general = ini.section("Configuration");
        // A group that is not in the text comes back as a null pointer. QVERIFY leaves the test
        // function when it fails, so the lookups below are not reached with one.
        QVERIFY(general);
        // The number of keys is checked besides their values, so a key added to or dropped from
        // the group fails even when no line here names it.
        QCOMPARE(general->keys.size(), 9);
        QCOMPARE(general->value("CalibrationDuePeriod"), QStringLiteral("500000"));
        QCOMPARE(general->value("SerialNo"), QStringLiteral("SN42"));
        QCOMPARE(general->value("SecondarySensor"), QStringLiteral("-1"));
        QCOMPARE(general->value("PrimarySensor"), QStringLiteral("1"));
        QCOMPARE(general->value("SubModelNo"), QStringLiteral("-2"));

        IniSection const *head = ini.section("Head_Configuration");
        IniSection const *aux = ini.section("Aux_Head_Configuration");
        IniSection const *control = ini.section("Control_Unit_Configuration");
        QVERIFY(head && aux && control);
        QCOMPARE(head->keys.size(), 63);
        QCOMPARE(aux->keys.size(), 31);
        QCOMPARE(control->keys.size(), 28);
        QCOMPARE(head->value("MinimumExposureTime"), QStringLiteral("1500"));
        // The low 16 bits of 40000 read as a signed number: 40000 - 65536 = -25536. The auxiliary
        // group keeps the full value, so the two groups cannot share one writer for this key
        // without a difference in how it is cut.
        QCOMPARE(head->value("SyncInTimeout"), QStringLiteral("-25536"));
        QCOMPARE(aux->value("SyncInTimeout"), QStringLiteral("40000"));
        QCOMPARE(head->value("SyncOutWidth"), QStringLiteral("248"));
        QCOMPARE(aux->value("SyncOutWidth"), QStringLiteral("248"));
        // 20000 fits into 16 signed bits, whose limit is 32767, so here both groups must agree.
        // The same holds for the width of 248 above, where only the truncation shows.
        QCOMPARE(head->value("SyncToStartDelay"), QStringLiteral("20000"));
        QCOMPARE(aux->value("SyncToStartDelay"), QStringLiteral("20000"));
        QCOMPARE(head->value("MinimumUserSyncPeriod"), QStringLiteral("500"));
        // A count above 2^31 - 1 is written unsigned, not wrapped.
        QCOMPARE(head->value("MaximumAutoSyncPeriod"), QStringLiteral("4294967295"));
        // Read as a signed 32-bit number this would be -1294967296.
        QCOMPARE(head->value("MaximumExposureFrames"), QStringLiteral("3000000000"));
        // Other values keep their rule: truncated toward zero.
        QCOMPARE(head->value("MinimumTemporalSamplingRate"), QStringLiteral("99"));
        QCOMPARE(head->value("ExposureTimeLinearityIndex1"), QStringLiteral("201"));
        QCOMPARE(head->value("TemperatureLinearityIndex4"), QStringLiteral("-63"));
        QCOMPARE(head->value("TemperatureLinearityZones"), QStringLiteral("12"));
        QCOMPARE(head->value("NoiseReductionFactor1"), QStringLiteral("0.5"));
        QVERIFY(!aux->has("LowLightTime") && !aux->has("SensorHighVoltage"));
        QCOMPARE(aux->value("A2DAtZeroCelsius"), QStringLiteral("2001"));
        QCOMPARE(control->value("RS-232"), QStringLiteral("1"));
        QCOMPARE(control->value("Fiber2017"), QStringLiteral("1"));
        QCOMPARE(control->value("MaximumMeasurementsInFLASH"), QStringLiteral("-1"));
        QVERIFY(!control->has("Fiber 2017"));

        // Three accessories, the second disabled: counted, but no group.
        QCOMPARE(ini.section("Accessory_Configuration")->value("Count"), QStringLiteral("3"));
        // The presence of Accessory_2 beside a missing Accessory_1 proves that a disabled element
        // leaves a gap in the numbering.
        QVERIFY(ini.section("Accessory_0") && !ini.section("Accessory_1")
                && ini.section("Accessory_2"));
        QCOMPARE(ini.section("Accessory_2")->value("Name"), QStringLiteral("Diffuser"));
        QCOMPARE(ini.section("Accessory_0")->value("SupportsAutoSync"), QStringLiteral("1"));
        // A single key means that the group holds nothing beyond its summary entry.
        QCOMPARE(ini.section("Bandwidth_Configuration")->keys.size(), 1);
        QCOMPARE(ini.section("Filter_3")->value("FilterType"), QStringLiteral("-1"));
        QCOMPARE(ini.section("Filter_4")->value("FilterType"), QStringLiteral("4"));
        QVERIFY(!ini.section("Filter_2"));
        QCOMPARE(ini.section("Gain2_Configuration")->value("Count"), QStringLiteral("0"));
        QVERIFY(!ini.names().contains("Gain2_0"));
    }

    // The due period in seconds times 10^6, truncated toward zero, never
    // rounded: 0.5 s is 500000; 1.9999996 s is 1999999.6 us, written
    // 1999999; 0.0000009 s is 0.9 us, written 0; -2.5e-6 s is -2.
    void duePeriodTruncated_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("written");
        // The rows rule out the other ways to make a whole number: rounding to the nearest would
        // give 2000000 for the second and 1 for the third, and rounding down would give -3 for the
        // last.
        QTest::newRow("half a second") << 0.5 << "500000";
        QTest::newRow("just below two seconds") << 1.9999996 << "1999999";
        QTest::newRow("below a microsecond") << 0.0000009 << "0";
        QTest::newRow("negative") << -2.5e-6 << "-2";
    }

    void duePeriodTruncated()
    {
        QFETCH(double, seconds);
        QFETCH(QString, written);
        auto const c = goldenConfiguration();
        // Only the due period differs from the golden configuration, and it has to be set before
        // textOf, which reads it while it makes the text.
        c->duePeriod = seconds;
        IniText const ini = readIni(textOf(c));
        QCOMPARE(ini.section("Configuration")->value("CalibrationDuePeriod"), written);
    }

    // A spectral meter's first gain set is its speeds, and it has no second.
    void spectralMeterGains()
    {
        auto const c = goldenConfiguration();
        // Type 102 is expected as ColorimeterType 2 and makes the writer take the first gain set
        // from the speeds instead of the range lists, which are still filled here and must not
        // show.
        c->type = 102;
        c->speedList = { element("Fast", 50), element("Slow", 51, false), element("Mid", 52) };
        IniText const ini = readIni(textOf(c));
        QCOMPARE(ini.section("Configuration")->value("ColorimeterType"), QStringLiteral("2"));
        QCOMPARE(ini.section("Gain1_Configuration")->value("Count"), QStringLiteral("3"));
        QCOMPARE(ini.section("Gain1_2")->value("Name"), QStringLiteral("Mid"));
        QVERIFY(!ini.section("Gain1_1"));
        // Not even the summary group may appear. The golden configuration differs: it has an empty
        // second gain set and still gets Gain2_Configuration with a count of 0.
        for (QString const &name : ini.names())
            QVERIFY2(!name.startsWith("Gain2_"), qPrintable(name));
        // Type 103 has no code of its own in the text and is expected as -1. The same object is
        // reused, so nothing but the type has changed.
        c->type = 103;
        QCOMPARE(readIni(textOf(c)).section("Configuration")->value("ColorimeterType"),
                 QStringLiteral("-1"));
    }

    // Xr 1.0, Xb 0.25, Y 0.5, Z 1.5: Red 1.25, Photopic 0.5, Blue 1.5, Xb
    // 0.25; chromaticities with four decimals; the phosphors' "UsrCount".
    void referenceGroups()
    {
        IniText const ini = readIni(textOf({}, goldenReferenceData()));
        QVERIFY(ini.errors.isEmpty());
        IniSection const *source = ini.section("FactoryCalibrationSource_0");
        QVERIFY(source);
        QCOMPARE(source->value("RedCorrectionFactor"), QStringLiteral("1.25"));
        QCOMPARE(source->value("PhotopicCorrectionFactor"), QStringLiteral("0.5"));
        QCOMPARE(source->value("BlueCorrectionFactor"), QStringLiteral("1.5"));
        QCOMPARE(source->value("XbCorrectionFactor"), QStringLiteral("0.25"));
        QVERIFY(!ini.section("FactoryCalibrationSource_1"));
        QVERIFY(ini.section("FactoryCalibrationSource_2"));
        QVERIFY(ini.section("UserCalibrationSource_10"));
        QCOMPARE(ini.section("CalibrationSource_Configuration")->value("Count"),
                 QStringLiteral("3"));
        QCOMPARE(ini.section("ReferenceIlluminant_0")->value("CIEx"), QStringLiteral("0.5000"));
        // 0.31256 is rounded to four decimals, not cut, which would give 0.3125. The 0.5000 above
        // shows that trailing zeros are kept.
        QCOMPARE(ini.section("ReferenceIlluminant_0")->value("CIEy"), QStringLiteral("0.3126"));
        QCOMPARE(ini.section("ReferenceIlluminant_0")->value("FileName"),
                 QStringLiteral("d50.csv"));
        QVERIFY(ini.section("RGBPhosphors_Configuration")->has("UsrCount"));
        QVERIFY(!ini.section("RGBPhosphors_Configuration")->has("UserCount"));
        QVERIFY(!ini.section("ReferenceIlluminants_Configuration")->has("Default"));
        QCOMPARE(ini.section("RGBPhosphors_0")->value("yb"), QStringLiteral("0.0600"));

        // Empty lists: the summary groups alone.
        IniText const empty = readIni(textOf({}, QSharedPointer<FakeReferenceData>::create()));
        QCOMPARE(empty.names(),
                 QStringList({ "CalibrationSource_Configuration", "RGBPhosphors_Configuration",
                               "ReferenceIlluminants_Configuration" }));
        // The default is written even when there are no sources it could refer to.
        QCOMPARE(empty.section("CalibrationSource_Configuration")->value("Default"),
                 QStringLiteral("2"));
    }

    // Names, serial numbers and owners come from the images: line breaks,
    // brackets, equals signs and semicolons in them stay inside their value
    // and add no group or key.
    void namesAddNoGroupsOrKeys_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::newRow("line feed") << QStringLiteral("Lab\n[Injected]\nInjected=1");
        QTest::newRow("carriage return") << QStringLiteral("Lab\r\n[Injected]\r\nInjected=1");
        QTest::newRow("bracket") << QStringLiteral("[Injected]");
        QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c=d");
        // The Unicode line and paragraph separators are no ASCII line breaks, so a writer that
        // escapes only carriage return and line feed would not notice them.
        QTest::newRow("separator") << QStringLiteral("Lab\u2028[Injected]\u2029Injected=1");
    }

    void namesAddNoGroupsOrKeys()
    {
        QFETCH(QString, hostile);
        // The names from the unchanged configuration are the measure: any additional or missing
        // group in the altered text makes the lists differ.
        QStringList const plainNames = readIni(textOf(goldenConfiguration())).names();
        auto const c = goldenConfiguration();
        c->ownerText = hostile;
        c->serial = hostile.toUtf8();
        // Replaces the lens with a plain enabled element, so Accessory_0 stays in the text and
        // carries the altered name.
        c->accessoryList.first() = element(hostile, 10);
        IniText const ini = readIni(textOf(c));
        QVERIFY2(ini.errors.isEmpty(), qPrintable(ini.errors.join('\n')));
        QCOMPARE(ini.names(), plainNames);
        QCOMPARE(ini.section("Configuration")->keys.size(), 9);
        // The values must read back character for character. Dropping or replacing the awkward
        // characters would also keep the groups intact, but would fail here.
        QCOMPARE(ini.section("Configuration")->value("Owner"), hostile);
        QCOMPARE(ini.section("Configuration")->value("SerialNo"), hostile);
        QCOMPARE(ini.section("Accessory_0")->value("Name"), hostile);
        QCOMPARE(ini.section("Accessory_0")->keys.size(), 7);
    }

    // The driver's own configuration image of an archive, with an owner that
    // holds a line break.
    void archiveImagesGiveTheirGroups()
    {
        QTemporaryDir dir;
        ArchiveFixture::Files files = ArchiveFixture::fullSet("610SN42", false);
        // The record is made from the bytes of the stored image, changed, and its bytes put back
        // under the same name. This has to happen before writeArchive, so that the archive opened
        // below carries the new owner and period.
        Tovani::KVConfiguration record(files.value("610SN42.kvconfig"));
        record.setOwner(QStringLiteral("Line\n[Owner]=x"));
        record.setCalibrationDuePeriod(0.5);
        files["610SN42.kvconfig"] = record.data();
        QVERIFY(writeArchive(dir.filePath("610SN42.archive"), files));
        auto const archive = newArchive();
        QVERIFY(archive->open(dir.filePath("610SN42.archive")));
        QString const text = textOf(archive->configuration(), archive->referenceData());
        IniText const ini = readIni(text);
        QVERIFY2(ini.errors.isEmpty(), qPrintable(ini.errors.join('\n')));
        QCOMPARE(ini.section("Configuration")->value("ModelNo"), QStringLiteral("610"));
        QCOMPARE(ini.section("Configuration")->value("SerialNo"), QStringLiteral("SN42"));
        QCOMPARE(ini.section("Configuration")->value("Owner"), QStringLiteral("Line\n[Owner]=x"));
        QCOMPARE(ini.section("Configuration")->value("CalibrationDuePeriod"),
                 QStringLiteral("500000"));
        QCOMPARE(ini.section("Accessory_Configuration")->value("Count"), QStringLiteral("3"));
        // The owner's second line looks like a group header. Had the line break been written as it
        // is, a group of this name would have appeared.
        QVERIFY(!ini.section("Owner"));
        QVERIFY(ini.section("CalibrationSource_Configuration"));
        QCOMPARE(ini.section("Head_Configuration")->keys.size(), 63);
    }

    // The mode shows the text of the archive it holds: at once while it is
    // visible, when next shown while it is hidden, and only then.
    void modeRebuildsWhenTheArchiveChanges()
    {
        TestApplication application;
        Amendis::CorrectionFactorsWorkspace workspace(&application);
        // The mode is fetched by its position in the workspace. The cast gives null if another
        // mode stands there, so a changed order stops the test here.
        auto *mode = dynamic_cast<ConfigurationMode *>(workspace.mode(1));
        QVERIFY(mode);
        QPlainTextEdit *text = mode->textArea();
        QVERIFY(text->isReadOnly());
        QVERIFY(text->toPlainText().isEmpty());

        // Hidden: marked stale only.
        auto const first = archiveOf(goldenConfiguration());
        workspace.setArchive(first);
        // The archive is set but the mode has not been shown, so no text may have been made yet.
        QVERIFY(text->toPlainText().isEmpty());
        workspace.resize(900, 600);
        workspace.show();
        workspace.switchMode(1);
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QCOMPARE(text->toPlainText(), golden("configuration-only.ini"));

        // Shown again without a change: no rebuild.
        text->setPlainText(QStringLiteral("marker"));
        workspace.switchMode(0);
        workspace.switchMode(1);
        QCOMPARE(text->toPlainText(), QStringLiteral("marker"));
        // The same archive again: no notification.
        workspace.setArchive(first);
        QCOMPARE(text->toPlainText(), QStringLiteral("marker"));
        // Another archive while visible: at once.
        workspace.setArchive(archiveOf(goldenConfiguration(), goldenReferenceData()));
        QCOMPARE(text->toPlainText(), golden("instrument.ini"));
        // The text is on screen, not only in the widget.
        QVERIFY(inkColumns(&workspace, text->viewport()) > 40);
        screenshot(&workspace, QStringLiteral("configuration-mode"));
        // No archive: an empty text.
        workspace.close();
        // The test sets no empty archive itself. Closing the workspace has to be enough to clear
        // the text.
        QVERIFY(text->toPlainText().isEmpty());
    }

    // Reset asks; No or Escape keeps the text, Yes rebuilds it from the
    // archive held now.
    void resetAsksFirst()
    {
        // Takes the place of the message boxes, which would otherwise wait for a user, and records
        // what they ask. It has to exist before the first click.
        Dialogs dialogs;
        TestApplication application;
        Amendis::CorrectionFactorsWorkspace workspace(&application);
        auto *mode = dynamic_cast<ConfigurationMode *>(workspace.mode(1));
        auto const configuration = goldenConfiguration();
        workspace.setArchive(archiveOf(configuration));
        // The workspace is never shown in this test, so setting the archive only marks the text as
        // out of date. The direct call makes the text that the later comparison starts from.
        mode->displayConfiguration();
        QString const before = mode->textArea()->toPlainText();
        // Changes the object that the archive already holds, without any notification. The new
        // owner can reach the text only through a reload.
        configuration->ownerText = QStringLiteral("Changed Owner");

        QPushButton *reset = mode->buttonBox()->button(QDialogButtonBox::Reset);
        // No answer is queued for this first click, and the test counts on the question then being
        // taken as declined. The second click below has a Yes queued.
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().first().title, QStringLiteral("Reload Configuration"));
        QCOMPARE(dialogs.questions().first().text,
                 QStringLiteral("Are you sure you want to reload the instrument configuration?"));
        QCOMPARE(mode->textArea()->toPlainText(), before);

        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(reset, Qt::LeftButton);
        QVERIFY(mode->textArea()->toPlainText().contains("Owner=Changed Owner"));
    }

    // Save writes exactly the text shown, replacing a file of the name; a
    // cancel writes nothing, a file that cannot be written is reported.
    void saveWritesTheTextShown()
    {
        Dialogs dialogs;
        QTemporaryDir dir;
        TestApplication application;
        Amendis::CorrectionFactorsWorkspace workspace(&application);
        auto *mode = dynamic_cast<ConfigurationMode *>(workspace.mode(1));
        auto const configuration = goldenConfiguration();
        // A serial number with path characters: each of the two dots and the slash becomes an
        // underscore, so 610 and ../x give 610___x.ini and the name cannot lead out of its folder.
        configuration->serial = QByteArrayLiteral("../x");
        workspace.setArchive(archiveOf(configuration));
        mode->displayConfiguration();
        QPushButton *save = mode->buttonBox()->button(QDialogButtonBox::Save);

        TestSupport::FileChooserAnswers chooser;
        chooser.cancelNext();
        QTest::mouseClick(save, Qt::LeftButton); // cancelled
        QCOMPARE(chooser.count(), 1);
        // The name offered is made of model and serial number, kept in its
        // folder.
        QString const offered = chooser.last().request.folder;
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("610___x.ini"));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        QString const target = dir.filePath("out.ini");
        // One answer for each of the two saves below. Both name the same file, so the second save
        // has to replace what the first one wrote.
        chooser.answerNext(target);
        chooser.answerNext(target);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(QString::fromUtf8(readFile(target)), mode->textArea()->toPlainText());
        // Differs from the archive's configuration, so the file shows whether Save takes the text
        // on display or builds it again. It is also much shorter than the first text, so remains
        // of the old content would show.
        mode->textArea()->setPlainText(QStringLiteral("[Other]\nKey=1\n"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(readFile(target), QByteArray("[Other]\nKey=1\n"));
        QVERIFY(dialogs.messages().isEmpty());

        // Two ways for a write to fail: a folder that does not exist, and a path that is itself a
        // folder. Each must give one message, and the file saved earlier must stay as it was.
        chooser.answerNext(dir.filePath("missing/folder/out.ini"));
        chooser.answerNext(dir.path());
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(dialogs.messages().at(0).text.contains("cannot be written"));
        QCOMPARE(readFile(target), QByteArray("[Other]\nKey=1\n"));
    }

    // The text is made in a temporary folder of its own, which goes with
    // it: nothing is left in the working folder or the temporary one. A
    // temporary folder that cannot be made is reported.
    void displayLeavesNoFilesBehind()
    {
        QTemporaryDir work;
        // A temporary folder of the test's own: other tests running at the
        // same time make and remove files in the shared one.
        QTemporaryDir privateTemp;
        QVERIFY(privateTemp.isValid());
        QByteArray const tmpBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", privateTemp.path().toUtf8());
        QString const previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        QString const text = textOf(goldenConfiguration(), goldenReferenceData());
        // Read while the variable still points to the private folder. The comparison below then
        // proves that this folder was really in use; otherwise finding it empty would show
        // nothing.
        QString const tempUsed = QDir::tempPath();
        QStringList const tempLeft
            = QDir(privateTemp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QStringList const left
            = QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        // The working folder and TMPDIR belong to the whole process. They are put back before the
        // results are checked, because a failing check leaves the function at once and later tests
        // would run with the changed settings.
        QDir::setCurrent(previous);
        // A null array means that the variable was not set at all, which differs from set but
        // empty, so it is removed again instead of being set to an empty value.
        if (tmpBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpBefore);
        QVERIFY(!text.isEmpty());
        // Compared as canonical paths, since a temporary folder is often reached through a
        // symbolic link and the plain strings could differ for the same folder.
        QCOMPARE(QFileInfo(tempUsed).canonicalFilePath(),
                 QFileInfo(privateTemp.path()).canonicalFilePath());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
        QVERIFY2(tempLeft.isEmpty(), qPrintable(tempLeft.join(", ")));

        Dialogs dialogs;
        TestApplication application;
        Amendis::CorrectionFactorsWorkspace workspace(&application);
        auto *mode = dynamic_cast<ConfigurationMode *>(workspace.mode(1));
        workspace.setArchive(archiveOf(goldenConfiguration()));
        // Old text that the failing display must remove. Left in place, it would pass for the
        // configuration of the archive now held.
        mode->textArea()->setPlainText(QStringLiteral("stale"));
        // A temporary folder that is a file: no temporary folder can be made
        // in it (a missing one would make Qt fall back to the root).
        QFile notAFolder(work.filePath("not-a-folder"));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        QByteArray const tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", notAFolder.fileName().toUtf8());
        mode->displayConfiguration();
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().text.startsWith(
            "The instrument configuration cannot be shown."));
        QVERIFY(mode->textArea()->toPlainText().isEmpty());
    }

    // The writers' typed helpers: a boolean stays a boolean, a short is
    // sign-extended.
    void typedHelpers()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("t.ini"), QSettings::IniFormat);
        ConfigurationMode::writeShort(settings, "G", "S", short(-1));
        ConfigurationMode::writeBool(settings, "G", "B", true);
        ConfigurationMode::writeReal(settings, "G", "R", 0.25);
        ConfigurationMode::writeString(settings, "G", "T", QStringLiteral("t"));
        ConfigurationMode::writeInt(settings, "G", "I", 7);
        // QSettings keeps the variant as it was given until the file is read again, so the type
        // seen here is the one the helper stored. Read back from an INI file, the value would be a
        // string.
        QCOMPARE(settings.value("G/S").userType(), int(QMetaType::Int));
        // Sign extension keeps -1; taken as unsigned 16 bits it would read 65535.
        QCOMPARE(settings.value("G/S").toInt(), -1);
        QCOMPARE(settings.value("G/B").userType(), int(QMetaType::Bool));
        QCOMPARE(settings.value("G/R").toDouble(), 0.25);
        QCOMPARE(settings.value("G/I").toInt(), 7);
        ConfigurationMode::Configuration none;
        // Without a configuration the writers must add nothing, so G, made by the helpers above,
        // stays the only group.
        ConfigurationMode::writeConfiguration(settings, none);
        ConfigurationMode::writeHeadConfiguration(settings, none);
        QCOMPARE(settings.childGroups(), QStringList { "G" });
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated meta-object code has to
// be included below, after the class. Qt Test finds the private slots through it and pairs each
// test with the slot of the same name ending in _data.
VISTREL_TEST(TestConfiguration)
#include "tst_configuration.moc"
