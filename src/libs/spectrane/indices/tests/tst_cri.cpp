/*
 * Checks CRI against light sources whose indices can be told beforehand, then its failure codes,
 * its reference selection and the holders that only keep spectra. Slots with a _data partner run
 * once per row of that table, and QFETCH reads the columns by name. Passing an empty Spectrum as
 * the reference makes CRI generate one. The constructor already computes the indices, so a case
 * that needs the status code calls calculate() again.
 */
#include <spectrane/testing/publishedspectra.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/indices/cri.h>
#include <spectrane/indices/ssi.h>
#include <spectrane/indices/tlci.h>
#include <spectrane/indices/tlmf.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>
#include <thread>

using namespace Spectrane;

namespace {

// The table must hold at least 81 values, since 380 to 780 nm at 5 nm is 400 / 5 + 1 samples.
Spectrum criFromTable(double const *values)
{
    return Spectrum(380, 780, 5, QVector<double>(values, values + 81));
}

} // namespace

class TestCri : public QObject
{
    Q_OBJECT

private slots:
    void planckianSourceRendersPerfectly_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("step");
        // The rows vary range and step separately, so the result must not depend on the grid of
        // the test spectrum.
        QTest::newRow("360-830 nm at 5 nm") << 360.0 << 830.0 << 5.0;
        QTest::newRow("380-780 nm at 5 nm") << 380.0 << 780.0 << 5.0;
        QTest::newRow("380-780 nm at 1 nm") << 380.0 << 780.0 << 1.0;
    }

    void planckianSourceRendersPerfectly()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, step);
        // 2856 K lies below the default reference temperature of 5000 K, so the generated
        // reference is Planckian too and nearly coincides with the source.
        Spectrum const test = Spectrum::blackbody(start, end, step, 2856.0);
        CRI const cri(test, Spectrum());
        QCOMPARE(cri.length(), 14);
        QVERIFY(cri.isValid());
        // All fourteen indices are held to the bound, not just the eight behind the average; the
        // 1e-9 leaves room for rounding above 100.
        for (int i = 0; i < 14; ++i)
            QVERIFY2(cri[i] > 99.5 && cri[i] <= 100.0 + 1e-9,
                     qPrintable(QString("R%1 = %2").arg(i + 1).arg(cri[i])));
        QVERIFY(cri.average() > 99.5);
    }

    void publishedFluorescentIndices_data()
    {
        QTest::addColumn<Spectrum>("spectrum");
        QTest::addColumn<double>("ra");
        // CIE 15 published general colour rendering indices (rounded).
        QTest::newRow("F2") << criFromTable(TestData::f2) << 64.0;
        QTest::newRow("F7") << criFromTable(TestData::f7) << 90.0;
        QTest::newRow("F11") << criFromTable(TestData::f11) << 83.0;
        // A CIE daylight source is its own reference.
        QTest::newRow("D65") << criFromTable(TestData::d65) << 100.0;
    }

    void publishedFluorescentIndices()
    {
        QFETCH(Spectrum, spectrum);
        QFETCH(double, ra);
        CRI const cri(spectrum, Spectrum());
        // The published values are whole numbers, so a computed average may differ by up to half a
        // unit.
        QVERIFY2(std::fabs(cri.average() - ra) <= 0.5, qPrintable(QString::number(cri.average())));
    }

    void givenReferenceIsUsedAsIs()
    {
        Spectrum const d65 = criFromTable(TestData::d65);
        CRI const self(d65, d65);
        QCOMPARE(self.length(), 14);
        for (int i = 0; i < 14; ++i)
            QVERIFY(std::fabs(self.at(i) - 100.0) < 1e-9);
        // A reference on another grid is resampled onto the test grid.
        CRI const resampled(d65, Spectrum::daylight(6504.0 / 1.025));
        // The reference is daylight at about 6345 K (6504 / 1.025), slightly off D65, so the
        // average is only required to stay above 98.
        QVERIFY(resampled.average() > 98.0);
    }

    void failuresLeaveNoIndices_data()
    {
        QTest::addColumn<Spectrum>("test");
        QTest::addColumn<int>("status");
        // Each of the first two rows misses one range limit by 5 nm: 425 against 420, and 695
        // against 700.
        QTest::newRow("starts above 420 nm") << Spectrum::blackbody(425, 800, 5, 3000) << -3;
        QTest::newRow("ends below 700 nm") << Spectrum::blackbody(380, 695, 5, 3000) << -4;
        QTest::newRow("no colour temperature") << Spectrum(380, 780, 5, 0.0) << -2;
        QTest::newRow("monochromatic green")
            << Spectrum(380, 780, 5, QVector<double>(81, 0.0)) << -2;
    }

    void failuresLeaveNoIndices()
    {
        QFETCH(Spectrum, test);
        QFETCH(int, status);
        CRI cri(test, Spectrum());
        QCOMPARE(cri.length(), 0);
        QCOMPARE(cri.average(), 0.0);
        QVERIFY(!cri.isValid());
        // The constructor returns no status, so the calculation is repeated to read the code.
        QCOMPARE(cri.calculate(), status);
        QCOMPARE(cri.at(3), 0.0); // no index to read
    }

    void degenerateReferenceIsReported()
    {
        // An all-zero reference is not an empty one: it is used as given instead of being replaced
        // by a generated spectrum, and the calculation then fails with DegenerateChromaticity.
        CRI cri(criFromTable(TestData::f7), Spectrum(380, 780, 5, 0.0));
        QCOMPARE(cri.calculate(), -5);
        QCOMPARE(cri.length(), 0);
    }

    void referenceTemperatureChoosesTheReference()
    {
        // At about 6500 K the source lies between the two thresholds used below: above 5000 it
        // gets a daylight reference, below 7000 a Planckian one.
        Spectrum const test = Spectrum::daylight(380, 780, 5, 6500);
        CRI cri(test, Spectrum(), 5000.0); // daylight reference
        QVERIFY(cri.average() > 99.0);
        QVector<double> const daylightRef = cri.data();
        cri.setReferenceColorTemperature(7000.0); // now Planckian
        QCOMPARE(cri.referenceColorTemperature(), 7000.0);
        QVERIFY(cri.data() != daylightRef);
        QVERIFY(cri.average() < 99.0);

        CRI same(test, Spectrum());
        CRI copy(same);
        copy[0] = -1.0; // change the indices only
        // Equality ignores the indices, so the altered R1 doesn't separate the copy from its
        // original.
        QVERIFY(copy == same);
        same.setReferenceColorTemperature(5000.0); // unchanged: no recomputation
        QVERIFY(same.data() != copy.data());
        // Both were built from the same inputs, but their reference temperatures are now 7000 and
        // 5000.
        QVERIFY(cri != same);
        QCOMPARE(CRI::calculate(test, Spectrum(), 5000.0).data(), same.data());
    }

    // The reference of a colour temperature is worked out once and kept for
    // the next index of that temperature on the same grid: each index is
    // the one a thread that kept nothing works out, whatever came before it
    // on this thread.
    void keptReferenceGivesAFreshOnesIndices()
    {
        Spectrum const f7 = criFromTable(TestData::f7);
        // The same lamp on a wider grid, dark outside 380 to 780 nm: the
        // same colour temperature on another grid.
        QVector<double> wide(95, 0.0);
        // The wide grid starts 20 nm earlier, which is four samples of 5 nm, so 380 nm lands at
        // position 4.
        for (int i = 0; i < 81; ++i)
            wide[i + 4] = f7.at(i);
        Spectrum const f7wide(360, 830, 5, wide);
        QCOMPARE(f7wide.tristimulus(CIE1931_2Degree).CCT(), f7.tristimulus(CIE1931_2Degree).CCT());
        Spectrum const f2 = criFromTable(TestData::f2);
        Spectrum const lamp = Spectrum::blackbody(380, 780, 5, 2856.0);
        // The order covers an immediate repeat, the same temperature on another grid, and returns
        // to earlier lamps after different ones.
        for (Spectrum const &test : { f7, f7, f7wide, f2, lamp, f7, f2, f7wide }) {
            QVector<double> const here = CRI(test, Spectrum()).data();
            QVector<double> fresh;
            // Joining at once makes fresh safe to read and keeps the captured locals alive while
            // the thread runs.
            std::thread([&] { fresh = CRI(test, Spectrum()).data(); }).join();
            QCOMPARE(here.size(), 14);
            QCOMPARE(here, fresh);
        }
    }

    void emptyObjectsAndConstants()
    {
        CRI const empty;
        QVERIFY(empty.isEmpty());
        QVERIFY(!empty.isValid());
        QCOMPARE(empty.length(), 0);
        QCOMPARE(empty.average(), 0.0);
        QCOMPARE(empty.referenceColorTemperature(), 5000.0);
        QCOMPARE(CRI::maximumIndices(), 14);
        QCOMPARE(CRI::averageIndices(), 8);
        QCOMPARE(CRISamples[0][0], 360.0);
        // Row 94 is the last of 95: 360 + 94 * 5 = 830.
        QCOMPARE(CRISamples[94][0], 830.0);
        QCOMPARE(CRISamples[0][1], 0.116);
    }

    void checkTolerances()
    {
        Spectrum const a = Spectrum::blackbody(380, 780, 5, 3000);
        Spectrum const b = Spectrum::blackbody(380, 780, 5, 3050);
        // The temperatures are 50 K apart, which passes a tolerance of 100 and fails one of 10
        // with the uv tolerance unchanged.
        QVERIFY(CRI::checkTolerances(a, b, 0.01, 100.0));
        QVERIFY(!CRI::checkTolerances(a, b, 0.01, 10.0));
        // Only the step differs here, 1 nm against 5 nm, so spectra on unlike grids are rejected
        // even with wide tolerances.
        QVERIFY(!CRI::checkTolerances(a, Spectrum::blackbody(380, 780, 1, 3000), 1.0, 1000.0));
    }

    void indexHoldersKeepSpectraOnly()
    {
        Spectrum const a = Spectrum::blackbody(3000);
        TLCI const tlci(a, Spectrum());
        // One spectrum is enough for validity, although the reference is empty and no index
        // exists.
        QVERIFY(tlci.isValid());
        QCOMPARE(tlci.length(), 0);
        QCOMPARE(tlci.average(), 0.0);
        QVERIFY(tlci.measurement() == a);
        SSI const ssi;
        QVERIFY(ssi.isEmpty());
        QVERIFY(!ssi.isValid());
        TLMF m(a, a);
        TLMF n;
        n = m;
        QVERIFY(n == m);
        // The measurements match, so the empty reference alone makes these two unequal.
        QVERIFY(n != TLMF(a, Spectrum()));
        QCOMPARE(TLMF::maximumIndices(), 14);
        QCOMPARE(SSI::averageIndices(), 8);
        // The list is empty, so reading position 0 yields 0 rather than an element.
        QCOMPARE(m.at(0), 0.0);
        QVERIFY(m.data().isEmpty());
    }
};

VISTREL_TEST(TestCri)
#include "tst_cri.moc"
