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
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
    , m_form(form)
{ }

ChromaticityField::~ChromaticityField() = default;

MeasurementDataFieldType ChromaticityField::type() const
{
    return PrecisionDataField;
}

bool ChromaticityField::supportsUserFormatting() const
{
    return isKind(m_type);
}

bool ChromaticityField::supportsColorMatchingFunction() const
{
    return m_form.followsColorMatchingFunction && m_type < CIEx10;
}

bool ChromaticityField::observed(IMeasurementPtr const &measurement,
                                 Spectrane::SpectralRange const *range,
                                 Spectrane::Tristimulus &out) const
{
    bool const tenDegree = m_type >= CIEx10;
    auto const take = [&](bool tenDegreeObserver, Spectrane::Tristimulus &value) {
        return range
            ? observedSpectrumTristimulus(*this, measurement, *range, tenDegreeObserver, value)
            : observedTristimulus(*this, measurement, tenDegreeObserver, value);
    };
    if (!isKind(m_type) || !take(tenDegree, out) || out.isEmpty())
        return false;
    if (!tenDegree || !m_form.tenDegreeNeedsTwoDegree)
        return out.isTristimulus();
    Spectrane::Tristimulus twoDegree;
    return take(false, twoDegree) && twoDegree.isTristimulus();
}

bool ChromaticityField::hasData(IMeasurementPtr measurement) const
{
    Spectrane::Tristimulus t;
    return observed(measurement, nullptr, t);
}

QVariant ChromaticityField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!observed(measurement, nullptr, t))
        return QVariant();
    return value(t, formatted);
}

QVariant ChromaticityField::data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                                 bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!observed(measurement, &range, t))
        return QVariant();
    return value(t, formatted);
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
    double const v = value * factor();
    if (m_form.nonFiniteShowsNothing && !std::isfinite(v))
        return QVariant();
    if (!formatted)
        return v;
    return fixedText(v, formatStyle() == ExtendedPrecisionFormat ? 8 : 4);
}

} // namespace Application
