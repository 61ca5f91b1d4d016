/*
 * Shows one of three contrast figures as a table value. The type chosen at construction selects
 * the figure, which the measurement computes from its dark and light readings; the result is then
 * scaled and turned into a value or text. Measurements of another kind yield an empty QVariant.
 */
#include "contrastfield.h"

#include "contrastmeasurement.h"
#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

ContrastField::ContrastField(ContrastFieldType type, int id, QString const &name,
                             QString const &header, QString const &group, double scale,
                             QString const &format, bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

ContrastField::~ContrastField() = default;

bool ContrastField::supportsUserFormatting() const
{
    // Relies on the enumerators being consecutive, 0 to 2; a type added after DepthOfModulation
    // needs this bound moved.
    return m_type >= ContrastRatio && m_type <= DepthOfModulation;
}

bool ContrastField::hasData(Application::IMeasurementPtr measurement) const
{
    return Internal::kindOf<ContrastMeasurement>(measurement);
}

QVariant ContrastField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    auto const m = Internal::kindOf<ContrastMeasurement>(measurement);
    if (!m)
        return QVariant();
    double figure = 0.0;
    switch (m_type) {
    case ContrastRatio:
        figure = m->contrastRatio(Spectrane::CIE1931_2Degree);
        break;
    case RasterModulation:
        figure = m->rasterModulation(Spectrane::CIE1931_2Degree);
        break;
    case DepthOfModulation:
        figure = m->depthOfModulation(Spectrane::CIE1931_2Degree);
        break;
    // A type outside the enum yields no value, even though hasData() looks only at the
    // measurement's kind.
    default:
        return QVariant();
    }
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    // The factor is applied before the text is made, so a figure of 0.25 with a factor of 100 goes
    // in as 25.
    return Internal::numberValue(figure * factor(), formatted, [decimal](double v) {
        // Every significant digit the double holds, trailing zeros dropped.
        return decimal ? Application::significantText(v, 53) : Application::scientificText(v, 3);
    });
}

} // namespace Measurements
