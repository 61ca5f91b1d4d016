// The Test mode's data fields: the 95 of the catalogue, 46 of them the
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

#include <corvane/model/datafieldcatalogue.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>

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

// How the mode makes each field.
struct TestFieldRow
{
    int id;
    TestFieldKind kind;
    int type;
    Application::DataFieldFormatter formatter;
};

using TestFormatter = Measurements::MeasurementDataFormatter;
namespace TestFieldId = Application::DataFieldId;

// clang-format off
constexpr TestFieldRow TestFieldRows[] = {
    {TestFieldId::MeasurementType, TestText, 0, &TestFormatter::measurementType},
    {TestFieldId::Identifier, TestText, 0, &TestFormatter::identifer},
    {TestFieldId::Model, TestText, 0, &TestFormatter::model},
    {TestFieldId::TimeStamp, TestDateTime, 0, nullptr},
    {TestFieldId::Accessory, TestText, 0, &TestFormatter::accessory},
    {TestFieldId::Aperture, TestText, 0, &TestFormatter::aperture},
    {TestFieldId::ExposureTime, TestText, 0, &TestFormatter::exposureTime},
    {TestFieldId::Range, TestText, 0, &TestFormatter::range},
    {TestFieldId::Speed, TestText, 0, &TestFormatter::speed},
    {TestFieldId::Sync, TestText, 0, &TestFormatter::sync},
    {TestFieldId::TemperatureCentigrade, TestNumeric, 0, &TestFormatter::temperatureInCentigrade},
    {TestFieldId::TemperatureFahrenheit, TestNumeric, 0, &TestFormatter::temperatureInFahrenheit},
    {TestFieldId::MeterEmulation, TestText, 0, &TestFormatter::meterEmulation},
    {TestFieldId::LuminanceNits, TestPhotometricQuantity, 0, nullptr},
    {TestFieldId::LuminanceFootLamberts, TestPhotometricQuantity, 0, nullptr},
    {TestFieldId::IlluminanceLux, TestPhotometricQuantity, 1, nullptr},
    {TestFieldId::IlluminanceFootCandles, TestPhotometricQuantity, 1, nullptr},
    {TestFieldId::LuminousIntensityCandelas, TestPhotometricQuantity, 2, nullptr},
    {TestFieldId::LuminousIntensityMillicandelas, TestPhotometricQuantity, 2, nullptr},
    {TestFieldId::LuminousFluxLumens, TestPhotometricQuantity, 3, nullptr},
    {TestFieldId::LuminousFluxCandelas, TestPhotometricQuantity, 3, nullptr},
    {TestFieldId::Radiance, TestIntegratedRadiometric, 0, nullptr},
    {TestFieldId::PhotonRadiance, TestPhotonRadiometric, 0, nullptr},
    {TestFieldId::Irradiance, TestIntegratedRadiometric, 1, nullptr},
    {TestFieldId::PhotonIrradiance, TestPhotonRadiometric, 1, nullptr},
    {TestFieldId::RadiantIntensity, TestIntegratedRadiometric, 2, nullptr},
    {TestFieldId::PhotonRadiantIntensity, TestPhotonRadiometric, 2, nullptr},
    {TestFieldId::RadiantFlux, TestIntegratedRadiometric, 3, nullptr},
    {TestFieldId::PhotonRadiantFlux, TestPhotonRadiometric, 3, nullptr},
    {TestFieldId::PhotometricTransmittance, TestPhotometry, 0, nullptr},
    {TestFieldId::RadiometricTransmittance, TestRadiometry, 0, nullptr},
    {TestFieldId::PhotometricReflectance, TestPhotometry, 1, nullptr},
    {TestFieldId::RadiometricReflectance, TestRadiometry, 1, nullptr},
    {TestFieldId::PhotometricAbsorptance, TestPhotometry, 2, nullptr},
    {TestFieldId::RadiometricAbsorptance, TestRadiometry, 2, nullptr},
    {TestFieldId::PhotometricOpticalDensity, TestPhotometry, 3, nullptr},
    {TestFieldId::RadiometricOpticalDensity, TestRadiometry, 3, nullptr},
    {TestFieldId::ContrastRatio, TestContrast, 0, nullptr},
    {TestFieldId::RasterModulation, TestContrast, 1, nullptr},
    {TestFieldId::DepthOfModulation, TestContrast, 2, nullptr},
    {TestFieldId::X, TestColorimetry, 0, nullptr},
    {TestFieldId::Y, TestColorimetry, 1, nullptr},
    {TestFieldId::Z, TestColorimetry, 2, nullptr},
    {TestFieldId::X10, TestColorimetry, 3, nullptr},
    {TestFieldId::Y10, TestColorimetry, 4, nullptr},
    {TestFieldId::Z10, TestColorimetry, 5, nullptr},
    {TestFieldId::CIEx, TestNumeric, 0, &TestFormatter::CIEx},
    {TestFieldId::CIEy, TestNumeric, 0, &TestFormatter::CIEy},
    {TestFieldId::CIEx10, TestNumeric, 0, &TestFormatter::CIEx10Degree},
    {TestFieldId::CIEy10, TestNumeric, 0, &TestFormatter::CIEy10Degree},
    {TestFieldId::CIEu, TestNumeric, 0, &TestFormatter::CIEu},
    {TestFieldId::CIEv, TestNumeric, 0, &TestFormatter::CIEv},
    {TestFieldId::CIEuPrime, TestNumeric, 0, &TestFormatter::CIEup},
    {TestFieldId::CIEvPrime, TestNumeric, 0, &TestFormatter::CIEvp},
    {TestFieldId::CCT, TestNumeric, 0, &TestFormatter::k_CCT},
    {TestFieldId::ReciprocalCCT, TestNumeric, 0, &TestFormatter::mk_CCT},
    {TestFieldId::UVDeviation, TestNumeric, 0, &TestFormatter::dev_CCT},
    {TestFieldId::R, TestRGB, 0, nullptr},
    {TestFieldId::G, TestRGB, 1, nullptr},
    {TestFieldId::B, TestRGB, 2, nullptr},
    {TestFieldId::R8Bit, TestRGB, 3, nullptr},
    {TestFieldId::G8Bit, TestRGB, 4, nullptr},
    {TestFieldId::B8Bit, TestRGB, 5, nullptr},
    {TestFieldId::RGB8Bit, TestRGB, 6, nullptr},
    {TestFieldId::R16Bit, TestRGB, 7, nullptr},
    {TestFieldId::G16Bit, TestRGB, 8, nullptr},
    {TestFieldId::B16Bit, TestRGB, 9, nullptr},
    {TestFieldId::RGB16Bit, TestRGB, 10, nullptr},
    {TestFieldId::CRIRa, TestCRI, 14, nullptr},
    {TestFieldId::DominantWavelength, TestDominantWavelength, 0, nullptr},
    {TestFieldId::Purity, TestDominantWavelength, 1, nullptr},
    {TestFieldId::SamplingPeriod, TestTemporal, 0, nullptr},
    {TestFieldId::SamplingRate, TestTemporal, 1, nullptr},
    {TestFieldId::FlickerFrequency, TestTemporal, 7, nullptr},
    {TestFieldId::JeitaFlicker, TestTemporal, 8, nullptr},
    {TestFieldId::PercentFlicker, TestTemporal, 9, nullptr},
    {TestFieldId::FlickerIndex, TestTemporal, 10, nullptr},
    {TestFieldId::FmaFlicker, TestTemporal, 11, nullptr},
    {TestFieldId::LStar, TestLSpace, 0, nullptr},
    {TestFieldId::AStar, TestLSpace, 1, nullptr},
    {TestFieldId::BStar, TestLSpace, 2, nullptr},
    {TestFieldId::UStar, TestLSpace, 3, nullptr},
    {TestFieldId::VStar, TestLSpace, 4, nullptr},
    {TestFieldId::ChromaAB, TestLSpace, 5, nullptr},
    {TestFieldId::HueAB, TestLSpace, 6, nullptr},
    {TestFieldId::ChromaUV, TestLSpace, 7, nullptr},
    {TestFieldId::HueUV, TestLSpace, 8, nullptr},
    {TestFieldId::SaturationUV, TestLSpace, 9, nullptr},
    {TestFieldId::DeltaEAB, TestLSpace, 10, nullptr},
    {TestFieldId::DeltaHAB, TestLSpace, 11, nullptr},
    {TestFieldId::DeltaEUV, TestLSpace, 12, nullptr},
    {TestFieldId::DeltaHUV, TestLSpace, 13, nullptr},
    {TestFieldId::GammaX, TestGamma, 0, nullptr},
    {TestFieldId::GammaY, TestGamma, 1, nullptr},
    {TestFieldId::GammaZ, TestGamma, 2, nullptr},
};
// clang-format on

