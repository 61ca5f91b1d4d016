/*
 * Builds the column lists for the test mode's measurement tables. Each builder creates new field
 * objects on every call, so two lists never share a field and nothing is kept between calls. Small
 * helpers turn a formatter function, an id and the texts into a field; the builders differ in the
 * formatters, groups and starting visibility they pass. Two of them also take a chromaticity
 * space, which picks the coordinate columns. The order in which fields are added is the order of
 * the list.
 */
#include "testmodecolumns.h"

#include "measurementdataformatter.h"

#include <corvane/model/datafieldid.h>
#include <mensurix/colorimetrydatafield.h>
#include <mensurix/rgbdatafield.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QCoreApplication>

namespace Visualization {

namespace FieldId = Application::DataFieldId;
namespace Internal {

namespace {

using Formatter = ::Measurements::MeasurementDataFormatter;
using Application::MeasurementDataFieldPtr;
using Application::MeasurementTextDataField;

// Looks the text up under the translation context of a view class, as these free functions have no
// tr() of their own. The lookup happens at the call, so a list built before a translator is
// installed keeps the source text, which is also the result when no translation exists.
QString columnsText(char const *context, char const *text)
{
    return QCoreApplication::translate(context, text);
}

// The two flags are independent: u is made with showInMenu true and visible false, so it starts
// hidden but is marked for the menu, while Name has both false.
MeasurementDataFieldPtr textColumn(Application::DataFieldFormatter formatter, int id,
                                   QString const &name, QString const &group, QString const &units,
                                   bool showInMenu, bool visible)
{
    return MeasurementDataFieldPtr(new MeasurementTextDataField(
        formatter, id, name, name, group, 1.0, units, showInMenu, false, visible));
}

// A text column of a number (a chromaticity, a colour temperature), shown
// in the form of the typed numbers as the luminance beside it is.
MeasurementDataFieldPtr numberColumn(Application::DataFieldFormatter formatter, int id,
                                     QString const &name, QString const &group,
                                     QString const &units, bool visible)
{
    auto *column = new MeasurementTextDataField(formatter, id, name, name, group, 1.0, units, true,
                                                false, visible);
    // Set through the concrete type, before the field is wrapped in the general pointer that owns
    // it from then on.
    column->setShowsNumbers(true);
    return MeasurementDataFieldPtr(column);
}

// ViewColumn is also the id of Type and Units in the spectral list, so that id alone does not
// single out the name there.
MeasurementDataFieldPtr nameColumn()
{
    return textColumn(&Formatter::measurementName, FieldId::ViewColumn, QStringLiteral("Name"),
                      QStringLiteral("General"), QString(), false, false);
}

} // namespace

QString degreeKelvinUnits()
{
    // Each arg() fills the lowest-numbered marker left: the degree sign replaces %1 and gives "%2
    // °K", then the literal "%1" replaces %2 and gives "%1 °K". The marker that remains is the
    // place for the value, so the order of the two calls matters.
    return QStringLiteral("%2 %1K").arg(QStringLiteral("\u00b0")).arg(QStringLiteral("%1"));
}

// For CIEupvp, for example, the list is Name, Y, u', v' and CCT. The lambdas append to the local
// list, so the order of their calls in a case is the order of the columns.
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
              columns << numberColumn(formatter, id, columnsText(context, name), colorimetry, plain,
                                      visible);
          };
    // Both observers' temperatures go under the one CCT id; only the formatter passed in tells the
    // 2-degree value from the 10-degree one. The coordinates and Y, in contrast, have ids of their
    // own for 10 degrees.
    auto temperature = [&](Application::DataFieldFormatter formatter) {
        columns << numberColumn(formatter, FieldId::CCT, columnsText(context, "CCT"), colorimetry,
                                degreeKelvinUnits(), true);
    };
    switch (space) {
    case Spectrane::CIExy2Degree:
        luminance(Measurements::ColorimetryDataField::Y, FieldId::Y, columnsText(context, "Y"));
        coordinate(&Formatter::CIEx, FieldId::CIEx, "x", true);
        coordinate(&Formatter::CIEy, FieldId::CIEy, "y", true);
        temperature(&Formatter::k_CCT);
        break;
    case Spectrane::CIEuv:
        luminance(Measurements::ColorimetryDataField::Y, FieldId::Y, columnsText(context, "Y"));
        // u and v start hidden, unlike the coordinates of the other spaces, so this list opens
        // with Y and CCT as its visible values.
        coordinate(&Formatter::CIEu, FieldId::CIEu, "u", false);
        coordinate(&Formatter::CIEv, FieldId::CIEv, "v", false);
        temperature(&Formatter::k_CCT);
        break;
    case Spectrane::CIEupvp:
        luminance(Measurements::ColorimetryDataField::Y, FieldId::Y, columnsText(context, "Y"));
        coordinate(&Formatter::CIEup, FieldId::CIEuPrime, "u'", true);
        coordinate(&Formatter::CIEvp, FieldId::CIEvPrime, "v'", true);
        temperature(&Formatter::k_CCT);
        break;
    case Spectrane::CIExy10Degree:
        // The title is filled in three steps, lowest marker first: "%2 (10%1)" becomes "%2 (10°)",
        // then "%1 (10°)", then "Y (10°)". A translation has to keep both markers for the last
        // step to find its place.
        luminance(Measurements::ColorimetryDataField::Y10, FieldId::Y10,
                  columnsText(context, "%2 (10%1)")
                      .arg(QStringLiteral("\u00b0"))
                      .arg(QStringLiteral("%1"))
                      .arg(QStringLiteral("Y")));
        coordinate(&Formatter::CIEx10Degree, FieldId::CIEx10, "x", true);
        coordinate(&Formatter::CIEy10Degree, FieldId::CIEy10, "y", true);
        temperature(&Formatter::k_CCT10Degree);
        break;
    default:
        break;
    }
    return columns;
}

