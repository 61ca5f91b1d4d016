/*
 * Checks a gamma measurement from captured grey readings to the fitted exponent of each channel.
 * Synthetic power-law readings with a known exponent are fed either straight into a measurement or
 * slot by slot through the measurement type, which hands finished passes to a recording workspace.
 * The fitted gammas are then compared with the exponent that generated the readings. Further cases
 * cover slot naming, count limits, a save and restore round trip, and series from which no
 * exponent can be derived.
 */
#include "mensurixtesting.h"

#include <mensurix/gammadatafield.h>
#include <mensurix/gammameasurement.h>

#include <corvane/model/serializationcontext.h>

#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Measurements;
using namespace MensurixTesting;

namespace {

using Readings = QList<Meter::IReadingPtr>;

// A display following a power law above its black level in every channel,
// read at the drive levels of the slot names (i x 255 / (n - 1), integer
// division), or at the exact fractions when `exact`.
Readings powerLaw(int n, double exponent, bool exact = false)
{
    // The count n must not be 1, because the step divides by n - 1. For n = 9, slot 4 gets level 4
    // * 255 / 8 = 127, or 127.5 when exact. With exponent 2.2 the truncated level gives a drive of
    // about 0.216, so Y is about 21.9. Slot 0 has drive 0 and yields the bare black level, which
    // differs per channel, so a fit has to allow for each channel's own offset to recover the
    // exponent.
    Readings readings;
    for (int i = 0; i < n; ++i) {
        double const level = exact ? i * 255.0 / (n - 1) : double(i * 255 / (n - 1));
        double const drive = std::pow(level / 255.0, exponent);
        readings << tristimulus(0.2 + 95.0 * drive, 0.3 + 100.0 * drive, 0.4 + 108.0 * drive);
    }
    return readings;
}

bool fits(Spectrane::Gamma const &g, double exponent, double tolerance)
{
    // A NaN channel makes its comparison false, so a failed fit cannot pass as a match. The
    // negated form, !fits, would accept NaN and needs a positive check beside it.
    return std::abs(g.X() - exponent) < tolerance && std::abs(g.Y() - exponent) < tolerance
        && std::abs(g.Z() - exponent) < tolerance;
}

} // namespace

