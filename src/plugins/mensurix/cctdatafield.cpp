#include "cctdatafield.h"

#include "internal/tristimulusvalues.h"

#include <spectrane/colorimetry/cct.h>
#include <spectrane/spectra/spectrum.h>

namespace Measurements {

CCTDataField::CCTDataField(CCTFieldType type, int id, QString const &name, QString const &header,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

CCTDataField::~CCTDataField() = default;

bool CCTDataField::supportsUserFormatting() const
{
    return m_type >= CCT && m_type <= UVDeviation;
}

bool CCTDataField::hasData(Application::IMeasurementPtr measurement) const
{
    if (m_type < CCT || m_type > UVDeviation)
        return false;
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    if (!reading)
        return false;
    Spectrane::Tristimulus const t = reading->tristimulus(Spectrane::CIE1931_2Degree);
    return !t.isEmpty() && t.isTristimulus();
}

QVariant CCTDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    if (!reading)
        return QVariant();
    return value(reading->tristimulus(Spectrane::CIE1931_2Degree), formatted);
}

QVariant CCTDataField::data(Application::IMeasurementPtr measurement,
                            Spectrane::SpectralRange const &range, bool formatted) const
{
    if (!Internal::measurementOf(measurement))
        return QVariant();
    QSharedPointer<Spectrane::Spectrum> const spectrum = this->spectrum(measurement, range);
    if (!spectrum)
        return QVariant();
    return value(spectrum->tristimulus(Spectrane::CIE1931_2Degree), formatted);
}

QVariant CCTDataField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    if (t.isEmpty() || !t.isTristimulus())
        return QVariant();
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
        decimals = 0;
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
    QString const pattern = format();
    return Internal::numberValue(v, formatted, [&pattern, decimals](double number) {
        return pattern.arg(number, 0, 'f', decimals, QLatin1Char(' '));
    });
}

} // namespace Measurements
