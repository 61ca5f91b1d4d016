#include "ciedatafield.h"

#include "internal/tristimulusvalues.h"

#include <spectrane/spectra/spectrum.h>

namespace Measurements {

namespace {

bool isNone(int type)
{
    return type == CIEDataField::CIEz || type == CIEDataField::CIEw || type == CIEDataField::CIEwp
        || type == CIEDataField::CIEz10;
}

// The kind's requirement: a non-empty value of its observer and a full
// CIE 1931 value.
template<typename Source>
bool requirement(int type, Source const &source, Spectrane::Tristimulus &value)
{
    Spectrane::Tristimulus const twoDegree = source.tristimulus(Spectrane::CIE1931_2Degree);
    value = type >= CIEDataField::CIEx10 ? source.tristimulus(Spectrane::CIE1964_10Degree)
                                         : twoDegree;
    return !value.isEmpty() && twoDegree.isTristimulus();
}

} // namespace

CIEDataField::CIEDataField(CIEFieldType type, int id, QString const &name, QString const &header,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

CIEDataField::~CIEDataField() = default;

Application::MeasurementDataFieldType CIEDataField::type() const
{
    return Application::PrecisionDataField;
}

bool CIEDataField::supportsUserFormatting() const
{
    return m_type >= CIEx && m_type <= CIEz10;
}

bool CIEDataField::hasData(Application::IMeasurementPtr measurement) const
{
    if (m_type < CIEx || m_type > CIEz10)
        return false;
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    Spectrane::Tristimulus value;
    return reading && requirement(m_type, *reading, value);
}

template<typename Source> QVariant CIEDataField::value(Source const &source, bool formatted) const
{
    if (m_type < CIEx || m_type > CIEz10 || isNone(m_type))
        return QVariant();
    Spectrane::Tristimulus t;
    if (!requirement(m_type, source, t))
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

QVariant CIEDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    if (!reading)
        return QVariant();
    return value(*reading, formatted);
}

QVariant CIEDataField::data(Application::IMeasurementPtr measurement,
                            Spectrane::SpectralRange const &range, bool formatted) const
{
    if (!Internal::measurementOf(measurement))
        return QVariant();
    QSharedPointer<Spectrane::Spectrum> const spectrum = this->spectrum(measurement, range);
    if (!spectrum)
        return QVariant();
    return value(*spectrum, formatted);
}

QVariant CIEDataField::formatData(double value, bool formatted) const
{
    int const decimals = formatStyle() == Application::ExtendedPrecisionFormat ? 8 : 4;
    return Internal::numberValue(value * factor(), formatted, [decimals](double v) {
        return Application::fixedText(v, decimals);
    });
}

} // namespace Measurements
