// The column values both programs make alike, and the one way they differ:
// whether type 3 is named.
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdataformatter.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QDateTime>
#include <QTest>

using Application::IMeasurementPtr;
using Application::MeasurementDataFormatter;

namespace {

// The calibration programs' rule: type 3 is not named.
class UnnamedAbsorptance : public MeasurementDataFormatter
{
public:
    // A static wrapper, so the test can call typeName with false as its second argument. With that
    // flag type 3 reads "Custom" instead of "Absorptance", and the other types in the table keep
    // their names.
    static QVariant typeOf(IMeasurementPtr const &measurement)
    {
        return typeName(measurement, false);
    }
};

// The plain int is cast straight to the enum, so ids without a name of their own, such as 42, can
// be tried too. The shared pointer takes ownership of the new measurement.
IMeasurementPtr measurementOfType(int type)
{
    return IMeasurementPtr(new Application::Measurement(Application::MeasurementTypeId(type)));
}

// Builds a measurement with a single reading taken for the 1931 two degree observer, with a null
// time. The count is set to one before slot 0 is filled. The raw pointer gets its owner only at
// the return.
IMeasurementPtr measurementWith(Spectrane::Tristimulus const &value)
{
    auto *measurement = new Application::Measurement;
    measurement->setCount(1);
    measurement->setReading(0,
                            Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                value, Spectrane::CIE1931_2Degree, QDateTime())));
    return IMeasurementPtr(measurement);
}

} // namespace

class tst_MeasurementDataFormatter : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds a type id and the text expected with and without the name for type 3. The two
    // texts differ in the row for 3 alone; 42 gives "Custom" on both sides, as an id without a
    // name does.
    void typeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("measuring");
        QTest::addColumn<QString>("calibrating");
        QTest::newRow("project") << -1 << "Project"
                                 << "Project";
        QTest::newRow("standard") << 0 << "Standard"
                                  << "Standard";
        QTest::newRow("absorptance") << 3 << "Absorptance"
                                     << "Custom";
        QTest::newRow("optical density") << 4 << "Optical Density"
                                         << "Optical Density";
        QTest::newRow("L*u*v*") << 7 << "Luv"
                                << "Luv";
        QTest::newRow("gamma") << 101 << "Gamma"
                               << "Gamma";
        QTest::newRow("unlisted") << 42 << "Custom"
                                  << "Custom";
    }
    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, measuring);
        QFETCH(QString, calibrating);
        IMeasurementPtr const m = measurementOfType(type);
        QCOMPARE(MeasurementDataFormatter::measurementType(m, true, 1, QString()).toString(),
                 measuring);
        QCOMPARE(UnnamedAbsorptance::typeOf(m).toString(), calibrating);
        // Without a measurement the result is an invalid variant, not the "Custom" of an unlisted
        // type.
        QVERIFY(!MeasurementDataFormatter::measurementType(IMeasurementPtr(), true, 1, QString())
                     .isValid());
    }

    // Chromaticity in fixed notation with four decimals, whatever the
    // scale and the text flag. D65 (95.047, 100, 108.883) by hand: x =
    // 95.047 / 303.93, y = 100 / 303.93; u = 4X / (X + 15Y + 3Z) = 380.188 /
    // 1921.696, v = 6Y / 1921.696, v' = 9Y / 1921.696.
    void chromaticity_data()
    {
        QTest::addColumn<Spectrane::Tristimulus>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QVariant>("y");
        QTest::addColumn<QVariant>("u");
        QTest::addColumn<QVariant>("v");
        QTest::addColumn<QVariant>("vPrime");
        Spectrane::Tristimulus const d65(95.047, 100.0, 108.883);
        QTest::newRow("D65") << d65 << "%1" << QVariant("0.3127") << QVariant("0.3290")
                             << QVariant("0.1978") << QVariant("0.3122") << QVariant("0.4683");
        // The format is put round the finished number: 0.3127 in "[%1]" gives "[0.3127]".
        QTest::newRow("D65 with units")
            << d65 << "[%1]" << QVariant("[0.3127]") << QVariant("[0.3290]") << QVariant("[0.1978]")
            << QVariant("[0.3122]") << QVariant("[0.4683]");
        // With X, Y and Z all zero both denominators, X + Y + Z and X + 15Y + 3Z, are zero. An
        // invalid variant is expected then, not a text made from a division by zero.
        QTest::newRow("zero") << Spectrane::Tristimulus(0, 0, 0) << "%1" << QVariant() << QVariant()
                              << QVariant() << QVariant() << QVariant();
    }
    void chromaticity()
    {
        QFETCH(Spectrane::Tristimulus, value);
        QFETCH(QString, format);
        QFETCH(QVariant, x);
        QFETCH(QVariant, y);
        QFETCH(QVariant, u);
        QFETCH(QVariant, v);
        QFETCH(QVariant, vPrime);
        IMeasurementPtr const m = measurementWith(value);
        // The scale of 3.0 must leave x alone: 0.3127 is expected, not 0.9382. The text flag
        // changes from call to call for the same reason.
        QCOMPARE(MeasurementDataFormatter::CIEx(m, false, 3.0, format), x);
        QCOMPARE(MeasurementDataFormatter::CIEy(m, true, 1.0, format), y);
        QCOMPARE(MeasurementDataFormatter::CIEu(m, true, 1.0, format), u);
        QCOMPARE(MeasurementDataFormatter::CIEv(m, false, 1.0, format), v);
        // u' is the same quantity as u, so it shares that column. Only v' differs, by a factor of
        // 1.5: 0.3122 becomes 0.4683.
        QCOMPARE(MeasurementDataFormatter::CIEup(m, true, 1.0, format), u);
        QCOMPARE(MeasurementDataFormatter::CIEvp(m, true, 1.0, format), vPrime);
    }
};

VISTREL_TEST(tst_MeasurementDataFormatter)
#include "tst_measurementdataformatter.moc"
