// The workspace's catalogue of data fields: 95 fields by id, 93 of them as
// the columns of the measurement tables and the data logs.

#include "../colorimeterworkspace.h"

#include "analysisdatafields.h"
#include "colorimeterworkspaceprivate.h"
#include "colorimetricdatafields.h"
#include "datetimedatafield.h"
#include "measurementdataformatter.h"
#include "photometricdatafields.h"
#include "readingdatafields.h"
#include "temporaldatafield.h"

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/iworkspacewidget.h>
#include <corvane/loggingmanager.h>

#include <spectrane/photometricunits.h>

#include <QCoreApplication>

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

struct Row
{
    int id;
    Kind kind;
    int type;
    Application::DataFieldFormatter formatter;
    QString name;
    QString title; // empty: the name
    char const *group;
    double scale;
    QString format;
    bool showInMenu;
    bool autoShow;
    bool visible;
};

QString tr(char const *text)
{
    return QCoreApplication::translate("Application::IWorkspaceWidget", text);
}

using F = Internal::MeasurementDataFormatter;

QList<Row> catalogue()
{
    QString const two = QString(QChar(0x00B2));
    QString const degree = QString(QChar(0x00B0));
    QString const micro = QString(QChar(0x00B5));
    QString const delta = QString(QChar(0x0394));
    QString const gamma = QString(QChar(0x03B3));
    QString const p = QStringLiteral("%1");
    auto temperature = [&](char const *unit) {
        return QStringLiteral("%1 (%2%3)").arg(tr("Temperature"), degree, QLatin1String(unit));
    };
    auto ten = [&](char const *letter) {
        return QStringLiteral("%2 (10%1)").arg(degree, QLatin1String(letter));
    };
    // clang-format off
    return {
        {0, Text, 0, &F::measurementType, tr("Type"), {}, "General", 1, {}, 0, 0, 0},
        {1, Text, 0, &F::identifer, tr("Identifier"), tr("ID"), "General", 1, {}, 1, 0, 1},
        {2, Text, 0, &F::model, tr("Model"), {}, "General", 1, {}, 1, 0, 1},
        {3, DateTime, 0, nullptr, tr("Time Stamp"), tr("Date/Time"), "General", 1, {}, 1, 0, 1},
        {4, Text, 0, &F::accessory, QStringLiteral("Accessories"), {}, "Settings", 1, {}, 0, 0, 0},
        {5, Text, 0, &F::aperture, QStringLiteral("Aperture"), {}, "Settings", 1, {}, 0, 0, 0},
        {7, Text, 0, &F::exposureTime, QStringLiteral("Exposure (msecs.)"), {}, "Settings", 1000, {}, 0, 0, 0},
        {106, Text, 0, &F::speed, QStringLiteral("Speed"), {}, "Settings", 1, {}, 0, 0, 0},
        {8, Text, 0, &F::range, QStringLiteral("Range"), {}, "Settings", 1, {}, 0, 0, 0},
        {10, Text, 0, &F::sync, QStringLiteral("Sync (Hz.)"), {}, "Settings", 1, {}, 0, 0, 0},
        {72, Numeric, 0, &F::temperatureInCentigrade, temperature("C"), {}, "Settings", 1, {}, 0, 0, 0},
        {73, Numeric, 0, &F::temperatureInFahrenheit, temperature("F"), {}, "Settings", 1, {}, 0, 0, 0},
        {108, Text, 0, &F::meterEmulation, QStringLiteral("Meter Emulation"), {}, "Settings", 1, {}, 0, 0, 0},
        {11, PhotometricQuantity, 0, nullptr, QStringLiteral("Luminance (cd/m%1 = nits)").arg(two), {}, "Photometry", 1, {}, 1, 0, 0},
        {12, PhotometricQuantity, 0, nullptr, QStringLiteral("Luminance (fL)"), {}, "Photometry", Spectrane::footLambertsPerCandelaPerSquareMetre, {}, 1, 1, 0},
        {13, PhotometricQuantity, 1, nullptr, QStringLiteral("Illuminance (lux)"), {}, "Photometry", 1, {}, 1, 0, 0},
        {14, PhotometricQuantity, 1, nullptr, QStringLiteral("Illuminance (fc)"), {}, "Photometry", Spectrane::footCandlesPerLux, {}, 1, 1, 0},
        {15, PhotometricQuantity, 2, nullptr, QStringLiteral("Luminous Intensity (candelas)"), {}, "Photometry", 1, {}, 1, 0, 0},
        {16, PhotometricQuantity, 2, nullptr, QStringLiteral("Luminous Intensity (millicandelas)"), {}, "Photometry", 1000, {}, 1, 1, 0},
        {17, PhotometricQuantity, 3, nullptr, QStringLiteral("Luminous Flux (lumens)"), {}, "Photometry", 1, {}, 1, 0, 0},
        {18, PhotometricQuantity, 3, nullptr, QStringLiteral("Luminous Flux (candelas)"), {}, "Photometry", 1, {}, 1, 1, 0},
        {74, IntegratedRadiometric, 0, nullptr, QStringLiteral("Radiance (watts/sr/m%1)").arg(two), {}, "Radiometry", 1, {}, 0, 0, 0},
        {75, PhotonRadiometric, 0, nullptr, QStringLiteral("Photon Radiance (photons/sr/m%1/sec)").arg(two), {}, "Radiometry", 1, {}, 0, 0, 0},
        {76, IntegratedRadiometric, 1, nullptr, QStringLiteral("Irradiance (watts/m%1)").arg(two), {}, "Radiometry", 1, {}, 0, 0, 0},
        {77, PhotonRadiometric, 1, nullptr, QStringLiteral("Photon Irradiance (photons/m%1/sec)").arg(two), {}, "Radiometry", 1, {}, 0, 0, 0},
        {78, IntegratedRadiometric, 2, nullptr, QStringLiteral("Radiant Intensity (watts/sr)"), {}, "Radiometry", 1, {}, 0, 0, 0},
        {79, PhotonRadiometric, 2, nullptr, QStringLiteral("Photon Radiant Intensity (photons/sr/sec)"), {}, "Radiometry", 1, {}, 0, 0, 0},
        {80, IntegratedRadiometric, 3, nullptr, QStringLiteral("Radiant Flux (watts)"), {}, "Radiometry", 1, {}, 0, 0, 0},
        {81, PhotonRadiometric, 3, nullptr, QStringLiteral("Photon Radiant Flux (photons/sec)"), {}, "Radiometry", 1, {}, 0, 0, 0},
        {19, Photometry, 0, nullptr, QStringLiteral("Pho. Transmittance (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {82, Radiometry, 0, nullptr, QStringLiteral("Rad. Transmittance (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {20, Photometry, 1, nullptr, QStringLiteral("Pho. Reflectance (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {83, Radiometry, 1, nullptr, QStringLiteral("Rad. Reflectance (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {21, Photometry, 2, nullptr, QStringLiteral("Pho. Absorptance (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {84, Radiometry, 2, nullptr, QStringLiteral("Rad. Absorptance (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {22, Photometry, 3, nullptr, QStringLiteral("Pho. Optical Density (%)"), {}, "Photometry", 1, p, 0, 1, 0},
        {85, Radiometry, 3, nullptr, QStringLiteral("Rad. Optical Density (%)"), {}, "Radiometry", 1, p, 0, 0, 0},
        {23, Contrast, 0, nullptr, QStringLiteral("Contrast Ratio"), {}, "Contrast", 1, p, 0, 1, 0},
        {24, Contrast, 1, nullptr, QStringLiteral("Raster Modulation (%)"), {}, "Contrast", 1, p, 0, 1, 0},
        {25, Contrast, 2, nullptr, QStringLiteral("Depth of Modulation (%)"), {}, "Contrast", 1, p, 0, 1, 0},
        {26, Tristimulus, 0, nullptr, QStringLiteral("X"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {27, Tristimulus, 1, nullptr, QStringLiteral("Y"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {28, Tristimulus, 2, nullptr, QStringLiteral("Z"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {86, Tristimulus, 3, nullptr, ten("X"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {87, Tristimulus, 4, nullptr, ten("Y"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {88, Tristimulus, 5, nullptr, ten("Z"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {29, CIE, 0, nullptr, QStringLiteral("x"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {30, CIE, 1, nullptr, QStringLiteral("y"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {89, CIE, 9, nullptr, ten("x"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {90, CIE, 10, nullptr, ten("y"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {31, CIE, 3, nullptr, QStringLiteral("u"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {32, CIE, 4, nullptr, QStringLiteral("v"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {33, CIE, 6, nullptr, tr("u'"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {34, CIE, 7, nullptr, tr("v'"), {}, "Colorimetry", 1, p, 1, 0, 1},
        {35, CCT, 0, nullptr, tr("CCT"), {}, "Colorimetry", 1, QStringLiteral("%2 %1K").arg(degree, p), 0, 0, 1},
        {36, CCT, 1, nullptr, tr("MK-1"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {37, CCT, 2, nullptr, tr("uv Deviation"), {}, "Colorimetry", 1, p, 0, 0, 0},
        {38, RGB, 0, nullptr, tr("R"), {}, "Colorimetry", 1, {}, 0, 1, 0},
        {39, RGB, 1, nullptr, tr("G"), {}, "Colorimetry", 1, {}, 0, 1, 0},
        {40, RGB, 2, nullptr, tr("B"), {}, "Colorimetry", 1, {}, 0, 1, 0},
        {119, RGB, 3, nullptr, tr("R (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {120, RGB, 4, nullptr, tr("G (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {121, RGB, 5, nullptr, tr("B (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {123, RGB, 7, nullptr, tr("R (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {124, RGB, 8, nullptr, tr("G (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {125, RGB, 9, nullptr, tr("B (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {41, DominantWavelength, 0, nullptr, tr("Dominant Wavelength (nm.)"), {}, "Colorimetry", 1, {}, 1, 1, 0},
        {42, DominantWavelength, 1, nullptr, tr("Purity (%)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {105, CRI, 14, nullptr, QStringLiteral("CRI R<sub>a</sub>"), {}, "Color Rendering Index", 1, {}, 0, 0, 0},
        {57, Temporal, 0, nullptr, QStringLiteral("Sampling Period (%1secs)").arg(micro), {}, "Temporal", 1000000, {}, 0, 1, 0},
        {58, Temporal, 1, nullptr, tr("Sampling Rate (KHz.)"), {}, "Temporal", 0.001, {}, 0, 1, 0},
        {60, Temporal, 7, nullptr, tr("Flicker Frequency (Hz.)"), {}, "Temporal", 1, {}, 0, 1, 0},
        {61, Temporal, 8, nullptr, tr("JEITA Flicker (Weighted Level) dB."), {}, "Temporal", 1, {}, 0, 1, 0},
        {64, Temporal, 11, nullptr, tr("FMA Flicker (Modulation) %"), {}, "Temporal", 1, {}, 0, 1, 0},
        {62, Temporal, 9, nullptr, tr("Percent Flicker (%)"), {}, "Temporal", 1, {}, 0, 1, 0},
        {63, Temporal, 10, nullptr, tr("Flicker Index"), {}, "Temporal", 1, {}, 0, 1, 0},
        {43, LSpace, 0, nullptr, tr("L*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {44, LSpace, 1, nullptr, tr("a*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {45, LSpace, 2, nullptr, tr("b*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {46, LSpace, 3, nullptr, tr("u*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {47, LSpace, 4, nullptr, tr("v*"), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {48, LSpace, 5, nullptr, tr("C*ab (chroma)"), tr("C*ab"), "Lab/Luv", 1, p, 0, 1, 0},
        {49, LSpace, 6, nullptr, tr("h ab (hue)"), tr("h ab"), "Lab/Luv", 1, p, 0, 1, 0},
        {50, LSpace, 7, nullptr, tr("C*uv (chroma)"), tr("C*uv"), "Lab/Luv", 1, p, 0, 1, 0},
        {51, LSpace, 8, nullptr, tr("h uv (hue)"), tr("h uv"), "Lab/Luv", 1, p, 0, 1, 0},
        {52, LSpace, 9, nullptr, tr("s uv (saturation)"), tr("s uv"), "Lab/Luv", 1, p, 0, 1, 0},
        {53, LSpace, 10, nullptr, QStringLiteral("%1E*ab").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {54, LSpace, 11, nullptr, QStringLiteral("%1H*ab").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {55, LSpace, 12, nullptr, QStringLiteral("%1E*uv").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {56, LSpace, 13, nullptr, QStringLiteral("%1H*uv").arg(delta), {}, "Lab/Luv", 1, p, 0, 1, 0},
        {69, Gamma, 0, nullptr, tr("Gamma (X)"), QStringLiteral("%1(X)").arg(gamma), "Gamma", 1, {}, 1, 1, 0},
        {70, Gamma, 1, nullptr, tr("Gamma (Y)"), QStringLiteral("%1(Y)").arg(gamma), "Gamma", 1, {}, 1, 1, 0},
        {71, Gamma, 2, nullptr, tr("Gamma (Z)"), QStringLiteral("%1(Z)").arg(gamma), "Gamma", 1, {}, 1, 1, 0},
        // Not columns: the combined RGB texts.
        {122, RGB, 6, nullptr, tr("RGB (8-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
        {126, RGB, 10, nullptr, tr("RGB (16-bit)"), {}, "Colorimetry", 1, {}, 0, 0, 0},
    };
    // clang-format on
}

Application::MeasurementDataField *make(Row const &r)
{
    QString const title = r.title.isEmpty() ? r.name : r.title;
    QString const group = QString::fromLatin1(r.group);
#define PEXARO_FIELD_ARGS                                                                          \
    r.id, r.name, title, group, r.scale, r.format, r.showInMenu, r.autoShow, r.visible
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

QString catalogueToolTip(int id)
{
    auto html = [](char const *body) -> QString {
        return QStringLiteral("<html><nobr>") + QString::fromUtf8(body);
    };
    switch (id) {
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
        return html("Photometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case 85:
        return html("Radiometric Optical Density = log<sub>10</sub>(Source / Sample)</html>");
    case 23:
        return html("Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>");
    case 24:
        return html(
            "Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>");
    case 25:
        return html("Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + "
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
    case 64:
        return html("Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / "
                    "V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than "
                    "13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / "
                    "V<sub>dc</sub> x 100% </html>");
    case 62:
        return html("Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>");
    case 63:
        return html("Flicker Index = Area above Mean / Total Area</html>");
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

} // namespace

void ColorimeterWorkspace::createFields()
{
    d->fields.clear();
    d->columns.clear();
    for (Row const &row : catalogue()) {
        Application::MeasurementDataFieldPtr field(make(row));
        if (row.id == 11)
            field->setTooltipText(field->name() + QStringLiteral("<br/>Metric Units"));
        else if (!catalogueToolTip(row.id).isEmpty())
            field->setTooltipText(catalogueToolTip(row.id));
        d->fields.insert(row.id, field);
        if (row.id != 122 && row.id != 126)
            d->columns.append(field);
    }
    if (d->loggingManager)
        d->loggingManager->setMeasurementDataFields(d->columns);
    d->model->setFields(d->columns);
}

} // namespace Pexaro
