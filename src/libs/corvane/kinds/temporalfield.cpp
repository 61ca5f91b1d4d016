/*
 * Shows one quantity of a measurement's light-level series as a number, a text or a colour. The
 * series comes from seriesOf(), which hands the field's filter and frequency settings to the
 * measurement. data() answers the sample count and the photometric kind itself and leaves the
 * other kinds to temporalQuantity(), whose value it then scales, checks and formats.
 */
#include "temporalfield.h"

#include <corvane/model/fieldvalues.h>
#include <corvane/model/measurement.h>

#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QColor>

#include <cmath>

namespace Application {

TemporalField::TemporalField(TemporalDataType type, Form const &form, int id, QString const &name,
                             QString const &header, QString const &group, double scale,
                             QString const &format, bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
    , m_form(form)
{ }

TemporalField::~TemporalField() = default;

bool TemporalField::supportsUserFormatting() const
{
    return m_type == FlickerLevel || m_type == FlickerDCLevel || m_type == TotalFrequencyAmplitude;
}

void TemporalField::setFilter(Spectrane::DigitalFilterPtr filter)
{
    m_filter = filter;
}

void TemporalField::setMaximumFlickerSearchFrequency(double frequency)
{
    m_maximumFrequency = frequency;
}

void TemporalField::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    m_overrideFrequency = enabled;
}

QSharedPointer<Spectrane::Temporal>
TemporalField::seriesOf(IMeasurementPtr const &measurement) const
{
    // The cast gives null for a null measurement or one that is not a Measurement, and callers
    // then get a null series.
    auto const m = qSharedPointerObjectCast<Measurement>(measurement);
    if (!m)
        return QSharedPointer<Spectrane::Temporal>();
    // The measurement keeps the series it analysed with these settings.
    return m->temporal(m_filter, m_overrideFrequency, m_maximumFrequency);
}

QString TemporalField::photometricName(int type) const
{
    switch (type) {
    case -1:
        return QStringLiteral("None");
    case 0:
        return QStringLiteral("Luminance");
    case 1:
        return QStringLiteral("Illuminance");
    case 2:
        return QStringLiteral("Luminous Intensity");
    case 3:
        return QStringLiteral("Luminous Flux");
    default:
        // Reached by any type outside -1 to 3, such as 4.
        return m_form.otherPhotometricKind;
    }
}

bool TemporalField::hasData(IMeasurementPtr measurement) const
{
    // Rejects kinds outside 0 to 18. The unnamed numbers 3 to 6 pass this test and are left to
    // hasTemporalQuantity().
    if (m_type < SamplingInterval || m_type > TotalFrequencyAmplitude)
        return false;
    return hasTemporalQuantity(m_type, seriesOf(measurement), TotalFrequencyAmplitude);
}

QVariant TemporalField::data(IMeasurementPtr measurement, bool formatted) const
{
    QSharedPointer<Spectrane::Temporal> const series = seriesOf(measurement);
    if (!series || series->isEmpty())
        return QVariant();
    // Answered before the scaling below, so neither factor() nor the format style affects the
    // count: 1000 samples stay 1000, as an int or as text.
    if (m_type == SampleCount) {
        int const count = series->timeAmplitudes().size();
        if (formatted)
            return QString::number(count);
        return count;
    }
    if (m_type == PhotometricQuantity)
        return photometricName(series->photometricType());
    double value = 0.0;
    if (!temporalQuantity(m_type, series, value))
        return QVariant();
    double const v = value * factor();
    // Tested after scaling, because the factor can itself overflow a finite value: 1e300 times
    // 1e10 is infinite. Without the form's flag such a value is returned or formatted like any
    // other.
    if (m_form.nonFiniteShowsNothing && !std::isfinite(v))
        return QVariant();
    if (!formatted)
        return v;
    return temporalQuantityText(m_type, v, formatStyle());
}

QColor TemporalField::color(IMeasurementPtr measurement) const
{
    // Returns before seriesOf(), so the other kinds request no analysis merely to be coloured.
    if (m_type < PercentFlicker || m_type > MaximumPercentFlicker)
        return QColor();
    QSharedPointer<Spectrane::Temporal> const series = seriesOf(measurement);
    // The cast gives null for a missing series as well as for one that is not a Flicker; both end
    // with the invalid QColor, which sets no colour.
    auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data());
    if (flicker && flicker->status() != 0)
        return QColor(Qt::red);
    return QColor();
}

} // namespace Application
