#include "tristimulusdatafield.h"

#include "internal/tristimulusvalues.h"

#include <spectrane/spectra/spectrum.h>

namespace Measurements {

TristimulusDataField::TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                                           QString const &header, QString const &group,
                                           double scale, QString const &format, bool showInMenu,
                                           bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

TristimulusDataField::~TristimulusDataField() = default;

bool TristimulusDataField::supportsUserFormatting() const
{
    return m_type >= X && m_type <= Z10;
}

bool TristimulusDataField::hasData(Application::IMeasurementPtr measurement) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    return reading && Internal::hasTristimulusValue(m_type, *reading);
}

QVariant TristimulusDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    if (!reading)
        return QVariant();
    return Internal::tristimulusValue(*this, m_type, *reading, formatted);
}

QVariant TristimulusDataField::data(Application::IMeasurementPtr measurement,
                                    Spectrane::SpectralRange const &range, bool formatted) const
{
    if (!Internal::measurementOf(measurement))
        return QVariant();
    QSharedPointer<Spectrane::Spectrum> const spectrum = this->spectrum(measurement, range);
    if (!spectrum)
        return data(measurement, formatted);
    return Internal::tristimulusValue(*this, m_type, *spectrum, formatted);
}

} // namespace Measurements
