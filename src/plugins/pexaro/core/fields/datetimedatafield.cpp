/*
 * Shows when the last reading of a measurement was taken. data() casts the measurement, fetches
 * the reading and its time stamp, and returns either the QDateTime itself or text laid out by
 * pattern() for the current style. Without a measurement or a reading it returns an invalid
 * QVariant, and hasData() tests the same two conditions.
 */
#include "datetimedatafield.h"

#include "fieldformat.h"

#include <QDateTime>
#include <QLocale>

namespace Pexaro {

DateTimeDataField::DateTimeDataField(int id, QString const &name, QString const &title,
                                     QString const &group, double scale, QString const &format,
                                     bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
{ }

Application::MeasurementDataFieldType DateTimeDataField::type() const
{
    // The qualifier matters: unqualified, the name would mean this class and not the enumerator.
    return Application::DateTimeDataField;
}

bool DateTimeDataField::supportsUserFormatting() const
{
    return true;
}

bool DateTimeDataField::hasData(Application::IMeasurementPtr measurement) const
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    return m && m->reading();
}

QVariant DateTimeDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return QVariant();
    Meter::IReadingPtr const reading = m->reading();
    if (!reading)
        return QVariant();
    QDateTime const stamp = reading->timeStamp();
    if (!formatted)
        return stamp;
    // The C locale writes AM and PM whatever the user's language.
    return QLocale::c().toString(stamp, pattern(formatStyle()));
}

bool DateTimeDataField::hasAdvancedSettings() const
{
    return false;
}

QWidget *DateTimeDataField::advancedSettingsWidget()
{
    return nullptr;
}

// MM is the month and mm the minutes. With AP present, hh counts to 12, so 14:05:09 reads 02:05:09
// PM. Styles without a case of their own get the date first, then the time.
QString DateTimeDataField::pattern(Application::MeasurementDataFieldFormat style)
{
    switch (style) {
    case Application::TimeDateFormat:
        return QStringLiteral("hh:mm:ss AP dd/MM/yyyy");
    case Application::DateFormat:
        return QStringLiteral("dd/MM/yyyy");
    case Application::TimeFormat:
        return QStringLiteral("hh:mm:ss AP");
    default:
        return QStringLiteral("dd/MM/yyyy hh:mm:ss AP");
    }
}

} // namespace Pexaro
