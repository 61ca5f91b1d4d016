// The workspace's data fields: the 95 of the catalogue, 93 of them as the
// columns of the measurement tables and the data logs, in this order.

#include "workspacefields.h"

#include "../fields/analysisdatafields.h"
#include "../fields/colorimetricdatafields.h"
#include "../fields/datetimedatafield.h"
#include "../fields/measurementdataformatter.h"
#include "../fields/photometricdatafields.h"
#include "../fields/readingdatafields.h"
#include "../fields/temporaldatafield.h"

#include <corvane/model/datafieldcatalogue.h>
#include <corvane/model/datafieldid.h>

namespace Pexaro {

namespace {

enum Kind {
    Text,
    Numeric,
    DateTime,
    PhotometricQuantity,
    IntegratedRadiometric,
    PhotonRadiometric,
    Photometry,
    Radiometry,
    Contrast,
    Tristimulus,
    CIE,
    CCT,
    RGB,
    DominantWavelength,
    CRI,
    Temporal,
    LSpace,
    Gamma
};

// How the workspace makes each field, in the order of its columns.
struct Row
{
    int id;
    Kind kind;
    int type;
    Application::DataFieldFormatter formatter;
};

using F = Internal::MeasurementDataFormatter;
namespace Id = Application::DataFieldId;

// clang-format off
constexpr Row FieldRows[] = {
    {Id::MeasurementType, Text, 0, &F::measurementType},
    {Id::Identifier, Text, 0, &F::identifer},
    {Id::Model, Text, 0, &F::model},
    {Id::TimeStamp, DateTime, 0, nullptr},
    {Id::Accessory, Text, 0, &F::accessory},
    {Id::Aperture, Text, 0, &F::aperture},
    {Id::ExposureTime, Text, 0, &F::exposureTime},
    {Id::Speed, Text, 0, &F::speed},
    {Id::Range, Text, 0, &F::range},
    {Id::Sync, Text, 0, &F::sync},
    {Id::TemperatureCentigrade, Numeric, 0, &F::temperatureInCentigrade},
    {Id::TemperatureFahrenheit, Numeric, 0, &F::temperatureInFahrenheit},
    {Id::MeterEmulation, Text, 0, &F::meterEmulation},
    {Id::LuminanceNits, PhotometricQuantity, 0, nullptr},
    {Id::LuminanceFootLamberts, PhotometricQuantity, 0, nullptr},
    {Id::IlluminanceLux, PhotometricQuantity, 1, nullptr},
    {Id::IlluminanceFootCandles, PhotometricQuantity, 1, nullptr},
    {Id::LuminousIntensityCandelas, PhotometricQuantity, 2, nullptr},
    {Id::LuminousIntensityMillicandelas, PhotometricQuantity, 2, nullptr},
    {Id::LuminousFluxLumens, PhotometricQuantity, 3, nullptr},
    {Id::LuminousFluxCandelas, PhotometricQuantity, 3, nullptr},
    {Id::Radiance, IntegratedRadiometric, 0, nullptr},
    {Id::PhotonRadiance, PhotonRadiometric, 0, nullptr},
    {Id::Irradiance, IntegratedRadiometric, 1, nullptr},
    {Id::PhotonIrradiance, PhotonRadiometric, 1, nullptr},
    {Id::RadiantIntensity, IntegratedRadiometric, 2, nullptr},
    {Id::PhotonRadiantIntensity, PhotonRadiometric, 2, nullptr},
    {Id::RadiantFlux, IntegratedRadiometric, 3, nullptr},
    {Id::PhotonRadiantFlux, PhotonRadiometric, 3, nullptr},
    {Id::PhotometricTransmittance, Photometry, 0, nullptr},
    {Id::RadiometricTransmittance, Radiometry, 0, nullptr},
    {Id::PhotometricReflectance, Photometry, 1, nullptr},
    {Id::RadiometricReflectance, Radiometry, 1, nullptr},
    {Id::PhotometricAbsorptance, Photometry, 2, nullptr},
    {Id::RadiometricAbsorptance, Radiometry, 2, nullptr},
    {Id::PhotometricOpticalDensity, Photometry, 3, nullptr},
    {Id::RadiometricOpticalDensity, Radiometry, 3, nullptr},
    {Id::ContrastRatio, Contrast, 0, nullptr},
    {Id::RasterModulation, Contrast, 1, nullptr},
    {Id::DepthOfModulation, Contrast, 2, nullptr},
    {Id::X, Tristimulus, 0, nullptr},
    {Id::Y, Tristimulus, 1, nullptr},
    {Id::Z, Tristimulus, 2, nullptr},
    {Id::X10, Tristimulus, 3, nullptr},
    {Id::Y10, Tristimulus, 4, nullptr},
    {Id::Z10, Tristimulus, 5, nullptr},
    {Id::CIEx, CIE, 0, nullptr},
    {Id::CIEy, CIE, 1, nullptr},
    {Id::CIEx10, CIE, 9, nullptr},
    {Id::CIEy10, CIE, 10, nullptr},
    {Id::CIEu, CIE, 3, nullptr},
    {Id::CIEv, CIE, 4, nullptr},
    {Id::CIEuPrime, CIE, 6, nullptr},
    {Id::CIEvPrime, CIE, 7, nullptr},
    {Id::CCT, CCT, 0, nullptr},
    {Id::ReciprocalCCT, CCT, 1, nullptr},
    {Id::UVDeviation, CCT, 2, nullptr},
    {Id::R, RGB, 0, nullptr},
    {Id::G, RGB, 1, nullptr},
    {Id::B, RGB, 2, nullptr},
    {Id::R8Bit, RGB, 3, nullptr},
    {Id::G8Bit, RGB, 4, nullptr},
    {Id::B8Bit, RGB, 5, nullptr},
    {Id::R16Bit, RGB, 7, nullptr},
    {Id::G16Bit, RGB, 8, nullptr},
    {Id::B16Bit, RGB, 9, nullptr},
    {Id::DominantWavelength, DominantWavelength, 0, nullptr},
    {Id::Purity, DominantWavelength, 1, nullptr},
    {Id::CRIRa, CRI, 14, nullptr},
    {Id::SamplingPeriod, Temporal, 0, nullptr},
    {Id::SamplingRate, Temporal, 1, nullptr},
    {Id::FlickerFrequency, Temporal, 7, nullptr},
    {Id::JeitaFlicker, Temporal, 8, nullptr},
    {Id::FmaFlicker, Temporal, 11, nullptr},
    {Id::PercentFlicker, Temporal, 9, nullptr},
    {Id::FlickerIndex, Temporal, 10, nullptr},
    {Id::LStar, LSpace, 0, nullptr},
    {Id::AStar, LSpace, 1, nullptr},
    {Id::BStar, LSpace, 2, nullptr},
    {Id::UStar, LSpace, 3, nullptr},
    {Id::VStar, LSpace, 4, nullptr},
    {Id::ChromaAB, LSpace, 5, nullptr},
    {Id::HueAB, LSpace, 6, nullptr},
    {Id::ChromaUV, LSpace, 7, nullptr},
    {Id::HueUV, LSpace, 8, nullptr},
    {Id::SaturationUV, LSpace, 9, nullptr},
    {Id::DeltaEAB, LSpace, 10, nullptr},
    {Id::DeltaHAB, LSpace, 11, nullptr},
    {Id::DeltaEUV, LSpace, 12, nullptr},
    {Id::DeltaHUV, LSpace, 13, nullptr},
    {Id::GammaX, Gamma, 0, nullptr},
    {Id::GammaY, Gamma, 1, nullptr},
    {Id::GammaZ, Gamma, 2, nullptr},
    // Not columns: the combined RGB texts.
    {Id::RGB8Bit, RGB, 6, nullptr},
    {Id::RGB16Bit, RGB, 10, nullptr},
};
// clang-format on

Application::MeasurementDataField *make(Row const &r, Application::DataFieldEntry const &e)
{
    using Field = Application::MeasurementDataField;
#define PEXARO_FIELD_ARGS                                                                          \
    e.id, e.name, e.headerText, e.group, e.factor, e.format,                                       \
        (e.attributes & Field::ShowInMenu) != 0, (e.attributes & Field::AutoShow) != 0,            \
        (e.attributes & Field::Visible) != 0
    switch (r.kind) {
    case Text:
        return new Application::MeasurementTextDataField(r.formatter, PEXARO_FIELD_ARGS);
    case Numeric:
        return new Application::MeasurementNumericDataField(r.formatter, PEXARO_FIELD_ARGS);
    case DateTime:
        return new DateTimeDataField(PEXARO_FIELD_ARGS);
    case PhotometricQuantity:
        return new PhotometricQuantityDataField(r.type, PEXARO_FIELD_ARGS);
    case IntegratedRadiometric:
        return new IntegratedRadiometricQuantityDataField(r.type, PEXARO_FIELD_ARGS);
    case PhotonRadiometric:
        return new PhotonRadiometricQuantityDataField(r.type, PEXARO_FIELD_ARGS);
    case Photometry:
        return new PhotometryDataField(PhotometryDataField::PhotometryFieldType(r.type),
                                       PEXARO_FIELD_ARGS);
    case Radiometry:
        return new RadiometryDataField(RadiometryDataField::RadiometryFieldType(r.type),
                                       PEXARO_FIELD_ARGS);
    case Contrast:
        return new ContrastField(ContrastField::ContrastFieldType(r.type), PEXARO_FIELD_ARGS);
    case Tristimulus:
        return new TristimulusDataField(TristimulusDataField::TristimulusFieldType(r.type),
                                        PEXARO_FIELD_ARGS);
    case CIE:
        return new CIEDataField(CIEDataField::CIEFieldType(r.type), PEXARO_FIELD_ARGS);
    case CCT:
        return new CCTDataField(CCTDataField::CCTFieldType(r.type), PEXARO_FIELD_ARGS);
    case RGB:
        return new RGBDataField(RGBDataField::RGBDataType(r.type), PEXARO_FIELD_ARGS);
    case DominantWavelength:
        return new DominantWavelengthDataField(
            DominantWavelengthDataField::DominantWavelengthType(r.type), PEXARO_FIELD_ARGS);
    case CRI:
        return new CRIField(r.type, PEXARO_FIELD_ARGS);
    case Temporal:
        return new TemporalDataField(TemporalDataField::TemporalDataType(r.type),
                                     PEXARO_FIELD_ARGS);
    case LSpace:
        return new LSpaceDataField(LSpaceDataField::LSpaceDataType(r.type), PEXARO_FIELD_ARGS);
    case Gamma:
        return new GammaDataField(GammaDataField::GammaDataType(r.type), PEXARO_FIELD_ARGS);
    }
#undef PEXARO_FIELD_ARGS
    return nullptr;
}

} // namespace

void Internal::makeWorkspaceFields(QHash<int, Application::MeasurementDataFieldPtr> &fields,
                                   QList<Application::MeasurementDataFieldPtr> &columns)
{
    fields.clear();
    columns.clear();
    for (Row const &row : FieldRows) {
        Application::DataFieldEntry const entry = Application::dataFieldEntry(row.id);
        Application::MeasurementDataFieldPtr field(make(row, entry));
        if (!entry.tooltipText.isEmpty())
            field->setTooltipText(entry.tooltipText);
        fields.insert(row.id, field);
        if (row.id != Id::RGB8Bit && row.id != Id::RGB16Bit)
            columns.append(field);
    }
}

} // namespace Pexaro
