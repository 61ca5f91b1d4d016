/*
 * Checks the path from a spectrum to tristimulus values, and from there to chromaticity, colour
 * temperature and luminance, against published white points and sums worked out by hand. It also
 * covers the spectrum's integrals, energies, peak, centroid and bandwidth, and the Colorimetry
 * functions that report success as a bool. The central rule is that Y is 683.002 times the step
 * times the sum of amplitude times y-bar. Results must not depend on which overload is used, on
 * the grids met earlier or on the calling thread. Bad input mostly shows as an empty or zero
 * result, or as false with the outputs untouched.
 */
#include <spectrane/testing/publishedspectra.h>

#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/colorimetry.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace Spectrane;

namespace {

// Derives the end from the count, so that the grid and the values agree: 81 values from 380 in
// steps of 5 end at 380 + 80 * 5 = 780. The array must hold at least n values.
Spectrum fromTable(double const *values, int n, double start, double step)
{
    QVector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = values[i];
    return Spectrum(start, start + (n - 1) * step, step, v);
}

// CIE illuminant A by its defining formula (CIE 15), 360 to 830 nm at 1 nm.
Spectrum illuminantA()
{
    QVector<double> v;
    // The constant is in nanometres times kelvin, so c divided by a wavelength in nm is a pure
    // exponent. At 560 nm both ratios below are 1 and the value is exactly 100.
    double const c = 1.435e7 / 2848.0;
    for (int nm = 360; nm <= 830; ++nm)
        v.append(100.0 * std::pow(560.0 / nm, 5) * std::expm1(c / 560.0) / std::expm1(c / nm));
    return Spectrum(360, 830, 1, v);
}

Spectrum d65()
{
    return fromTable(TestData::d65, 81, 380, 5);
}

} // namespace

class TestColorimetry : public QObject
{
    Q_OBJECT

private slots:
    void publishedIlluminantChromaticities_data()
    {
        QTest::addColumn<Spectrum>("spectrum");
        QTest::addColumn<int>("observer");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("cct");

        // CIE 15 white points; CCT is meaningful for the 2-degree observer.
        QTest::newRow("A, 2 degree") << illuminantA() << 0 << 0.44757 << 0.40745 << 2856.0;
        // A cct of 0 tells the test function to skip the colour temperature check for the row.
        QTest::newRow("A, 10 degree") << illuminantA() << 1 << 0.45117 << 0.40594 << 0.0;
        QTest::newRow("D65 table, 2 degree") << d65() << 0 << 0.31271 << 0.32902 << 6504.0;
        QTest::newRow("D65 table, 10 degree") << d65() << 1 << 0.31382 << 0.33100 << 0.0;
        // The daylight generator scales its temperature by 1.025 in this band.
        QTest::newRow("D65 from daylight formula")
            << Spectrum::daylight(6504.0 / 1.025) << 0 << 0.31271 << 0.32902 << 6504.0;
        // The divisor is 1.02 here, not 1.025, because the generator's factor depends on the
        // temperature band; about 4905 K is passed in and 5003 K is expected back.
        QTest::newRow("D50 from daylight formula")
            << Spectrum::daylight(5003.0 / 1.02) << 0 << 0.34567 << 0.35850 << 5003.0;
    }

    void publishedIlluminantChromaticities()
    {
        QFETCH(Spectrum, spectrum);
        QFETCH(int, observer);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, cct);

