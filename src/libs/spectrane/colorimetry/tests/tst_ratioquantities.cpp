/*
 * Checks the quantities formed as a ratio of a sample to a source, plus contrast and the
 * radiometric energy sums. Each ratio has a plain kernel on two numbers, and the photometric forms
 * feed it luminances while the radiometric form feeds it integrated energies. Transmittance and
 * reflectance are percentages, absorptance is a fraction and optical density is a base-10
 * logarithm. Null pointers and observers without a table lead to 0, but whether an output variable
 * is written on failure differs between the classes.
 */
#include <spectrane/colorimetry/absorptance.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/contrast.h>
#include <spectrane/colorimetry/opticaldensity.h>
#include <spectrane/colorimetry/photometry.h>
#include <spectrane/colorimetry/reflectance.h>
#include <spectrane/colorimetry/transmittance.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/radiometry.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Spectrane;

// Default-constructed, these are null pointers, which the cases below use for a missing source or
// sample.
typedef QSharedPointer<Tristimulus> TPtr;
typedef QSharedPointer<Spectrum> SPtr;

class TestRatioQuantities : public QObject
{
    Q_OBJECT

private slots:
    void kernels_data()
    {
        QTest::addColumn<double>("source");
        QTest::addColumn<double>("sample");
        QTest::addColumn<double>("transmittance");
        QTest::addColumn<double>("absorptance");
        QTest::addColumn<double>("density");
        QTest::addColumn<bool>("ok");
        // 25 of 50 is a transmittance of 50 percent, an absorptance of 1 - 0.5 = 0.5 and a density
        // of log10(50 / 25), about 0.301.
        QTest::newRow("half") << 50.0 << 25.0 << 50.0 << 0.5 << std::log10(2.0) << true;
        // A source whose magnitude is no more than 1e-12 counts as zero, the limit itself
        // included: the results are 0 and the call reports false.
        QTest::newRow("at the tolerance") << 1e-12 << 1.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("negative tolerance") << -1e-12 << 1.0 << 0.0 << 0.0 << 0.0 << false;
        // Only the magnitude of the source is tested, so -5 is accepted: 100 * 1 / -5 = -20 and 1
        // - 1 / -5 = 1.2. The density is the logarithm of a negative number, hence NaN.
        QTest::newRow("negative source") << -5.0 << 1.0 << -20.0 << 1.2 << std::nan("") << true;
        // Nothing passes, so absorptance is 1 and the density is infinite; that still counts as
        // success.
        QTest::newRow("zero sample") << 10.0 << 0.0 << 0.0 << 1.0 << HUGE_VAL << true;
    }

    void kernels()
    {
        QFETCH(double, source);
        QFETCH(double, sample);
        QFETCH(double, transmittance);
        QFETCH(double, absorptance);
        QFETCH(double, density);
        QFETCH(bool, ok);
        QCOMPARE(Transmittance::transmittance(source, sample), transmittance);
        QCOMPARE(Reflectance::reflectance(source, sample), transmittance);
        QCOMPARE(Absorptance::absorptance(source, sample), absorptance);
        double const d = OpticalDensity::opticalDensity(source, sample);
        // NaN is not equal to itself, so it is tested for explicitly.
        if (std::isnan(density))
            QVERIFY(std::isnan(d));
        else
            QCOMPARE(d, density);
        // The value 99 shows whether the output is written: it must become 0 even when the call
        // returns false.
        double result = 99.0;
        QCOMPARE(Transmittance::transmittance(source, sample, result), ok);
        QCOMPARE(result, transmittance);
        result = 99.0;
        QCOMPARE(Absorptance::absorptance(source, sample, result), ok);
        QCOMPARE(result, absorptance);
    }

    void photometricFromTristimulus()
    {
        Tristimulus const source(40.0, 50.0, 60.0);
        Tristimulus const sample(20.0, 25.0, 30.0);
        // Y alone enters the ratio: 25 / 50 gives 50 percent.
        QCOMPARE(Transmittance::photometricTransmittance(source, sample), 50.0);
        QCOMPARE(Reflectance::photometricReflectance(TPtr::create(source), TPtr::create(sample)),
                 50.0);
        // A missing sample makes the absorptance 0, not the 1 that a sample with zero luminance
        // would give.
        QCOMPARE(Absorptance::photometricAbsorptance(TPtr::create(source), TPtr()), 0.0);
        QCOMPARE(OpticalDensity::photometricOpticalDensity(TPtr(), TPtr::create(sample)), 0.0);
        QCOMPARE(OpticalDensity::photometricOpticalDensity(source, sample), std::log10(2.0));
    }