// The gamma kind: its grey series, the fit of each channel, the passes of
// its type and the gamma field over it.
class TestGamma : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function.
    void initTestCase() { registerAll(); }

    void slotNames_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::newRow("9, black") << 9 << 0 << "Black (0)";
        // The level is truncated but the percentage is not: 255 / 8 = 31.875 is shown as 31, while
        // 12.5% is 1 / 8 and not 31 / 255. The number in the name is the slot index plus one.
        QTest::newRow("9, slot 1") << 9 << 1 << "Gray Level 2 (31 - 12.5%)";
        QTest::newRow("9, slot 3") << 9 << 3 << "Gray Level 4 (95 - 37.5%)";
        QTest::newRow("9, slot 7") << 9 << 7 << "Gray Level 8 (223 - 87.5%)";
        QTest::newRow("9, white") << 9 << 8 << "White (255)";
        QTest::newRow("9, beyond") << 9 << 9 << "";
        QTest::newRow("9, before") << 9 << -1 << "";
        // 100 / 24 percent is printed with six significant digits, and the level 255 / 24 = 10.625
        // is cut to 10.
        QTest::newRow("25, slot 1") << 25 << 1 << "Gray Level 2 (10 - 4.16667%)";
        QTest::newRow("25, white") << 25 << 24 << "White (255)";
        QTest::newRow("2, black") << 2 << 0 << "Black (0)";
        QTest::newRow("2, white") << 2 << 1 << "White (255)";
    }

    void slotNames()
    {
        QFETCH(int, count);
        QFETCH(int, slot);
        QFETCH(QString, name);
        GammaMeasurementType type;
        type.setMeasurementCount(count);
        QCOMPARE(type.measurementCount(), count);
        QCOMPARE(type.readings().size(), count);
        QCOMPARE(type.measurementName(slot), name);
    }

    void countLimits()
    {
        GammaMeasurementType type;
        QCOMPARE(type.measurementCount(), 9);
        QCOMPARE(type.minimumMeasurementCount(), 2);
        QCOMPARE(type.maximumMeasurementCount(), 25);
        // A count outside 2 to 25 is ignored rather than clamped, so the earlier count of 9 stays
        // in force.
        for (int refused : { 1, 26, 0, -3 }) {
            type.setMeasurementCount(refused);
            QCOMPARE(type.measurementCount(), 9);
        }
        // Slot 3 is the last one that a count of 4 keeps, so its reading must survive that shrink.
        // A count of 3 then cuts the list below it.
        type.setReading(3, tristimulus(1, 1, 1));
        type.setMeasurementCount(4);
        QVERIFY(type.hasReading(3));
        type.setMeasurementCount(3);
        QCOMPARE(type.readings().size(), 3);
    }

    // A power law of 2.2 read at the names' levels fits 2.2 in every
    // channel, also after the measurement is saved and restored; read at the
    // exact fractions it fits near 2.2 only.
    void powerLawFits()
    {
        GammaMeasurement m(powerLaw(9, 2.2));
        QCOMPARE(m.count(), 9);
        QVERIFY(m.isValid());
        QVERIFY(!m.reading());
        QVERIFY2(fits(m.gamma(Spectrane::CIE1931_2Degree), 2.2, 1e-6),
                 qPrintable(QString::number(m.gammaY(Spectrane::CIE1931_2Degree), 'g', 12)));
        QCOMPARE(m.gammaX(Spectrane::CIE1931_2Degree), m.gamma(Spectrane::CIE1931_2Degree).X());
        // Only the 2 degree observer gets a fit from these readings; the other three observer
        // values must report zero and an empty gamma.
        for (int type : { 1, 2, 3 }) {
            auto const observer = Spectrane::ColorMatchingFunctionType(type);
            QCOMPARE(m.gammaX(observer), 0.0);
            QCOMPARE(m.gammaY(observer), 0.0);
            QCOMPARE(m.gammaZ(observer), 0.0);
            QVERIFY(m.gamma(observer).isEmpty());
        }

        Application::SerializationContext context;
        QVERIFY(Application::readObjectGraph(Application::saveObjectGraph(&m), context));
        Application::IMeasurementPtr const restored = context.deserializeMeasurement(QVariant(0));
        // The raw pointer borrows from restored, which has to stay alive while copy is used.
        auto *copy = qobject_cast<GammaMeasurement *>(restored.data());
        QVERIFY(copy);
        QCOMPARE(copy->count(), 9);
        QVERIFY(fits(copy->gamma(Spectrane::CIE1931_2Degree), 2.2, 1e-6));

        // Slot 1 is now read at 31.875 while the fit still assumes 31, which shifts the result
        // slightly. The loose and tight checks together pin the fit to the truncated levels, and
        // the loose one also rules out NaN.
        GammaMeasurement exact(powerLaw(9, 2.2, true));
        Spectrane::Gamma const near = exact.gamma(Spectrane::CIE1931_2Degree);
        QVERIFY(fits(near, 2.2, 0.05));
        QVERIFY(!fits(near, 2.2, 1e-6));
    }

    // Series that give no line: 0, never NaN, and no text from the field.
    void degenerateSeries_data()
    {
        QTest::addColumn<Readings>("readings");
        QTest::addColumn<bool>("valid");
        // Black has drive 0 and white drive 1, and every positive exponent passes through both
        // points, so two readings cannot determine a gamma.
        QTest::newRow("black and white") << powerLaw(2, 2.2) << true;
        // With white equal to black there is no range to normalise by.
        QTest::newRow("flat") << Readings { tristimulus(1, 1, 1), tristimulus(1, 1, 1),
                                            tristimulus(1, 1, 1) }
                              << true;
        // A null pointer and a spectral reading stand among the entries, so the fit has to cope
        // with both. The measurement still counts as valid, since validity does not depend on a
        // usable fit.
        QTest::newRow("not tristimulus")
            << Readings { Meter::IReadingPtr(), spectral(Spectrane::Spectrum()),
                          tristimulus(5, 5, 5) }
            << true;
        QTest::newRow("no readings") << Readings() << false;
    }

    void degenerateSeries()
    {
        QFETCH(Readings, readings);
        QFETCH(bool, valid);
        GammaMeasurement m(readings);
        QCOMPARE(m.isValid(), valid);
        Spectrane::Gamma const g = m.gamma(Spectrane::CIE1931_2Degree);
        QVERIFY(std::isfinite(g.X()) && std::isfinite(g.Y()) && std::isfinite(g.Z()));
        QVERIFY(g.isEmpty());
        GammaDataField field(GammaDataField::GammaY, 1, "Gamma Y", "Gamma Y", "Gamma", 1.0, "%1",
                             true, true, true);
        // The field takes a shared pointer, so a second measurement is built on the heap from the
        // same readings. Its hasData follows validity, not the fit: a flat series has data, yet
        // yields no value in either mode.
        auto const shared = Application::IMeasurementPtr(new GammaMeasurement(readings));
        QCOMPARE(field.hasData(shared), valid);
        QVERIFY(!field.data(shared, false).isValid());
        QVERIFY(!field.data(shared, true).isValid());
    }

    // One full pass makes a measurement and black is current again; the
    // next measurement needs all nine slots again, whatever the readings
    // left from the pass before.
    void passes()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        GammaMeasurementType type;
        Readings const first = powerLaw(9, 2.2);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(type.currentIndex(), i);
            QVERIFY(type.addReading(first.at(i), workspace));
        }
        QCOMPARE(workspace.measurements().size(), 1);
        QCOMPARE(type.currentIndex(), 0);
        // Readings of a finished pass stay in their slots, so a filled slot alone does not show
        // that it was read in the current pass.
        QVERIFY(type.hasReading(8));

        Readings const second = powerLaw(9, 1.8);
        QVERIFY(type.addReading(second.at(0), workspace));
        QCOMPARE(type.currentIndex(), 1);
        // Jumping ahead to white fills the last slot early. No measurement may result, although
        // slots 1 to 7 still hold readings from the first pass, and the current index returns to
        // slot 1, the first one not yet read in this pass.
        type.setCurrentIndex(8);
        QVERIFY(type.addReading(second.at(8), workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        QCOMPARE(type.currentIndex(), 1);
        // Slot 8 is expected to come up again after slot 7, even though it was already read in
        // this pass.
        for (int i = 1; i < 9; ++i) {
            QCOMPARE(type.currentIndex(), i);
            QVERIFY(type.addReading(second.at(i), workspace));
        }
        QCOMPARE(workspace.measurements().size(), 2);
        auto const made
            = qSharedPointerObjectCast<GammaMeasurement>(workspace.measurements().last());
        // An exponent of 1.8 instead of 2.2 shows that no reading of the first pass leaked into
        // the second measurement.
        QVERIFY(fits(made->gamma(Spectrane::CIE1931_2Degree), 1.8, 1e-6));
        QCOMPARE(made->readings(), second);

        // Clearing starts a pass afresh as well.
        type.clearReadings();
        QVERIFY(!type.hasReadings());
        QVERIFY(!type.containsMeasurement());
    }

    void emptyMeasurement()
    {
        GammaMeasurement m;
        QCOMPARE(m.count(), 0);
        QVERIFY(!m.isValid());
        QVERIFY(m.gamma(Spectrane::CIE1931_2Degree).isEmpty());
        // The type is compared with a literal number, so a change of its value fails here.
        QCOMPARE(int(m.type()), 101);
    }
};

// The moc include below must follow the class, because a Q_OBJECT class defined in a source file
// needs its generated code compiled in the same unit.
VISTREL_TEST(TestGamma)
#include "tst_gamma.moc"