Application::MeasurementDataField *makeTestField(TestFieldRow const &r,
                                                 Application::DataFieldEntry const &e)
{
    using namespace Measurements;
    using Field = Application::MeasurementDataField;
#define TEST_MODE_FIELD_ARGS                                                                       \
    e.id, e.name, e.headerText, e.group, e.factor, e.format,                                       \
        (e.attributes & Field::ShowInMenu) != 0, (e.attributes & Field::AutoShow) != 0,            \
        (e.attributes & Field::Visible) != 0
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

// Where the mode shows a field otherwise than the catalogue: the
// chromaticity temperatures offered in its column menu, and the tool tips
// it has always shown.
Application::DataFieldEntry testFieldEntry(int id)
{
    namespace Id = TestFieldId;
    Application::DataFieldEntry entry = Application::dataFieldEntry(id);
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
    case Id::CCT:
    case Id::ReciprocalCCT:
    case Id::UVDeviation:
        entry.attributes |= Application::MeasurementDataField::ShowInMenu;
        break;
    case Id::PhotometricOpticalDensity:
        entry.tooltipText
            = html("Photometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
        break;
    case Id::RadiometricOpticalDensity:
        entry.tooltipText
            = html("Radiometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>");
        break;
    case Id::DepthOfModulation:
        entry.tooltipText = html("Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / "
                                 "(Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>");
        break;
    default:
        break;
    }
    return entry;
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
    for (TestFieldRow const &row : TestFieldRows) {
        Application::DataFieldEntry const entry = testFieldEntry(row.id);
        Application::MeasurementDataFieldPtr field(makeTestField(row, entry));
        if (!entry.tooltipText.isEmpty())
            field->setTooltipText(entry.tooltipText);
        d->fields.insert(row.id, field);
    }
    QList<Application::MeasurementDataFieldPtr> columns;
    for (int id : testModeColumnIds)
        columns.append(d->fields.value(id));
    d->model->setFields(columns);
}

} // namespace Calibrator
