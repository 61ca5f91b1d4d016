#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/colorimetry.h>
#include <spectrane/colorimetry/dominantwavelength.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/maths/bandedpolygon.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Spectrane;

namespace {

// A point at signed distance duv from the Planckian locus at T, along the
// locus normal (positive above it).
QPointF offLocus(double T, double duv)
{
    QPointF const a = CIE::CCT_to_uv(T - 1.0);
    QPointF const b = CIE::CCT_to_uv(T + 1.0);
    double const du = b.x() - a.x(), dv = b.y() - a.y();
    double const n = std::hypot(du, dv);
    QPointF const p = CIE::CCT_to_uv(T);
    // Normal pointing to larger v.
    double nu = -dv / n, nv = du / n;
    if (nv < 0) {
        nu = -nu;
        nv = -nv;
    }
    return QPointF(p.x() + duv * nu, p.y() + duv * nv);
}

} // namespace

class TestCct : public QObject
{
    Q_OBJECT

private slots:
    void d65WhitePoint()
    {
        QPointF const uv = CIE::xy_to_uv(QPointF(0.31271, 0.32902));
        double cct = 0, mired = 0, duv = 0;
        QCOMPARE(CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv), 0);
        // Interpolating between lines 10 mired apart lands within a few kelvin.
        QVERIFY2(std::fabs(cct - 6504.0) < 10.0, qPrintable(QString::number(cct)));
        QVERIFY(std::fabs(mired - 1e6 / cct) < 1e-9);
        QVERIFY2(duv > 0.002 && duv < 0.0045, qPrintable(QString::number(duv)));

        CCT::WarningFlag flag = CCT::OutsideTable;
        QCOMPARE(CCT::from_xy(0.31271, 0.32902, &flag), cct);
        QCOMPARE(flag, CCT::Ok);
        QPointF const upvp = CIE::uv_to_upvp(uv);
        QVERIFY(std::fabs(CCT::from_upvp(upvp.x(), upvp.y()) - cct) < 1e-9);
        Tristimulus const t = Tristimulus::fromYxy(100.0, 0.31271, 0.32902);
        QVERIFY(std::fabs(t.CCT() - cct) < 1e-6);
        QVERIFY(std::fabs(CCT::from_XYZ(t, nullptr) - cct) < 1e-6);
        QVERIFY(std::fabs(CCT::from_xy_McCamy_approximation(0.31271, 0.32902) - 6504.0) < 10.0);

