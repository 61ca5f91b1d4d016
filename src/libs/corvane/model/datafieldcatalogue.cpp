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

namespace Id = DataFieldId;
// Short local names for the flags of MeasurementDataField, so that a row can join them with | in
// one table line. They are kept as int here and narrowed to an unsigned char when the entries are
// built, so every combination has to fit in eight bits.
constexpr int ShowInMenu = MeasurementDataField::ShowInMenu;
constexpr int AutoShow = MeasurementDataField::AutoShow;
constexpr int Visible = MeasurementDataField::Visible;
constexpr int NoAttributes = 0;
// Which of a row's texts are translated.
constexpr int Plain = 0;
// Separate bits, so a row can ask for both: 1 | 2 gives 3, and each text is tested against its own
// bit. A row marked Plain shows the same text in every language.
constexpr int TrName = 1;
constexpr int TrHeader = 2;

// A field's row, its texts in UTF-8.
struct CatalogueRow
{
    // The key of the finished catalogue. It has to be unique in the table, because a later row
    // with the same id would replace the earlier one.
    int id;
    // For rows marked TrName this text is also the key of the translation: after a change of
    // wording the old translation is no longer found.
    char const *name;
    // A shorter text for column headings: Identifier is headed ID, while Model, which has none, is
    // headed by its name.
    char const *header; // nullptr: the name
    // Read as Latin-1, unlike the other texts, so it should stay within ASCII. It is not
    // translated here.
    char const *group;
    // What a value is multiplied by to reach the unit in the name. With the 1000 of the exposure
    // time a value of 0.02 becomes 20 msecs. The catalogue only stores the factor; it does not
    // apply it.
    double factor;
    // A pattern with %1 where the value goes, as QString::arg expects it. Text around the mark,
    // such as the degree sign of the CCT row, is shown with the value and is not translated.
    char const *format; // nullptr: none
    int attributes;
    int translated; // TrName, TrHeader
    // Only the two temperature rows set it. They share the translatable word Temperature and
    // differ in the unit behind it. The default value lets all other rows leave it out, which for
    // an aggregate like this needs C++14.
    char const *unit = nullptr; // after the translated name
};

