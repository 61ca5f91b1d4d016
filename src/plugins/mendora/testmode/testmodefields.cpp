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

#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <spectrane/colorimetry/photometricunits.h>
#include <spectrane/colourspaces/standardtables.h>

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
    int attributes; // of Application::MeasurementDataField::Attribute
};

QString testFieldTr(char const *text)
{
    return QCoreApplication::translate("Calibrator::TestMode", text);
}

using TestFormatter = Measurements::Internal::MeasurementDataFormatter;
namespace TestFieldId = Application::DataFieldId;

QList<TestFieldRow> testFieldCatalogue()
{
    namespace Names = Spectrane::QuantityNames;
    using Field = Application::MeasurementDataField;
    constexpr int NoAttributes = 0;
    constexpr Field::Attribute ShowInMenu = Field::ShowInMenu;
    constexpr Field::Attribute AutoShow = Field::AutoShow;
    constexpr Field::Attribute Visible = Field::Visible;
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
        {TestFieldId::MeasurementType, TestText, 0, &TestFormatter::measurementType, t("Type"), {}, "General", 1, {}, NoAttributes},
        {TestFieldId::Identifier, TestText, 0, &TestFormatter::identifer, t("Identifier"), t("ID"), "General", 1, {}, ShowInMenu | Visible},
        {TestFieldId::Model, TestText, 0, &TestFormatter::model, t("Model"), {}, "General", 1, {}, ShowInMenu | Visible},
        {TestFieldId::TimeStamp, TestDateTime, 0, nullptr, t("Time Stamp"), t("Date/Time"), "General", 1, {}, ShowInMenu | Visible},
        {TestFieldId::Accessory, TestText, 0, &TestFormatter::accessory, QStringLiteral("Accessories"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::Aperture, TestText, 0, &TestFormatter::aperture, QStringLiteral("Aperture"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::ExposureTime, TestText, 0, &TestFormatter::exposureTime, QStringLiteral("Exposure (msecs.)"), {}, "Settings", 1000, {}, NoAttributes},
        {TestFieldId::Range, TestText, 0, &TestFormatter::range, QStringLiteral("Range"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::Speed, TestText, 0, &TestFormatter::speed, QStringLiteral("Speed"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::Sync, TestText, 0, &TestFormatter::sync, QStringLiteral("Sync (Hz.)"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::TemperatureCentigrade, TestNumeric, 0, &TestFormatter::temperatureInCentigrade, temperature("C"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::TemperatureFahrenheit, TestNumeric, 0, &TestFormatter::temperatureInFahrenheit, temperature("F"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::MeterEmulation, TestText, 0, &TestFormatter::meterEmulation, QStringLiteral("Meter Emulation"), {}, "Settings", 1, {}, NoAttributes},
        {TestFieldId::LuminanceNits, TestPhotometricQuantity, 0, nullptr, Names::luminanceNits(), {}, "Photometry", 1, {}, ShowInMenu},
        {TestFieldId::LuminanceFootLamberts, TestPhotometricQuantity, 0, nullptr, Names::luminanceFootLamberts(), {}, "Photometry", Spectrane::footLambertsPerCandelaPerSquareMetre, {}, ShowInMenu | AutoShow},
        {TestFieldId::IlluminanceLux, TestPhotometricQuantity, 1, nullptr, Names::illuminanceLux(), {}, "Photometry", 1, {}, ShowInMenu},
        {TestFieldId::IlluminanceFootCandles, TestPhotometricQuantity, 1, nullptr, Names::illuminanceFootCandles(), {}, "Photometry", Spectrane::footCandlesPerLux, {}, ShowInMenu | AutoShow},
        {TestFieldId::LuminousIntensityCandelas, TestPhotometricQuantity, 2, nullptr, Names::luminousIntensityCandelas(), {}, "Photometry", 1, {}, ShowInMenu},
        // One candela is 1000 millicandelas: the factor turns candelas into
        // the unit the name promises.
        {TestFieldId::LuminousIntensityMillicandelas, TestPhotometricQuantity, 2, nullptr, Names::luminousIntensityMillicandelas(), {}, "Photometry", 1000, {}, ShowInMenu | AutoShow},
        {TestFieldId::LuminousFluxLumens, TestPhotometricQuantity, 3, nullptr, Names::luminousFluxLumens(), {}, "Photometry", 1, {}, ShowInMenu},
        {TestFieldId::LuminousFluxCandelas, TestPhotometricQuantity, 3, nullptr, Names::luminousFluxCandelas(), {}, "Photometry", 1, {}, ShowInMenu | AutoShow},
        {TestFieldId::Radiance, TestIntegratedRadiometric, 0, nullptr, Names::radiance(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::PhotonRadiance, TestPhotonRadiometric, 0, nullptr, Names::photonRadiance(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::Irradiance, TestIntegratedRadiometric, 1, nullptr, Names::irradiance(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::PhotonIrradiance, TestPhotonRadiometric, 1, nullptr, Names::photonIrradiance(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::RadiantIntensity, TestIntegratedRadiometric, 2, nullptr, Names::radiantIntensity(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::PhotonRadiantIntensity, TestPhotonRadiometric, 2, nullptr, Names::photonRadiantIntensity(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::RadiantFlux, TestIntegratedRadiometric, 3, nullptr, Names::radiantFlux(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::PhotonRadiantFlux, TestPhotonRadiometric, 3, nullptr, Names::photonRadiantFlux(), {}, "Radiometry", 1, {}, NoAttributes},
        {TestFieldId::PhotometricTransmittance, TestPhotometry, 0, nullptr, QStringLiteral("Pho. Transmittance (%)"), {}, "Photometry", 1, p, AutoShow},
        {TestFieldId::RadiometricTransmittance, TestRadiometry, 0, nullptr, QStringLiteral("Rad. Transmittance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {TestFieldId::PhotometricReflectance, TestPhotometry, 1, nullptr, QStringLiteral("Pho. Reflectance (%)"), {}, "Photometry", 1, p, AutoShow},
        {TestFieldId::RadiometricReflectance, TestRadiometry, 1, nullptr, QStringLiteral("Rad. Reflectance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {TestFieldId::PhotometricAbsorptance, TestPhotometry, 2, nullptr, QStringLiteral("Pho. Absorptance (%)"), {}, "Photometry", 1, p, AutoShow},
        {TestFieldId::RadiometricAbsorptance, TestRadiometry, 2, nullptr, QStringLiteral("Rad. Absorptance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {TestFieldId::PhotometricOpticalDensity, TestPhotometry, 3, nullptr, QStringLiteral("Pho. Optical Density (%)"), {}, "Photometry", 1, p, AutoShow},
        {TestFieldId::RadiometricOpticalDensity, TestRadiometry, 3, nullptr, QStringLiteral("Rad. Optical Density (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {TestFieldId::ContrastRatio, TestContrast, 0, nullptr, QStringLiteral("Contrast Ratio"), {}, "Contrast", 1, p, AutoShow},
        {TestFieldId::RasterModulation, TestContrast, 1, nullptr, QStringLiteral("Raster Modulation (%)"), {}, "Contrast", 1, p, AutoShow},
        {TestFieldId::DepthOfModulation, TestContrast, 2, nullptr, QStringLiteral("Depth of Modulation (%)"), {}, "Contrast", 1, p, AutoShow},
        {TestFieldId::X, TestColorimetry, 0, nullptr, QStringLiteral("X"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::Y, TestColorimetry, 1, nullptr, QStringLiteral("Y"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::Z, TestColorimetry, 2, nullptr, QStringLiteral("Z"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::X10, TestColorimetry, 3, nullptr, ten("X"), {}, "Colorimetry", 1, p, NoAttributes},
        {TestFieldId::Y10, TestColorimetry, 4, nullptr, ten("Y"), {}, "Colorimetry", 1, p, NoAttributes},
        {TestFieldId::Z10, TestColorimetry, 5, nullptr, ten("Z"), {}, "Colorimetry", 1, p, NoAttributes},
        {TestFieldId::CIEx, TestNumeric, 0, &TestFormatter::CIEx, QStringLiteral("x"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {TestFieldId::CIEy, TestNumeric, 0, &TestFormatter::CIEy, QStringLiteral("y"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {TestFieldId::CIEx10, TestNumeric, 0, &TestFormatter::CIEx10Degree, ten("x"), {}, "Colorimetry", 1, p, NoAttributes},
        {TestFieldId::CIEy10, TestNumeric, 0, &TestFormatter::CIEy10Degree, ten("y"), {}, "Colorimetry", 1, p, NoAttributes},
        {TestFieldId::CIEu, TestNumeric, 0, &TestFormatter::CIEu, QStringLiteral("u"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {TestFieldId::CIEv, TestNumeric, 0, &TestFormatter::CIEv, QStringLiteral("v"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {TestFieldId::CIEuPrime, TestNumeric, 0, &TestFormatter::CIEup, t("u'"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {TestFieldId::CIEvPrime, TestNumeric, 0, &TestFormatter::CIEvp, t("v'"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {TestFieldId::CCT, TestNumeric, 0, &TestFormatter::k_CCT, t("CCT"), {}, "Colorimetry", 1, QStringLiteral("%2 %1K").arg(degree, p), ShowInMenu | Visible},
        {TestFieldId::ReciprocalCCT, TestNumeric, 0, &TestFormatter::mk_CCT, t("MK-1"), {}, "Colorimetry", 1, p, ShowInMenu},
        {TestFieldId::UVDeviation, TestNumeric, 0, &TestFormatter::dev_CCT, t("uv Deviation"), {}, "Colorimetry", 1, p, ShowInMenu},
        {TestFieldId::R, TestRGB, 0, nullptr, t("R"), {}, "Colorimetry", 1, {}, AutoShow},
        {TestFieldId::G, TestRGB, 1, nullptr, t("G"), {}, "Colorimetry", 1, {}, AutoShow},
        {TestFieldId::B, TestRGB, 2, nullptr, t("B"), {}, "Colorimetry", 1, {}, AutoShow},
        {TestFieldId::R8Bit, TestRGB, 3, nullptr, t("R (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::G8Bit, TestRGB, 4, nullptr, t("G (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::B8Bit, TestRGB, 5, nullptr, t("B (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::RGB8Bit, TestRGB, 6, nullptr, t("RGB (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::R16Bit, TestRGB, 7, nullptr, t("R (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::G16Bit, TestRGB, 8, nullptr, t("G (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::B16Bit, TestRGB, 9, nullptr, t("B (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::RGB16Bit, TestRGB, 10, nullptr, t("RGB (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::CRIRa, TestCRI, 14, nullptr, QStringLiteral("CRI R<sub>a</sub>"), {}, "Color Rendering Index", 1, {}, NoAttributes},
        {TestFieldId::DominantWavelength, TestDominantWavelength, 0, nullptr, t("Dominant Wavelength (nm.)"), {}, "Colorimetry", 1, {}, ShowInMenu | AutoShow},
        {TestFieldId::Purity, TestDominantWavelength, 1, nullptr, t("Purity (%)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {TestFieldId::SamplingPeriod, TestTemporal, 0, nullptr, QStringLiteral("Sampling Period (%1secs)").arg(micro), {}, "Temporal", 1000000, {}, AutoShow},
        {TestFieldId::SamplingRate, TestTemporal, 1, nullptr, t("Sampling Rate (KHz.)"), {}, "Temporal", 0.001, {}, AutoShow},
        {TestFieldId::FlickerFrequency, TestTemporal, 7, nullptr, t("Flicker Frequency (Hz.)"), {}, "Temporal", 1, {}, AutoShow},
        {TestFieldId::JeitaFlicker, TestTemporal, 8, nullptr, t("JEITA Flicker (Weighted Level) dB."), {}, "Temporal", 1, {}, AutoShow},
        {TestFieldId::PercentFlicker, TestTemporal, 9, nullptr, t("Percent Flicker (%)"), {}, "Temporal", 1, {}, AutoShow},
        {TestFieldId::FlickerIndex, TestTemporal, 10, nullptr, t("Flicker Index"), {}, "Temporal", 1, {}, AutoShow},
        {TestFieldId::FmaFlicker, TestTemporal, 11, nullptr, t("FMA Flicker (Modulation) %"), {}, "Temporal", 1, {}, AutoShow},
        {TestFieldId::LStar, TestLSpace, 0, nullptr, t("L*"), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::AStar, TestLSpace, 1, nullptr, t("a*"), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::BStar, TestLSpace, 2, nullptr, t("b*"), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::UStar, TestLSpace, 3, nullptr, t("u*"), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::VStar, TestLSpace, 4, nullptr, t("v*"), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::ChromaAB, TestLSpace, 5, nullptr, t("C*ab (chroma)"), t("C*ab"), "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::HueAB, TestLSpace, 6, nullptr, t("h ab (hue)"), t("h ab"), "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::ChromaUV, TestLSpace, 7, nullptr, t("C*uv (chroma)"), t("C*uv"), "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::HueUV, TestLSpace, 8, nullptr, t("h uv (hue)"), t("h uv"), "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::SaturationUV, TestLSpace, 9, nullptr, t("s uv (saturation)"), t("s uv"), "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::DeltaEAB, TestLSpace, 10, nullptr, QStringLiteral("%1E*ab").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::DeltaHAB, TestLSpace, 11, nullptr, QStringLiteral("%1H*ab").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::DeltaEUV, TestLSpace, 12, nullptr, QStringLiteral("%1E*uv").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::DeltaHUV, TestLSpace, 13, nullptr, QStringLiteral("%1H*uv").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {TestFieldId::GammaX, TestGamma, 0, nullptr, t("Gamma (X)"), QStringLiteral("%1(X)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        {TestFieldId::GammaY, TestGamma, 1, nullptr, t("Gamma (Y)"), QStringLiteral("%1(Y)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        {TestFieldId::GammaZ, TestGamma, 2, nullptr, t("Gamma (Z)"), QStringLiteral("%1(Z)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
    };
    // clang-format on
}

Application::MeasurementDataField *makeTestField(TestFieldRow const &r)
{
    using namespace Measurements;
    QString const header = r.header.isEmpty() ? r.name : r.header;
    QString const group = QString::fromLatin1(r.group);
#define TEST_MODE_FIELD_ARGS                                                                       \
    r.id, r.name, header, group, r.factor, r.format,                                               \
        (r.attributes & Application::MeasurementDataField::ShowInMenu) != 0,                       \
        (r.attributes & Application::MeasurementDataField::AutoShow) != 0,                         \
        (r.attributes & Application::MeasurementDataField::Visible) != 0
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
    case TestFieldId::LuminanceNits:
        return Spectrane::QuantityNames::luminanceNits() + QStringLiteral("<br/>Metric Units");
    case TestFieldId::LuminanceFootLamberts:
        return html("Luminance (fL)<br/>English Units</html>");
    case TestFieldId::PhotometricTransmittance:
        return html("Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case TestFieldId::RadiometricTransmittance:
        return html("Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case TestFieldId::PhotometricReflectance:
        return html("Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case TestFieldId::RadiometricReflectance:
        return html("Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case TestFieldId::PhotometricAbsorptance:
        return html("Photometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case TestFieldId::RadiometricAbsorptance:
        return html("Radiometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case TestFieldId::PhotometricOpticalDensity:
        return html(
            "Photometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
    case TestFieldId::RadiometricOpticalDensity:
        return html(
            "Radiometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
    case TestFieldId::ContrastRatio:
        return html("Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>");
    case TestFieldId::RasterModulation:
        return html(
            "Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>");
    case TestFieldId::DepthOfModulation:
        return html("Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + "
                    "Y<sub>D</sub>) x 100%</html>");
    case TestFieldId::CIEx:
        return html("CIE x = X / (X + Y + Z)</html>");
    case TestFieldId::CIEy:
        return html("CIE y = Y / (X + Y + Z)</html>");
    case TestFieldId::CIEx10:
        return html("CIE x<sub>10</sub> = X<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case TestFieldId::CIEy10:
        return html("CIE y<sub>10</sub> = Y<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case TestFieldId::CIEu:
        return html("CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>");
    case TestFieldId::CIEv:
        return html("CIE v = (6.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v = 2/3v'</html>");
    case TestFieldId::CIEuPrime:
        return html("CIE u' = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u' = u</html>");
    case TestFieldId::CIEvPrime:
        return html(
            "CIE v' = (9.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v' = 3/2 v</html></html>");
    case TestFieldId::JeitaFlicker:
        return html("Weighted Flicker Level (dB.) also known as EIAJ or JEITA flicker level, ISO "
                    "flicker</html>");
    case TestFieldId::PercentFlicker:
        return html("Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>");
    case TestFieldId::FlickerIndex:
        return html("Flicker Index = Area above Mean / Total Area</html>");
    case TestFieldId::FmaFlicker:
        return html("Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / "
                    "V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than "
                    "13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / "
                    "V<sub>dc</sub> x 100% </html>");
    case TestFieldId::LStar:
        return html("L<sup>*</sup></html>");
    case TestFieldId::AStar:
        return html("a<sup>*</sup></html>");
    case TestFieldId::BStar:
        return html("b<sup>*</sup></html>");
    case TestFieldId::UStar:
        return html("u<sup>*</sup></html>");
    case TestFieldId::VStar:
        return html("v<sup>*</sup></html>");
    default:
        return QString();
    }
}

// The model's columns, in this order.
int const testModeColumnIds[] = {
    TestFieldId::MeasurementType,
    TestFieldId::Identifier,
    TestFieldId::Model,
    TestFieldId::TimeStamp,
    TestFieldId::Accessory,
    TestFieldId::Aperture,
    TestFieldId::ExposureTime,
    TestFieldId::Speed,
    TestFieldId::Range,
    TestFieldId::Sync,
    TestFieldId::TemperatureCentigrade,
    TestFieldId::TemperatureFahrenheit,
    TestFieldId::MeterEmulation,
    TestFieldId::LuminanceNits,
    TestFieldId::LuminanceFootLamberts,
    TestFieldId::IlluminanceLux,
    TestFieldId::IlluminanceFootCandles,
    TestFieldId::LuminousIntensityCandelas,
    TestFieldId::LuminousIntensityMillicandelas,
    TestFieldId::LuminousFluxLumens,
    TestFieldId::LuminousFluxCandelas,
    TestFieldId::Radiance,
    TestFieldId::PhotonRadiance,
    TestFieldId::Irradiance,
    TestFieldId::PhotonIrradiance,
    TestFieldId::RadiantIntensity,
    TestFieldId::PhotonRadiantIntensity,
    TestFieldId::RadiantFlux,
    TestFieldId::PhotonRadiantFlux,
    TestFieldId::X,
    TestFieldId::Y,
    TestFieldId::Z,
    TestFieldId::X10,
    TestFieldId::Y10,
    TestFieldId::Z10,
    TestFieldId::CIEx,
    TestFieldId::CIEy,
    TestFieldId::CIEx10,
    TestFieldId::CIEy10,
    TestFieldId::CIEu,
    TestFieldId::CIEv,
    TestFieldId::CIEuPrime,
    TestFieldId::CIEvPrime,
    TestFieldId::CCT,
    TestFieldId::ReciprocalCCT,
    TestFieldId::UVDeviation,
};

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
