#include <spectrane/spectra/grating.h>
#include <testsupport/testregistry.h>

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using Spectrane::Grating;

namespace {

// A 600 lines/mm grating 100 mm from a 256-element detector of 25 um pixels,
// aligned so that 546.1 nm falls on element 128.
void setUp(Grating &g, Grating::GratingConfiguration configuration)
{
    g.setGratingConfiguration(configuration);
    g.setGratingDistance(100.0);
    g.setGratingConstant(600.0);
    g.setAngleToZeroOrderReflection(-10.0);
    g.setAngleNormalToDetector(10.0);
    g.setPixelWidth(0.5);
    g.setSensorElements(256);
    g.setNominalStartWavelength(380.0);
    g.setNominalEndWavelength(780.0);
    g.setAlignmentWavelength(546.1);
    g.setAlignmentWavelengthCenterPixelIndex(128.0);
}

} // namespace

class TestGrating : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        Grating g;
        QCOMPARE(g.gratingConfiguration(), Grating::Standard);
        QCOMPARE(g.leftMargin(), short(1));
        QCOMPARE(g.rightMargin(), short(2));
        QVERIFY(!g.isEmpty());
        QVERIFY(g.isValid());
        g.setLeftMargin(4);
        g.initialize();
        QCOMPARE(g.leftMargin(), short(1));
        QVERIFY(g.centerWavelengths().isEmpty());
    }

    void conversionsInvertEachOther_data()
    {
        QTest::addColumn<int>("configuration");
        QTest::newRow("centred") << 0;
        QTest::newRow("reversed") << 1;
        QTest::newRow("standard") << 2;
    }

    void conversionsInvertEachOther()
    {
        QFETCH(int, configuration);
        Grating g;
        setUp(g, Grating::GratingConfiguration(configuration));
        QString warning;
        g.gratt_600(warning);
        for (double w : { 400.0, 546.1, 700.0 })
            QVERIFY(std::fabs(g.s_to_w(g.w_to_s(w)) - w) < 1e-9);
        // The alignment wavelength falls on its pixel.
        QVERIFY(std::fabs(g.theory_wl(128) - 546.1) < 1e-9);
        QVERIFY(g.dispersion(g.p_to_s(128)) != 0.0);
    }

    void reversedConfigurationCountsPixelsTheOtherWay()
    {
        Grating g;
        setUp(g, Grating::Reversed);
        QString warning;
        g.gratt_600(warning);
        double const sA = g.p_to_s(128);
        QVERIFY(std::fabs(g.p_to_s(127) - (sA + 0.5)) < 1e-12);
        Grating s;
        setUp(s, Grating::Standard);
        s.gratt_600(warning);
        QVERIFY(std::fabs(s.p_to_s(127) - (s.p_to_s(128) - 0.5)) < 1e-12);
    }

    void gratt600WarnsWhenTheRangeIsNotCovered()
    {
        Grating g;
        setUp(g, Grating::Standard);
        QString warning = QStringLiteral("stale");
        int const status = g.gratt_600(warning);
        QVector<float> const w = g.centerWavelengths();
        QCOMPARE(w.size(), 256);
        QVERIFY(w.first() < w.last());
        if (w.at(1) > 380.0) {
            QCOMPARE(status, -2);
            QVERIFY(warning.startsWith(QStringLiteral("First usable pixel (at ")));
            QVERIFY(warning.endsWith(QStringLiteral("above low end of range(380nm)")));
        } else if (w.at(254) < 780.0) {
            QCOMPARE(status, -1);
            QVERIFY(warning.startsWith(QStringLiteral("Last usable pixel (at ")));
        } else {
            QCOMPARE(status, 0);
            QVERIFY(warning.isEmpty());
        }

        // Pixels 0.2 nm apart cannot reach the range: the start is missed
        // by an amount given with one decimal.
        g.setPixelWidth(0.005);
        QCOMPARE(g.gratt_600(warning), -2);
        QVERIFY2(warning.contains(QStringLiteral("nm) above low end of range(380nm)")),
                 qPrintable(warning));
        QRegularExpressionMatch const m
            = QRegularExpression(QStringLiteral("at (\\d+\\.\\d)nm")).match(warning);
        QVERIFY(m.hasMatch());
        QVERIFY(std::fabs(m.captured(1).toDouble() - g.centerWavelengths().at(1)) < 0.051);
    }

    // A fit that fails leaves as working map the one it checked, so that a
    // warning read from it names a pixel that does fail the check: after a
    // KV-610 geometry that covers 380 to 780 nm (the 587.56 nm line on
    // pixel 266, about 0.85 nm a pixel) the line found on pixel 10 puts
    // pixel 1 near 587.56 - 9 x 0.85 = 580 nm, above the range's start.
    void failedFitLeavesTheMapItChecked()
    {
        Grating g;
        g.setGratingConfiguration(Grating::Centered);
        g.setNominalStartWavelength(380.0);
        g.setNominalEndWavelength(780.0);
        g.setGratingConstant(600.0);
        g.setPixelWidth(0.025);
        g.setSensorElements(512);
        g.setLeftMargin(1);
        g.setRightMargin(2);
        g.setAlignmentWavelength(587.56);
        g.setGratingDistance(49.25);
        g.setAlignmentWavelengthCenterPixelIndex(266.0);
        QString warning;
        QCOMPARE(g.gratt_600(warning), 0);
        QVERIFY(g.calculatedCenterWavelengths().at(1) < 380.0f);

        g.setAlignmentWavelengthCenterPixelIndex(10.0);
        QCOMPARE(g.gratt_600(warning), -2);
        QVector<float> const working = g.calculatedCenterWavelengths();
        QCOMPARE(working, g.centerWavelengths());
        QVERIFY2(std::fabs(working.at(1) - 579.9) < 0.5,
                 qPrintable(QString::number(working.at(1))));
        QVERIFY(warning.startsWith(
            QStringLiteral("First usable pixel (at %1nm)").arg(working.at(1), 0, 'f', 1)));
    }

    void updateCenterWavelengthsExtrapolatesLinearly()
    {
        Grating g;
        g.setSensorElements(100);
        g.setNominalStartWavelength(380.0);
        g.setNominalEndWavelength(780.0);
        QCOMPARE(g.updateCenterWavelengths({ 10.0, 20.0 }, { 400.0 }), -6);
        QCOMPARE(g.updateCenterWavelengths({ 10.0, 90.0 }, { 400.0, 800.0 }), 0);
        QVector<float> const w = g.calculatedCenterWavelengths();
        QCOMPARE(w.size(), 100);
        QCOMPARE(w.at(0), 350.0f); // 400 - 10 x 5, before the first point
        QCOMPARE(w.at(99), 845.0f); // beyond the last point
        QCOMPARE(g.calculatedLowerPixel(), short(6)); // 385 nm is the first above 380
        QCOMPARE(g.calculatedUpperPixel(), short(87)); // 785 nm is the first above 780
        QCOMPARE(g.updateCenterWavelengths({ 10.0, 90.0 }, { 300.0, 700.0 }), -1);
        QCOMPARE(g.updateCenterWavelengths({ 10.0, 90.0 }, { 450.0, 800.0 }), -2);
        QCOMPARE(g.calculatedLowerPixel(), short(0));
    }

    void virtualMapWeights()
    {
        Grating g;
        g.setNominalStartWavelength(400.0);
        g.setNominalWavelengthDelta(2.0);
        g.setPixelCount(10);
        QVector<float> cw;
        for (int i = 0; i < 60; ++i)
            cw.append(398.0f + i * 0.5f); // elements 0.5 nm wide
        QCOMPARE(g.calculate_vmap(cw), 0);
        QVector<short> const start = g.startPixels();
        QVector<float> const k = g.virtualCoefficients();
        QCOMPARE(start.size(), 60);
        QCOMPARE(k.size(), 180);
        // Bin 0 is [399, 401]; the first element reaching into it is 2
        // (398.75 .. 399.25), which is half inside.
        QCOMPARE(start.at(0), short(2));
        QCOMPARE(k.at(0), 0.5f);
        QCOMPARE(k.at(1), 1.0f);
        QCOMPARE(k.at(2), 1.0f);

        g.setPixelCount(61); // more bins than elements
        QCOMPARE(g.calculate_vmap(cw), -3);
        g.setPixelCount(10);
        g.setRightMargin(60);
        QCOMPARE(g.calculate_vmap(cw), -3);
        g.setRightMargin(2);
        g.setPixelCount(0);
        QCOMPARE(g.calculate_vmap(cw), 0);
    }
};

VISTREL_TEST(TestGrating)
#include "tst_grating.moc"
