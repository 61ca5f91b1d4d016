/*
 * Runs a KVColorimeter front against a KVSimulator over loopback TCP and checks how list indexes,
 * ids and display texts map onto each other. Each test calls openMeter(), which builds a
 * configuration with known elements, gives it to the simulator and connects the front. The front's
 * setters take positions in those lists, while the setup record holds element ids, so several
 * tests read the setup directly. Setting a value changes the host's setup, and saveSetup() sends
 * it to the instrument. cleanup() drops both ends, so no state passes from one test to the next.
 */
#include <kvsimulator.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvbandwidth.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvrange.h>
#include <tovani/records/kvsetup.h>
#include <tovani/records/kvspeed.h>

#include <meter/busyhelper.h>
#include <meter/tcpchannel.h>

#include <QScopeGuard>
#include <QTest>

#include <memory>

using Tovani::KVColorimeter;

namespace {

// Builds one configuration element from a blank image of the given size and hands it out through
// its interface. The size word and the closing marker are written before the record is constructed
// from the bytes; for size 116 they lie at offsets 0 and 114.
template<typename Record, typename Interface>
QSharedPointer<Interface> frontSettingsElement(int size, QString const &name, short id,
                                               int accessoryType = 0)
{
    QByteArray bytes(size, '\0');
    KVImages::setU16(bytes, 0, quint16(size));
    KVImages::setU16(bytes, size - 2, 0xABCD);
    auto *record = new Record(bytes);
    record->setName(name);
    record->setIdentifierIndex(id);
    // The branch is discarded at compile time for the other record types, so they need no
    // setType() and their accessoryType argument has no effect.
    if constexpr (std::is_same<Record, Tovani::KVAccessory>::value)
        record->setType(Colorimeter::AccessoryType(accessoryType));
    // The shared pointer takes ownership here; the raw pointer was needed until now to reach the
    // setters of the concrete record.
    return QSharedPointer<Interface>(record);
}

} // namespace

class TestFrontSettings : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // Members are destroyed in reverse order, so the meter goes before the simulator it is
    // connected to, as in cleanup().
    std::unique_ptr<KVSimulator> m_simulator;
    std::unique_ptr<KVColorimeter> m_meter;

    // A meter whose configuration lists apertures, bandwidths, accessories
    // and ranges (or speeds for meter type 102).
    void openMeter(KVImages::Meter const &description, QByteArray const &model = "KV-410")
    {
        Tovani::KVConfiguration configuration(KVImages::configuration(description));
        // The ids differ from the positions on purpose of the checks: position 1 is id 7, so a
        // mix-up of index and id shows as a wrong number.
        configuration.setApertures(
            { frontSettingsElement<Tovani::KVAperture, Colorimeter::IAperture>(116, "A4", 4),
              frontSettingsElement<Tovani::KVAperture, Colorimeter::IAperture>(116, "A7", 7),
              frontSettingsElement<Tovani::KVAperture, Colorimeter::IAperture>(116, "A9", 9) });
        configuration.setBandwidths(
            { frontSettingsElement<Tovani::KVBandwidth, Colorimeter::IBandwidth>(116, "2", 0),
              frontSettingsElement<Tovani::KVBandwidth, Colorimeter::IBandwidth>(116, "5", 1),
              frontSettingsElement<Tovani::KVBandwidth, Colorimeter::IBandwidth>(116, "10", 2) });
        // One accessory of type 0 and four of type 1. Add-on indexes count the type 1 entries
        // alone, so add-on 0 is "A" (id 11) although it is accessory 1 in the full list.
        configuration.setAccessories(
            { frontSettingsElement<Tovani::KVAccessory, Colorimeter::IAccessory>(116, "Lens", 1, 0),
              frontSettingsElement<Tovani::KVAccessory, Colorimeter::IAccessory>(116, "A", 11, 1),
              frontSettingsElement<Tovani::KVAccessory, Colorimeter::IAccessory>(116, "B", 12, 1),
              frontSettingsElement<Tovani::KVAccessory, Colorimeter::IAccessory>(116, "C", 13, 1),
              frontSettingsElement<Tovani::KVAccessory, Colorimeter::IAccessory>(116, "D", 14,
                                                                                 1) });
        QList<QSharedPointer<Colorimeter::IRange>> ranges;
        QList<QSharedPointer<Colorimeter::ISpeed>> speeds;
        for (short i = 0; i < 4; ++i) {
            ranges << frontSettingsElement<Tovani::KVRange, Colorimeter::IRange>(
                52, QString("R%1").arg(i), short(20 + i));
            speeds << frontSettingsElement<Tovani::KVSpeed, Colorimeter::ISpeed>(
                52, QString("S%1").arg(i), short(30 + i));
        }
        // Just one of the two lists is stored, which is why the tests on type code 0 expect four
        // ranges and no speeds.
        if (description.meterTypeCode == 2)
            configuration.setSpeeds(speeds);
        else
            configuration.setRanges(ranges);
        m_simulator.reset(new KVSimulator(description));
        m_simulator->setConfiguration(configuration.data());
        QVERIFY(m_simulator->listenTcp());
        m_meter.reset(new KVColorimeter(model));
        // The channel needs the port the simulator listens on, so listenTcp() has to come first.
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_simulator->port());
        m_meter->setChannel(channel);
        QVERIFY(m_meter->open());
    }

