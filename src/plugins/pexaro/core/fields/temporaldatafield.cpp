/*
 * Turns a measurement into plain numbers for the trend chart: quantities of its light-level
 * series, or Y of a colorimeter reading. Both chart fields first resolve the measurement through a
 * helper and answer with an empty QVariant when there is no value. The temporal field's hasData
 * and data pass the same stored settings to the analysis, so they judge the same series.
 * TemporalDataField only hands its arguments on to its base.
 */
#include "temporaldatafield.h"

#include "fieldformat.h"

#include <corvane/model/fieldvalues.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

namespace Pexaro {

namespace {

using Application::IMeasurementPtr;

// Gives null when the measurement does not resolve, so a caller must test the result before use.
// The settings go along with each call; nothing is kept here.
QSharedPointer<Spectrane::Temporal> analysed(IMeasurementPtr const &measurement,
                                             Internal::FlickerSettings const &settings)
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return QSharedPointer<Spectrane::Temporal>();
    return m->temporal(settings.filter, settings.overrideFrequency, settings.maximumFrequency);
}

} // namespace

TemporalDataField::TemporalDataField(TemporalDataType type, int id, QString const &name,
                                     QString const &title, QString const &group, double scale,
                                     QString const &format, bool showInMenu, bool autoShow,
                                     bool visible)
    : TemporalField(type, { QString(), false }, id, name, title, group, scale, format, showInMenu,
                    autoShow, visible)
{ }

// ---- TemporalChartField

TemporalChartField::TemporalChartField(TemporalDataType type, int id, QString const &name,
                                       QString const &text, double scale, QString const &format,
                                       bool visible)
    : MeasurementChartField(id, name, text, scale, format, visible)
    , m_type(type)
{ }

// Only stores the filter; the next hasData or data call computes with it.
void TemporalChartField::setFilter(Spectrane::DigitalFilterPtr filter)
{
    m_settings.filter = filter;
}

void TemporalChartField::setMaximumFlickerSearchFrequency(double frequency)
{
    m_settings.maximumFrequency = frequency;
}

void TemporalChartField::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    m_settings.overrideFrequency = enabled;
}

bool TemporalChartField::hasData(IMeasurementPtr measurement) const
{
    // Type 16 still goes on to the helper; 17 and above have no data.
    if (m_type > 16)
        return false;
    return Application::hasTemporalQuantity(m_type, analysed(measurement, m_settings), 15);
}

QVariant TemporalChartField::data(IMeasurementPtr measurement) const
{
    QSharedPointer<Spectrane::Temporal> const q = analysed(measurement, m_settings);
    if (!q || q->isEmpty())
        return QVariant();
    // Tested before the limit of 15 below, so the count is returned whatever its type number. It
    // is a plain count and is not multiplied by factor().
    if (m_type == TemporalDataField::SampleCount)
        return q->timeAmplitudes().size();
    if (m_type > 15)
        return QVariant();
    double value = 0.0;
    // A refused quantity gives an empty QVariant, not the 0.0 that value starts with.
    if (!Application::temporalQuantity(m_type, q, value))
        return QVariant();
    return value * factor();
}

// ---- PhotometricQuantityChartField

PhotometricQuantityChartField::PhotometricQuantityChartField(int photometricType, int id,
                                                             QString const &name,
                                                             QString const &text, double scale,
                                                             QString const &format, bool visible)
    : MeasurementChartField(id, name, text, scale, format, visible)
    , m_type(photometricType)
{ }

namespace {

// Writes y only on success. The accessory mode must equal the type: with type 1, a reading taken
// in mode 0 is refused.
bool chartLuminance(IMeasurementPtr const &measurement, int type, double &y)
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    // The raw pointer borrows from the local reading, which has to stay in scope while it is used.
    auto const *colorimeter
        = Colorimeter::readingAs<Colorimeter::IColorimeterReading>(reading.data());
    if (!colorimeter || int(colorimeter->accessoryPhotometricMode()) != type)
        return false;
    Spectrane::Tristimulus const t = colorimeter->tristimulus(Spectrane::CIE1931_2Degree);
    if (t.isEmpty())
        return false;
    y = t.Y();
    return true;
}

} // namespace

// Runs the same checks as data and drops the Y, so the two cannot disagree on what counts as
// present.
bool PhotometricQuantityChartField::hasData(IMeasurementPtr measurement) const
{
    double y = 0.0;
    return chartLuminance(measurement, m_type, y);
}

QVariant PhotometricQuantityChartField::data(IMeasurementPtr measurement) const
{
    double y = 0.0;
    if (!chartLuminance(measurement, m_type, y))
        return QVariant();
    return y * factor();
}

} // namespace Pexaro
