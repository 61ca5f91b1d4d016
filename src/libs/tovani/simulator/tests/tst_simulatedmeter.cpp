/*
 * Runs a KVColorimeter against an in-process KVSimulator over loopback TCP and checks that what a
 * test describes to the simulator comes back through the driver. Each test fills a
 * KVImages::Meter, hands it to open(), and then reads names, ids, corrections or a whole reading
 * from m_meter. The _data() functions supply the rows; typeCode 2 takes the speed branch of a test
 * and 0 the range branch. Simulator and driver are shared members, built anew by open() for each
 * row and released by cleanup().
 */
#include <colorimeter/ireadings.h>
#include <kvsimulator.h>
#include <testsupport/testregistry.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/kvcolorimeter.h>

#include <meter/tcpchannel.h>

#include <QTest>

#include <cmath>

#include <memory>

using Tovani::KVColorimeter;

// The simulated meter lists the accessories, apertures and ranges it is
// described with, and keeps a radiometric correction for each accessory and
// aperture.
class TestSimulatedMeter : public QObject
{
    Q_OBJECT

private:
    // Declared before m_meter and so destroyed after it, the same order cleanup() uses.
    std::unique_ptr<KVSimulator> m_simulator;
    std::unique_ptr<KVColorimeter> m_meter;

    // The simulator listens first because the channel is created with its port, and the driver
    // needs that channel before it can open.
    void open(KVImages::Meter const &description)
    {
        m_simulator.reset(new KVSimulator(description));
        QVERIFY(m_simulator->listenTcp());
        m_meter.reset(new KVColorimeter("KV-510"));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_simulator->port());
        m_meter->setChannel(channel);
        QVERIFY(m_meter->open());
    }

    // Gives an empty string for a null pointer, a correction of another type and an empty record
    // alike, so an empty result means only that no usable record was found.
    static QString correctionName(QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> c)
    {
        auto const *record = dynamic_cast<Tovani::KVRadiometricCorrection const *>(c.data());
        return record && !record->isEmpty() ? record->name() : QString();
    }

