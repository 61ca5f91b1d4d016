/*
 * Picks one chromaticity coordinate out of a tristimulus value. need() states which observer the
 * kind wants, value() chooses the diagram and axis, and formatData() scales the number and turns
 * it into text if asked. The x10 and y10 kinds share the code of x and y, since the observer is
 * already settled in the tristimulus value handed in.
 */
#include "chromaticityfield.h"

#include <corvane/model/fieldvalues.h>

#include <cmath>

namespace Application {

namespace {

bool isNone(int type)
{
    return type == ChromaticityField::CIEz || type == ChromaticityField::CIEw
        || type == ChromaticityField::CIEwp || type == ChromaticityField::CIEz10;
}

bool isKind(int type)
{
    return type >= ChromaticityField::CIEx && type <= ChromaticityField::CIEz10;
}

} // namespace

ChromaticityField::ChromaticityField(CIEFieldType type, Form const &form, int id,
                                     QString const &name, QString const &header,
                                     QString const &group, double scale, QString const &format,
                                     bool showInMenu, bool autoShow, bool visible)
    : ObservedTristimulusField(form, id, name, header, group, scale, format, showInMenu, autoShow,
                               visible)
    , m_type(type)
{ }

ChromaticityField::~ChromaticityField() = default;

MeasurementDataFieldType ChromaticityField::type() const
{
    return PrecisionDataField;
}

bool ChromaticityField::supportsUserFormatting() const
{
    // Also true for the four kinds without a coordinate; value() is where those are withheld.
    return isKind(m_type);
}

bool ChromaticityField::supportsColorMatchingFunction() const
{
    // The kinds from CIEx10 up are tied to the ten-degree observer, so a chosen function does not
    // apply to them. This and need() depend on the enum's order.
    return form().followsColorMatchingFunction && m_type < CIEx10;
}

bool ChromaticityField::need(TristimulusNeed &need) const
{
    need.tenDegree = m_type >= CIEx10;
    need.full = true;
    return isKind(m_type);
}

QVariant ChromaticityField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    if (isNone(m_type))
        return QVariant();
    switch (m_type) {
    case CIEx:
    case CIEx10:
        return formatData(t.CIExy().x(), formatted);
    case CIEy:
    case CIEy10:
        return formatData(t.CIExy().y(), formatted);
    case CIEu:
        return formatData(t.CIEuv().x(), formatted);
    case CIEv:
        return formatData(t.CIEuv().y(), formatted);
    case CIEup:
        return formatData(t.CIEupvp().x(), formatted);
    case CIEvp:
        return formatData(t.CIEupvp().y(), formatted);
    default:
        return QVariant();
    }
}

QVariant ChromaticityField::formatData(double value, bool formatted) const
{
    // Scaled first, so that shows() judges the number the user would see.
    double const v = value * factor();
    if (!shows(v))
        return QVariant();
    if (!formatted)
        return v;
    // With a factor of 1, 0.31271 reads 0.3127, or 0.31271000 in extended precision.
    return fixedText(v, formatStyle() == ExtendedPrecisionFormat ? 8 : 4);
}

} // namespace Application
