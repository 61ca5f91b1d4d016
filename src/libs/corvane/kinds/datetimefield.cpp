/*
 * Gives the time stamp of a measurement's reading, as a QDateTime or as text. hasData() and data()
 * both fetch the reading through readingOf(), so they agree on which measurements have none;
 * pattern() then turns the chosen style into a layout.
 */
#include "datetimefield.h"

#include <corvane/model/measurement.h>

#include <QDateTime>
#include <QLocale>

namespace Application {

namespace {

// Gives null both for a null measurement and for one that is not a Measurement, so callers need
// just one test.
Meter::IReadingPtr readingOf(IMeasurementPtr const &measurement)
{
    auto const m = qSharedPointerObjectCast<Measurement>(measurement);
    return m ? m->reading() : Meter::IReadingPtr();
}

} // namespace

DateTimeField::DateTimeField(int id, QString const &name, QString const &header,
                             QString const &group, double scale, QString const &format,
                             bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

DateTimeField::~DateTimeField() = default;

MeasurementDataFieldType DateTimeField::type() const
{
    return DateTimeDataField;
}

bool DateTimeField::supportsUserFormatting() const
{
    return true;
}

bool DateTimeField::hasData(IMeasurementPtr measurement) const
{
    return !readingOf(measurement).isNull();
}

QVariant DateTimeField::data(IMeasurementPtr measurement, bool formatted) const
{
    Meter::IReadingPtr const reading = readingOf(measurement);
    if (!reading)
        return QVariant();
    QDateTime const stamp = reading->timeStamp();
    // The unformatted stamp keeps what the text drops, such as milliseconds.
    if (!formatted)
        return stamp;
    // Qt 5's QDateTime::toString() names AM and PM in the system's language.
    return QLocale::c().toString(stamp, pattern(formatStyle()));
}

bool DateTimeField::hasAdvancedSettings() const
{
    return false;
}

QWidget *DateTimeField::advancedSettingsWidget()
{
    return nullptr;
}

// With AP in the pattern Qt counts hh on the 12-hour clock, so 15:04:05 reads "03:04:05 PM". Case
// matters: MM is the month, mm the minutes.
QString DateTimeField::pattern(MeasurementDataFieldFormat style)
{
    switch (style) {
    case TimeDateFormat:
        return QStringLiteral("hh:mm:ss AP dd/MM/yyyy");
    case DateFormat:
        return QStringLiteral("dd/MM/yyyy");
    case TimeFormat:
        return QStringLiteral("hh:mm:ss AP");
    // Any style not listed falls back to date and time, so the text is never left without a
    // layout.
    default:
        return QStringLiteral("dd/MM/yyyy hh:mm:ss AP");
    }
}

} // namespace Application
