// The Test mode's catalogue of data fields: 95 fields by id, 46 of them the
// columns of its measurement model.

#include "testmode.h"
#include "testmodeprivate.h"

#include <graphyx/measurementdataformatter.h>

#include <mensurix/colorimetrydatafield.h>
#include <mensurix/contrastfield.h>
#include <mensurix/crifield.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/dominantwavelengthdatafield.h>
#include <mensurix/gammadatafield.h>
#include <mensurix/integratedradiometricquantitydatafield.h>
#include <mensurix/lspacedatafield.h>
#include <mensurix/photometricquantitydatafield.h>
#include <mensurix/photometrydatafield.h>
#include <mensurix/photonradiometricquantitydatafield.h>
#include <mensurix/radiometrydatafield.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/temporaldatafield.h>

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <spectrane/photometricunits.h>
#include <spectrane/standardtables.h>

#include <QCoreApplication>

namespace Calibrator {

namespace {

enum TestFieldKind {
    TestText,
    TestNumeric,
    TestDateTime,
    TestPhotometricQuantity,
    TestIntegratedRadiometric,
    TestPhotonRadiometric,
    TestPhotometry,
    TestRadiometry,
    TestContrast,
    TestColorimetry,
    TestRGB,
    TestDominantWavelength,
    TestCRI,
    TestTemporal,
    TestLSpace,
    TestGamma
};

struct TestFieldRow
{
    int id;
    TestFieldKind kind;
    int type;
    Application::DataFieldFormatter formatter;
    QString name;
    QString header; // empty: the name
    char const *group;
    double factor;
    QString format;
    bool showInMenu;
    bool autoShow;
    bool visible;
};

QString testFieldTr(char const *text)
{
    return QCoreApplication::translate("Calibrator::TestMode", text);
}

using TestFormatter = Measurements::Internal::MeasurementDataFormatter;

QList<TestFieldRow> testFieldCatalogue()
{
    namespace Names = Spectrane::QuantityNames;
    QString const degree = QString(QChar(0x00B0));
    QString const micro = QString(QChar(0x00B5));
    QString const delta = QString(QChar(0x0394));
    QString const gamma = QString(QChar(0x03B3));
    QString const p = QStringLiteral("%1");
    auto temperature = [&](char const *unit) {
        return QStringLiteral("%1 (%2%3)")
            .arg(testFieldTr("Temperature"), degree, QStringLiteral("%1"))
            .arg(QLatin1String(unit));
    };
    auto ten = [&](char const *letter) {
        return QStringLiteral("%2 (10%1)").arg(degree, QLatin1String(letter));
    };
    auto t = testFieldTr;
    // clang-format off
    return {
        {0, TestText, 0, &TestFormatter::measurementType, t("Type"), {}, "General", 1, {}, 0, 0, 0},
        {1, TestText, 0, &TestFormatter::identifer, t("Identifier"), t("ID"), "General", 1, {}, 1, 0, 1},
        {2, TestText, 0, &TestFormatter::model, t("Model"), {}, "General", 1, {}, 1, 0, 1},
        {3, TestDateTime, 0, nullptr, t("Time Stamp"), t("Date/Time"), "General", 1, {}, 1, 0, 1},
        {4, TestText, 0, &TestFormatter::accessory, QStringLiteral("Accessories"), {}, "Settings", 1, {}, 0, 0, 0},
        {5, TestText, 0, &TestFormatter::aperture, QStringLiteral("Aperture"), {}, "Settings", 1, {}, 0, 0, 0},
        {7, TestText, 0, &TestFormatter::exposureTime, QStringLiteral("Exposure (msecs.)"), {}, "Settings", 1000, {}, 0, 0, 0},
        {8, TestText, 0, &TestFormatter::range, QStringLiteral("Range"), {}, "Settings", 1, {}, 0, 0, 0},
        {106, TestText, 0, &TestFormatter::speed, QStringLiteral("Speed"), {}, "Settings", 1, {}, 0, 0, 0},
        {10, TestText, 0, &TestFormatter::sync, QStringLiteral("Sync (Hz.)"), {}, "Settings", 1, {}, 0, 0, 0},
        {72, TestNumeric, 0, &TestFormatter::temperatureInCentigrade, temperature("C"), {}, "Settings", 1, {}, 0, 0, 0},
        {73, TestNumeric, 0, &TestFormatter::temperatureInFahrenheit, temperature("F"), {}, "Settings", 1, {}, 0, 0, 0},
        {108, TestText, 0, &TestFormatter::meterEmulation, QStringLiteral("Meter Emulation"), {}, "Settings", 1, {}, 0, 0, 0},
        {11, TestPhotometricQuantity, 0, nullptr, Names::luminanceNits(), {}, "Photometry", 1, {}, 1, 0, 0},
        {12, TestPhotometricQuantity, 0, nullptr, Names::luminanceFootLamberts(), {}, "Photometry", Spectrane::footLambertsPerCandelaPerSquareMetre, {}, 1, 1, 0},
        {13, TestPhotometricQuantity, 1, nullptr, Names::illuminanceLux(), {}, "Photometry", 1, {}, 1, 0, 0},
        {14, TestPhotometricQuantity, 1, nullptr, Names::illuminanceFootCandles(), {}, "Photometry", Spectrane::footCandlesPerLux, {}, 1, 1, 0},
        {15, TestPhotometricQuantity, 2, nullptr, Names::luminousIntensityCandelas(), {}, "Photometry", 1, {}, 1, 0, 0},
        // One candela is 1000 millicandelas: the factor turns candelas into
        // the unit the name promises.
        {16, TestPhotometricQuantity, 2, nullptr, Names::luminousIntensityMillicandelas(), {}, "Photometry", 1000, {}, 1, 1, 0},
        {17, TestPhotometricQuantity, 3, nullptr, Names::luminousFluxLumens(), {}, "Photometry", 1, {}, 1, 0, 0},
        {18, TestPhotometricQuantity, 3, nullptr, Names::luminousFluxCandelas(), {}, "Photometry", 1, {}, 1, 1, 0},
        {74, TestIntegratedRadiometric, 0, nullptr, Names::radiance(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {75, TestPhotonRadiometric, 0, nullptr, Names::photonRadiance(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {76, TestIntegratedRadiometric, 1, nullptr, Names::irradiance(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {77, TestPhotonRadiometric, 1, nullptr, Names::photonIrradiance(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {78, TestIntegratedRadiometric, 2, nullptr, Names::radiantIntensity(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {79, TestPhotonRadiometric, 2, nullptr, Names::photonRadiantIntensity(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {80, TestIntegratedRadiometric, 3, nullptr, Names::radiantFlux(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {81, TestPhotonRadiometric, 3, nullptr, Names::photonRadiantFlux(), {}, "Radiometry", 1, {}, 0, 0, 0},
        {19, TestPhotometry, 0, nullptr, QStringLiteral("Pho. Transmittance (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {82, TestRadiometry, 0, nullptr, QStringLiteral("Rad. Transmittance (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {20, TestPhotometry, 1, nullptr, QStringLiteral("Pho. Reflectance (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {83, TestRadiometry, 1, nullptr, QStringLiteral("Rad. Reflectance (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {21, TestPhotometry, 2, nullptr, QStringLiteral("Pho. Absorptance (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {84, TestRadiometry, 2, nullptr, QStringLiteral("Rad. Absorptance (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {22, TestPhotometry, 3, nullptr, QStringLiteral("Pho. Optical Density (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {85, TestRadiometry, 3, nullptr, QStringLiteral("Rad. Optical Density (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {23, TestContrast, 0, nullptr, QStringLiteral("Contrast Ratio"), {}, "Contrast", 1, p, 0, 1, 0},
        {24, TestContrast, 1, nullptr, QStringLiteral("Raster Modulation (%)"), {}, "Contrast", 1, p, 0, 1, 0},
        {25, TestContrast, 2, nullptr, QStringLiteral("Depth of Modulation (%)"), {}, "Contrast", 1, p, 0, 1, 0},
        {26, TestColorimetry, 0, nullptr, QStringLiteral("X"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {27, TestColorimetry, 1, nullptr, QStringLiteral("Y"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {28, TestColorimetry, 2, nullptr, QStringLiteral("Z"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {86, TestColorimetry, 3, nullptr, ten("X"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {87, TestColorimetry, 4, nullptr, ten("Y"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {88, TestColorimetry, 5, nullptr, ten("Z"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {29, TestNumeric, 0, &TestFormatter::CIEx, QStringLiteral("x"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {30, TestNumeric, 0, &TestFormatter::CIEy, QStringLiteral("y"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {89, TestNumeric, 0, &TestFormatter::CIEx10Degree, ten("x"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {90, TestNumeric, 0, &TestFormatter::CIEy10Degree, ten("y"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {31, TestNumeric, 0, &TestFormatter::CIEu, QStringLiteral("u"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {32, TestNumeric, 0, &TestFormatter::CIEv, QStringLiteral("v"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {33, TestNumeric, 0, &TestFormatter::CIEup, t("u'"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {34, TestNumeric, 0, &TestFormatter::CIEvp, t("v'"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {35, TestNumeric, 0, &TestFormatter::k_CCT, t("CCT"), {}, "Colorimetry", 1, QStringLiteral("%2 %1K").arg(degree, p), 1, 0, 1},
        {36, TestNumeric, 0, &TestFormatter::mk_CCT, t("MK-1"), {}, "Colorimetry", 1, p, 1, 0, 0},
        {37, TestNumeric, 0, &TestFormatter::dev_CCT, t("uv Deviation"), {}, "Colorimetry", 1, p, 1, 0, 0},
        {38, TestRGB, 0, nullptr, t("R"), {}, "Colorimetry", 1, {}, 0, 1, 0},
        {39, TestRGB, 1, nullptr, t("G"), {}, "Colorimetry", 1, {}, 0, 1, 0},
        {40, TestRGB, 2, nullptr, t("B"), {}, "Colorimetry", 1, {}, 0, 1, 0},
        {119, TestRGB, 3, nullptr, t("R (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {120, TestRGB, 4, nullptr, t("G (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {121, TestRGB, 5, nullptr, t("B (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {122, TestRGB, 6, nullptr, t("RGB (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {123, TestRGB, 7, nullptr, t("R (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {124, TestRGB, 8, nullptr, t("G (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {125, TestRGB, 9, nullptr, t("B (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {126, TestRGB, 10, nullptr, t("RGB (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {105, TestCRI, 14, nullptr, QStringLiteral("CRI R<sub>a</sub>"), {}, "Color Rendering Index", 1, {}, 0, 0, 0},
        {41, TestDominantWavelength, 0, nullptr, t("Dominant Wavelength (nm.)"), {}, "Colorimetry", 1, {}, 1, 1, 0},
        {42, TestDominantWavelength, 1, nullptr, t("Purity (%)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {57, TestTemporal, 0, nullptr, QStringLiteral("Sampling Period (%1secs)").arg(micro), {}, "Temporal", 1000000, {}, 0, 1, 0},
        {58, TestTemporal, 1, nullptr, t("Sampling Rate (KHz.)"), {}, "Temporal", 0.001, {}, 0, 1, 0},
        {60, TestTemporal, 7, nullptr, t("Flicker Frequency (Hz.)"), {}, "Temporal", 1, {}, 0, 1, 0},
        {61, TestTemporal, 8, nullptr, t("JEITA Flicker (Weighted Level) dB."), {}, "Temporal", 1, {}, 0, 1, 0},
        {62, TestTemporal, 9, nullptr, t("Percent Flicker (%)"), {}, "Temporal", 1, {}, 0, 1, 0},
        {63, TestTemporal, 10, nullptr, t("Flicker Index"), {}, "Temporal", 1, {}, 0, 1, 0},
        {64, TestTemporal, 11, nullptr, t("FMA Flicker (Modulation) %"), {}, "Temporal", 1, {}, 0, 1, 0},
        {43, TestLSpace, 0, nullptr, t("L*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {44, TestLSpace, 1, nullptr, t("a*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {45, TestLSpace, 2, nullptr, t("b*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {46, TestLSpace, 3, nullptr, t("u*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {47, TestLSpace, 4, nullptr, t("v*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {48, TestLSpace, 5, nullptr, t("C*ab (chroma)"), t("C*ab"), "Lab/Luv", 1, p, 0, 1, 0},
        {49, TestLSpace, 6, nullptr, t("h ab (hue)"), t("h ab"), "Lab/Luv", 1, p, 0, 1, 0},
        {50, TestLSpace, 7, nullptr, t("C*uv (chroma)"), t("C*uv"), "Lab/Luv", 1, p, 0, 1, 0},
        {51, TestLSpace, 8, nullptr, t("h uv (hue)"), t("h uv"), "Lab/Luv", 1, p, 0, 1, 0},
        {52, TestLSpace, 9, nullptr, t("s uv (saturation)"), t("s uv"), "Lab/Luv", 1, p, 0, 1, 0},
        {53, TestLSpace, 10, nullptr, QStringLiteral("%1E*ab").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {54, TestLSpace, 11, nullptr, QStringLiteral("%1H*ab").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {55, TestLSpace, 12, nullptr, QStringLiteral("%1E*uv").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {56, TestLSpace, 13, nullptr, QStringLiteral("%1H*uv").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {69, TestGamma, 0, nullptr, t("Gamma (X)"), QStringLiteral("%1(X)").arg(gamma), "Gamma", 1, {}, 1, 1, 0},
        {70, TestGamma, 1, nullptr, t("Gamma (Y)"), QStringLiteral("%1(Y)").arg(gamma), "Gamma", 1, {}, 1, 1, 0},
        {71, TestGamma, 2, nullptr, t("Gamma (Z)"), QStringLiteral("%1(Z)").arg(gamma), "Gamma", 1, {}, 1, 1, 0},
    };
    // clang-format on
}

Application::MeasurementDataField *makeTestField(TestFieldRow const &r)
{
    using namespace Measurements;
    QString const header = r.header.isEmpty() ? r.name : r.header;
    QString const group = QString::fromLatin1(r.group);
#define TEST_MODE_FIELD_ARGS                                                                       \
    r.id, r.name, header, group, r.factor, r.format, r.showInMenu, r.autoShow, r.visible
    switch (r.kind) {
    case TestText:
        return new Application::MeasurementTextDataField(r.formatter, TEST_MODE_FIELD_ARGS);
    case TestNumeric:
        return new Application::MeasurementNumericDataField(r.formatter, TEST_MODE_FIELD_ARGS);
    case TestDateTime:
        return new DateTimeDataField(TEST_MODE_FIELD_ARGS);
    case TestPhotometricQuantity:
        return new PhotometricQuantityDataField(Spectrane::PhotometricType(r.type),
                                                TEST_MODE_FIELD_ARGS);
    case TestIntegratedRadiometric:
        return new IntegratedRadiometricQuantityDataField(Spectrane::RadiometricType(r.type),
                                                          TEST_MODE_FIELD_ARGS);
    case TestPhotonRadiometric:
        return new PhotonRadiometricQuantityDataField(Spectrane::RadiometricType(r.type),
                                                      TEST_MODE_FIELD_ARGS);
    case TestPhotometry:
        return new PhotometryDataField(PhotometryDataField::PhotometryFieldType(r.type),
                                       TEST_MODE_FIELD_ARGS);
    case TestRadiometry:
        return new RadiometryDataField(RadiometryDataField::RadiometryFieldType(r.type),
                                       TEST_MODE_FIELD_ARGS);
    case TestContrast:
        return new ContrastField(ContrastField::ContrastFieldType(r.type), TEST_MODE_FIELD_ARGS);
    case TestColorimetry:
        return new ColorimetryDataField(ColorimetryDataField::ColorimetryFieldType(r.type),
                                        TEST_MODE_FIELD_ARGS);
    case TestRGB:
        return new RGBDataField(RGBDataField::RGBDataType(r.type), TEST_MODE_FIELD_ARGS);
    case TestDominantWavelength:
        return new DominantWavelengthDataField(
            DominantWavelengthDataField::DominantWavelengthType(r.type), TEST_MODE_FIELD_ARGS);
    case TestCRI:
        return new CRIField(CRIField::CRIDataType(r.type), TEST_MODE_FIELD_ARGS);
    case TestTemporal:
        return new TemporalDataField(TemporalDataField::TemporalDataType(r.type),
                                     TEST_MODE_FIELD_ARGS);
    case TestLSpace:
        return new LSpaceDataField(LSpaceDataField::LSpaceDataType(r.type), TEST_MODE_FIELD_ARGS);
    case TestGamma:
        return new GammaDataField(GammaDataField::GammaDataType(r.type), TEST_MODE_FIELD_ARGS);
    }
#undef TEST_MODE_FIELD_ARGS
    return nullptr;
}

QString testFieldToolTip(int id)
{
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
    case 11:
        return Spectrane::QuantityNames::luminanceNits() + QStringLiteral("<br/>Metric Units");
    case 12:
        return html("Luminance (fL)<br/>English Units</html>");
    case 19:
        return html("Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case 82:
        return html("Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case 20:
        return html("Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case 83:
        return html("Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case 21:
        return html("Photometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case 84:
        return html("Radiometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case 22:
        return html(
            "Photometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
    case 85:
        return html(
            "Radiometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
    case 23:
        return html("Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>");
    case 24:
        return html(
            "Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>");
    case 25:
        return html("Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + "
                    "Y<sub>D</sub>) x 100%</html>");
    case 29:
        return html("CIE x = X / (X + Y + Z)</html>");
    case 30:
        return html("CIE y = Y / (X + Y + Z)</html>");
    case 89:
        return html("CIE x<sub>10</sub> = X<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case 90:
        return html("CIE y<sub>10</sub> = Y<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case 31:
        return html("CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>");
    case 32:
        return html("CIE v = (6.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v = 2/3v'</html>");
    case 33:
        return html("CIE u' = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u' = u</html>");
    case 34:
        return html(
            "CIE v' = (9.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v' = 3/2 v</html></html>");
    case 61:
        return html("Weighted Flicker Level (dB.) also known as EIAJ or JEITA flicker level, ISO "
                    "flicker</html>");
    case 62:
        return html("Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>");
    case 63:
        return html("Flicker Index = Area above Mean / Total Area</html>");
    case 64:
        return html("Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / "
                    "V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than "
                    "13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / "
                    "V<sub>dc</sub> x 100% </html>");
    case 43:
        return html("L<sup>*</sup></html>");
    case 44:
        return html("a<sup>*</sup></html>");
    case 45:
        return html("b<sup>*</sup></html>");
    case 46:
        return html("u<sup>*</sup></html>");
    case 47:
        return html("v<sup>*</sup></html>");
    default:
        return QString();
    }
}

// The model's columns, in this order.
int const testModeColumnIds[] = { 0,  1,  2,  3,  4,  5,  7,  106, 8,  10, 72, 73, 108, 11, 12, 13,
                                  14, 15, 16, 17, 18, 74, 75, 76,  77, 78, 79, 80, 81,  26, 27, 28,
                                  86, 87, 88, 29, 30, 89, 90, 31,  32, 33, 34, 35, 36,  37 };

} // namespace

void TestMode::createFields()
{
    d->fields.clear();
    for (TestFieldRow const &row : testFieldCatalogue()) {
        Application::MeasurementDataFieldPtr field(makeTestField(row));
        QString const tip = testFieldToolTip(row.id);
        if (!tip.isEmpty())
            field->setTooltipText(tip);
        d->fields.insert(row.id, field);
    }
    QList<Application::MeasurementDataFieldPtr> columns;
    for (int id : testModeColumnIds)
        columns.append(d->fields.value(id));
    d->model->setFields(columns);
}

} // namespace Calibrator
