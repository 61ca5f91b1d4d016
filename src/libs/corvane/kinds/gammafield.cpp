/*
 * Turns the stored fit of a gamma measurement into one field value: the measurement is cast and
 * checked, the component is picked by the field's type, scaled, and returned as a number or as
 * text. hasData asks only for a valid gamma measurement, so it can be true where data still
 * returns an empty QVariant.
 */
#include "gammafield.h"

#include "gammameasurement.h"

#include <corvane/model/fieldvalues.h>

#include <cmath>

namespace Application {

namespace {

QSharedPointer<Kinds::GammaMeasurement> gammaOf(IMeasurementPtr const &measurement)
{
    auto const m = qSharedPointerObjectCast<Kinds::GammaMeasurement>(measurement);
    // A null pointer, another kind of measurement and an invalid one all end as null here, so
    // callers need a single test.
    return m && m->isValid() ? m : QSharedPointer<Kinds::GammaMeasurement>();
}

} // namespace

GammaField::GammaField(GammaDataType type, int id, QString const &name, QString const &header,
                       QString const &group, double scale, QString const &format, bool showInMenu,
                       bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

GammaField::~GammaField() = default;

bool GammaField::supportsUserFormatting() const
{
    return m_type >= GammaX && m_type <= GammaZ;
}

void GammaField::updateTooltip() { }

bool GammaField::hasData(IMeasurementPtr measurement) const
{
    return !gammaOf(measurement).isNull();
}

QVariant GammaField::data(IMeasurementPtr measurement, bool formatted) const
{
    auto const m = gammaOf(measurement);
    if (!m)
        return QVariant();
    Spectrane::Gamma const g = m->gamma(Spectrane::CIE1931_2Degree);
    // All three must be zero to count as no fit; a single zero component is still shown.
    if (g.X() == 0.0 && g.Y() == 0.0 && g.Z() == 0.0)
        return QVariant();
    double quantity = 0.0;
    switch (m_type) {
    case GammaX:
        quantity = g.X();
        break;
    case GammaY:
        quantity = g.Y();
        break;
    case GammaZ:
        quantity = g.Z();
        break;
    default:
        return QVariant();
    }
    double const v = quantity * factor();
    // Stops NaN and infinity, whether from the fit or from the scaling, for the number as well as
    // for the text.
    if (!std::isfinite(v))
        return QVariant();
    if (!formatted)
        return v;
    if (formatStyle() == ScientificNotationFormat)
        return scientificText(v, 2);
    return fixedText(v, 2);
}

} // namespace Application