        double xyz[3] = { t.X(), t.Y(), t.Z() };
        double robertson = 0.0;
        QCOMPARE(Internal::XYZtoCorColorTemp(xyz, &robertson), 0);
        QVERIFY2(std::fabs(robertson - 6504.0) < 5.0, qPrintable(QString::number(robertson)));
        double none[3] = { 0.0, 0.0, 0.0 };
        QCOMPARE(Internal::XYZtoCorColorTemp(none, &robertson), -1);
    }

    void planckianTemperaturesComeBack_data()
    {
        QTest::addColumn<double>("T");
        QTest::newRow("1700 K") << 1700.0;
        QTest::newRow("2856 K") << 2856.0;
        QTest::newRow("5000 K") << 5000.0;
        QTest::newRow("10000 K") << 10000.0;
    }

    void planckianTemperaturesComeBack()
    {
        QFETCH(double, T);
        QPointF const uv = CCT::to_uv(T);
        double cct = 0, mired = 0, duv = 1;
        QCOMPARE(CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv), 0);
        QVERIFY2(std::fabs(cct - T) < 2e-3 * T, qPrintable(QString::number(cct)));
        QVERIFY(std::fabs(duv) < 2e-4);
    }

    void duvLimitsDifferBySide_data()
    {
        QTest::addColumn<double>("duv");
        QTest::addColumn<int>("flag");
        QTest::newRow("above, within 0.0175") << 0.016 << 0;
        QTest::newRow("above, beyond 0.0175") << 0.019 << 2;
        QTest::newRow("below, within 0.014") << -0.013 << 0;
        QTest::newRow("below, beyond 0.014") << -0.015 << 2;
    }

    void duvLimitsDifferBySide()
    {
        QFETCH(double, duv);
        QFETCH(int, flag);
        QPointF const p = offLocus(4000.0, duv);
        double cct = 0, mired = 0, d = 0;
        QCOMPARE(CCT::uv_to_CCT(p.x(), p.y(), cct, mired, d), flag);
        QVERIFY2(std::fabs(d - duv) < 5e-4, qPrintable(QString::number(d)));
        QVERIFY(std::fabs(cct - 4000.0) < 40.0);
    }

    void outsideTheTable()
    {
        double cct = 1, mired = 1, duv = 1;
        QCOMPARE(CCT::uv_to_CCT(0.25, 0.2, cct, mired, duv), -1);
        QCOMPARE(cct, 0.0);
        QCOMPARE(mired, 0.0);
        QCOMPARE(duv, 0.0);
        CCT::WarningFlag flag = CCT::Ok;
        QCOMPARE(CCT::from_uv(0.25, 0.2, &flag), 0.0);
        QCOMPARE(flag, CCT::OutsideTable);
        QCOMPARE(CCT::from_uv(std::nan(""), 0.3, &flag), 0.0);
        QCOMPARE(flag, CCT::OutsideTable);
        QCOMPARE(Tristimulus().CCT(), 0.0);
    }

    // Only a chromaticity inside the spectral locus has a correlated colour
    // temperature, however far from the Planckian locus it lies. Published
    // temperatures: CIE illuminant A 2856 K, D50 5003 K, D65 6504 K, F2
    // 4230 K (CIE 15). Without one, every form reports none (-1, zeros; 0
    // from CCT()).
    void temperatureOnlyInsideTheSpectralLocus_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("flag");
        QTest::addColumn<double>("kelvin"); // 0: no published value
        QTest::addColumn<double>("tolerance");
        QTest::newRow("illuminant A") << 0.44757 << 0.40745 << 0 << 2856.0 << 5.0;
        QTest::newRow("D50") << 0.34567 << 0.35850 << 0 << 5003.0 << 10.0;
        QTest::newRow("D65") << 0.31271 << 0.32902 << 0 << 6504.0 << 10.0;
        QTest::newRow("fluorescent F2") << 0.37208 << 0.37529 << 0 << 4230.0 << 15.0;
        // Near the 520 nm line, well inside the spectral locus: u 0.0323,
        // v 0.387, above the whole Planckian locus (v at most 0.3605).
        QTest::newRow("saturated green") << 0.10 << 0.80 << 2 << 0.0 << 0.0;
        QTest::newRow("x 0, y 1") << 0.0 << 1.0 << -1 << 0.0 << 0.0;
        // x + y above 1, yet only about 0.02 above the locus at 1750 K in
        // u,v (u 0.3315, v 0.380), where the isotemperature lines reach.
        QTest::newRow("beyond the orange locus") << 0.6128 << 0.4683 << -1 << 0.0 << 0.0;
    }

    void temperatureOnlyInsideTheSpectralLocus()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, flag);
        QFETCH(double, kelvin);
        QFETCH(double, tolerance);
        QPointF const uv = CIE::xy_to_uv(QPointF(x, y));
        double cct = 1, mired = 1, duv = 1;
        QCOMPARE(CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv), flag);
        Tristimulus const t = Tristimulus::fromYxy(10.0, x, y);
        if (flag < 0) {
            QCOMPARE(cct, 0.0);
            QCOMPARE(mired, 0.0);
            QCOMPARE(duv, 0.0);
            QCOMPARE(t.CCT(), 0.0);
            return;
        }
        QVERIFY2(cct > 0.0 && std::fabs(mired - 1e6 / cct) < 1e-6,
                 qPrintable(QString::number(cct)));
        QVERIFY(std::fabs(t.CCT() - cct) < 1e-6);
        if (flag == CCT::DuvBeyondLimit)
            QVERIFY2(duv > 0.0175, qPrintable(QString::number(duv)));
        if (kelvin > 0.0)
            QVERIFY2(std::fabs(cct - kelvin) <= tolerance, qPrintable(QString::number(cct)));
    }

    // Off the locus along its normal at 6500 K (153.8 mired): the point lies
    // near the 6500 K isotemperature line (the table's lines, interpolated,
    // and the locus' normal part a little with the distance), at the
    // distance it was put, however far that is; beyond the limit of its side (0.014 below,
    // 0.0175 above) with the warning, the values still written.
    void temperatureFarFromTheLocus_data()
    {
        QTest::addColumn<double>("duv");
        QTest::newRow("above, 0.03") << 0.03;
        QTest::newRow("below, -0.03") << -0.03;
        QTest::newRow("above, 0.045") << 0.045;
        QTest::newRow("below, -0.045") << -0.045;
        QTest::newRow("above, 0.06") << 0.06;
        QTest::newRow("below, -0.06") << -0.06;
    }

    void temperatureFarFromTheLocus()
    {
        QFETCH(double, duv);
        QPointF const p = offLocus(6500.0, duv);
        double cct = 0, mired = 0, d = 0;
        QCOMPARE(CCT::uv_to_CCT(p.x(), p.y(), cct, mired, d), int(CCT::DuvBeyondLimit));
        QVERIFY2(std::fabs(d - duv) < 1e-3, qPrintable(QString::number(d)));
        // Within half the table's 10-mired step of the line it was put on.
        QVERIFY2(std::fabs(mired - 1e6 / 6500.0) < 5.0, qPrintable(QString::number(mired)));
        QVERIFY(std::fabs(cct - 1e6 / mired) < 1e-6);
        // Every form carries the value and the warning.
        CCT::WarningFlag flag = CCT::Ok;
        QCOMPARE(CCT::from_uv(p.x(), p.y(), &flag), cct);
        QCOMPARE(flag, CCT::DuvBeyondLimit);
        QPointF const xy = CIE::uv_to_xy(p);
        QVERIFY(std::fabs(Tristimulus::fromYxy(10.0, xy.x(), xy.y()).CCT() - cct) < 1e-6);
        double T = 0.0;
        QVERIFY(!Colorimetry::uv_to_CCT(p.x(), p.y(), T));
        QCOMPARE(T, cct);
    }

    void krystekRangeOfTheLocusPoint()
    {
        QCOMPARE(CCT::to_uv(999.9), QPointF(0, 0));
        QCOMPARE(CCT::to_uv(15000), QPointF(0, 0));
        QCOMPARE(CCT::to_uv(std::nan("")), QPointF(0, 0));
        QCOMPARE(CCT::to_uv(1000), CIE::CCT_to_uv(1000));
        QCOMPARE(CCT::to_xy(20000), QPointF(0, 0));
        QCOMPARE(CCT::to_upvp(3000).y(), 1.5 * CCT::to_uv(3000).y());
    }

    void dominantWavelengthOnTheLocus()
    {
        QPointF const white(0.31271, 0.32902);
        QVector<QPointF> const locus = CIE::CIEPoints(CIExy2Degree);
        QPointF const mid = (locus.at(180) + locus.at(181)) / 2.0; // 540.5 nm
        QPointF const halfway = white + (mid - white) / 2.0;
        DominantWavelength const dw(CIE1931_2Degree, white.x(), white.y(), halfway.x(),
                                    halfway.y());
        QVERIFY2(std::fabs(dw.dominantWavelength() - 540.5) < 0.01,
                 qPrintable(QString::number(dw.dominantWavelength())));
        QVERIFY(std::fabs(dw.purity() - 50.0) < 1e-6);
        QVERIFY(!dw.isComplimentary());
        QCOMPARE(dw.error(), 0);
        QVERIFY(std::hypot(dw.first().x() - mid.x(), dw.first().y() - mid.y()) < 1e-9);

        QPointF const beyond = white + (mid - white) * 1.1;
        DominantWavelength const outside(CIE1931_2Degree, white.x(), white.y(), beyond.x(),
                                         beyond.y());
        QCOMPARE(outside.error(), 2);
        QVERIFY(outside.purity() > 100.0);
    }

    void sampleOnTheWhitePoint()
    {
        DominantWavelength const dw(CIE1931_2Degree, 0.3127, 0.329, 0.31275, 0.32905);
        QCOMPARE(dw.error(), 1);
        QCOMPARE(dw.dominantWavelength(), 0.0);
        QCOMPARE(dw.purity(), 0.0);
    }

    void purpleSampleGivesComplementaryWavelength()
    {
        QPointF const white(0.31271, 0.32902);
        QPointF const purple(0.35, 0.2); // towards the purple line
        DominantWavelength const dw(CIE1931_2Degree, white.x(), white.y(), purple.x(), purple.y());
        QVERIFY(dw.isComplimentary());
        QCOMPARE(dw.error(), 0);
        // The opposite side of the white point meets the locus in the green.
        QVERIFY2(dw.dominantWavelength() > 495.0 && dw.dominantWavelength() < 560.0,
                 qPrintable(QString::number(dw.dominantWavelength())));
        QVERIFY(dw.purity() > 0.0 && dw.purity() < 100.0);
        QVERIFY(dw.first().y() < purple.y()); // on the purple line, below the sample
    }

    void sampleStraightAboveTheWhitePointIsFinite()
    {
        DominantWavelength const dw(CIE1931_2Degree, 0.31271, 0.32902, 0.31271, 0.6);
        QVERIFY(std::isfinite(dw.dominantWavelength()));
        QVERIFY(dw.dominantWavelength() > 520.0 && dw.dominantWavelength() < 570.0);
        QVERIFY(std::isfinite(dw.purity()) && dw.purity() > 0.0 && dw.purity() < 100.0);
        QCOMPARE(dw.error(), 0);
    }

    // The banded look-up of whether a chromaticity lies inside the spectral
    // locus answers as Qt's own point-in-polygon test does: over a fine
    // grid of the whole diagram, on the locus' own points, and for a
    // concave polygon whose bands each hold several edges.
    void bandedPolygonAnswersAsQt_data()
    {
        QTest::addColumn<QPolygonF>("polygon");
        QPolygonF locus(CIE::CIEPoints(CIEuv));
        locus << locus.first();
        QTest::newRow("spectral locus, closed") << locus;
        QTest::newRow("spectral locus, open") << QPolygonF(CIE::CIEPoints(CIEuv));
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            double const r = i % 2 ? 0.15 : 0.4;
            double const a = i * 3.14159265358979 / 5.0;
            star << QPointF(0.3 + r * std::cos(a), 0.3 + r * std::sin(a));
        }
        QTest::newRow("ten-pointed star") << star;
        QTest::newRow("square with a horizontal edge") << QPolygonF(
            { QPointF(0.1, 0.1), QPointF(0.5, 0.1), QPointF(0.5, 0.5), QPointF(0.1, 0.5) });
    }
    void bandedPolygonAnswersAsQt()
    {
        QFETCH(QPolygonF, polygon);
        BandedPolygon const banded(polygon);
        QVector<QPointF> points = polygon;
        for (int i = 0; i <= 160; ++i)
            for (int j = 0; j <= 160; ++j)
                points << QPointF(-0.1 + i * 0.00525, -0.1 + j * 0.005125);
        points << QPointF(qQNaN(), 0.3) << QPointF(0.3, qQNaN());
        int inside = 0;
        for (QPointF const &p : qAsConst(points)) {
            bool const expected = polygon.containsPoint(p, Qt::OddEvenFill);
            QVERIFY2(banded.contains(p) == expected,
                     qPrintable(
                         QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17)));
            inside += expected;
        }
        // The grid reaches both sides of every polygon here.
        QVERIFY(inside > 500);
        QVERIFY(inside < points.size() - 500);
    }
};

VISTREL_TEST(TestCct)
#include "tst_cct.moc"