// clang-format off
constexpr CatalogueRow CatalogueRows[] = {
    {Id::MeasurementType, "Type", nullptr, "General", 1, nullptr, NoAttributes, TrName},
    {Id::Identifier, "Identifier", "ID", "General", 1, nullptr, ShowInMenu | Visible, TrName | TrHeader},
    {Id::Model, "Model", nullptr, "General", 1, nullptr, ShowInMenu | Visible, TrName},
    {Id::TimeStamp, "Time Stamp", "Date/Time", "General", 1, nullptr, ShowInMenu | Visible, TrName | TrHeader},
    {Id::Accessory, "Accessories", nullptr, "Settings", 1, nullptr, NoAttributes, Plain},
    {Id::Aperture, "Aperture", nullptr, "Settings", 1, nullptr, NoAttributes, Plain},
    {Id::ExposureTime, "Exposure (msecs.)", nullptr, "Settings", 1000, nullptr, NoAttributes, Plain},
    {Id::Speed, "Speed", nullptr, "Settings", 1, nullptr, NoAttributes, Plain},
    {Id::Range, "Range", nullptr, "Settings", 1, nullptr, NoAttributes, Plain},
    {Id::Sync, "Sync (Hz.)", nullptr, "Settings", 1, nullptr, NoAttributes, Plain},
    {Id::TemperatureCentigrade, "Temperature", nullptr, "Settings", 1, nullptr, NoAttributes, TrName, " (\u00B0C)"},
    {Id::TemperatureFahrenheit, "Temperature", nullptr, "Settings", 1, nullptr, NoAttributes, TrName, " (\u00B0F)"},
    {Id::MeterEmulation, "Meter Emulation", nullptr, "Settings", 1, nullptr, NoAttributes, Plain},
    {Id::LuminanceNits, "Luminance (cd/m\u00B2 = nits)", nullptr, "Photometry", 1, nullptr, ShowInMenu, Plain},
    {Id::LuminanceFootLamberts, "Luminance (fL)", nullptr, "Photometry", Spectrane::footLambertsPerCandelaPerSquareMetre, nullptr, ShowInMenu | AutoShow, Plain},
    {Id::IlluminanceLux, "Illuminance (lux)", nullptr, "Photometry", 1, nullptr, ShowInMenu, Plain},
    {Id::IlluminanceFootCandles, "Illuminance (fc)", nullptr, "Photometry", Spectrane::footCandlesPerLux, nullptr, ShowInMenu | AutoShow, Plain},
    {Id::LuminousIntensityCandelas, "Luminous Intensity (candelas)", nullptr, "Photometry", 1, nullptr, ShowInMenu, Plain},
    // One candela is 1000 millicandelas: the factor turns candelas into
    // the unit the name promises.
    {Id::LuminousIntensityMillicandelas, "Luminous Intensity (millicandelas)", nullptr, "Photometry", 1000, nullptr, ShowInMenu | AutoShow, Plain},
    {Id::LuminousFluxLumens, "Luminous Flux (lumens)", nullptr, "Photometry", 1, nullptr, ShowInMenu, Plain},
    {Id::LuminousFluxCandelas, "Luminous Flux (candelas)", nullptr, "Photometry", 1, nullptr, ShowInMenu | AutoShow, Plain},
    {Id::Radiance, "Radiance (watts/sr/m\u00B2)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::PhotonRadiance, "Photon Radiance (photons/sr/m\u00B2/sec)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::Irradiance, "Irradiance (watts/m\u00B2)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::PhotonIrradiance, "Photon Irradiance (photons/m\u00B2/sec)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::RadiantIntensity, "Radiant Intensity (watts/sr)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::PhotonRadiantIntensity, "Photon Radiant Intensity (photons/sr/sec)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::RadiantFlux, "Radiant Flux (watts)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::PhotonRadiantFlux, "Photon Radiant Flux (photons/sec)", nullptr, "Radiometry", 1, nullptr, NoAttributes, Plain},
    {Id::PhotometricTransmittance, "Pho. Transmittance (%)", nullptr, "Photometry", 1, "%1", AutoShow, Plain},
    {Id::RadiometricTransmittance, "Rad. Transmittance (%)", nullptr, "Radiometry", 1, "%1", NoAttributes, Plain},
    {Id::PhotometricReflectance, "Pho. Reflectance (%)", nullptr, "Photometry", 1, "%1", AutoShow, Plain},
    {Id::RadiometricReflectance, "Rad. Reflectance (%)", nullptr, "Radiometry", 1, "%1", NoAttributes, Plain},
    {Id::PhotometricAbsorptance, "Pho. Absorptance (%)", nullptr, "Photometry", 1, "%1", AutoShow, Plain},
    {Id::RadiometricAbsorptance, "Rad. Absorptance (%)", nullptr, "Radiometry", 1, "%1", NoAttributes, Plain},
    {Id::PhotometricOpticalDensity, "Pho. Optical Density (%)", nullptr, "Photometry", 1, "%1", AutoShow, Plain},
    {Id::RadiometricOpticalDensity, "Rad. Optical Density (%)", nullptr, "Radiometry", 1, "%1", NoAttributes, Plain},
    {Id::ContrastRatio, "Contrast Ratio", nullptr, "Contrast", 1, "%1", AutoShow, Plain},
    {Id::RasterModulation, "Raster Modulation (%)", nullptr, "Contrast", 1, "%1", AutoShow, Plain},
    {Id::DepthOfModulation, "Depth of Modulation (%)", nullptr, "Contrast", 1, "%1", AutoShow, Plain},
    {Id::X, "X", nullptr, "Colorimetry", 1, nullptr, NoAttributes, Plain},
    {Id::Y, "Y", nullptr, "Colorimetry", 1, nullptr, NoAttributes, Plain},
    {Id::Z, "Z", nullptr, "Colorimetry", 1, nullptr, NoAttributes, Plain},
    {Id::X10, "X (10\u00B0)", nullptr, "Colorimetry", 1, "%1", NoAttributes, Plain},
    {Id::Y10, "Y (10\u00B0)", nullptr, "Colorimetry", 1, "%1", NoAttributes, Plain},
    {Id::Z10, "Z (10\u00B0)", nullptr, "Colorimetry", 1, "%1", NoAttributes, Plain},
    {Id::CIEx, "x", nullptr, "Colorimetry", 1, "%1", ShowInMenu | Visible, Plain},
    {Id::CIEy, "y", nullptr, "Colorimetry", 1, "%1", ShowInMenu | Visible, Plain},
    {Id::CIEx10, "x (10\u00B0)", nullptr, "Colorimetry", 1, "%1", NoAttributes, Plain},
    {Id::CIEy10, "y (10\u00B0)", nullptr, "Colorimetry", 1, "%1", NoAttributes, Plain},
    {Id::CIEu, "u", nullptr, "Colorimetry", 1, "%1", ShowInMenu | Visible, Plain},
    {Id::CIEv, "v", nullptr, "Colorimetry", 1, "%1", ShowInMenu | Visible, Plain},
    {Id::CIEuPrime, "u'", nullptr, "Colorimetry", 1, "%1", ShowInMenu | Visible, TrName},
    {Id::CIEvPrime, "v'", nullptr, "Colorimetry", 1, "%1", ShowInMenu | Visible, TrName},
    {Id::CCT, "CCT", nullptr, "Colorimetry", 1, "%1 \u00B0K", Visible, TrName},
    {Id::ReciprocalCCT, "MK-1", nullptr, "Colorimetry", 1, "%1", NoAttributes, TrName},
    {Id::UVDeviation, "uv Deviation", nullptr, "Colorimetry", 1, "%1", NoAttributes, TrName},
    {Id::R, "R", nullptr, "Colorimetry", 1, nullptr, AutoShow, TrName},
    {Id::G, "G", nullptr, "Colorimetry", 1, nullptr, AutoShow, TrName},
    {Id::B, "B", nullptr, "Colorimetry", 1, nullptr, AutoShow, TrName},
    {Id::R8Bit, "R (8-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::G8Bit, "G (8-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::B8Bit, "B (8-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::R16Bit, "R (16-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::G16Bit, "G (16-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::B16Bit, "B (16-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::DominantWavelength, "Dominant Wavelength (nm.)", nullptr, "Colorimetry", 1, nullptr, ShowInMenu | AutoShow, TrName},
    {Id::Purity, "Purity (%)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::CRIRa, "CRI R<sub>a</sub>", nullptr, "Color Rendering Index", 1, nullptr, NoAttributes, Plain},
    {Id::SamplingPeriod, "Sampling Period (\u00B5secs)", nullptr, "Temporal", 1000000, nullptr, AutoShow, Plain},
    {Id::SamplingRate, "Sampling Rate (KHz.)", nullptr, "Temporal", 0.001, nullptr, AutoShow, TrName},
    {Id::FlickerFrequency, "Flicker Frequency (Hz.)", nullptr, "Temporal", 1, nullptr, AutoShow, TrName},
    {Id::JeitaFlicker, "JEITA Flicker (Weighted Level) dB.", nullptr, "Temporal", 1, nullptr, AutoShow, TrName},
    {Id::FmaFlicker, "FMA Flicker (Modulation) %", nullptr, "Temporal", 1, nullptr, AutoShow, TrName},
    {Id::PercentFlicker, "Percent Flicker (%)", nullptr, "Temporal", 1, nullptr, AutoShow, TrName},
    {Id::FlickerIndex, "Flicker Index", nullptr, "Temporal", 1, nullptr, AutoShow, TrName},
    {Id::LStar, "L*", nullptr, "Lab/Luv", 1, "%1", AutoShow, TrName},
    {Id::AStar, "a*", nullptr, "Lab/Luv", 1, "%1", AutoShow, TrName},
    {Id::BStar, "b*", nullptr, "Lab/Luv", 1, "%1", AutoShow, TrName},
    {Id::UStar, "u*", nullptr, "Lab/Luv", 1, "%1", AutoShow, TrName},
    {Id::VStar, "v*", nullptr, "Lab/Luv", 1, "%1", AutoShow, TrName},
    {Id::ChromaAB, "C*ab (chroma)", "C*ab", "Lab/Luv", 1, "%1", AutoShow, TrName | TrHeader},
    {Id::HueAB, "h ab (hue)", "h ab", "Lab/Luv", 1, "%1", AutoShow, TrName | TrHeader},
    {Id::ChromaUV, "C*uv (chroma)", "C*uv", "Lab/Luv", 1, "%1", AutoShow, TrName | TrHeader},
    {Id::HueUV, "h uv (hue)", "h uv", "Lab/Luv", 1, "%1", AutoShow, TrName | TrHeader},
    {Id::SaturationUV, "s uv (saturation)", "s uv", "Lab/Luv", 1, "%1", AutoShow, TrName | TrHeader},
    {Id::DeltaEAB, "\u0394E*ab", nullptr, "Lab/Luv", 1, "%1", AutoShow, Plain},
    {Id::DeltaHAB, "\u0394H*ab", nullptr, "Lab/Luv", 1, "%1", AutoShow, Plain},
    {Id::DeltaEUV, "\u0394E*uv", nullptr, "Lab/Luv", 1, "%1", AutoShow, Plain},
    {Id::DeltaHUV, "\u0394H*uv", nullptr, "Lab/Luv", 1, "%1", AutoShow, Plain},
    {Id::GammaX, "Gamma (X)", "\u03B3(X)", "Gamma", 1, nullptr, ShowInMenu | AutoShow, TrName},
    {Id::GammaY, "Gamma (Y)", "\u03B3(Y)", "Gamma", 1, nullptr, ShowInMenu | AutoShow, TrName},
    {Id::GammaZ, "Gamma (Z)", "\u03B3(Z)", "Gamma", 1, nullptr, ShowInMenu | AutoShow, TrName},
    // The combined RGB texts.
    {Id::RGB8Bit, "RGB (8-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
    {Id::RGB16Bit, "RGB (16-bit)", nullptr, "Colorimetry", 1, nullptr, NoAttributes, TrName},
};
// clang-format on

QString catalogueTr(char const *text)
{
    // Looks a row's text up in the context named here, which has to match the context in the
    // translation files. The text arrives in a variable, and lupdate collects only literals, so
    // this call does not add new row texts to those files. When no translation is found, the text
    // itself comes back.
    return QCoreApplication::translate("Application::DataFieldCatalogue", text);
}

// Turns one text of a row into a string. A null pointer becomes an empty string, which
// catalogueEntries relies on to see that a row has no header of its own. The flag comes from
// masking the row's bits, so 2 counts as true just as 1 does.
QString rowText(char const *text, bool translated)
{
    if (!text)
        return QString();
    return translated ? catalogueTr(text) : QString::fromUtf8(text);
}

// The rich-text tool tip for an id, or an empty string for a field without one. The texts are
// fixed English and do not pass through catalogueTr. Most of them state the formula behind the
// field, so a change in how a value is computed has to be repeated here by hand.
QString catalogueToolTip(int id)
{
    // Puts the opening tags in front, so a body starts with its text and brings its own closing
    // tag. The nobr tag keeps a formula from being wrapped. The explicit return type makes a real
    // QString of the sum before its temporaries die, also in builds where Qt's string builder
    // changes what + returns.
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
    // Its metric counterpart has no case here: catalogueEntries makes that tool tip from the row's
    // name.
    case Id::LuminanceFootLamberts:
        return html("Luminance (fL)<br/>English Units</html>");
    // With a source of 200 and a sample of 50 this is 25 %. The three cases after it use the same
    // ratio and differ only in their titles.
    case Id::PhotometricTransmittance:
        return html("Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case Id::RadiometricTransmittance:
        return html("Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case Id::PhotometricReflectance:
        return html("Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case Id::RadiometricReflectance:
        return html("Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    // The complement of the ratio above: a source of 200 and a sample of 50 give 150 / 200, or 75
    // %.
    case Id::PhotometricAbsorptance:
        return html("Photometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case Id::RadiometricAbsorptance:
        return html("Radiometric Absorptance = (Source - Sample) / Source x 100%</html>");
    // The ratio is turned round here, source over sample, so a darker sample has the higher
    // density: 200 / 50 is 4, and its logarithm about 0.602.
    case Id::PhotometricOpticalDensity:
        return html("Photometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case Id::RadiometricOpticalDensity:
        return html("Radiometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    // For luminances of 100 and 2 the ratio is 50. The next two cases take the same pair and
    // differ in the divisor: raster modulation gives 98 / 100, or 98 %, and depth of modulation 98
    // / 102, or about 96.1 %.
    case Id::ContrastRatio:
        return html("Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>");
    case Id::RasterModulation:
        return html(
            "Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>");
    case Id::DepthOfModulation:
        return html("Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + "
                    "Y<sub>D</sub>) x 100%</html>");
    // For X = 95.047, Y = 100 and Z = 108.883 the sum is 303.93, which gives x = 0.3127 and, in
    // the next case, y = 0.3290.
    case Id::CIEx:
        return html("CIE x = X / (X + Y + Z)</html>");
    case Id::CIEy:
        return html("CIE y = Y / (X + Y + Z)</html>");
    // The same quotient as for x, taken from the three 10 degree values; they must not be mixed
    // with the plain X, Y and Z.
    case Id::CIEx10:
        return html("CIE x<sub>10</sub> = X<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    case Id::CIEy10:
        return html("CIE y<sub>10</sub> = Y<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + "
                    "Z<sub>10</sub>)</html>");
    // With the same X, Y and Z as an example the divisor is 95.047 + 1500 + 326.649 = 1921.696, so
    // u is 380.188 / 1921.696, about 0.1978.
    case Id::CIEu:
        return html("CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>");
    // Here the older and the newer scale part: 600 / 1921.696 gives v = 0.3122, while v' below
    // uses 9 instead of 6 and gives 0.4683, which is 3/2 of it. The values u and u' are equal.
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
    // For a signal between 0.95 and 1.05 the first formula gives 0.1 / 1.05, about 9.5 %, and the
    // second, with a mean of 1, gives 10 %. They drift apart as the modulation grows, hence the
    // limit in the text.
    case Id::FmaFlicker:
        return html("Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / "
                    "V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than "
                    "13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / "
                    "V<sub>dc</sub> x 100% </html>");
    // Divides by the sum of the extremes and not by the maximum: the same 0.95 to 1.05 gives 0.1 /
    // 2, or 5 %, about half of the FMA figure.
    case Id::PercentFlicker:
        return html("Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>");
    case Id::FlickerIndex:
        return html("Flicker Index = Area above Mean / Total Area</html>");
    // The five star cases explain nothing; they only set the star as a superscript, which the
    // plain text of the name cannot do.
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
    // An id without a case, such as the one for the model or for chroma, gets an empty tool tip
    // and is no error.
    default:
        return QString();
    }
}

// Expands the rows into the entries handed out to callers. Translation happens here, so the texts
// take the language in force at the moment of this call.
QHash<int, DataFieldEntry> catalogueEntries()
{
    QHash<int, DataFieldEntry> byId;
    for (CatalogueRow const &row : CatalogueRows) {
        // The unit is added after translation, so translators see only the word: Temperature
        // becomes Temperature (°C). For the other rows the unit is null, fromUtf8 makes an empty
        // string of it, and the name stays as it is.
        QString const name
            = rowText(row.name, row.translated & TrName) + QString::fromUtf8(row.unit);
        QString const header = rowText(row.header, row.translated & TrHeader);
        DataFieldEntry entry;
        entry.id = row.id;
        entry.name = name;
        // The fallback takes the finished name, so a temperature heading is translated and keeps
        // its unit even though the row gives no header.
        entry.headerText = header.isEmpty() ? name : header;
        entry.group = QString::fromLatin1(row.group);
        entry.factor = row.factor;
        entry.format = rowText(row.format, false);
        // Narrows the joined flags to the width of the entry's field; a flag above 255 would be
        // lost here without a message.
        entry.attributes = static_cast<unsigned char>(row.attributes);
        // Uses the finished name as the first line, so this one tool tip follows a change of the
        // row's name by itself. All other ids go through catalogueToolTip.
        entry.tooltipText = row.id == DataFieldId::LuminanceNits
            ? name + QStringLiteral("<br/>Metric Units")
            : catalogueToolTip(row.id);
        byId.insert(row.id, entry);
    }
    return byId;
}

} // namespace

// Finds a field by its id. An unknown id yields a default-constructed entry, and the lookup adds
// nothing to the catalogue. The caller receives its own copy and may change it freely.
DataFieldEntry dataFieldEntry(int id)
{
    // Built on the first call and kept until the program ends. A translator therefore has to be
    // installed before anyone asks for a field; a later change of language does not reach these
    // texts. C++11 lets one thread build it while others wait, and afterwards it is only read.
    static QHash<int, DataFieldEntry> const catalogue = catalogueEntries();
    return catalogue.value(id);
}

} // namespace Application
