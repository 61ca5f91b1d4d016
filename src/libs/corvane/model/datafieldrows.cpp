// The rows both programs make their data fields from, in the order of the
// workspace's columns.

#include "datafieldrows.h"

namespace Application {

namespace {

using Kind = DataFieldKind;
namespace Id = DataFieldId;

// clang-format off
constexpr DataFieldRow Rows[] = {
    {Id::MeasurementType, Kind::Text, 0},
    {Id::Identifier, Kind::Text, 0},
    {Id::Model, Kind::Text, 0},
    {Id::TimeStamp, Kind::DateTime, 0},
    {Id::Accessory, Kind::Text, 0},
    {Id::Aperture, Kind::Text, 0},
    {Id::ExposureTime, Kind::Text, 0},
    {Id::Speed, Kind::Text, 0},
    {Id::Range, Kind::Text, 0},
    {Id::Sync, Kind::Text, 0},
    {Id::TemperatureCentigrade, Kind::Numeric, 0},
    {Id::TemperatureFahrenheit, Kind::Numeric, 0},
    {Id::MeterEmulation, Kind::Text, 0},
    {Id::LuminanceNits, Kind::PhotometricQuantity, 0},
    {Id::LuminanceFootLamberts, Kind::PhotometricQuantity, 0},
    {Id::IlluminanceLux, Kind::PhotometricQuantity, 1},
    {Id::IlluminanceFootCandles, Kind::PhotometricQuantity, 1},
    {Id::LuminousIntensityCandelas, Kind::PhotometricQuantity, 2},
    {Id::LuminousIntensityMillicandelas, Kind::PhotometricQuantity, 2},
    {Id::LuminousFluxLumens, Kind::PhotometricQuantity, 3},
    {Id::LuminousFluxCandelas, Kind::PhotometricQuantity, 3},
    {Id::Radiance, Kind::IntegratedRadiometric, 0},
    {Id::PhotonRadiance, Kind::PhotonRadiometric, 0},
    {Id::Irradiance, Kind::IntegratedRadiometric, 1},
    {Id::PhotonIrradiance, Kind::PhotonRadiometric, 1},
    {Id::RadiantIntensity, Kind::IntegratedRadiometric, 2},
    {Id::PhotonRadiantIntensity, Kind::PhotonRadiometric, 2},
    {Id::RadiantFlux, Kind::IntegratedRadiometric, 3},
    {Id::PhotonRadiantFlux, Kind::PhotonRadiometric, 3},
    {Id::PhotometricTransmittance, Kind::Photometry, 0},
    {Id::RadiometricTransmittance, Kind::Radiometry, 0},
    {Id::PhotometricReflectance, Kind::Photometry, 1},
    {Id::RadiometricReflectance, Kind::Radiometry, 1},
    {Id::PhotometricAbsorptance, Kind::Photometry, 2},
    {Id::RadiometricAbsorptance, Kind::Radiometry, 2},
    {Id::PhotometricOpticalDensity, Kind::Photometry, 3},
    {Id::RadiometricOpticalDensity, Kind::Radiometry, 3},
    {Id::ContrastRatio, Kind::Contrast, 0},
    {Id::RasterModulation, Kind::Contrast, 1},
    {Id::DepthOfModulation, Kind::Contrast, 2},
    {Id::X, Kind::Tristimulus, 0},
    {Id::Y, Kind::Tristimulus, 1},
    {Id::Z, Kind::Tristimulus, 2},
    {Id::X10, Kind::Tristimulus, 3},
    {Id::Y10, Kind::Tristimulus, 4},
    {Id::Z10, Kind::Tristimulus, 5},
    {Id::CIEx, Kind::Chromaticity, 0},
    {Id::CIEy, Kind::Chromaticity, 1},
    {Id::CIEx10, Kind::Chromaticity, 9},
    {Id::CIEy10, Kind::Chromaticity, 10},
    {Id::CIEu, Kind::Chromaticity, 3},
    {Id::CIEv, Kind::Chromaticity, 4},
    {Id::CIEuPrime, Kind::Chromaticity, 6},
    {Id::CIEvPrime, Kind::Chromaticity, 7},
    {Id::CCT, Kind::ColourTemperature, 0},
    {Id::ReciprocalCCT, Kind::ColourTemperature, 1},
    {Id::UVDeviation, Kind::ColourTemperature, 2},
    {Id::R, Kind::RGB, 0},
    {Id::G, Kind::RGB, 1},
    {Id::B, Kind::RGB, 2},
    {Id::R8Bit, Kind::RGB, 3},
    {Id::G8Bit, Kind::RGB, 4},
    {Id::B8Bit, Kind::RGB, 5},
    {Id::R16Bit, Kind::RGB, 7},
    {Id::G16Bit, Kind::RGB, 8},
    {Id::B16Bit, Kind::RGB, 9},
    {Id::DominantWavelength, Kind::DominantWavelength, 0},
    {Id::Purity, Kind::DominantWavelength, 1},
    {Id::CRIRa, Kind::CRI, 14},
    {Id::SamplingPeriod, Kind::Temporal, 0},
    {Id::SamplingRate, Kind::Temporal, 1},
    {Id::FlickerFrequency, Kind::Temporal, 7},
    {Id::JeitaFlicker, Kind::Temporal, 8},
    {Id::FmaFlicker, Kind::Temporal, 11},
    {Id::PercentFlicker, Kind::Temporal, 9},
    {Id::FlickerIndex, Kind::Temporal, 10},
    {Id::LStar, Kind::LSpace, 0},
    {Id::AStar, Kind::LSpace, 1},
    {Id::BStar, Kind::LSpace, 2},
    {Id::UStar, Kind::LSpace, 3},
    {Id::VStar, Kind::LSpace, 4},
    {Id::ChromaAB, Kind::LSpace, 5},
    {Id::HueAB, Kind::LSpace, 6},
    {Id::ChromaUV, Kind::LSpace, 7},
    {Id::HueUV, Kind::LSpace, 8},
    {Id::SaturationUV, Kind::LSpace, 9},
    {Id::DeltaEAB, Kind::LSpace, 10},
    {Id::DeltaHAB, Kind::LSpace, 11},
    {Id::DeltaEUV, Kind::LSpace, 12},
    {Id::DeltaHUV, Kind::LSpace, 13},
    {Id::GammaX, Kind::Gamma, 0},
    {Id::GammaY, Kind::Gamma, 1},
    {Id::GammaZ, Kind::Gamma, 2},
    // Not columns of the workspace: the combined RGB texts.
    {Id::RGB8Bit, Kind::RGB, 6},
    {Id::RGB16Bit, Kind::RGB, 10},
};
// clang-format on

} // namespace

// Walks Rows once, so the table alone fixes the order of the list, and moving a row moves its
// field. Every DataFieldKind before Count appears in Rows, so each slot of makers has to hold a
// function; a slot left empty would mean a call through a null pointer. entryOf is called once per
// row and must not be null either.
void makeDataFields(DataFieldMakers const &makers, DataFieldEntry (*entryOf)(int),
                    QHash<int, MeasurementDataFieldPtr> &fields,
                    QList<MeasurementDataFieldPtr> &ordered)
{
    // Both containers belong to the caller and may still be filled from an earlier call. Without
    // the clearing, a second call would replace the hash values by id but append to the list,
    // leaving the list twice as long as the hash.
    fields.clear();
    ordered.clear();
    for (DataFieldRow const &row : Rows) {
        // The entry has to describe the same id as the row: madeField hands entry.id to the
        // field's constructor, while the hash below is keyed by row.id. With an entry of id -1,
        // such a field would be built with -1 yet still be stored under row.id.
        DataFieldEntry const entry = entryOf(row.id);
        // The kind doubles as the array index, which operator[] does not check, so the enum and
        // every program's array of makers must change order together. For CIEx10 the kind
        // Chromaticity is 10, so makers[10] gets the row and can read type 9 from it.
        MeasurementDataFieldPtr field(makers[std::size_t(row.kind)](row, entry));
        // Setting an empty text would overwrite the tool tip the field was constructed with, so it
        // is skipped.
        if (!entry.tooltipText.isEmpty())
            field->setTooltipText(entry.tooltipText);
        // Ids in Rows must stay unique: a repeated id would replace the earlier field in the hash
        // while the list kept both.
        fields.insert(row.id, field);
        // The list and the hash refer to the same field object, so a change made through one shows
        // through the other.
        ordered.append(field);
    }
}

} // namespace Application