// X, Y and Z are plain text columns here, without the number flag that numberColumn() sets. Only
// the CCT title goes through translation; the other titles are fixed text.
QList<MeasurementDataFieldPtr> testModeSpectralColumns()
{
    QString const radiometry = QStringLiteral("Radiometry");
    QString const colorimetry = QStringLiteral("Colorimetry");
    return {
        nameColumn(),
        textColumn(&Formatter::radiometricType, FieldId::ViewColumn, QStringLiteral("Type"),
                   radiometry, QString(), false, false),
        textColumn(&Formatter::radiometricUnits, FieldId::ViewColumn, QStringLiteral("Units"),
                   radiometry, QString(), false, false),
        textColumn(&Formatter::X, FieldId::X, QStringLiteral("X"), colorimetry, QString(), true,
                   true),
        textColumn(&Formatter::Y, FieldId::Y, QStringLiteral("Y"), colorimetry, QString(), true,
                   true),
        textColumn(&Formatter::Z, FieldId::Z, QStringLiteral("Z"), colorimetry, QString(), true,
                   true),
        textColumn(&Formatter::k_CCT, FieldId::CCT,
                   columnsText("Visualization::SpectralView", "CCT"), colorimetry,
                   degreeKelvinUnits(), true, true),
    };
}

// X, Y and Z are grouped under Photometry here, while the spectral list puts them under
// Colorimetry. With CIEuv the list has ten columns: Name, X, Y, Z, u, v, CCT, R, G and B; without
// a coordinate pair it has eight.
QList<MeasurementDataFieldPtr> testModeRGBColumns(int space)
{
    QString const photometry = QStringLiteral("Photometry");
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    QList<MeasurementDataFieldPtr> columns {
        nameColumn(),
        textColumn(&Formatter::X, FieldId::X, QStringLiteral("X"), photometry, QString(), true,
                   true),
        textColumn(&Formatter::Y, FieldId::Y, QStringLiteral("Y"), photometry, QString(), true,
                   true),
        textColumn(&Formatter::Z, FieldId::Z, QStringLiteral("Z"), photometry, QString(), true,
                   true),
    };
    // The two coordinates of one space; the single flag shows or hides both together.
    struct Pair
    {
        Application::DataFieldFormatter first;
        Application::DataFieldFormatter second;
        int ids[2];
        char const *names[2];
        bool visible;
    };
    // Indexed directly by the space value, so the rows must stay in the order of the enumerators:
    // xy of 2 degrees, uv, u'v'. A new row also needs the range test below widened.
    Pair const pairs[] = {
        { &Formatter::CIEx,
          &Formatter::CIEy,
          { FieldId::CIEx, FieldId::CIEy },
          { "x", "y" },
          true },
        { &Formatter::CIEu,
          &Formatter::CIEv,
          { FieldId::CIEu, FieldId::CIEv },
          { "u", "v" },
          false },
        { &Formatter::CIEup,
          &Formatter::CIEvp,
          { FieldId::CIEuPrime, FieldId::CIEvPrime },
          { "u'", "v'" },
          true },
    };
    // The 10-degree space shows no pair here.
    if (space >= Spectrane::CIExy2Degree && space <= Spectrane::CIEupvp) {
        // The range test comes first because the index is used unchecked. The titles are taken as
        // they stand, not translated as in the chromaticity lists.
        Pair const &pair = pairs[space];
        columns << textColumn(pair.first, pair.ids[0], QLatin1String(pair.names[0]), colorimetry,
                              plain, true, pair.visible)
                << textColumn(pair.second, pair.ids[1], QLatin1String(pair.names[1]), colorimetry,
                              plain, true, pair.visible);
    }
    // Added for every space, and with the 2-degree formatter even when the 10-degree space is
    // chosen.
    columns << textColumn(&Formatter::k_CCT, FieldId::CCT, QStringLiteral("CCT"), colorimetry,
                          degreeKelvinUnits(), true, true);
    struct Channel
    {
        Measurements::RGBDataField::RGBDataType type;
        int id;
        char const *name;
    };
    // Appended last whatever the space, so the channels follow CCT.
    for (Channel const &channel : { Channel { Measurements::RGBDataField::R, FieldId::R, "R" },
                                    Channel { Measurements::RGBDataField::G, FieldId::G, "G" },
                                    Channel { Measurements::RGBDataField::B, FieldId::B, "B" } }) {
        QString const name = QLatin1String(channel.name);
        columns << MeasurementDataFieldPtr(new Measurements::RGBDataField(
            channel.type, channel.id, name, name, colorimetry, 1.0, QString(), false, true, false));
    }
    return columns;
}

// Only CCT starts visible: u and v are hidden but marked for the menu, and Name is neither shown
// nor offered there.
QList<MeasurementDataFieldPtr> testModeRawPixelColumns()
{
    char const *const context = "Visualization::RawPixelsView";
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    return {
        nameColumn(),
        textColumn(&Formatter::CIEu, FieldId::CIEu, columnsText(context, "u"), colorimetry, plain,
                   true, false),
        textColumn(&Formatter::CIEv, FieldId::CIEv, columnsText(context, "v"), colorimetry, plain,
                   true, false),
        textColumn(&Formatter::k_CCT, FieldId::CCT, columnsText(context, "CCT"), colorimetry,
                   degreeKelvinUnits(), true, true),
    };
}

} // namespace Internal
} // namespace Visualization
