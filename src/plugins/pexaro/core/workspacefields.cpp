// The workspace's catalogue of data fields: 95 fields by id, 93 of them as
// the columns of the measurement tables and the data logs.

#include "colorimeterworkspace.h"

#include "analysisdatafields.h"
#include "colorimeterworkspaceprivate.h"
#include "colorimetricdatafields.h"
#include "datetimedatafield.h"
#include "measurementdataformatter.h"
#include "photometricdatafields.h"
#include "readingdatafields.h"
#include "temporaldatafield.h"

#include <corvane/logging/loggingmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <spectrane/colorimetry/photometricunits.h>

#include <QCoreApplication>

namespace Pexaro {

namespace {

// Says which data field class make() creates for a row. Several names here, such as CCT and
// DominantWavelength, are also field ids; the catalogue tells them apart by writing the ids with
// Id:: in front.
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

// One line of the catalogue, filled by position in braces. A member added or moved here shifts the
// values of the rows, so the rows must be changed with it.
struct Row
{
    // Key of the field in the workspace's map, and what catalogueToolTip() and createFields() test
    // for special cases.
    int id;
    Kind kind;
    // Picks the quantity within the kind, so the same number means different things in different
    // kinds: 0 is X for Tristimulus and L* for LSpace. It must agree with the enum of the field
    // class that make() casts it to.
    int type;
    // Set for Text and Numeric rows, which get their value through it. Rows of the other kinds
    // leave it null, and make() does not pass it on for them.
    Application::DataFieldFormatter formatter;
    QString name;
    QString title; // empty: the name
    char const *group;
    // Lets two rows share kind and type and differ by unit only: luminous intensity has 1 for
    // candelas and 1000 for millicandelas, and the sampling rate in KHz has 0.001.
    double scale;
    // Either empty or a pattern with %1 as the place of the value.
    QString format;
    // Held as one number and taken apart into three booleans by make(). ShowInMenu | Visible sets
    // the first and the third and leaves the second false.
    int attributes; // of Attribute: showInMenu, autoShow and visible
};

// Looks texts up in the context "Application::IWorkspaceWidget", so translations must be filed
// there and not under the workspace's own class. The lookup happens when the catalogue is built,
// so names keep the language of that moment.
QString tr(char const *text)
{
    return QCoreApplication::translate("Application::IWorkspaceWidget", text);
}

using F = Internal::MeasurementDataFormatter;
namespace Id = Application::DataFieldId;

using Attribute = Application::MeasurementDataField::Attribute;
constexpr Attribute ShowInMenu = Application::MeasurementDataField::ShowInMenu;
constexpr Attribute AutoShow = Application::MeasurementDataField::AutoShow;
constexpr Attribute Visible = Application::MeasurementDataField::Visible;
// For rows that set none of the three flags. They are still created, and apart from the two
// combined RGB rows they still become columns.
constexpr int NoAttributes = 0;

// Builds the rows anew at each call. Their order counts: createFields() appends the columns in it,
// and the model and the logging manager receive that list. The last two rows are kept out of the
// columns by their ids, not by their place.
QList<Row> catalogue()
{
    // The special characters are given by code point, so the texts do not depend on how the source
    // file is encoded.
    QString const two = QString(QChar(0x00B2));
    QString const degree = QString(QChar(0x00B0));
    QString const micro = QString(QChar(0x00B5));
    QString const delta = QString(QChar(0x0394));
    QString const gamma = QString(QChar(0x03B3));
    // Also used as an argument in the CCT row. arg() with two strings replaces both places in one
    // pass, so the %1 it puts in is not replaced in turn: "%2 %1K" becomes "%1", a space, the
    // degree sign and "K", ready for the value.
    QString const p = QStringLiteral("%1");
    // The three places are filled together: the translated word, the degree sign and the unit
    // letter, which gives "Temperature (°C)" for "C".
    auto temperature = [&](char const *unit) {
        return QStringLiteral("%1 (%2%3)").arg(tr("Temperature"), degree, QLatin1String(unit));
    };
    // The numbers in the pattern follow the arguments, not the reading order: %1 is the degree
    // sign and %2 the letter. ten("X") gives "X (10°)".
    auto ten = [&](char const *letter) {
        return QStringLiteral("%2 (10%1)").arg(degree, QLatin1String(letter));
    };
    // clang-format off
    return {
        {Id::MeasurementType, Text, 0, &F::measurementType, tr("Type"), {}, "General", 1, {}, NoAttributes},
        {Id::Identifier, Text, 0, &F::identifer, tr("Identifier"), tr("ID"), "General", 1, {}, ShowInMenu | Visible},
        {Id::Model, Text, 0, &F::model, tr("Model"), {}, "General", 1, {}, ShowInMenu | Visible},
        {Id::TimeStamp, DateTime, 0, nullptr, tr("Time Stamp"), tr("Date/Time"), "General", 1, {}, ShowInMenu | Visible},
        {Id::Accessory, Text, 0, &F::accessory, QStringLiteral("Accessories"), {}, "Settings", 1, {}, NoAttributes},
        {Id::Aperture, Text, 0, &F::aperture, QStringLiteral("Aperture"), {}, "Settings", 1, {}, NoAttributes},
        {Id::ExposureTime, Text, 0, &F::exposureTime, QStringLiteral("Exposure (msecs.)"), {}, "Settings", 1000, {}, NoAttributes},
        {Id::Speed, Text, 0, &F::speed, QStringLiteral("Speed"), {}, "Settings", 1, {}, NoAttributes},
        {Id::Range, Text, 0, &F::range, QStringLiteral("Range"), {}, "Settings", 1, {}, NoAttributes},
        {Id::Sync, Text, 0, &F::sync, QStringLiteral("Sync (Hz.)"), {}, "Settings", 1, {}, NoAttributes},
        {Id::TemperatureCentigrade, Numeric, 0, &F::temperatureInCentigrade, temperature("C"), {}, "Settings", 1, {}, NoAttributes},
        {Id::TemperatureFahrenheit, Numeric, 0, &F::temperatureInFahrenheit, temperature("F"), {}, "Settings", 1, {}, NoAttributes},
        {Id::MeterEmulation, Text, 0, &F::meterEmulation, QStringLiteral("Meter Emulation"), {}, "Settings", 1, {}, NoAttributes},
        {Id::LuminanceNits, PhotometricQuantity, 0, nullptr, QStringLiteral("Luminance (cd/m%1 = nits)").arg(two), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::LuminanceFootLamberts, PhotometricQuantity, 0, nullptr, QStringLiteral("Luminance (fL)"), {}, "Photometry", Spectrane::footLambertsPerCandelaPerSquareMetre, {}, ShowInMenu | AutoShow},
        {Id::IlluminanceLux, PhotometricQuantity, 1, nullptr, QStringLiteral("Illuminance (lux)"), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::IlluminanceFootCandles, PhotometricQuantity, 1, nullptr, QStringLiteral("Illuminance (fc)"), {}, "Photometry", Spectrane::footCandlesPerLux, {}, ShowInMenu | AutoShow},
        {Id::LuminousIntensityCandelas, PhotometricQuantity, 2, nullptr, QStringLiteral("Luminous Intensity (candelas)"), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::LuminousIntensityMillicandelas, PhotometricQuantity, 2, nullptr, QStringLiteral("Luminous Intensity (millicandelas)"), {}, "Photometry", 1000, {}, ShowInMenu | AutoShow},
        {Id::LuminousFluxLumens, PhotometricQuantity, 3, nullptr, QStringLiteral("Luminous Flux (lumens)"), {}, "Photometry", 1, {}, ShowInMenu},
        {Id::LuminousFluxCandelas, PhotometricQuantity, 3, nullptr, QStringLiteral("Luminous Flux (candelas)"), {}, "Photometry", 1, {}, ShowInMenu | AutoShow},
        {Id::Radiance, IntegratedRadiometric, 0, nullptr, QStringLiteral("Radiance (watts/sr/m%1)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonRadiance, PhotonRadiometric, 0, nullptr, QStringLiteral("Photon Radiance (photons/sr/m%1/sec)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::Irradiance, IntegratedRadiometric, 1, nullptr, QStringLiteral("Irradiance (watts/m%1)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonIrradiance, PhotonRadiometric, 1, nullptr, QStringLiteral("Photon Irradiance (photons/m%1/sec)").arg(two), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::RadiantIntensity, IntegratedRadiometric, 2, nullptr, QStringLiteral("Radiant Intensity (watts/sr)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonRadiantIntensity, PhotonRadiometric, 2, nullptr, QStringLiteral("Photon Radiant Intensity (photons/sr/sec)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::RadiantFlux, IntegratedRadiometric, 3, nullptr, QStringLiteral("Radiant Flux (watts)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotonRadiantFlux, PhotonRadiometric, 3, nullptr, QStringLiteral("Photon Radiant Flux (photons/sec)"), {}, "Radiometry", 1, {}, NoAttributes},
        {Id::PhotometricTransmittance, Photometry, 0, nullptr, QStringLiteral("Pho. Transmittance (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricTransmittance, Radiometry, 0, nullptr, QStringLiteral("Rad. Transmittance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::PhotometricReflectance, Photometry, 1, nullptr, QStringLiteral("Pho. Reflectance (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricReflectance, Radiometry, 1, nullptr, QStringLiteral("Rad. Reflectance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::PhotometricAbsorptance, Photometry, 2, nullptr, QStringLiteral("Pho. Absorptance (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricAbsorptance, Radiometry, 2, nullptr, QStringLiteral("Rad. Absorptance (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::PhotometricOpticalDensity, Photometry, 3, nullptr, QStringLiteral("Pho. Optical Density (%)"), {}, "Photometry", 1, p, AutoShow},
        {Id::RadiometricOpticalDensity, Radiometry, 3, nullptr, QStringLiteral("Rad. Optical Density (%)"), {}, "Radiometry", 1, p, NoAttributes},
        {Id::ContrastRatio, Contrast, 0, nullptr, QStringLiteral("Contrast Ratio"), {}, "Contrast", 1, p, AutoShow},
        {Id::RasterModulation, Contrast, 1, nullptr, QStringLiteral("Raster Modulation (%)"), {}, "Contrast", 1, p, AutoShow},
        {Id::DepthOfModulation, Contrast, 2, nullptr, QStringLiteral("Depth of Modulation (%)"), {}, "Contrast", 1, p, AutoShow},
        {Id::X, Tristimulus, 0, nullptr, QStringLiteral("X"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::Y, Tristimulus, 1, nullptr, QStringLiteral("Y"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::Z, Tristimulus, 2, nullptr, QStringLiteral("Z"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::X10, Tristimulus, 3, nullptr, ten("X"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::Y10, Tristimulus, 4, nullptr, ten("Y"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::Z10, Tristimulus, 5, nullptr, ten("Z"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::CIEx, CIE, 0, nullptr, QStringLiteral("x"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEy, CIE, 1, nullptr, QStringLiteral("y"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEx10, CIE, 9, nullptr, ten("x"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::CIEy10, CIE, 10, nullptr, ten("y"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::CIEu, CIE, 3, nullptr, QStringLiteral("u"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEv, CIE, 4, nullptr, QStringLiteral("v"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEuPrime, CIE, 6, nullptr, tr("u'"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CIEvPrime, CIE, 7, nullptr, tr("v'"), {}, "Colorimetry", 1, p, ShowInMenu | Visible},
        {Id::CCT, CCT, 0, nullptr, tr("CCT"), {}, "Colorimetry", 1, QStringLiteral("%2 %1K").arg(degree, p), Visible},
        {Id::ReciprocalCCT, CCT, 1, nullptr, tr("MK-1"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::UVDeviation, CCT, 2, nullptr, tr("uv Deviation"), {}, "Colorimetry", 1, p, NoAttributes},
        {Id::R, RGB, 0, nullptr, tr("R"), {}, "Colorimetry", 1, {}, AutoShow},
        {Id::G, RGB, 1, nullptr, tr("G"), {}, "Colorimetry", 1, {}, AutoShow},
        {Id::B, RGB, 2, nullptr, tr("B"), {}, "Colorimetry", 1, {}, AutoShow},
        {Id::R8Bit, RGB, 3, nullptr, tr("R (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::G8Bit, RGB, 4, nullptr, tr("G (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::B8Bit, RGB, 5, nullptr, tr("B (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::R16Bit, RGB, 7, nullptr, tr("R (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::G16Bit, RGB, 8, nullptr, tr("G (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::B16Bit, RGB, 9, nullptr, tr("B (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::DominantWavelength, DominantWavelength, 0, nullptr, tr("Dominant Wavelength (nm.)"), {}, "Colorimetry", 1, {}, ShowInMenu | AutoShow},
        {Id::Purity, DominantWavelength, 1, nullptr, tr("Purity (%)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::CRIRa, CRI, 14, nullptr, QStringLiteral("CRI R<sub>a</sub>"), {}, "Color Rendering Index", 1, {}, NoAttributes},
        {Id::SamplingPeriod, Temporal, 0, nullptr, QStringLiteral("Sampling Period (%1secs)").arg(micro), {}, "Temporal", 1000000, {}, AutoShow},
        {Id::SamplingRate, Temporal, 1, nullptr, tr("Sampling Rate (KHz.)"), {}, "Temporal", 0.001, {}, AutoShow},
        {Id::FlickerFrequency, Temporal, 7, nullptr, tr("Flicker Frequency (Hz.)"), {}, "Temporal", 1, {}, AutoShow},
        {Id::JeitaFlicker, Temporal, 8, nullptr, tr("JEITA Flicker (Weighted Level) dB."), {}, "Temporal", 1, {}, AutoShow},
        {Id::FmaFlicker, Temporal, 11, nullptr, tr("FMA Flicker (Modulation) %"), {}, "Temporal", 1, {}, AutoShow},
        {Id::PercentFlicker, Temporal, 9, nullptr, tr("Percent Flicker (%)"), {}, "Temporal", 1, {}, AutoShow},
        {Id::FlickerIndex, Temporal, 10, nullptr, tr("Flicker Index"), {}, "Temporal", 1, {}, AutoShow},
        {Id::LStar, LSpace, 0, nullptr, tr("L*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::AStar, LSpace, 1, nullptr, tr("a*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::BStar, LSpace, 2, nullptr, tr("b*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::UStar, LSpace, 3, nullptr, tr("u*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::VStar, LSpace, 4, nullptr, tr("v*"), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::ChromaAB, LSpace, 5, nullptr, tr("C*ab (chroma)"), tr("C*ab"), "Lab/Luv", 1, p, AutoShow},
        {Id::HueAB, LSpace, 6, nullptr, tr("h ab (hue)"), tr("h ab"), "Lab/Luv", 1, p, AutoShow},
        {Id::ChromaUV, LSpace, 7, nullptr, tr("C*uv (chroma)"), tr("C*uv"), "Lab/Luv", 1, p, AutoShow},
        {Id::HueUV, LSpace, 8, nullptr, tr("h uv (hue)"), tr("h uv"), "Lab/Luv", 1, p, AutoShow},
        {Id::SaturationUV, LSpace, 9, nullptr, tr("s uv (saturation)"), tr("s uv"), "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaEAB, LSpace, 10, nullptr, QStringLiteral("%1E*ab").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaHAB, LSpace, 11, nullptr, QStringLiteral("%1H*ab").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaEUV, LSpace, 12, nullptr, QStringLiteral("%1E*uv").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::DeltaHUV, LSpace, 13, nullptr, QStringLiteral("%1H*uv").arg(delta), {}, "Lab/Luv", 1, p, AutoShow},
        {Id::GammaX, Gamma, 0, nullptr, tr("Gamma (X)"), QStringLiteral("%1(X)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        {Id::GammaY, Gamma, 1, nullptr, tr("Gamma (Y)"), QStringLiteral("%1(Y)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        {Id::GammaZ, Gamma, 2, nullptr, tr("Gamma (Z)"), QStringLiteral("%1(Z)").arg(gamma), "Gamma", 1, {}, ShowInMenu | AutoShow},
        // Not columns: the combined RGB texts.
        {Id::RGB8Bit, RGB, 6, nullptr, tr("RGB (8-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
        {Id::RGB16Bit, RGB, 10, nullptr, tr("RGB (16-bit)"), {}, "Colorimetry", 1, {}, NoAttributes},
    };
    // clang-format on
}

// Creates the field object for a row. The caller takes ownership of it; createFields() puts it
// into a shared field pointer at once.
Application::MeasurementDataField *make(Row const &r)
{
    // Most columns are headed by their name. A row with a title of its own uses that instead, as
    // the Identifier row does with "ID".
    QString const title = r.title.isEmpty() ? r.name : r.title;
    QString const group = QString::fromLatin1(r.group);
// The nine arguments that end every constructor call below, in the order the field classes expect.
// The macro reads the parameter `r` by name, so it works only inside this function and is
// undefined again after the switch.
#define PEXARO_FIELD_ARGS                                                                          \
    r.id, r.name, title, group, r.scale, r.format, (r.attributes & ShowInMenu) != 0,               \
        (r.attributes & AutoShow) != 0, (r.attributes & Visible) != 0
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new kind without a case here.
    switch (r.kind) {
    case Text:
        return new Application::MeasurementTextDataField(r.formatter, PEXARO_FIELD_ARGS);
    case Numeric:
        return new Application::MeasurementNumericDataField(r.formatter, PEXARO_FIELD_ARGS);
    case DateTime:
        // Neither the type nor a formatter is passed: the class needs only the common arguments.
        return new DateTimeDataField(PEXARO_FIELD_ARGS);
    case PhotometricQuantity:
        // Here and in the two radiometric kinds below the type goes in as a plain number. Rows for
        // the same quantity use the same one: 0 for luminance and radiance, 1 for illuminance and
        // irradiance, 2 for intensity, 3 for flux.
        return new PhotometricQuantityDataField(r.type, PEXARO_FIELD_ARGS);
    case IntegratedRadiometric:
        return new IntegratedRadiometricQuantityDataField(r.type, PEXARO_FIELD_ARGS);
    case PhotonRadiometric:
        return new PhotonRadiometricQuantityDataField(r.type, PEXARO_FIELD_ARGS);
    case Photometry:
        // Photometry and Radiometry number their rows alike: 0 transmittance, 1 reflectance, 2
        // absorptance, 3 optical density. Each is cast to its own class's enum, so the two enums
        // must keep the same order.
        return new PhotometryDataField(PhotometryDataField::PhotometryFieldType(r.type),
                                       PEXARO_FIELD_ARGS);
    case Radiometry:
        return new RadiometryDataField(RadiometryDataField::RadiometryFieldType(r.type),
                                       PEXARO_FIELD_ARGS);
    case Contrast:
        return new ContrastField(ContrastField::ContrastFieldType(r.type), PEXARO_FIELD_ARGS);
    case Tristimulus:
        // Types 0 to 2 are X, Y and Z, and 3 to 5 are the same three in their 10° form.
        return new TristimulusDataField(TristimulusDataField::TristimulusFieldType(r.type),
                                        PEXARO_FIELD_ARGS);
    case CIE:
        // The catalogue uses 0, 1, 3, 4, 6, 7, 9 and 10 here. The numbers have gaps, so a type
        // cannot be worked out from a row's position.
        return new CIEDataField(CIEDataField::CIEFieldType(r.type), PEXARO_FIELD_ARGS);
    case CCT:
        return new CCTDataField(CCTDataField::CCTFieldType(r.type), PEXARO_FIELD_ARGS);
    case RGB:
        // Types 0 to 2 are the plain R, G and B, 3 to 5 the 8-bit and 7 to 9 the 16-bit ones. The
        // numbers between and after, 6 and 10, are the combined texts.
        return new RGBDataField(RGBDataField::RGBDataType(r.type), PEXARO_FIELD_ARGS);
    case DominantWavelength:
        return new DominantWavelengthDataField(
            DominantWavelengthDataField::DominantWavelengthType(r.type), PEXARO_FIELD_ARGS);
    case CRI:
        // The type is handed over as a number without a cast. The catalogue has one such row, with
        // 14 for the Ra index.
        return new CRIField(r.type, PEXARO_FIELD_ARGS);
    case Temporal:
        // Uses 0 and 1 for the sampling values and 7 to 11 for the flicker values. The rows are
        // not in number order: FMA flicker, 11, stands before percent flicker, 9.
        return new TemporalDataField(TemporalDataField::TemporalDataType(r.type),
                                     PEXARO_FIELD_ARGS);
    case LSpace:
        // One class covers both colour spaces: Lab and Luv coordinates are 0 to 4, chroma, hue and
        // saturation 5 to 9, and the differences 10 to 13.
        return new LSpaceDataField(LSpaceDataField::LSpaceDataType(r.type), PEXARO_FIELD_ARGS);
    case Gamma:
        return new GammaDataField(GammaDataField::GammaDataType(r.type), PEXARO_FIELD_ARGS);
    }
#undef PEXARO_FIELD_ARGS
    // Reached only by a kind without a case above. Such a row would put a null field into the
    // workspace's map and columns, so a new kind must get its case first.
    return nullptr;
}

// Gives the explanation shown for a field, or an empty string for one without. The texts only
// describe the formulas; a change to how a field class computes its value has to be carried over
// here by hand.
QString catalogueToolTip(int id)
{
    // Puts the opening tags before the text, so the texts below bring only their own closing tag.
    // The return type is spelled out because, with Qt's string builder switched on, the sum would
    // be a builder object that refers to temporaries and not a QString.
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
    // The counterpart in metric units is missing from this switch, because createFields() makes
    // that tip from the field's name.
    case Id::LuminanceFootLamberts:
        return html("Luminance (fL)<br/>English Units</html>");
    case Id::PhotometricTransmittance:
        // With a source of 50 and a sample of 40 this formula gives 80 %.
        return html("Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case Id::RadiometricTransmittance:
        return html("Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>");
    case Id::PhotometricReflectance:
        return html("Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case Id::RadiometricReflectance:
        return html("Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>");
    case Id::PhotometricAbsorptance:
        // The same 50 and 40 give (50 - 40) / 50, which is 20 %: by these formulas, transmittance
        // and absorptance add up to 100 %.
        return html("Photometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case Id::RadiometricAbsorptance:
        return html("Radiometric Absorptance = (Source - Sample) / Source x 100%</html>");
    case Id::PhotometricOpticalDensity:
        // A source 100 times as strong as the sample gives a density of 2, and equal readings give
        // 0.
        return html("Photometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case Id::RadiometricOpticalDensity:
        return html("Radiometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case Id::ContrastRatio:
        // The next three formulas take the same light and dark luminances. With 200 and 50 the
        // contrast ratio is 4.
        return html("Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>");
    case Id::RasterModulation:
        // The same 200 and 50 give 150 / 200, which is 75 %.
        return html(
            "Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>");
    case Id::DepthOfModulation:
        // Divides by the sum instead, so 200 and 50 give 150 / 250, which is 60 %.
        return html("Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + "
                    "Y<sub>D</sub>) x 100%</html>");
    case Id::CIEx:
        // With X = 20, Y = 30 and Z = 50 the sum is 100, so x is 0.2 and y is 0.3.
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
        // The same X, Y and Z give the divisor 20 + 450 + 150 = 620, and u = 80 / 620, about
        // 0.129. The u' formula below is identical.
        return html("CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>");
    case Id::CIEv:
        // Here 180 / 620 is about 0.290. The v' formula has 9 in place of 6 and gives about 0.435,
        // which is the factor 3/2 both tips mention.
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
        // With a maximum of 10 and a minimum of 9 the first formula gives 10 %. The second, for
        // small modulation, gives 1 / 9.5 with the mean of 9.5 as the steady part, about 10.5 %,
        // which is close but not equal.
        return html("Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / "
                    "V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than "
                    "13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / "
                    "V<sub>dc</sub> x 100% </html>");
    case Id::PercentFlicker:
        // Divides by the sum of the extremes, so the same 10 and 9 give 1 / 19, about 5.3 %,
        // roughly half the FMA value.
        return html("Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>");
    case Id::FlickerIndex:
        return html("Flicker Index = Area above Mean / Total Area</html>");
    case Id::LStar:
        // This and the next four tips only show the symbol with a raised star, which the plain
        // text of the field's name cannot do.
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
        // The empty string is the sign for "no tip", and createFields() then leaves the field's
        // tool tip as its class set it.
        return QString();
    }
}

} // namespace

// Turns the catalogue into field objects and hands the columns to the logging manager and the
// model. The model and the project data must exist before the call; the logging manager may be
// absent.
void ColorimeterWorkspace::createFields()
{
    // Both containers are emptied first, so a repeated call builds the catalogue again instead of
    // appending the columns a second time.
    d->fields.clear();
    d->columns.clear();
    for (Row const &row : catalogue()) {
        // The field is held through this pointer from the start, and the same pointer goes into
        // the map and the column list, so both refer to one object.
        Application::MeasurementDataFieldPtr field(make(row));
        // Tested before the switch of tips, since this tip is put together from the field's name,
        // superscript included.
        if (row.id == Id::LuminanceNits)
            field->setTooltipText(field->name() + QStringLiteral("<br/>Metric Units"));
        else if (!catalogueToolTip(row.id).isEmpty())
            field->setTooltipText(catalogueToolTip(row.id));
        // Every row goes in here, so the two combined RGB texts can still be found by id although
        // no table shows them as a column.
        d->fields.insert(row.id, field);
        if (row.id != Id::RGB8Bit && row.id != Id::RGB16Bit)
            d->columns.append(field);
    }
    // Passed on only when the list is complete, and the model gets the same list in the same
    // order, so the data logs and the tables agree on their columns.
    if (d->loggingManager)
        d->loggingManager->setMeasurementDataFields(d->columns);
    d->model->setFields(d->columns);
}

} // namespace Pexaro
