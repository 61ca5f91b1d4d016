/*
 * Builds synthetic display readings from known exponents and checks that the log-log fit returns
 * those exponents for each channel. The tests vary the number of levels, the black level and
 * single channels of the series that readings() makes. The single-channel functions have to agree
 * with the three-channel fit, and give 0 where there is no fit.
 */
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/gamma.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using Spectrane::Gamma;
using Spectrane::Tristimulus;

// Lets a series travel through the test data table, which stores its values as meta types.
Q_DECLARE_METATYPE(QVector<Tristimulus>)

namespace {

// Readings of a display with per-channel gammas, black level `black`, driven
// at n evenly spaced levels of 0..255.
QVector<Tristimulus> readings(int n, double gx, double gy, double gz, double black = 0.0)
{
    QVector<Tristimulus> r;
    for (int k = 0; k < n; ++k) {
        // The integer division cuts the drive level to a whole number: n = 6 gives 0, 51, 102 and
        // so on, n = 3 gives 0, 127, 255. n = 1 would divide by zero, so a series needs at least
        // two levels.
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
        Gamma const g
            = Gamma::gamma(readings(count, 1.8, 2.2, 2.6, 0.3), 0, 255, Gamma::LogLogLeastSquares);
        QVERIFY(std::abs(g.X() - 1.8) < 1e-9);
        QVERIFY(std::abs(g.Y() - 2.2) < 1e-9);
        QVERIFY(std::abs(g.Z() - 2.6) < 1e-9);
        // This series has no black offset, yet its exponent must equal the one fitted over a black
        // of 0.3, so the black level may not leak into the slope.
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
        QVERIFY(Gamma(readings(6, 2, 2, 2)).isEmpty());
        Gamma g(1, 2, 3);
        g.setY(2.4);
        QCOMPARE(g.Y(), 2.4);
        QCOMPARE(Gamma(g).Z(), 3.0);
    }

    // Series that give no line: every affected channel is 0, never NaN, and
    // the other channels keep their fit.
    void degenerateChannelsGiveZero_data()
    {
        QTest::addColumn<QVector<Tristimulus>>("levels");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("black only")
            << QVector<Tristimulus> { Tristimulus(1, 1, 1) } << 0.0 << 0.0 << 0.0;
        // White alone is one point on the log-log line, and black minus itself has no logarithm,
        // so no slope can be found.
        QTest::newRow("black and white")
            << QVector<Tristimulus> { Tristimulus(1, 1, 1), Tristimulus(90, 100, 110) } << 0.0
            << 0.0 << 0.0;
        // Z of the middle grey equals black's Z; X of white lies below black.
        QVector<Tristimulus> const grey = readings(3, 2.2, 2.2, 2.2, 0.5);
        QVector<Tristimulus> flat;
        // White's X of 0.25 is below the black of 0.5, and the middle Z minus black leaves log(0).
        // Y is untouched and still yields 2.2.
        flat << grey.at(0) << Tristimulus(grey.at(1).X(), grey.at(1).Y(), 0.5)
             << Tristimulus(0.25, grey.at(2).Y(), grey.at(2).Z());
        QTest::newRow("channels at or below black") << flat << 0.0 << 2.2 << 0.0;
    }

    void degenerateChannelsGiveZero()
    {
        QFETCH(QVector<Tristimulus>, levels);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        Gamma const g = Gamma::gamma(levels, 0, 255, Gamma::LogLogLeastSquares);
        // A NaN fails here too, because a less-than comparison with NaN is false.
        QVERIFY2(std::abs(g.X() - x) < 1e-9, qPrintable(QString::number(g.X())));
        QVERIFY2(std::abs(g.Y() - y) < 1e-9, qPrintable(QString::number(g.Y())));
        QVERIFY2(std::abs(g.Z() - z) < 1e-9, qPrintable(QString::number(g.Z())));
        QCOMPARE(Gamma::gammaZ(levels, 0, 255, Gamma::LogLogLeastSquares), z);
    }
};

VISTREL_TEST(TestGamma)
#include "tst_gamma.moc"
