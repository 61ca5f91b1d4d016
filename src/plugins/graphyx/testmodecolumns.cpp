#include "testmodecolumns.h"

#include "measurementdataformatter.h"

#include <mensurix/colorimetrydatafield.h>
#include <mensurix/rgbdatafield.h>

#include <QCoreApplication>

namespace Visualization {
namespace Internal {

namespace {

using Formatter = ::Measurements::Internal::MeasurementDataFormatter;
using Application::MeasurementDataFieldPtr;
using Application::MeasurementTextDataField;

QString columnsText(char const *context, char const *text)
{
    return QCoreApplication::translate(context, text);
}

MeasurementDataFieldPtr textColumn(Application::DataFieldFormatter formatter, int id,
                                   QString const &name, QString const &group, QString const &units,
                                   bool showInMenu, bool visible)
{
    return MeasurementDataFieldPtr(new MeasurementTextDataField(
        formatter, id, name, name, group, 1.0, units, showInMenu, false, visible));
}

MeasurementDataFieldPtr nameColumn()
{
    return textColumn(&Formatter::measurementName, 0, QStringLiteral("Name"),
                      QStringLiteral("General"), QString(), false, false);
}

} // namespace

QString degreeKelvinUnits()
{
    return QStringLiteral("%2 %1K").arg(QStringLiteral("\u00b0")).arg(QStringLiteral("%1"));
}

QList<MeasurementDataFieldPtr> testModeChromaticityColumns(int space)
{
    char const *const context = "Visualization::CIEView";
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    QList<MeasurementDataFieldPtr> columns;
    columns << nameColumn();
    auto luminance = [&](Measurements::ColorimetryDataField::ColorimetryFieldType type, int id,
                         QString const &name) {
        columns << MeasurementDataFieldPtr(new Measurements::ColorimetryDataField(
            type, id, name, name, colorimetry, 1.0, QString(), true, false, true));
    };
    auto coordinate
        = [&](Application::DataFieldFormatter formatter, int id, char const *name, bool visible) {
              columns << textColumn(formatter, id, columnsText(context, name), colorimetry, plain,
                                    true, visible);
          };
    auto temperature = [&](Application::DataFieldFormatter formatter) {
        columns << textColumn(formatter, 35, columnsText(context, "CCT"), colorimetry,
                              degreeKelvinUnits(), true, true);
    };
    switch (space) {
    case 0:
        luminance(Measurements::ColorimetryDataField::Y, 27, columnsText(context, "Y"));
        coordinate(&Formatter::CIEx, 29, "x", true);
        coordinate(&Formatter::CIEy, 30, "y", true);
        temperature(&Formatter::k_CCT);
        break;
    case 1:
        luminance(Measurements::ColorimetryDataField::Y, 27, columnsText(context, "Y"));
        coordinate(&Formatter::CIEu, 31, "u", false);
        coordinate(&Formatter::CIEv, 32, "v", false);
        temperature(&Formatter::k_CCT);
        break;
    case 2:
        luminance(Measurements::ColorimetryDataField::Y, 27, columnsText(context, "Y"));
        coordinate(&Formatter::CIEup, 33, "u'", true);
        coordinate(&Formatter::CIEvp, 34, "v'", true);
        temperature(&Formatter::k_CCT);
        break;
    case 3:
        luminance(Measurements::ColorimetryDataField::Y10, 87,
                  columnsText(context, "%2 (10%1)")
                      .arg(QStringLiteral("\u00b0"))
                      .arg(QStringLiteral("%1"))
                      .arg(QStringLiteral("Y")));
        coordinate(&Formatter::CIEx10Degree, 89, "x", true);
        coordinate(&Formatter::CIEy10Degree, 90, "y", true);
        temperature(&Formatter::k_CCT10Degree);
        break;
    default:
        break;
    }
    return columns;
}

QList<MeasurementDataFieldPtr> testModeSpectralColumns()
{
    QString const radiometry = QStringLiteral("Radiometry");
    QString const colorimetry = QStringLiteral("Colorimetry");
    return {
        nameColumn(),
        textColumn(&Formatter::radiometricType, 0, QStringLiteral("Type"), radiometry, QString(),
                   false, false),
        textColumn(&Formatter::radiometricUnits, 0, QStringLiteral("Units"), radiometry, QString(),
                   false, false),
        textColumn(&Formatter::X, 26, QStringLiteral("X"), colorimetry, QString(), true, true),
        textColumn(&Formatter::Y, 27, QStringLiteral("Y"), colorimetry, QString(), true, true),
        textColumn(&Formatter::Z, 28, QStringLiteral("Z"), colorimetry, QString(), true, true),
        textColumn(&Formatter::k_CCT, 35, columnsText("Visualization::SpectralView", "CCT"),
                   colorimetry, degreeKelvinUnits(), true, true),
    };
}

QList<MeasurementDataFieldPtr> testModeRGBColumns(int space)
{
    QString const photometry = QStringLiteral("Photometry");
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    QList<MeasurementDataFieldPtr> columns {
        nameColumn(),
        textColumn(&Formatter::X, 26, QStringLiteral("X"), photometry, QString(), true, true),
        textColumn(&Formatter::Y, 27, QStringLiteral("Y"), photometry, QString(), true, true),
        textColumn(&Formatter::Z, 28, QStringLiteral("Z"), photometry, QString(), true, true),
    };
    struct Pair
    {
        Application::DataFieldFormatter first;
        Application::DataFieldFormatter second;
        int id;
        char const *names[2];
        bool visible;
    };
    Pair const pairs[] = {
        { &Formatter::CIEx, &Formatter::CIEy, 29, { "x", "y" }, true },
        { &Formatter::CIEu, &Formatter::CIEv, 31, { "u", "v" }, false },
        { &Formatter::CIEup, &Formatter::CIEvp, 33, { "u'", "v'" }, true },
    };
    if (space >= 0 && space <= 2) {
        Pair const &pair = pairs[space];
        columns << textColumn(pair.first, pair.id, QLatin1String(pair.names[0]), colorimetry, plain,
                              true, pair.visible)
                << textColumn(pair.second, pair.id + 1, QLatin1String(pair.names[1]), colorimetry,
                              plain, true, pair.visible);
    }
    columns << textColumn(&Formatter::k_CCT, 35, QStringLiteral("CCT"), colorimetry,
                          degreeKelvinUnits(), true, true);
    struct Channel
    {
        Measurements::RGBDataField::RGBDataType type;
        int id;
        char const *name;
    };
    for (Channel const &channel : { Channel { Measurements::RGBDataField::R, 38, "R" },
                                    Channel { Measurements::RGBDataField::G, 39, "G" },
                                    Channel { Measurements::RGBDataField::B, 40, "B" } }) {
        QString const name = QLatin1String(channel.name);
        columns << MeasurementDataFieldPtr(new Measurements::RGBDataField(
            channel.type, channel.id, name, name, colorimetry, 1.0, QString(), false, true, false));
    }
    return columns;
}

QList<MeasurementDataFieldPtr> testModeRawPixelColumns()
{
    char const *const context = "Visualization::RawPixelsView";
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    return {
        nameColumn(),
        textColumn(&Formatter::CIEu, 31, columnsText(context, "u"), colorimetry, plain, true,
                   false),
        textColumn(&Formatter::CIEv, 32, columnsText(context, "v"), colorimetry, plain, true,
                   false),
        textColumn(&Formatter::k_CCT, 35, columnsText(context, "CCT"), colorimetry,
                   degreeKelvinUnits(), true, true),
    };
}

} // namespace Internal
} // namespace Visualization
