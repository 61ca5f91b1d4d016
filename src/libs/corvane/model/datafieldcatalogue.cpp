// The catalogue of data fields: 95 quantities by id, with the names, groups,
// factors, formats, attributes and tool tips the programs show them with.

#include "datafieldcatalogue.h"

#include "datafieldid.h"
#include "measurementdatafield.h"

#include <spectrane/colorimetry/photometricunits.h>

#include <QCoreApplication>
#include <QHash>

namespace Application {

namespace {

struct CatalogueRow
{
    int id;
    QString name;
    QString header; // empty: the name
    char const *group;
    double factor;
    QString format;
    int attributes;
};

QString catalogueTr(char const *text)
{
    return QCoreApplication::translate("Application::DataFieldCatalogue", text);
}

QList<CatalogueRow> catalogueRows()
{
    namespace Id = DataFieldId;
    constexpr MeasurementDataField::Attribute ShowInMenu = MeasurementDataField::ShowInMenu;
    constexpr MeasurementDataField::Attribute AutoShow = MeasurementDataField::AutoShow;
    constexpr MeasurementDataField::Attribute Visible = MeasurementDataField::Visible;
    constexpr int NoAttributes = 0;
    QString const two = QString(QChar(0x00B2));
    QString const degree = QString(QChar(0x00B0));
    QString const micro = QString(QChar(0x00B5));
    QString const delta = QString(QChar(0x0394));
    QString const gamma = QString(QChar(0x03B3));
    QString const p = QStringLiteral("%1");
    auto temperature = [&](char const *unit) {
        return QStringLiteral("%1 (%2%3)")
            .arg(catalogueTr("Temperature"), degree, QLatin1String(unit));
    };
    auto ten = [&](char const *letter) {
        return QStringLiteral("%2 (10%1)").arg(degree, QLatin1String(letter));
    };
    // clang-format off
    return {
        {Id::MeasurementType, catalogueTr("Type"), {}, "General", 1, {}, NoAttributes},
        {Id::Identifier, catalogueTr("Identifier"), catalogueTr("ID"), "General", 1, {}, ShowInMenu | Visible},
        {Id::Model, catalogueTr("Model"), {}, "General", 1, {}, ShowInMenu | Visible},
        {Id::TimeStamp, catalogueTr("Time Stamp"), catalogueTr("Date/Time"), "General", 1, {}, ShowInMenu | Visible},
        {Id::Accessory, QStringLiteral("Accessories"), {}, "Settings", 1, {}, NoAttributes},
        {Id::Aperture, QStringLiteral("Aperture"), {}, "Settings", 1, {}, NoAttributes},
        {Id::ExposureTime, QStringLiteral("Exposure (msecs.)"), {}, "Settings", 1000, {}, NoAttributes},
        {Id::Speed, QStringLiteral("Speed"), {}, "Settings", 1, {}, NoAttributes},
        {Id::Range, QStringLiteral("Range"), {}, "Settings", 1, {}, NoAttributes},
        {Id::Sync, QStringLiteral("Sync (Hz.)"), {}, "Settings", 1, {}, NoAttributes},
        {Id::TemperatureCentigrade, temperature("C"), {}, "Settings", 1, {}, NoAttributes},
        {Id::TemperatureFahrenheit, temperature("F"), {}, "Settings", 1, {}, NoAttributes},
        {Id::MeterEmulation, QStringLiteral("Meter Emulation"), {}, "Settings", 1, {}, NoAttributes},
        {Id::LuminanceNits, QStringLiteral("Luminance (cd/m%1 = nits)").arg(two), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::LuminanceFootLamberts, QStringLiteral("Luminance (fL)"), {}, "Photometry", Spectrane::footLambertsPerCandelaPerSquareMetre, {}, ShowInMenu | AutoShow},
        {Id::IlluminanceLux, QStringLiteral("Illuminance (lux)"), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::IlluminanceFootCandles, QStringLiteral("Illuminance (fc)"), {}, "Photometry", Spectrane::footCandlesPerLux, {}, ShowInMenu | AutoShow},
        {Id::LuminousIntensityCandelas, QStringLiteral("Luminous Intensity (candelas)"), {}, "Photometry", 1, {}, ShowInMenu},
        // One candela is 1000 millicandelas: the factor turns candelas into
        // the unit the name promises.
        {Id::LuminousIntensityMillicandelas, QStringLiteral("Luminous Intensity (millicandelas)"), {}, "Photometry", 1000, {}, ShowInMenu | AutoShow},
        {Id::LuminousFluxLumens, QStringLiteral("Luminous Flux (lumens)"), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::LuminousFluxCandelas, QStringLiteral("Luminous Flux (candelas)"), {}, "Photometry", 1, {}, ShowInMenu | AutoShow},
        {Id::Radiance, QStringLiteral("Radiance (watts/sr/m%1)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonRadiance, QStringLiteral("Photon Radiance (photons/sr/m%1/sec)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::Irradiance, QStringLiteral("Irradiance (watts/m%1)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonIrradiance, QStringLiteral("Photon Irradiance (photons/m%1/sec)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::RadiantIntensity, QStringLiteral("Radiant Intensity (watts/sr)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonRadiantIntensity, QStringLiteral("Photon Radiant Intensity (photons/sr/sec)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::RadiantFlux, QStringLiteral("Radiant Flux (watts)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonRadiantFlux, QStringLiteral("Photon Radiant Flux (photons/sec)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotometricTransmittance, QStringLiteral("Pho. Transmittance (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricTransmittance, QStringLiteral("Rad. Transmittance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::PhotometricReflectance, QStringLiteral("Pho. Reflectance (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricReflectance, QStringLiteral("Rad. Reflectance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::PhotometricAbsorptance, QStringLiteral("Pho. Absorptance (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricAbsorptance, QStringLiteral("Rad. Absorptance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::PhotometricOpticalDensity, QStringLiteral("Pho. Optical Density (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricOpticalDensity, QStringLiteral("Rad. Optical Density (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::ContrastRatio, QStringLiteral("Contrast Ratio"), {}, "Contrast", 1, p, AutoShow},
        {Id::RasterModulation, QStringLiteral("Raster Modulation (%)"), {}, "Contrast", 1, p, AutoShow},
        {Id::DepthOfModulation, QStringLiteral("Depth of Modulation (%)"), {}, "Contrast", 1, p, AutoShow},
        {Id::X, QStringLiteral("X"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::Y, QStringLiteral("Y"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::Z, QStringLiteral("Z"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::X10, ten("X"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::Y10, ten("Y"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::Z10, ten("Z"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::CIEx, QStringLiteral("x"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEy, QStringLiteral("y"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEx10, ten("x"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::CIEy10, ten("y"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::CIEu, QStringLiteral("u"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEv, QStringLiteral("v"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEuPrime, catalogueTr("u'"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEvPrime, catalogueTr("v'"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CCT, catalogueTr("CCT"), {}, "Colorimetry", 1, QStringLiteral("%2 %1K").arg(degree, p), Visible},
        {Id::ReciprocalCCT, catalogueTr("MK-1"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::UVDeviation, catalogueTr("uv Deviation"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::R, catalogueTr("R"), {}, "Colorimetry", 1, {}, AutoShow},
        {Id::G, catalogueTr("G"), {}, "Colorimetry", 1, {}, AutoShow},
        {Id::B, catalogueTr("B"), {}, "Colorimetry", 1, {}, AutoShow},
        {Id::R8Bit, catalogueTr("R (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::G8Bit, catalogueTr("G (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::B8Bit, catalogueTr("B (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::R16Bit, catalogueTr("R (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::G16Bit, catalogueTr("G (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::B16Bit, catalogueTr("B (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::DominantWavelength, catalogueTr("Dominant Wavelength (nm.)"), {}, "Colorimetry", 1, {}, ShowInMenu | AutoShow},
        {Id::Purity, catalogueTr("Purity (%)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::CRIRa, QStringLiteral("CRI R<sub>a</sub>"), {}, "Color Rendering Index", 1, {}, NoAttributes},
        {Id::SamplingPeriod, QStringLiteral("Sampling Period (%1secs)").arg(micro), {}, "Temporal", 1000000, {}, AutoShow},
        {Id::SamplingRate, catalogueTr("Sampling Rate (KHz.)"), {}, "Temporal", 0.001, {}, AutoShow},
        {Id::FlickerFrequency, catalogueTr("Flicker Frequency (Hz.)"), {}, "Temporal", 1, {}, AutoShow},
        {Id::JeitaFlicker, catalogueTr("JEITA Flicker (Weighted Level) dB."), {}, "Temporal", 1, {}, AutoShow},
        {Id::FmaFlicker, catalogueTr("FMA Flicker (Modulation) %"), {}, "Temporal", 1, {}, AutoShow},
        {Id::PercentFlicker, catalogueTr("Percent Flicker (%)"), {}, "Temporal", 1, {}, AutoShow},
        {Id::FlickerIndex, catalogueTr("Flicker Index"), {}, "Temporal", 1, {}, AutoShow},
        {Id::LStar, catalogueTr("L*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::AStar, catalogueTr("a*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::BStar, catalogueTr("b*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::UStar, catalogueTr("u*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::VStar, catalogueTr("v*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::ChromaAB, catalogueTr("C*ab (chroma)"), catalogueTr("C*ab"), "Lab/Luv", 1, p, AutoShow},
        {Id::HueAB, catalogueTr("h ab (hue)"), catalogueTr("h ab"), "Lab/Luv", 1, p, AutoShow},
        {Id::ChromaUV, catalogueTr("C*uv (chroma)"), catalogueTr("C*uv"), "Lab/Luv", 1, p, AutoShow},
        {Id::HueUV, catalogueTr("h uv (hue)"), catalogueTr("h uv"), "Lab/Luv", 1, p, AutoShow},
        {Id::SaturationUV, catalogueTr("s uv (saturation)"), catalogueTr("s uv"), "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaEAB, QStringLiteral("%1E*ab").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaHAB, QStringLiteral("%1H*ab").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaEUV, QStringLiteral("%1E*uv").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaHUV, QStringLiteral("%1H*uv").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::GammaX, catalogueTr("Gamma (X)"), QStringLiteral("%1(X)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        {Id::GammaY, catalogueTr("Gamma (Y)"), QStringLiteral("%1(Y)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        {Id::GammaZ, catalogueTr("Gamma (Z)"), QStringLiteral("%1(Z)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        // The combined RGB texts.
        {Id::RGB8Bit, catalogueTr("RGB (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::RGB16Bit, catalogueTr("RGB (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
    }; // clang-format on
}

QString catalogueToolTip(int id)
{
    namespace Id = DataFieldId;
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
    case Id::LuminanceFootLamberts:
        return html("Luminance (fL)<br/>English Units</html>");
    case Id::PhotometricTransmittance:
        return html("Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case Id::RadiometricTransmittance:
        return html("Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case Id::PhotometricReflectance:
        return html("Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case Id::RadiometricReflectance:
        return html("Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case Id::PhotometricAbsorptance:
        return html("Photometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case Id::RadiometricAbsorptance:
        return html("Radiometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case Id::PhotometricOpticalDensity:
        return html("Photometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case Id::RadiometricOpticalDensity:
        return html("Radiometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case Id::ContrastRatio:
        return html("Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>");
    case Id::RasterModulation:
        return html(
            "Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>");
    case Id::DepthOfModulation:
        return html("Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + "
                    "Y<sub>D</sub>) x 100%</html>");
    case Id::CIEx:
        return html("CIE x = X / (X + Y + Z)</html>");
    case Id::CIEy:
        return html("CIE y = Y / (X + Y + Z)</html>");
    case Id::CIEx10:
        return html("CIE x<sub>10</sub> = X<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case Id::CIEy10:
        return html("CIE y<sub>10</sub> = Y<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case Id::CIEu:
        return html("CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>");
    case Id::CIEv:
        return html("CIE v = (6.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v = 2/3v'</html>");
    case Id::CIEuPrime:
        return html("CIE u' = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u' = u</html>");
    case Id::CIEvPrime:
        return html(
            "CIE v' = (9.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v' = 3/2 v</html></html>");
    case Id::JeitaFlicker:
        return html("Weighted Flicker Level (dB.) also known as EIAJ or JEITA flicker level, ISO "
                    "flicker</html>");
    case Id::FmaFlicker:
        return html("Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / "
                    "V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than "
                    "13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / "
                    "V<sub>dc</sub> x 100% </html>");
    case Id::PercentFlicker:
        return html("Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>");
    case Id::FlickerIndex:
        return html("Flicker Index = Area above Mean / Total Area</html>");
    case Id::LStar:
        return html("L<sup>*</sup></html>");
    case Id::AStar:
        return html("a<sup>*</sup></html>");
    case Id::BStar:
        return html("b<sup>*</sup></html>");
    case Id::UStar:
        return html("u<sup>*</sup></html>");
    case Id::VStar:
        return html("v<sup>*</sup></html>");
    default:
        return QString();
    }
}

QHash<int, DataFieldEntry> catalogueEntries()
{
    QHash<int, DataFieldEntry> byId;
    for (CatalogueRow const &row : catalogueRows()) {
        DataFieldEntry entry;
        entry.id = row.id;
        entry.name = row.name;
        entry.headerText = row.header.isEmpty() ? row.name : row.header;
        entry.group = QString::fromLatin1(row.group);
        entry.factor = row.factor;
        entry.format = row.format;
        entry.attributes = static_cast<unsigned char>(row.attributes);
        entry.tooltipText = row.id == DataFieldId::LuminanceNits
            ? row.name + QStringLiteral("<br/>Metric Units")
            : catalogueToolTip(row.id);
        byId.insert(row.id, entry);
    }
    return byId;
}

} // namespace

DataFieldEntry dataFieldEntry(int id)
{
    static QHash<int, DataFieldEntry> const catalogue = catalogueEntries();
    return catalogue.value(id);
}

} // namespace Application
