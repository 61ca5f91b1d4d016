// The one table of photometric quantities and units that the calibration
// editors and the inspection offer for a radiometric type.
#include <spectrane/colorimetry/photometricquantity.h>
#include <testsupport/testregistry.h>

#include <QTest>

using namespace Spectrane;

class TestPhotometricQuantity : public QObject
{
    Q_OBJECT

private slots:
    // One foot-lambert is 3.426259 cd/m2 and one foot-candle 10.76391 lux,
    // so a value in the first unit times 0.291864 or 0.092903 reads in the
    // second; a candela is a thousand millicandelas. A flux offers lumens
    // alone, and a type outside the four quantities nothing.
    void table_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("factor");
        QTest::newRow("radiance") << 0 << "Luminance" << QString::fromUtf8("cd/m\u00b2 = nits")
                                  << "fL" << 0.291864;
        QTest::newRow("irradiance") << 1 << "Illuminance"
                                    << "lux"
                                    << "fc" << 0.092903;
        QTest::newRow("intensity") << 2 << "Luminous Intensity"
                                   << "candelas"
                                   << "millicandelas" << 1000.0;
        QTest::newRow("flux") << 3 << "Luminous Flux"
                              << "lumens" << QString() << 1.0;
        QTest::newRow("unspecified") << -1 << QString() << QString() << QString() << 1.0;
        QTest::newRow("other") << 7 << QString() << QString() << QString() << 1.0;
    }

    void table()
    {
        QFETCH(int, type);
        QFETCH(double, factor);
        PhotometricQuantity const quantity = PhotometricQuantity::of(RadiometricType(type));
        QTEST(quantity.name, "name");
        QTEST(quantity.firstUnit, "first");
        QTEST(quantity.secondUnit, "second");
        QCOMPARE(quantity.secondFactor, factor);
    }

    // The factors agree with the definitions they stand for to the six
    // figures kept: 1 fL = 1/pi cd/ft2, 1 fc = 1 lm/ft2, 1 ft = 0.3048 m.
    void factorsFromDefinitions()
    {
        double const squareFoot = 0.3048 * 0.3048;
        double const pi = 3.14159265358979323846;
        QVERIFY(
            qAbs(PhotometricQuantity::of(RadiometricTypeRadiance).secondFactor - pi * squareFoot)
            < 5e-7);
        QVERIFY(qAbs(PhotometricQuantity::of(RadiometricTypeIrradiance).secondFactor - squareFoot)
                < 5e-7);
    }
};

VISTREL_TEST(TestPhotometricQuantity)
#include "tst_photometricquantity.moc"
