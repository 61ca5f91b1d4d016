/*
 * Checks the CIE conversions, the correlated colour temperature locus and the built-in observer
 * tables against known numbers and against each other. Qt Test runs the private slots as
 * independent cases, and spectralLocus takes its rows from the slot with the _data suffix. Much of
 * the checking leans on two relations: v' is 1.5 times v while u' equals u, and a conversion
 * followed by its inverse returns the starting point.
 */
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Spectrane;

class TestCie : public QObject
{
    Q_OBJECT

private slots:
    void zeroDenominatorsGiveOrigin()
    {
        // X + Y + Z and X + 15Y + 3Z are both 0 here, so a plain division would give NaN; the
        // origin is returned instead.
        QCOMPARE(CIE::XYZ_to_xy(0, 0, 0), QPointF(0, 0));
        QCOMPARE(CIE::XYZ_to_uv(0, 0, 0), QPointF(0, 0));
        QCOMPARE(CIE::XYZ_to_upvp(0, 0, 0), QPointF(0, 0));
        QCOMPARE(CIE::xy_to_uv(QPointF(1.5, 0)), QPointF(0, 0)); // -2x + 12y + 3 = 0
        QCOMPARE(CIE::uv_to_xy(QPointF(0, 0.5)), QPointF(0, 0)); // 4.5u - 18v + 9 = 0
        // With y = 0 neither X nor Z can be derived, so they come back as 0 while the given Y of
        // 10 is kept.
        Tristimulus const t = CIE::Yxy_to_XYZ(10, 0.3, 0);
        QCOMPARE(t.X(), 0.0);
        QCOMPARE(t.Y(), 10.0);
        QCOMPARE(t.Z(), 0.0);
    }

    void conversionsRoundTrip()
    {
        QPointF const xy(0.4476, 0.4074);
        QPointF const uv = CIE::xy_to_uv(xy);
        QPointF const back = CIE::uv_to_xy(uv);
        QVERIFY(std::fabs(back.x() - xy.x()) < 1e-14 && std::fabs(back.y() - xy.y()) < 1e-14);
        QPointF const upvp = CIE::xy_to_upvp(xy);
        QCOMPARE(upvp.x(), uv.x());
        QVERIFY(std::fabs(upvp.y() - 1.5 * uv.y()) < 1e-15);
        QPointF const p(0.2, 0.3);
        QCOMPARE(CIE::upvp_to_uv(CIE::uv_to_upvp(p)), p);
        QPointF const fromUpvp = CIE::upvp_to_xy(upvp);
        QVERIFY(std::fabs(fromUpvp.x() - xy.x()) < 1e-14);

        Tristimulus const t(41.24, 21.26, 1.93);
        QCOMPARE(CIE::XYZ_to_xy(t), CIE::XYZ_to_xy(t.X(), t.Y(), t.Z()));
        // The four-argument form takes X as two lobes, and 40.0 + 1.24 is the 41.24 of t, so both
        // must land on the same u.
        Tristimulus const split(40.0, 1.24, 21.26, 1.93);
        QVERIFY(std::fabs(CIE::XYZ_to_uv(split).x() - CIE::XYZ_to_uv(t).x()) < 1e-15);
        QCOMPARE(CIE::delta(QPointF(1, 1), QPointF(4, 5)), 5.0);
    }

    void krystekLocusHasNoRangeTest()
    {
        // Colorimetry::CCT_to_uv refuses 500 K, but this function evaluates its formula there and
        // still has to give a finite result.
        QPointF const p = CIE::CCT_to_uv(500);
        QVERIFY(std::isfinite(p.x()) && p.x() > 0.0);
        // Near 2856 K the locus passes illuminant A's chromaticity.
        QPointF const xy = CIE::CCT_to_xy(2856);
        QVERIFY(std::fabs(xy.x() - 0.4476) < 5e-4 && std::fabs(xy.y() - 0.4074) < 5e-4);
        QCOMPARE(CIE::CCT_to_upvp(4000).y(), 1.5 * CIE::CCT_to_uv(4000).y());
    }

    void observerTables()
    {
        QVector<double> const y = CIE::CIEYData(CIE1931_2Degree);
        // 741 values are 360 to 1100 nm at 1 nm, so an index is the wavelength minus 360: 555 -
        // 360 = 195.
        QCOMPARE(y.size(), 741);
        QCOMPARE(y.at(195), 1.0); // 555 nm
        QCOMPARE(y.at(187), 0.9874182); // 547 nm, as published
        // Index 471 is 831 nm; from there on the table is filled with zeros.
        for (int i = 471; i < 741; ++i)
            QCOMPARE(y.at(i), 0.0);
        QCOMPARE(CIE::CIEXData(CIE1964_10Degree).size(), 741);
        // This table has its own grid, 380 to 825 nm in 5 nm steps: 445 / 5 + 1 = 90 values. An
        // index valid for the 741-value tables can therefore be out of range here.
        QCOMPARE(CIE::CIEZData(CIE1931_2DegreeJuddVos).size(), 90);
        QCOMPARE(CIE::CIEVData().size(), 401);
        Spectrum const v = CIE::CIEVSpectrum();
        QCOMPARE(v.start(), 380.0);
        QCOMPARE(v.maximum(), 1.0);
        Spectrum const jv = CIE::CIEYSpectrum(CIE1931_2DegreeJuddVos);
        QCOMPARE(jv.start(), 380.0);
        QCOMPARE(jv.end(), 825.0);
        QCOMPARE(jv.delta(), 5.0);
        QVERIFY(jv.isValid());
        // An observer number without a table yields an empty spectrum.
        QVERIFY(CIE::CIEXSpectrum(ColorMatchingFunctionType(2)).isEmpty());

        // Copies are independent of the built-in tables.
        Spectrum copy = CIE::CIEYSpectrum(CIE1931_2Degree);
        copy[195] = 5.0;
        QCOMPARE(CIE::CIEYSpectrum(CIE1931_2Degree).at(195), 1.0);
    }

    void spectralLocus_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<double>("x520");
        QTest::addColumn<double>("y520");
        // 520 nm on the locus of each diagram.
        QTest::newRow("xy 2 degree") << 0 << 0.07430 << 0.83380;
        QTest::newRow("uv") << 1 << 0.02312 << 0.38911;
        // The u'v' row is the uv row with its second value times 1.5: 0.38911 * 1.5 = 0.58367.
        QTest::newRow("u'v'") << 2 << 0.02312 << 0.58367;
        QTest::newRow("xy 10 degree") << 3 << 0.12524 << 0.81019;
        QTest::newRow("unknown, as uv") << 7 << 0.02312 << 0.38911;
    }

    void spectralLocus()
    {
        QFETCH(int, space);
        QFETCH(double, x520);
        QFETCH(double, y520);
        QVector<QPointF> const points = CIE::CIEPoints(CIESpace(space));
        QCOMPARE(points.size(), 421);
        // Index 160 is 520 nm when counted in 1 nm steps from 360 nm.
        QPointF const p = points.at(160);
        QVERIFY2(std::fabs(p.x() - x520) < 2e-4 && std::fabs(p.y() - y520) < 2e-4,
                 qPrintable(QString("%1 %2").arg(p.x()).arg(p.y())));
    }
};

VISTREL_TEST(TestCie)
#include "tst_cie.moc"
