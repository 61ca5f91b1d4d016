/*
 * Gives one sampling or flicker number per measurement for charts. The setters only store the
 * filter and search limits in m_settings; hasData() and data() pass these to temporalOf() on each
 * call, so a change takes effect at the next query.
 */
#include "temporalchartfield.h"

#include "internal/flickersettings.h"
#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

TemporalChartField::TemporalChartField(TemporalDataType type, int id, QString const &name,
                                       QString const &header, double scale, QString const &format,
                                       bool visible)
    : MeasurementChartField(id, name, header, scale, format, visible)
    , m_type(type)
    , m_settings(new Internal::FlickerSettings)
{ }

// Defined here, where FlickerSettings is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
TemporalChartField::~TemporalChartField() = default;

void TemporalChartField::setFilter(Spectrane::DigitalFilterPtr filter)
{
    m_settings->filter = filter;
}

void TemporalChartField::setMaximumFlickerSearchFrequency(double frequency)
{
    m_settings->maximumFrequency = frequency;
}

void TemporalChartField::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    m_settings->overrideFrequency = enabled;
}

bool TemporalChartField::hasData(Application::IMeasurementPtr measurement) const
{
    if (m_type < SamplingInterval || m_type > PhotometricQuantity)
        return false;
    return Application::hasTemporalQuantity(m_type, Internal::temporalOf(measurement, *m_settings),
                                            MaximumPercentFlicker);
}

QVariant TemporalChartField::data(Application::IMeasurementPtr measurement) const
{
    QSharedPointer<Spectrane::Temporal> const series
        = Internal::temporalOf(measurement, *m_settings);
    // Tested before the count below, so an empty series gives no point instead of a point at 0.
    if (!series || series->isEmpty())
        return QVariant();
    // A count is returned as a whole number, without the scale factor: 100 samples stay 100 even
    // with a factor of 1000.
    if (m_type == SampleCount)
        return series->timeAmplitudes().size();
    if (m_type > MaximumPercentFlicker)
        return QVariant();
    double value = 0.0;
    if (!Application::temporalQuantity(m_type, series, value))
        return QVariant();
    // Text is never requested here, as the formatted argument is false; the function only fills
    // the parameter.
    return Internal::numberValue(value * factor(), false, [](double) { return QString(); });
}

} // namespace Measurements
