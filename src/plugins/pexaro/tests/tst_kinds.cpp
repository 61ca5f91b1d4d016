#include "pexarotesting.h"

#include <pexaro/core/absorptancemeasurement.h>
#include <pexaro/core/analysisdatafields.h>
#include <pexaro/core/contrastmeasurement.h>
#include <pexaro/core/gammameasurement.h>
#include <pexaro/core/reflectancemeasurement.h>

#include <colorimeter/readings.h>
#include <spectrane/spectrum.h>
#include <spectrane/tristimulus.h>

#include <testregistry.h>

#include <QTest>

#include <cmath>

using namespace Pexaro;

namespace {

Meter::IReadingPtr luminance(double Y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(Y * 0.95, Y, Y * 1.09), Spectrane::CIE1931_2Degree,
        QDateTime(QDate(2016, 2, 3), QTime(14, 5, 9))));
}

Meter::IReadingPtr spectral(double value, QDateTime const &stamp = QDateTime::currentDateTime())
{
    return Meter::IReadingPtr(
        new Colorimeter::SpectralReading(Spectrane::Spectrum(380.0, 780.0, 5.0, value), stamp));
}

} // namespace

// The computing measurement kinds on readings with known values.
class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void absorptanceAndContrast()
    {
        AbsorptanceMeasurement absorptance(luminance(200.0), luminance(150.0));
        QVERIFY(
            qFuzzyCompare(absorptance.photometricAbsorptance(Spectrane::CIE1931_2Degree), 0.25));

        ContrastMeasurement contrast(luminance(0.5), luminance(250.0));
        QVERIFY(qFuzzyCompare(contrast.contrastRatio(Spectrane::CIE1931_2Degree), 500.0));
        QVERIFY(qFuzzyCompare(contrast.rasterModulation(Spectrane::CIE1931_2Degree), 99.8));
        QCOMPARE(std::round(contrast.depthOfModulation(Spectrane::CIE1931_2Degree) * 10000.0)
                     / 10000.0,
                 99.6008);
    }

    // Reflectance of a spectral sample of 0.4 x the source against a white
    // reference of 0.9: 0.36 everywhere; the computed reading carries the
    // sample's time stamp.
    void reflectanceAgainstAReference()
    {
        QDateTime const sampleTime(QDate(2020, 5, 6), QTime(7, 8, 9));
        ReflectanceMeasurement measurement(spectral(1.0), spectral(0.4, sampleTime), spectral(0.9));
        QVERIFY(measurement.hasReference());
        auto *computed
            = dynamic_cast<Colorimeter::ISpectralReading *>(measurement.reading().data());
        QVERIFY(computed);
        QSharedPointer<Spectrane::Spectrum> const s = computed->spectrum();
        QVERIFY(s);
        QCOMPARE(s->length(), 81);
        for (int i : { 0, 35, 80 })
            QVERIFY2(qFuzzyCompare(s->at(i), 0.36), qPrintable(QString::number(s->at(i))));
        QCOMPARE(measurement.reading()->timeStamp(), sampleTime);
        QCOMPARE(measurement.radiometricReflectance(), 0.0);
        QCOMPARE(measurement.photometricReflectance(Spectrane::CIE1931_2Degree), 0.0);

        ReflectanceMeasurement plain(spectral(1.0), spectral(0.4));
        QVERIFY(qFuzzyCompare(plain.radiometricReflectance(), 40.0));
        QVERIFY(qFuzzyCompare(plain.photometricReflectance(Spectrane::CIE1931_2Degree), 40.0));
    }

    void gammaSlotNamesAndExponent()
    {
        GammaMeasurementType type;
        QCOMPARE(type.measurementCount(), 9);
        QCOMPARE(type.measurementName(0), QStringLiteral("Black (0)"));
        QCOMPARE(type.measurementName(1), QStringLiteral("Gray Level 2 (31 - 12.5%)"));
        QCOMPARE(type.measurementName(4), QStringLiteral("Gray Level 5 (127 - 50%)"));
        QCOMPARE(type.measurementName(8), QStringLiteral("White (255)"));

        QList<Meter::IReadingPtr> readings;
        for (int slot = 0; slot < 9; ++slot) {
            double const level = (slot * 255 / 8) / 255.0;
            readings << luminance(100.0 * std::pow(level, 2.2));
        }
        GammaMeasurement gamma(readings);
        QVERIFY2(std::fabs(gamma.gammaY(Spectrane::CIE1931_2Degree) - 2.2) < 1e-3,
                 qPrintable(QString::number(gamma.gammaY(Spectrane::CIE1931_2Degree))));
    }

    // The gamma columns of the Data view and the Gamma list: a fitted
    // exponent shows with two decimals; a series without one (every level
    // as bright as white: no exponent can be fitted) shows the empty cell,
    // as the export does, never "nan".
    void gammaColumns_data()
    {
        QTest::addColumn<bool>("degenerate");
        QTest::addColumn<QVariant>("formatted");
        QTest::newRow("2.2 curve") << false << QVariant(QStringLiteral("2.20"));
        QTest::newRow("flat series") << true << QVariant();
    }

    void gammaColumns()
    {
        QFETCH(bool, degenerate);
        QFETCH(QVariant, formatted);
        QList<Meter::IReadingPtr> readings;
        for (int slot = 0; slot < 9; ++slot) {
            double const level = (slot * 255 / 8) / 255.0;
            readings << luminance(degenerate ? 50.0 : 100.0 * std::pow(level, 2.2));
        }
        Application::IMeasurementPtr const gamma(new GammaMeasurement(readings));
        GammaDataField field(GammaDataField::GammaY, 70, "Gamma Y", "Gamma Y", "Gamma", 1.0,
                             QString(), true, true, true);
        QVariant const shown = field.data(gamma, true);
        QCOMPARE(shown.isValid(), formatted.isValid());
        if (formatted.isValid())
            QCOMPARE(shown.toString(), formatted.toString());
        QVariant const value = field.data(gamma, false);
        QCOMPARE(value.isValid(), formatted.isValid());
        if (value.isValid())
            QVERIFY(std::isfinite(value.toDouble()));
    }
};

VISTREL_TEST(TestKinds)
#include "tst_kinds.moc"
