/*
 * Reads the gamma of one tristimulus channel from a gamma series. data() accepts only a valid
 * GammaMeasurement, computes the X, Y and Z gammas for the CIE 1931 2 degree observer, and selects
 * one by m_type. A measurement of another kind gives an empty value.
 */
#include "gammadatafield.h"

#include "gammameasurement.h"
#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

GammaDataField::GammaDataField(GammaDataType type, int id, QString const &name,
                               QString const &header, QString const &group, double scale,
                               QString const &format, bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

GammaDataField::~GammaDataField() = default;

bool GammaDataField::supportsUserFormatting() const
{
    return m_type >= GammaX && m_type <= GammaZ;
}

void GammaDataField::updateTooltip() { }

bool GammaDataField::hasData(Application::IMeasurementPtr measurement) const
{
    auto const m = Internal::kindOf<GammaMeasurement>(measurement);
    // Checks the series only, not the gammas computed from it, so data() can still come back
    // empty.
    return m && m->isValid();
}

QVariant GammaDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    auto const m = Internal::kindOf<GammaMeasurement>(measurement);
    if (!m || !m->isValid())
        return QVariant();
    Spectrane::Gamma const g = m->gamma(Spectrane::CIE1931_2Degree);
    // Three zeros together count as no result. A single zero beside a non-zero channel is kept and
    // shown.
    if (g.X() == 0.0 && g.Y() == 0.0 && g.Z() == 0.0)
        return QVariant();
    double gamma = 0.0;
    switch (m_type) {
    case GammaX:
        gamma = g.X();
        break;
    case GammaY:
        gamma = g.Y();
        break;
    case GammaZ:
        gamma = g.Z();
        break;
    default:
        return QVariant();
    }
    // Only the scientific style changes the text. In any other, 2.2 with a factor of 1 reads
    // "2.20".
    bool const scientific = formatStyle() == Application::ScientificNotationFormat;
    return Internal::numberValue(gamma * factor(), formatted, [scientific](double v) {
        return scientific ? Application::scientificText(v, 2) : Application::fixedText(v, 2);
    });
}

} // namespace Measurements