private slots:
    // QTest runs this after each test function and each data row, also when a check failed.
    void cleanup()
    {
        m_meter.reset();
        m_simulator.reset();
    }

    void elementsAndCurrentChoices()
    {
        openMeter(KVImages::Meter());
        KVColorimeter &meter = *m_meter;
        // The cast is unchecked and relies on setup() returning a KVSetup; it lets the test see
        // ids where the front shows indexes.
        auto *setup = static_cast<Tovani::KVSetup *>(meter.setup());
        QCOMPARE(meter.apertureCount(), short(3));
        setup->setApertureId(7);
        QCOMPARE(meter.currentAperture(), short(1));
        meter.setAperture(2);
        QCOMPARE(setup->apertureId(), short(9));
        // Valid positions are 0 to 2, so both calls are ignored and id 9 from setAperture(2)
        // stays.
        meter.setAperture(3);
        meter.setAperture(-1);
        QCOMPARE(setup->apertureId(), short(9));
        // No aperture has id 5, so the lookup from id back to position yields -1.
        setup->setApertureId(5);
        QCOMPARE(meter.currentAperture(), short(-1));
        QVERIFY(meter.apertureName(5).isEmpty());
        QCOMPARE(meter.apertureId(1), short(7));

        QCOMPARE(meter.bandwidthNames(), QString("2, 5, 10"));
        QCOMPARE(meter.accessoryNames(), QString("Lens, A, B, C, D"));
        QCOMPARE(meter.accessoryType(1), Colorimeter::AddonAccessory);
        QCOMPARE(meter.accessoryType(9), Colorimeter::NoAccessoryType);
        QCOMPARE(meter.primaryAccessoryCount(), short(1));
        meter.setPrimaryAccessory(0);
        QCOMPARE(meter.currentPrimaryAccessory(), short(0));
        QCOMPARE(meter.addonAccessoryNames(), (QStringList { "A", "B", "C", "D" }));

        QCOMPARE(meter.rangeCount(), short(4));
        QCOMPARE(meter.maximumRangeIndex(), short(3));
        QCOMPARE(meter.maximumRangeIndex(Colorimeter::SecondSensor), short(-1));
        meter.setRange(2);
        QCOMPARE(setup->rangeId(), short(22));
        QCOMPARE(meter.currentRange(), short(2));
        // Without any speeds the current speed reads as 0, unlike the aperture, where an unmatched
        // id reads as -1.
        QCOMPARE(meter.speedCount(), short(0));
        QCOMPARE(meter.currentSpeed(), short(0));
    }

    void addonAccessories()
    {
        openMeter(KVImages::Meter());
        KVColorimeter &meter = *m_meter;
        // Three names at most are taken, and an unknown one uses up a place: "A", "unknown" and
        // "B" fill the three, so "C" is left out.
        meter.setSelectedAddonAccessories({ "A", "unknown", "B", "C" });
        QCOMPARE(meter.selectedAddonAccessoryNames(), (QStringList { "A", "B" }));
        meter.setSelectedAddonAccessories({ "D", "C", "B", "A" });
        // The names come back in the configuration's order, not in the order of selection; "A" was
        // fourth and is dropped.
        QCOMPARE(meter.selectedAddonAccessoryNames(), (QStringList { "B", "C", "D" }));
        QVERIFY(meter.isAddonAccessoryEnabled(3));
        QVERIFY(!meter.isAddonAccessoryEnabled(0));
        QVERIFY(!meter.isAddonAccessoryEnabled(7));
        meter.clearAddonAccessories();
        QVERIFY(meter.selectedAddonAccessoryNames().isEmpty());
        auto *setup = static_cast<Tovani::KVSetup *>(meter.setup());
        // Neither call adds an accessory: the first passes add-on index 0, the second slot 3. The
        // call after them puts add-on 1, which is "B" with id 12, into slot 0.
        meter.setAddonAccessory(0, 0);
        meter.setAddonAccessory(3, 1);
        QCOMPARE(setup->addonAccessoryCount(), short(0));
        meter.setAddonAccessory(0, 1);
        QCOMPARE(setup->addonAccessoryId(0), short(12));
        // Add-on 0 can be switched on this way, although setAddonAccessory(0, 0) left the setup
        // empty.
        meter.setAddonAccessoryEnabled(0, true);
        QVERIFY(meter.isAddonAccessoryEnabled(0));
    }

    void settingsGoToTheSetup()
    {
        openMeter(KVImages::Meter());
        KVColorimeter &meter = *m_meter;
        meter.setExposure(0.25);
        QCOMPARE(meter.exposure(Colorimeter::PhotopicFilter), 0.25);
        meter.setAverage(4);
        QCOMPARE(meter.average(), short(4));
        meter.setSyncMode(Colorimeter::PALSync);
        QCOMPARE(meter.syncMode(), Colorimeter::PALSync);
        Colorimeter::ViewShutterMode const shutter = meter.viewShutterMode();
        // For an integer n, 1 - n never equals n, so the requested mode differs from the current
        // one and the next check proves that the request was ignored.
        meter.setViewShutterMode(Colorimeter::ViewShutterMode(1 - int(shutter)));
        QCOMPARE(meter.viewShutterMode(), shutter);
        QCOMPARE(meter.measureShutterMode(), Colorimeter::NoMeasureShutterMode);
        QCOMPARE(meter.maximumExposure(), 5.0);
        QCOMPARE(meter.minimumExposure(), 0.001);
        // Changes reach the instrument with the next setup upload.
        int const uploads = m_simulator->setupUploads();
        meter.saveSetup();
        QCOMPARE(m_simulator->setupUploads(), uploads + 1);
        // The uploaded image carries the 4 given to setAverage() as a 16-bit word at byte 182.
        QCOMPARE(KVImages::u16(m_simulator->setup(), 182), quint16(4));
    }

    void positionApertureIsGuarded()
    {
        openMeter(KVImages::Meter());
        m_simulator->clearCommands();
        QVERIFY(m_meter->positionAperture());
        QCOMPARE(m_simulator->commands(), QList<short> { 37 });
        // Homing fails without sending anything: the command list checked at the end still holds
        // the single 37.
        QVERIFY(!m_meter->homeAperture());
        // The holder keeps the meter busy until the end of the scope, so it must be a named
        // object; a temporary would be gone before the next call.
        Meter::BusyHelper holder(m_meter.get());
        QVERIFY(!m_meter->positionAperture());
        QCOMPARE(m_meter->lastStatus().toString(), QString("Meter is busy"));
        QCOMPARE(m_simulator->commands(), QList<short> { 37 });
    }

    // The rows sit on both sides of the firmware limits: adaptive exposure on type code 0 starts
    // at minor version 26, user correction on type code 2 at 40.
    void capabilities_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("adaptive");
        QTest::addColumn<bool>("userCorrection");
        QTest::newRow("KV-410 1.25") << QByteArray("KV-410") << 0 << 25 << false << false;
        QTest::newRow("KV-410 1.26") << QByteArray("KV-410") << 0 << 26 << true << false;
        QTest::newRow("KV-420 1.40") << QByteArray("KV-420") << 1 << 40 << false << true;
        QTest::newRow("type 102, 1.39") << QByteArray("KV-610") << 2 << 39 << false << false;
        QTest::newRow("type 102, 1.40") << QByteArray("KV-610") << 2 << 40 << false << true;
    }

    void capabilities()
    {
        // QFETCH needs the exact type of the column, hence plain ints here and the narrowing casts
        // when the description is filled.
        QFETCH(QByteArray, model);
        QFETCH(int, typeCode);
        QFETCH(int, minor);
        QFETCH(bool, adaptive);
        QFETCH(bool, userCorrection);
        KVImages::Meter description;
        description.model = model;
        description.meterTypeCode = qint16(typeCode);
        description.minorVersion = quint16(minor);
        openMeter(description, model);
        QCOMPARE(m_meter->supportsMaximumAdaptiveExposure(), adaptive);
        QCOMPARE(m_meter->supportsUserCorrection(), userCorrection);
        if (typeCode == 2) {
            QCOMPARE(m_meter->speedCount(), short(4));
            m_meter->setSpeed(1);
            QCOMPARE(m_meter->currentSpeed(), short(1));
            QCOMPARE(m_meter->speedName(3), QString("S3"));
        }
    }

    void setupParameters()
    {
        // The rows are screen texts, their numbers in the default locale's
        // form: C here, as the rows below write them.
        QLocale::setDefault(QLocale::c());
        // A failing QCOMPARE returns from the test at once, so the locale is reset by a guard
        // rather than by a last statement.
        auto const systemLocale = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        openMeter(KVImages::Meter());
        KVColorimeter &meter = *m_meter;
        meter.setExposureMode(Colorimeter::ManualExposure);
        meter.setExposure(0.2);
        meter.setRange(1);
        meter.setSyncMode(Colorimeter::UserSync);
        meter.setSyncFrequency(60.0);
        meter.setAverage(5);
        meter.setUserCorrectionMode(Colorimeter::NoUserCorrection);
        // The exposure of 0.2 seconds is shown as 0.2 * 1000 = 200 milliseconds, and the average
        // of 5 appears as the exposure multiplier. The sync text is built from the frequency the
        // meter reports back, so it does not depend on 60.0 being kept exactly.
        QList<QPair<QString, QString>> const expected {
            { "Accessories", "Lens, A, B, C, D" },
            { "Range", "R1" },
            { "Exposure", "200 msec(s)." },
            { "Sync", QString("%1 Hz.").arg(meter.syncFrequency(), 0, 'f', 2) },
            { "Exposure Multiplier", "5" },
            { "User Calibration", "Disabled" }
        };
        QCOMPARE(meter.setupParameters(), expected);

        // Automatic exposure changes two rows, since the range is then shown as automatic too; the
        // number of rows stays at six.
        meter.setExposureMode(Colorimeter::AutomaticExposure);
        meter.setSyncMode(Colorimeter::NoSync);
        QList<QPair<QString, QString>> const automatic = meter.setupParameters();
        QCOMPARE(automatic.size(), 6);
        QCOMPARE(automatic.at(1), qMakePair(QString("Range"), QString("Automatic")));
        QCOMPARE(automatic.at(2), qMakePair(QString("Exposure"), QString("Automatic")));
        QCOMPARE(automatic.at(3), qMakePair(QString("Sync"), QString("None")));

        // With one range only the configuration's shortest exposure is shown.
        meter.setExposureMode(Colorimeter::ManualExposure);
        auto *configuration = dynamic_cast<Tovani::KVConfiguration *>(meter.configuration());
        QVERIFY(configuration);
        // This edits the configuration object the front holds, without a new connection.
        configuration->setRanges({ configuration->ranges().at(0) });
        // The minimum of 0.001 seconds gives 1 millisecond; the 0.2 set earlier is not shown.
        QCOMPARE(meter.setupParameters().at(2).second, QString("1 msec(s)."));
    }

    void setupParametersOfASpectroradiometer()
    {
        KVImages::Meter description;
        description.meterTypeCode = 2;
        openMeter(description, "KV-610");
        m_meter->setExposureMode(Colorimeter::AutomaticExposure);
        m_meter->setSpeed(2);
        m_meter->setSyncMode(Colorimeter::PALSync);
        QList<QPair<QString, QString>> const parameters = m_meter->setupParameters();
        QStringList labels;
        for (auto const &parameter : parameters)
            labels << parameter.first;
        // Type code 2 shows a speed row in place of the range row and, in this setup, no user
        // calibration row, which leaves five.
        QCOMPARE(
            labels,
            (QStringList { "Accessories", "Speed", "Exposure", "Sync", "Exposure Multiplier" }));
        QCOMPARE(parameters.at(1).second, QString("S2"));
        QCOMPARE(parameters.at(3).second, QString("PAL"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included at the end, after the
// class definition it depends on.
VISTREL_TEST(TestFrontSettings)
#include "tst_frontsettings.moc"