        Tristimulus const t = spectrum.tristimulus(ColorMatchingFunctionType(observer));
        QPointF const xy = t.CIExy();
        QVERIFY2(std::fabs(xy.x() - x) < 2e-4 && std::fabs(xy.y() - y) < 2e-4,
                 qPrintable(QString("%1 %2").arg(xy.x(), 0, 'f', 5).arg(xy.y(), 0, 'f', 5)));
        // The tolerance is relative, 0.15 percent, which is about 9.8 K at 6504 K and 4.3 K at
        // 2856 K.
        if (cct > 0.0)
            QVERIFY2(std::fabs(t.CCT() - cct) < 0.0015 * cct, qPrintable(QString::number(t.CCT())));
    }

    void equalEnergyLuminanceIsTheSumOfYBar()
    {
        Spectrum const e(360, 830, 1, 1.0);
        Tristimulus const t = e.tristimulus(CIE1931_2Degree);
        // With an amplitude of 1 and a step of 1 nm the integral is just the sum of the y-bar
        // table, 106.856917, so Y is about 72983.5.
        QVERIFY(std::fabs(t.Y() - 683.002 * 106.856917) < 1e-6 * t.Y());
        // The integration leaves the blue lobe at 0, so X is held wholly in Xr.
        QCOMPARE(t.Xb(), 0.0);
        QVERIFY(t.isTristimulus());
        QVERIFY(std::fabs(t.CIExy().x() - 1.0 / 3.0) < 2e-4);

        // On the observer's own grid and resampled onto a 5 nm grid.
        Spectrum const own(360, 1100, 1, 1.0);
        // The observer's table is zero from 831 nm on, so the longer grid adds nothing to the sum.
        QCOMPARE(own.tristimulus(CIE1931_2Degree).Y(), t.Y());
    }

    void fiveNanometreSpectrumSamplesTheObserverAtItsPoints()
    {
        QVector<double> v;
        // The amplitudes rise from 1.0 to 1.8, so pairing them with the wrong observer samples
        // would change the sum.
        for (int i = 0; i < 81; ++i)
            v.append(1.0 + 0.01 * i);
        Spectrum const s(380, 780, 5, v);
        QVector<double> const ybar = CIE::CIEYData(CIE1931_2Degree);
        double sum = 0.0;
        // The table starts at 360 nm with 1 nm steps and the spectrum at 380 nm with 5 nm steps,
        // hence the offset 20 and the stride 5: i = 36 is 560 nm and reads entry 200.
        for (int i = 0; i < 81; ++i)
            sum += v[i] * ybar[20 + 5 * i];
        double const Y = Spectrum::toTristimulus(s, CIE1931_2Degree).Y();
        // The factor 5.0 is the step. Each point counts a full step, the two end points included,
        // so this is a plain sum and not a trapezoid rule.
        QVERIFY(std::fabs(Y - 683.002 * 5.0 * sum) < 1e-9 * Y);
        // The static and member forms must agree with each other, so a change to one has to reach
        // the others.
        QCOMPARE(Tristimulus::fromSpectrum(s, CIE1931_2Degree).Y(), Y);
        QCOMPARE(s.toTristimulus(CIE1931_2Degree).Y(), Y);
    }

    // A spectrum of one line of 1 W/nm: X, Y and Z are 683.002 lm/W times
    // the step times the CIE 1931 functions at the line's wavelength (the
    // values of the published 1 nm table), whether the line is at an even or odd
    // point, the last of an odd number of points, on the observer's own
    // grid or on one it is resampled to, met for the first time or again;
    // values a spectrum holds beyond its grid's end do not count.
    void aLineGivesTheFunctionsAtItsWavelength_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("line");
        QTest::addColumn<double>("xbar");
        QTest::addColumn<double>("ybar");
        QTest::addColumn<double>("zbar");
        QTest::addColumn<int>("beyond");
        // An odd number of points leaves the last one without a partner in any pairwise summation,
        // and the line sits exactly there: (560 - 380) / 5 = 36, the last of 37.
        QTest::newRow("37 points, the last one")
            << 380.0 << 560.0 << 5.0 << 560.0 << 0.5945 << 0.9950 << 0.0039 << 0;
        QTest::newRow("38 points, an even one")
            << 380.0 << 565.0 << 5.0 << 450.0 << 0.3362 << 0.0380 << 1.77211 << 0;
        QTest::newRow("38 points, an odd one")
            << 380.0 << 565.0 << 5.0 << 455.0 << 0.3187 << 0.0480 << 1.7441 << 0;
        QTest::newRow("38 points, the last one")
            << 380.0 << 565.0 << 5.0 << 565.0 << 0.6784 << 0.9786 << 0.002749999 << 0;
        QTest::newRow("81 points, the first one")
            << 380.0 << 780.0 << 5.0 << 380.0 << 0.001368 << 0.000039 << 0.006450001 << 0;
        // As many values as the 81 points from 380 to 780 nm.
        QTest::newRow("37 points and 44 values beyond")
            << 380.0 << 560.0 << 5.0 << 560.0 << 0.5945 << 0.9950 << 0.0039 << 44;
        QTest::newRow("the observer's own grid")
            << 360.0 << 1100.0 << 1.0 << 600.0 << 1.0622 << 0.631 << 0.0008 << 0;
    }

    void aLineGivesTheFunctionsAtItsWavelength()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, delta);
        QFETCH(double, line);
        QFETCH(double, xbar);
        QFETCH(double, ybar);
        QFETCH(double, zbar);
        QFETCH(int, beyond);
        // A zero-filled spectrum is built first just to get a vector of the length the grid needs.
        QVector<double> values = Spectrum(start, end, delta, 0.0).data();
        int const points = values.size();
        // Turns the wavelength into an index, rounding so that a floating-point quotient slightly
        // below a whole number is not cut down: (455 - 380) / 5 = 15.
        values[int(std::lround((line - start) / delta))] = 1.0;
        // The extra ones follow the grid's last point; if they were integrated, X, Y and Z would
        // all come out too large. With 44 of them, 37 points become 81 values.
        values << QVector<double>(beyond, 1.0);
        Spectrum const lineSpectrum(start, end, delta, values);
        // For the 560 nm line k is 683.002 * 5 = 3415.01, so Y must be 3415.01 * 0.9950, about
        // 3397.93.
        double const k = 683.002 * delta;
        // The second pass repeats the call on the same grid, so a result that depends on whether
        // the grid was met before would fail here.
        for (int again = 0; again < 2; ++again) {
            Tristimulus const t = lineSpectrum.tristimulus(CIE1931_2Degree);
            QVERIFY2(std::fabs(t.X() - k * xbar) <= 1e-12 * k * xbar,
                     qPrintable(QString::number(t.X(), 'g', 17)));
            QVERIFY2(std::fabs(t.Y() - k * ybar) <= 1e-12 * k * ybar,
                     qPrintable(QString::number(t.Y(), 'g', 17)));
            QVERIFY2(std::fabs(t.Z() - k * zbar) <= 1e-12 * k * zbar,
                     qPrintable(QString::number(t.Z(), 'g', 17)));
        }
        // The same spectrum one point short of its grid has nothing to
        // integrate.
        Spectrum const shortOne(start, end, delta, values.mid(0, points - 1));
        QVERIFY(shortOne.tristimulus(CIE1931_2Degree).isEmpty());
    }

    void observersWithoutTableGiveZero_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("2") << 2;
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }

    void observersWithoutTableGiveZero()
    {
        QFETCH(int, type);
        // The spectrum itself is good, so the empty result comes from the observer alone; no
        // default observer steps in.
        Tristimulus const t = d65().tristimulus(ColorMatchingFunctionType(type));
        QVERIFY(t.isEmpty());
        QVERIFY(CIE::CIEXSpectrum(ColorMatchingFunctionType(type)).isEmpty());
        QVERIFY(CIE::CIEZData(ColorMatchingFunctionType(type)).isEmpty());
    }

    void userFunctionMatchesBuiltInObserver()
    {
        // The function is assembled from the built-in tables, so any difference in the results
        // would come from the path for user functions and not from the data.
        auto cmf = QSharedPointer<ColorMatchingFunction>::create(
            QStringLiteral("1931"), CIE::CIEXSpectrum(CIE1931_2Degree),
            CIE::CIEYSpectrum(CIE1931_2Degree), CIE::CIEZSpectrum(CIE1931_2Degree));
        Spectrum const s = d65();
        QVERIFY(s.tristimulus(cmf) == s.tristimulus(CIE1931_2Degree));
        QVERIFY(Tristimulus::fromSpectrum(s, cmf) == s.tristimulus(CIE1931_2Degree));
        // A null function gives an empty result.
        QVERIFY(s.tristimulus(QSharedPointer<ColorMatchingFunction>()).isEmpty());
        QCOMPARE(s.normalize(100.0, cmf).tristimulus(CIE1931_2Degree).Y(), 100.0);
    }

    void resultsDoNotDependOnEarlierGridsOrThreads()
    {
        // Spectra on several grids, alternated, from several threads at once.
        QVector<Spectrum> spectra;
        // The grid from 380 to 780 nm at 5 nm occurs at positions 0, 3 and 4. Going round the list
        // therefore both changes grids and meets different spectra on the same grid.
        spectra << Spectrum::blackbody(380, 780, 5, 3000) << Spectrum::blackbody(360, 830, 1, 3000)
                << Spectrum::blackbody(400, 700, 2, 3000) << Spectrum::blackbody(380, 780, 5, 6500)
                << d65();
        QVector<Tristimulus> expected;
        for (Spectrum const &s : spectra) {
            Tristimulus const t = s.tristimulus(CIE1931_2Degree);
            // The reference value from the spectrum product, computed afresh.
            Spectrum const y = s * CIE::CIEYSpectrum(CIE1931_2Degree);
            // The product with y-bar and its integral do not go through tristimulus(), which makes
            // them an independent reference. Without it the threads would only be compared with
            // the function's own earlier answers.
            QVERIFY(std::fabs(t.Y() - 683.002 * y.integral()) < 1e-9 * t.Y());
            expected << t;
        }
        // The workers count mismatches instead of using QCOMPARE, which on failure would only
        // return from the lambda. The counter is atomic because four threads may raise it.
        std::atomic<int> mismatches { 0 };
        std::vector<std::thread> threads;
        for (int k = 0; k < 4; ++k) {
            // k is captured by value because the loop changes it while the threads run. The rest
            // is captured by reference and outlives the threads, as they are joined below.
            threads.emplace_back([&, k] {
                for (int round = 0; round < 200; ++round) {
                    // The offset k starts the four threads on spectra 0, 1, 2 and 3, so that
                    // different grids are in use at the same time.
                    int const i = (round + k) % spectra.size();
                    if (!(spectra.at(i).tristimulus(CIE1931_2Degree) == expected.at(i)))
                        ++mismatches;
                }
            });
        }
        // The joins must come before the comparison: a failing QCOMPARE returns from the slot, and
        // destroying a thread that is still joinable ends the program.
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(mismatches.load(), 0);
    }

    void normalizeScalesToTheRequestedLuminance()
    {
        Spectrum const n = d65().normalize(1.0, CIE1931_2Degree);
        QVERIFY(std::fabs(n.tristimulus(CIE1931_2Degree).Y() - 1.0) < 1e-12);
        Spectrum const dark(380, 780, 5, 0.0);
        // A luminance of 0 cannot be scaled to 1, so the spectrum comes back unchanged; the same
        // holds below for an observer without a table.
        QVERIFY(dark.normalize(1.0, CIE1931_2Degree) == dark);
        QVERIFY(d65().normalize(1.0, ColorMatchingFunctionType(2)) == d65());
    }

    void juddVosObserverIsServed()
    {
        QCOMPARE(CIE::CIEZData(CIE1931_2DegreeJuddVos).size(), 90);
        Tristimulus const t = d65().tristimulus(CIE1931_2DegreeJuddVos);
        QVERIFY(t.isValid());
        // Close to, but not the same as, the 1931 white point.
        QPointF const xy = t.CIExy();
        QVERIFY(std::fabs(xy.x() - 0.3127) < 0.01 && std::fabs(xy.y() - 0.329) < 0.01);
        QVERIFY(xy != d65().tristimulus(CIE1931_2Degree).CIExy());
    }

    void integralsSumsAndEnergies()
    {
        Spectrum const s(380, 780, 1, 2.0);
        // Both limits count, so 400 to 700 nm at 1 nm is 301 samples of 2.0.
        QCOMPARE(Spectrum::integral(s, 400, 700), 301 * 2.0);
        QCOMPARE(s.integral(), 401 * 2.0);
        // Ten values on a grid of 81 points make an incomplete spectrum, which integrates to 0 and
        // not to a partial sum.
        QCOMPARE(Spectrum::integral(Spectrum(380, 780, 5, QVector<double>(10, 1.0))), 0.0);
        QCOMPARE(s.sum(400, 409), 20.0);
        // The part of the range below the spectrum is ignored: only 380 and 381 nm contribute, 2 *
        // 2.0 = 4.0. A reversed range gives 0.
        QCOMPARE(s.sum(300, 381), 4.0);
        QCOMPARE(s.sum(700, 400), 0.0);
        Spectrum const signedOne(400, 402, 1, QVector<double> { -1.0, 2.0, -3.0 });
        QCOMPARE(signedOne.sum(), -2.0);
        QCOMPARE(signedOne.absSum(), 6.0);

        double integrated = 0.0, photon = 0.0;
        QVERIFY(s.radiometricEnergy(integrated, photon));
        QCOMPARE(integrated, s.integratedRadiometricEnergy());
        QVERIFY(std::fabs(photon - s.photonRadiometricEnergy()) < 1e-9 * photon);
        QCOMPARE(Spectrum::integratedRadiometricEnergy(s), integrated);
        double untouched = 7.0;
        // An empty spectrum is reported by false and the outputs are left alone; one variable
        // serves for both.
        QVERIFY(!Spectrum::radiometricEnergy(Spectrum(), untouched, untouched));
        QCOMPARE(untouched, 7.0);
        QCOMPARE(Spectrum::photonRadiometricEnergy(Spectrum(380, 780, 5, QVector<double>(3))), 0.0);
    }

    void f1PrimeAndPeaks()
    {
        Spectrum const reference = d65();
        // Doubling a spectrum does not change its shape, so f1prime is 0; raising the single
        // sample at 580 nm, index 40, does change it.
        QCOMPARE(Spectrum::f1prime(reference, reference * 2.0, 380, 780), 0.0);
        Spectrum bumped = reference;
        bumped[40] *= 1.5;
        QVERIFY(reference.f1prime(bumped, 380, 780) > 0.0);

        Spectrum const twin(400, 404, 1, QVector<double> { 1.0, 3.0, 2.0, 3.0, 0.0 });
        int index = -1;
        // Of two equal maxima, at 1 and 3, the first one is reported.
        QCOMPARE(twin.peak(index), 3.0);
        QCOMPARE(index, 1);
        index = 42;
        // With nothing to search, the peak is 0 and the index keeps what the caller had in it.
        QCOMPARE(Spectrum::peak(Spectrum(), index), 0.0);
        QCOMPARE(index, 42);
    }

    void centroidAndBandwidthOfASymmetricPeak()
    {
        // A triangle peak centred on sample 10, half maximum 4 samples wide.
        QVector<double> v(21, 0.0);
        for (int i = 6; i <= 14; ++i)
            v[i] = 4.0 - std::fabs(i - 10.0);
        // The samples rise from 0 at index 6 to 4 at index 10 and fall back to 0 at 14, so
        // symmetry puts the centroid at 10.
        double const c = Spectrum::centroid(v, 0, 20, 5);
        QVERIFY2(std::fabs(c - 10.0) < 0.02, qPrintable(QString::number(c)));
        // A range running backwards and an empty vector both give 0, whereas bandwidth uses -1 for
        // its failures.
        QCOMPARE(Spectrum::centroid(v, 5, 2, 3), 0.0);
        QCOMPARE(Spectrum::centroid(QVector<double>(), 0, 2, 3), 0.0);

        double const w = Spectrum::bandwidth(v, 0, 20, 5);
        // Half of the peak value 4 is 2, which the samples cross at 8 and 12, hence a width of 4.
        QVERIFY2(std::fabs(w - 4.0) < 1e-9, qPrintable(QString::number(w)));
        // Not passing half level within the window on a side gives -1.
        QCOMPARE(Spectrum::bandwidth(v, 0, 20, 1), -1.0);
        QCOMPARE(Spectrum::bandwidth(QVector<double>(), 0, 2, 3), -1.0);
    }

    void facadeLeavesOutputsOnFailure()
    {
        double x = -1.0, y = -2.0, z = -3.0;
        QVERIFY(!Colorimetry::XYZ_to_xy(0, 0, 0, x, y));
        // The sum here is 1 and the call is refused all the same, so a non-zero sum is not enough
        // for success.
        QVERIFY(!Colorimetry::XYZ_to_xy(0, 0, 1, x, y));
        QCOMPARE(x, -1.0);
        QCOMPARE(y, -2.0);
        QVERIFY(Colorimetry::XYZ_to_xyz(1, 1, 2, x, y, z));
        QCOMPARE(z, 0.5);
        double X = -1.0, Z = -1.0;
        // CIE::Yxy_to_XYZ answers the same input with X and Z of 0; this form returns false and
        // leaves both variables as they were.
        QVERIFY(!Colorimetry::Yxy_to_XYZ(10, 0.3, 0, X, Z));
        QCOMPARE(X, -1.0);
        // X = 0.25 * 10 / 0.5 = 5 and Z = (1 - 0.25 - 0.5) * 10 / 0.5 = 5.
        QVERIFY(Colorimetry::Yxy_to_XYZ(10, 0.25, 0.5, X, Z));
        QCOMPARE(X, 5.0);
        QCOMPARE(Z, 5.0);

        double u = -1.0, v = -1.0;
        // Unlike CIE::CCT_to_uv, this form has a range check; 500 K and 15000 K both lie outside
        // it.
        QVERIFY(!Colorimetry::CCT_to_uv(500, u, v));
        QVERIFY(!Colorimetry::CCT_to_uv(15000, u, v));
        QCOMPARE(u, -1.0);
        QVERIFY(Colorimetry::CCT_to_uv(6500, u, v));
        QCOMPARE(QPointF(u, v), CIE::CCT_to_uv(6500));

        double T = -1.0;
        QVERIFY(!Colorimetry::uv_to_CCT(0.25, 0.2, T));
        QCOMPARE(T, 0.0); // written even on failure
        double mired = 0.0, duv = 0.0;
        // u and v still hold the 6500 K point from the successful call above, so the temperature
        // must come back and the distance from the locus must be almost 0. Keep this call before
        // the round trip below, which overwrites them.
        QVERIFY(Colorimetry::uv_to_CCT(u, v, T, mired, duv));
        QVERIFY(std::fabs(T - 6500.0) < 10.0);
        QVERIFY(std::fabs(duv) < 1e-3);

        double up = 0.0, vp = 0.0;
        QVERIFY(Colorimetry::xy_to_upvp(0.3127, 0.329, up, vp));
        QVERIFY(Colorimetry::upvp_to_uv(up, vp, u, v));
        QVERIFY(Colorimetry::uv_to_xy(u, v, x, y));
        QVERIFY(std::fabs(x - 0.3127) < 1e-12 && std::fabs(y - 0.329) < 1e-12);
        QCOMPARE(Colorimetry::deltaupvp(0, 0, 3, 4), 5.0);
        QCOMPARE(Colorimetry::blackbodySpectrum(2856).length(), 371);
        QCOMPARE(Colorimetry::daylightSpectrum(400, 700, 1, 6500).length(), 301);
    }
};

VISTREL_TEST(TestColorimetry)
#include "tst_colorimetry.moc"
