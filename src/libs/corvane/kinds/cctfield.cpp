/*
 * Derives colour temperature, mired or distance from the Planckian locus from a tristimulus value.
 * One conversion of its uv coordinates yields all three, and m_type picks which is returned.
 */
#include "cctfield.h"

#include <spectrane/colorimetry/cct.h>

#include <cmath>

namespace Application {

CCTField::CCTField(CCTFieldType type, Form const &form, int id, QString const &name,
                   QString const &header, QString const &group, double scale, QString const &format,
                   bool showInMenu, bool autoShow, bool visible)
    : ObservedTristimulusField(form, id, name, header, group, scale, format, showInMenu, autoShow,
                               visible)
    , m_type(type)
{ }

CCTField::~CCTField() = default;

bool CCTField::supportsUserFormatting() const
{
    // Relies on the enum running without a gap from CCT to UVDeviation; a kind outside that range
    // has no value.
    return m_type >= CCT && m_type <= UVDeviation;
}

bool CCTField::supportsColorMatchingFunction() const
{
    return form().followsColorMatchingFunction && supportsUserFormatting();
}

bool CCTField::need(TristimulusNeed &need) const
{
    // Resets whatever the caller passed in: the default need serves all three kinds.
    need = TristimulusNeed();
    return supportsUserFormatting();
}

QVariant CCTField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    QPointF const uv = t.CIEuv();
    double cct = 0.0;
    double mired = 0.0;
    double duv = 0.0;
    // Beyond the locus limits (result 2) the values still stand.
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv) < 0)
        return QVariant();
    double v = 0.0;
    int decimals = 0;
    switch (m_type) {
    case CCT:
        v = cct;
        break;
    case MK:
        v = mired;
        decimals = 1;
        break;
    case UVDeviation:
        v = duv;
        decimals = 4;
        break;
    default:
        return QVariant();
    }
    // Tested before the split into number and text, so both are withheld alike.
    if (!shows(v))
        return QVariant();
    if (!formatted)
        return v;
    // With the format "%1 K", 6503.6 becomes "6504 K".
    return format().arg(v, 0, 'f', decimals);
}

} // namespace Application