    // Spectra: the observer (or user function) weights both spectra alike,
    // while the radiometric form compares their integrated energies.
    void spectralRatios()
    {
        Spectrum const source(380, 780, 5, 2.0);
        QVector<double> amplitudes;
        // The sample drops from 1.0 to 0.1 at 600 nm: 44 points are below it and 37 are not. As
        // plain sums, that is 47.7 against the source's 162, or about 29.4 percent.
        for (int i = 0; i < Spectrum::length(380, 780, 5); ++i)
            amplitudes << (380 + 5 * i < 600 ? 1.0 : 0.1);
        Spectrum const sample(380, 780, 5, amplitudes);

        double const radiometric = Transmittance::radiometricTransmittance(source, sample);
        QCOMPARE(radiometric,
                 100.0 * sample.integratedRadiometricEnergy()
                     / source.integratedRadiometricEnergy());
        double const photometric
            = Transmittance::photometricTransmittance(source, sample, CIE1931_2Degree);
        QCOMPARE(photometric,
                 100.0 * sample.tristimulus(CIE1931_2Degree).Y()
                     / source.tristimulus(CIE1931_2Degree).Y());
        // The step in the sample makes the observer's weighting matter. With a flat sample both
        // figures would be equal, and a mix-up of the two forms would go unnoticed.
        QVERIFY(std::abs(photometric - radiometric) > 1.0);
        double const tenDegree
            = Transmittance::photometricTransmittance(source, sample, CIE1964_10Degree);
        // The two observers must give different results, which shows that the observer argument is
        // really used.
        QVERIFY(tenDegree != photometric);
        QCOMPARE(Transmittance::photometricTransmittance(SPtr::create(source), SPtr::create(sample),
                                                         CIE1931_2Degree),
                 photometric);
        QCOMPARE(Reflectance::radiometricReflectance(SPtr(), SPtr::create(sample)), 0.0);
        QCOMPARE(Reflectance::photometricReflectance(SPtr::create(source), SPtr(), CIE1931_2Degree),
                 0.0);
        // No user function: both luminances are 0, so the result is 0.
        QCOMPARE(Absorptance::photometricAbsorptance(source, sample,
                                                     QSharedPointer<ColorMatchingFunction>()),
                 0.0);
        QCOMPARE(Absorptance::photometricAbsorptance(SPtr(), SPtr::create(sample),
                                                     QSharedPointer<ColorMatchingFunction>()),
                 0.0);
        // An unknown observer gives zero luminances and therefore 0.
        QCOMPARE(OpticalDensity::photometricOpticalDensity(source, sample, NoBuiltInObserver), 0.0);
    }

    void olderTransmittance()
    {
        // There is no tolerance here, only a test for zero: 100 * 1.0 / 1e-300 is 1e302, where
        // Transmittance::transmittance would return 0.
        QCOMPARE(Photometry::photometricTransmittance(1e-300, 1.0), 1e302);
        QCOMPARE(Photometry::photometricTransmittance(0.0, 1.0), 0.0);
        double result = 7.0;
        QVERIFY(!Photometry::photometricTransmittance(0.0, 1.0, result));
        // On failure this form leaves the output alone, unlike the kernels above, which set it to
        // 0. Callers cannot be moved from one to the other without regard to that.
        QCOMPARE(result, 7.0);
        QVERIFY(Photometry::photometricTransmittance(4.0, 1.0, result));
        QCOMPARE(result, 25.0);
    }

    void contrast()
    {
        // A zero denominator gives 0, not infinity.
        QCOMPARE(Contrast::contrastRatio(100, 0), 0.0);
        QCOMPARE(Contrast::contrastRatio(100, 4), 25.0);
        // The denominator is the sum of the two levels, here 1 + -1 = 0; in the next case it is
        // 100 * (3 - 1) / (3 + 1) = 50.
        QCOMPARE(Contrast::depthOfModulation(1, -1), 0.0);
        QCOMPARE(Contrast::depthOfModulation(3, 1), 50.0);
        QCOMPARE(Contrast::rasterModulation(0, 5), 0.0);
        // Raster modulation divides by the first level alone: 100 * (4 - 1) / 4 = 75. That is why
        // a first level of 0 gives 0 above.
        QCOMPARE(Contrast::rasterModulation(4, 1), 75.0);
        QCOMPARE(Contrast::contrastRatio(Tristimulus(1, 300, 1), Tristimulus(1, 3, 1)), 100.0);
    }

    void radiometricSums()
    {
        Spectrum const fine(400, 700, 1, 1.0);
        double wavelengths = 0;
        // The photon figure weights each amplitude by its wavelength, so for a flat spectrum of 1
        // it is a constant times this sum, 301 * 550 = 165550.
        for (int w = 400; w <= 700; ++w)
            wavelengths += w;
        double integrated = -1, photon = -1;
        Radiometry::radiometric(fine, integrated, photon);
        QCOMPARE(integrated, 301.0);
        QVERIFY(std::abs(photon / (5.034037e15 * wavelengths) - 1.0) < 1e-14);
        // 61 points of 5 nm each make 305, not the 300 nm between the limits, because both end
        // points count a full step.
        QCOMPARE(Radiometry::integratedRadiometric(Spectrum(400, 700, 5, 1.0)), 305.0);
        QCOMPARE(Radiometry::integratedRadiometric(SPtr()), 0.0);
        QCOMPARE(Radiometry::photonRadiometric(SPtr()), 0.0);
        QCOMPARE(Radiometry::integratedRadiometric(Spectrum()), 0.0);
        QCOMPARE(Radiometry::photonRadiometric(SPtr::create(fine)), photon);
        double untouched = 5.0;
        // A null pointer leaves the outputs untouched, whereas an empty spectrum, as below, sets
        // both to 0.
        Radiometry::radiometric(SPtr(), untouched, untouched);
        QCOMPARE(untouched, 5.0);
        Radiometry::radiometric(Spectrum(), integrated, photon);
        QCOMPARE(integrated, 0.0);
        QCOMPARE(photon, 0.0);
        // A spectrum with fewer amplitudes than its grid holds.
        Spectrum const shortOne(380, 780, 1, QVector<double>(10, 1.0));
        // The grid calls for 401 values and only 10 are there, so the sums are 0 instead of
        // covering the part that exists.
        QVERIFY(!shortOne.isValid());
        QCOMPARE(Radiometry::integratedRadiometric(shortOne), 0.0);
        QCOMPARE(Radiometry::photonRadiometric(SPtr::create(shortOne)), 0.0);
    }
};

VISTREL_TEST(TestRatioQuantities)
#include "tst_ratioquantities.moc"
