/*
 * Checks Gamma against simulated display readings whose exponents are known beforehand. The helper
 * readings() builds a ramp of levels with one exponent per channel, and the fit has to recover
 * those exponents. A second slot covers the inputs that yield an empty gamma, zero or NaN.
 */
#include <spectrane/gamma.h>
#include <spectrane/tristimulus.h>
#include <testregistry.h>

#include <QTest>

#include <cmath>

using Spectrane::Gamma;
using Spectrane::Tristimulus;

namespace {

// Readings of a display with per-channel gammas, black level `black`, driven
// at n evenly spaced levels of 0..255.
QVector<Tristimulus> readings(int n, double gx, double gy, double gz, double black = 0.0)
{
    QVector<Tristimulus> r;
    for (int k = 0; k < n; ++k) {
        // The integer division rounds down to a whole level: six readings give 0, 51, 102 and so
        // on up to 255. n must be at least 2, since 1 would divide by zero.
        double const level = double((k * 255) / (n - 1)) / 255.0;
        r << Tristimulus(black + 95 * std::pow(level, gx), black + 100 * std::pow(level, gy),
                         black + 108 * std::pow(level, gz));
    }
    return r;
}

} // namespace

class TestGamma : public QObject
{
    Q_OBJECT

private slots:
    void fitsThePowerLaw_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("six levels") << 6;
        QTest::newRow("eighteen levels") << 18;
        QTest::newRow("every level") << 256;
    }

    void fitsThePowerLaw()
    {
        QFETCH(int, count);
        // The 0.3 of black bends the log-log line, so the exact exponents return only if the fit
        // allows for it; the Y value must also equal that of readings without black.
        Gamma const g
            = Gamma::gamma(readings(count, 1.8, 2.2, 2.6, 0.3), 0, 255, Gamma::LogLogLeastSquares);
        QVERIFY(std::abs(g.X() - 1.8) < 1e-9);
        QVERIFY(std::abs(g.Y() - 2.2) < 1e-9);
        QVERIFY(std::abs(g.Z() - 2.6) < 1e-9);
        QCOMPARE(Gamma::gammaY(readings(count, 1.8, 2.2, 2.6), 0, 255, Gamma::LogLogLeastSquares),
                 g.Y());
    }

    void noFit()
    {
        Gamma const other
            = Gamma::gamma(readings(6, 2, 2, 2), 0, 255, static_cast<Gamma::GammaMethod>(1));
        QVERIFY(other.isEmpty());
        QCOMPARE(Gamma::gammaX(readings(6, 2, 2, 2), 0, 255, static_cast<Gamma::GammaMethod>(1)),
                 0.0);
        QVERIFY(Gamma::gamma({}, 0, 255, Gamma::LogLogLeastSquares).isEmpty());
        // One reading is not treated like none: the result is NaN in each channel, not an empty
        // gamma.
        Gamma const single
            = Gamma::gamma({ Tristimulus(1, 1, 1) }, 0, 255, Gamma::LogLogLeastSquares);
        QVERIFY(std::isnan(single.X()) && std::isnan(single.Y()) && std::isnan(single.Z()));
        QVERIFY(
            std::isnan(Gamma::gammaZ({ Tristimulus(1, 1, 1) }, 0, 255, Gamma::LogLogLeastSquares)));
        QVERIFY(Gamma(readings(6, 2, 2, 2)).isEmpty());
        Gamma g(1, 2, 3);
        g.setY(2.4);
        QCOMPARE(g.Y(), 2.4);
        QCOMPARE(Gamma(g).Z(), 3.0);
    }
};

VISTREL_TEST(TestGamma)
#include "tst_gamma.moc"
