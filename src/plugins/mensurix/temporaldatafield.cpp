#include "temporaldatafield.h"

#include "internal/flickersettings.h"
#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

#include <spectrane/temporal/flicker.h>

namespace Measurements {

namespace {

QString photometricName(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Luminance");
    case 1:
        return QStringLiteral("Illuminance");
    case 2:
        return QStringLiteral("Luminous Intensity");
    case 3:
        return QStringLiteral("Luminous Flux");
    default:
        return QStringLiteral("None");
    }
}

} // namespace

TemporalDataField::TemporalDataField(TemporalDataType type, int id, QString const &name,
                                     QString const &header, QString const &group, double scale,
                                     QString const &format, bool showInMenu, bool autoShow,
                                     bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
    , m_settings(new Internal::FlickerSettings)
{ }

TemporalDataField::~TemporalDataField() = default;

bool TemporalDataField::supportsUserFormatting() const
{
    return m_type == FlickerLevel || m_type == FlickerDCLevel || m_type == TotalFrequencyAmplitude;
}

void TemporalDataField::setFilter(Spectrane::DigitalFilterPtr filter)
{
    m_settings->filter = filter;
}

void TemporalDataField::setMaximumFlickerSearchFrequency(double frequency)
{
    m_settings->maximumFrequency = frequency;
}

void TemporalDataField::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    m_settings->overrideFrequency = enabled;
}

bool TemporalDataField::hasData(Application::IMeasurementPtr measurement) const
{
    if (m_type < SamplingInterval || m_type > TotalFrequencyAmplitude)
        return false;
    return Application::hasTemporalQuantity(m_type, Internal::temporalOf(measurement, *m_settings),
                                            TotalFrequencyAmplitude);
}

QVariant TemporalDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    QSharedPointer<Spectrane::Temporal> const series
        = Internal::temporalOf(measurement, *m_settings);
    if (!series || series->isEmpty())
        return QVariant();
    if (m_type == SampleCount) {
        int const count = series->timeAmplitudes().size();
        if (formatted)
            return QString::number(count);
        return count;
    }
    if (m_type == PhotometricQuantity)
        return photometricName(series->photometricType());
    double value = 0.0;
    if (!Application::temporalQuantity(m_type, series, value))
        return QVariant();
    Application::MeasurementDataFieldFormat const style = formatStyle();
    int const type = m_type;
    return Internal::numberValue(value * factor(), formatted, [type, style](double v) {
        return Application::temporalQuantityText(type, v, style);
    });
}

QColor TemporalDataField::color(Application::IMeasurementPtr measurement) const
{
    if (m_type < PercentFlicker || m_type > MaximumPercentFlicker)
        return QColor();
    QSharedPointer<Spectrane::Temporal> const series
        = Internal::temporalOf(measurement, *m_settings);
    auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data());
    if (flicker && flicker->status() != 0)
        return QColor(Qt::red);
    return QColor();
}

} // namespace Measurements