private slots:
    // Qt Test calls this after each data row, failed ones included. The driver goes first, while
    // the simulator it is connected to still exists.
    void cleanup()
    {
        m_meter.reset();
        m_simulator.reset();
    }

    void elementsAreListed_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::newRow("ranges") << qint16(0);
        QTest::newRow("speeds") << qint16(2);
    }

    void elementsAreListed()
    {
        QFETCH(qint16, typeCode);
        KVImages::Meter description;
        description.meterTypeCode = typeCode;
        // The ids differ from the list positions, so accessoryId(0) returning 3 shows that the id
        // came through and not the index.
        description.accessories = { { "Lens", 3, 0 }, { "Diffuser", 8, 1 } };
        description.apertures = { { "1 deg", 5 }, { "1/4 deg", 6 }, { "1/8 deg", 7 } };
        description.ranges = { { "Low", 20 }, { "High", 21 } };
        open(description);

        QCOMPARE(m_meter->accessoryNames(), QStringLiteral("Lens, Diffuser"));
        QCOMPARE(m_meter->accessoryType(1), Colorimeter::AddonAccessory);
        QCOMPARE(m_meter->accessoryId(0), short(3));
        QCOMPARE(m_meter->apertureCount(), short(3));
        QCOMPARE(m_meter->apertureName(2), QStringLiteral("1/8 deg"));
        // The same two described entries appear as speeds on a type 2 meter, which then lists no
        // ranges.
        if (typeCode == 2) {
            QCOMPARE(m_meter->speedCount(), short(2));
            QCOMPARE(m_meter->speedName(1), QStringLiteral("High"));
            QCOMPARE(m_meter->rangeCount(), short(0));
        } else {
            QCOMPARE(m_meter->rangeCount(), short(2));
            QCOMPARE(m_meter->rangeName(1), QStringLiteral("High"));
        }

        Tovani::KVMeterParts *layer = &m_meter->parts();
        QCOMPARE(correctionName(layer->elements().accessoryCorrection(1)),
                 QStringLiteral("Diffuser"));
        // correctionName() takes accessory corrections, so its cast and emptiness check are
        // written out here for an aperture.
        auto const aperture = layer->elements().apertureCorrection(2);
        auto const *record = dynamic_cast<Tovani::KVRadiometricCorrection const *>(aperture.data());
        QVERIFY(record && !record->isEmpty());
        QCOMPARE(record->name(), QStringLiteral("1/8 deg"));
        // Beyond the lists the meter holds nothing a record accepts.
        QVERIFY(correctionName(layer->elements().accessoryCorrection(2)).isEmpty());
    }

    // A meter's reading tells what it measured with: the aperture,
    // accessory and range its setup holds by name, the exposure, its mode
    // and averaging, and the sync period (8333 us: 120.0048 Hz). In the
    // automatic exposure mode without a time the meter reports the 100 ms
    // it chose. Colour (type 100) and spectral (type 102) records alike.
    void readingsTellTheSetupTheMeterUsed_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::addColumn<bool>("automatic");
        // In seconds: 0.25 stands for 250 ms.
        QTest::addColumn<double>("exposure");
        QTest::newRow("colour, fixed 250 ms") << qint16(0) << false << 0.25;
        QTest::newRow("spectral, fixed 250 ms") << qint16(2) << false << 0.25;
        QTest::newRow("colour, automatic") << qint16(0) << true << 0.1;
    }

    void readingsTellTheSetupTheMeterUsed()
    {
        QFETCH(qint16, typeCode);
        QFETCH(bool, automatic);
        QFETCH(double, exposure);
        KVImages::Meter description;
        description.meterTypeCode = typeCode;
        description.accessories = { { "Lens", 0, 0 }, { "Diffuser", 1, 1 } };
        description.apertures = { { "1 deg", 0 }, { "1/4 deg", 1 } };
        description.ranges = { { "Low", 0 }, { "High", 1 } };
        open(description);
        // Has to follow open(), which creates the simulator; before that m_simulator is null.
        m_simulator->setReportsSetup(true);
        m_meter->setAperture(1);
        m_meter->setPrimaryAccessory(0);
        if (typeCode == 2)
            m_meter->setSpeed(1);
        else
            m_meter->setRange(1, Colorimeter::PrimarySensor);
        m_meter->setExposureMode(automatic ? Colorimeter::AutomaticExposure
                                           : Colorimeter::ManualExposure,
                                 Colorimeter::PrimarySensor);
        // The automatic row sends 0.0, so the 0.1 expected from the reading cannot be an echo of
        // the request.
        m_meter->setExposure(automatic ? 0.0 : 0.25, Colorimeter::PrimarySensor);
        m_meter->setAverage(3);
        m_meter->setSyncMode(Colorimeter::UserSync);
        m_meter->setSyncFrequency(120.0);
        QVERIFY(m_meter->measure());
        auto const reading = m_meter->reading().dynamicCast<Colorimeter::IColorimeterReading>();
        QVERIFY(reading);
        QCOMPARE(reading->aperture(), QStringLiteral("1/4 deg"));
        QCOMPARE(reading->accessories(), QStringList { QStringLiteral("Lens") });
        QCOMPARE(typeCode == 2 ? reading->speed() : reading->range(), QStringLiteral("High"));
        // QCOMPARE allows doubles a relative difference of about 1e-12, so a 0.1 widened from 32
        // bits would fail here.
        QCOMPARE(reading->exposureTime(0), exposure);
        QCOMPARE(reading->exposureMode(),
                 automatic ? Colorimeter::AutomaticExposure : Colorimeter::ManualExposure);
        QCOMPARE(reading->averageCount(), short(3));
        QCOMPARE(reading->syncMode(), Colorimeter::UserSync);
        // The requested 120.0 would fail too: it lies about 0.0048 from 1e6 / 8333, far outside
        // the tolerance, so the reading must reflect the whole-microsecond period.
        QVERIFY(std::fabs(reading->syncFrequency() - 1e6 / 8333) < 1e-6);
    }
};

VISTREL_TEST(TestSimulatedMeter)
#include "tst_simulatedmeter.moc"
