/*
 * Checks the lamp's chromaticity calibration against the simulated device. A test typically builds
 * a LampFixture, opens the lamp, initializes its calibration object, sets reference values and
 * calls calibrate(). Results are read from the calibration object and from the device's flash
 * image, which the helpers at the top decode. Stored levels go into the device before open(),
 * because that is when the driver reads the flash.
 */
#include "lampfixture.h"

#include <testsupport/testregistry.h>

#include <QBuffer>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The bits pass through an integer so that the byte order is put right before memcpy makes them a
// float: 40 a4 00 00 becomes 0x40a40000, which is 5.125. The caller must leave four bytes from
// offset on.
float flashReal(QByteArray const &image, int offset)
{
    quint32 const bits = qFromBigEndian<quint32>(image.constData() + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Multiplies a unit's mantissa by its power of ten. The index runs from 0 to 3: mantissas fill
// bytes 88-103, signed 16-bit exponents 104-111, and names start at 112. Unit 2 thus reads from
// bytes 96 and 108.
double flashFactor(QByteArray const &image, int index)
{
    return flashReal(image, 88 + 4 * index)
        * std::pow(10.0, qFromBigEndian<qint16>(image.constData() + 104 + 2 * index));
}

QList<double> levelKelvin(Lamp::IChromaticityCalibration const &calibration)
{
    QList<double> levels;
    for (int i = 0; i < calibration.maximumColorTemperatureLevels(); ++i)
        levels.append(calibration.colorTemperatureKelvin(i));
    return levels;
}

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT

private slots:
    void referenceTemperatureShapesTheLevels_data()
    {
        QTest::addColumn<double>("reference");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<double>>("levels");
        // 2200 and 2000 already are levels, so choosing one of them changes no slot of its own,
        // but the default's 2856 in slot 4 goes back to 2800.
        QList<double> const plain { 2000, 2200, 2400, 2600, 2800, 3000 };
        QTest::newRow("2856") << 2856.0 << true
                              << QList<double> { 2000, 2200, 2400, 2600, 2856, 3000 };
        QTest::newRow("2200") << 2200.0 << true << plain;
        QTest::newRow("2000") << 2000.0 << true << plain;
        // 3150 lands on the nearest level, 3000 in the last slot, and slot 4 returns to 2800.
        QTest::newRow("3150") << 3150.0 << true
                              << QList<double> { 2000, 2200, 2400, 2600, 2800, 3150 };
        // Refused rows expect the table of the default reference, since a refusal must leave the
        // earlier state alone.
        QTest::newRow("1999") << 1999.0 << false
                              << QList<double> { 2000, 2200, 2400, 2600, 2856, 3000 };
        QTest::newRow("3200") << 3200.0 << false
                              << QList<double> { 2000, 2200, 2400, 2600, 2856, 3000 };
        QTest::newRow("4000, no level for it")
            << 4000.0 << false << QList<double> { 2000, 2200, 2400, 2600, 2856, 3000 };
    }

    void referenceTemperatureShapesTheLevels()
    {
        QFETCH(double, reference);
        QFETCH(bool, accepted);
        QFETCH(QList<double>, levels);
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        auto calibration = fixture.lamp->chromaticityCalibration();
        QVERIFY(calibration);
        QVERIFY(calibration->initialize());
        QCOMPARE(calibration->referenceColorTemperature(), 2856.0);
        QCOMPARE(calibration->setReferenceColorTemperature(reference), accepted);
        QCOMPARE(calibration->referenceColorTemperature(), accepted ? reference : 2856.0);
        QCOMPARE(levelKelvin(*calibration), levels);
    }

    // A level keeps the lamp's current only while the lamp holds the same
    // temperature for it.
    void levelsKeepMatchingCurrents()
    {
        LampFixture fixture;
        // Levels 0 and 4 match the default table, so their currents come through. Level 1 holds
        // 2250 K where the table has 2200 K, so its current reads 0.
        fixture.device->setLevel(0, 3.25f, 2000.0f);
        fixture.device->setLevel(1, 3.5f, 2250.0f);
        fixture.device->setLevel(4, 5.5f, 2856.0f);
        QVERIFY(fixture.lamp->open());
        auto calibration = fixture.lamp->chromaticityCalibration();
        QVERIFY(calibration->initialize());
        QCOMPARE(calibration->colorTemperatureAmperes(0), 3.25);
        QCOMPARE(calibration->colorTemperatureAmperes(1), 0.0);
        QCOMPARE(calibration->colorTemperatureAmperes(4), 5.5);
        // Slot 4 now stands for 2850 K while the flash still says 2856 K, so the 5.5 A no longer
        // belongs to it.
        QVERIFY(calibration->setReferenceColorTemperature(2850.0));
        QCOMPARE(calibration->colorTemperatureAmperes(4), 0.0);
    }

    void calibrateWritesUnitsAndLevels()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        fixture.lamp->setLampStatus(true);
        auto calibration = fixture.lamp->chromaticityCalibration();
        QVERIFY(calibration->initialize());
        calibration->setColorTemperatureAmperes(4, 5.125);
        calibration->setUserCalibrationFactor(2, 3.0);
        QCOMPARE(calibration->userCalibrationFactor(2),
                 1.0 * fixture.lamp->userCalibrationFactor(2));
        calibration->setUserCalibrationName(3, QStringLiteral("lux"));
        calibration->setReferenceLuminance(100.0);
        calibration->setReferenceMonitorReading(2.0);
        calibration->setReferenceTargetCurrent(5.125);
        QVERIFY2(calibration->calibrate(), qPrintable(calibration->errorDescription()));

        QByteArray const flash = fixture.device->flash();
        // A luminance of 100 over a monitor reading of 2 gives 50 for unit 1. Unit 0 is that times
        // 0.291864, the foot-lamberts in one cd/m², or 14.5932. Unit 2 keeps the 3.0 set by hand.
        // The tolerances allow for float rounding.
        QVERIFY(std::fabs(flashFactor(flash, 0) - 14.5932) < 1e-4);
        QVERIFY(std::fabs(flashFactor(flash, 1) - 50.0) < 1e-5);
        QVERIFY(std::fabs(flashFactor(flash, 2) - 3.0) < 1e-6);
        // Names take six bytes a unit, padded with zeros, so unit 3 starts at 112 + 18 = 130.
        QCOMPARE(flash.mid(112, 6), QByteArray("fL1\0\0\0", 6));
        QCOMPARE(flash.mid(118, 6), QByteArray("cd/m1\0", 6));
        QCOMPARE(flash.mid(130, 6), QByteArray("lux\0\0\0", 6));
        // Currents start at 136 and temperatures at 160, four bytes a level: + 16 is level 4, + 20
        // is level 5.
        QCOMPARE(flashReal(flash, 136 + 16), 5.125f);
        QCOMPARE(flashReal(flash, 160 + 16), 2856.0f);
        QCOMPARE(flashReal(flash, 160 + 20), 3000.0f);
        // The lamp was on before the calibration and must be on after it, with the reference
        // current as its target.
        QCOMPARE(fixture.device->targetMilliamperes(), 5125);
        QVERIFY(fixture.device->isLampOn());
        QCOMPARE(fixture.lamp->unitsLabels().mid(1, 2), (QStringList { "fL1", "cd/m1" }));
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // No factor comes from a monitor reading of 0, and nothing is written.
    void zeroMonitorReadingIsRefused()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        auto calibration = fixture.lamp->chromaticityCalibration();
        QVERIFY(calibration->initialize());
        calibration->setReferenceLuminance(100.0);
        QByteArray const before = fixture.device->flash();
        // Cleared this late so that the requests sent by open() don't count as traffic of
        // calibrate().
        fixture.device->clearOutputReports();
        QVERIFY(!calibration->calibrate());
        QVERIFY(!calibration->errorDescription().isEmpty());
        QVERIFY(fixture.device->outputReports().isEmpty());
        QCOMPARE(fixture.device->flash(), before);
        QCOMPARE(fixture.lamp->saveState(), before);
    }

    void calibrateNeedsAnOpenInitializedLamp()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        auto calibration = fixture.lamp->chromaticityCalibration();
        calibration->setReferenceLuminance(1.0);
        // Both references are usable, so the first refusal comes from the missing initialize() and
        // the second from the closed lamp.
        calibration->setReferenceMonitorReading(1.0);
        QVERIFY(!calibration->calibrate());
        QVERIFY(calibration->initialize());
        QVERIFY(fixture.lamp->close());
        QVERIFY(fixture.lamp->chromaticityCalibration().isNull());
        // The pointer taken earlier still answers after close(), though the lamp itself now hands
        // out null.
        QVERIFY(!calibration->calibrate());
        QVERIFY(!calibration->errorDescription().isEmpty());
    }

    void failedFlashWriteIsReported()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        auto calibration = fixture.lamp->chromaticityCalibration();
        QVERIFY(calibration->initialize());
        calibration->setReferenceLuminance(10.0);
        calibration->setReferenceMonitorReading(1.0);
        // Set after open(), which needs the device's answers. Silence after ten byte writes cuts
        // the calibration off midway.
        fixture.device->dropAfterFlashWrites(10);
        QVERIFY(!calibration->calibrate());
        QVERIFY(!calibration->errorDescription().isEmpty());
    }

    void processAnswers()
    {
        LampFixture fixture;
        QVERIFY(fixture.lamp->open());
        auto calibration = fixture.lamp->chromaticityCalibration();
        QVERIFY(calibration->isCalibrationSupported());
        QCOMPARE(calibration->defaultReferenceColorTemperature(), 2856.0);
        QCOMPARE(calibration->maximumUserCalibrations(), 4);
        QCOMPARE(calibration->maximumColorTemperatureLevels(), 6);
        QCOMPARE(calibration->errorCode(), -1);
        QVERIFY(calibration->referenceSpectrum().isNull());
        QVERIFY(calibration->logFileName().isEmpty());
        QBuffer buffer;
        // The buffer is open for writing, so the refusal below is log()'s own and not that of a
        // closed buffer.
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!calibration->log(buffer));
        QCOMPARE(buffer.size(), qint64(0));
        QVERIFY(qobject_cast<Lamp::IChromaticityCalibration *>(calibration.data()));
        // The lamp hands it over through the interface id, which it answers.
        QCOMPARE(QByteArray(qobject_interface_iid<Lamp::IChromaticityCalibration *>()),
                 QByteArray("tesmira.lamp.IChromaticityCalibration/1.0"));
        QCOMPARE(calibration->qt_metacast("tesmira.lamp.IChromaticityCalibration/1.0"),
                 static_cast<void *>(calibration.data()));
    }
};

VISTREL_TEST(TestCalibration)
#include "tst_calibration.moc"
