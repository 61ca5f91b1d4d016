/*
 * Shows when a measurement's reading was taken, either as a raw QDateTime or as text. data()
 * fetches the reading, returns an empty value if there is none, and otherwise passes the time
 * stamp through the pattern that layout() picks for the current format style. Only the text
 * depends on that style.
 */
#include "datetimedatafield.h"

#include "internal/kinddata.h"

#include <QDateTime>
#include <QLocale>

namespace Measurements {

namespace {

// Case matters in these patterns: MM is the month and mm the minutes. With AP present, hh counts
// from 01 to 12, so 14:05:09 becomes "02:05:09 PM".
QString layout(Application::MeasurementDataFieldFormat style)
{
    switch (style) {
    case Application::TimeFormat:
        return QStringLiteral("hh:mm:ss AP");
    case Application::DateFormat:
        return QStringLiteral("dd/MM/yyyy");
    case Application::TimeDateFormat:
        return QStringLiteral("hh:mm:ss AP dd/MM/yyyy");
    // Styles without a case of their own, numeric ones included, get the full date and time.
    default:
        return QStringLiteral("dd/MM/yyyy hh:mm:ss AP");
    }
}

} // namespace

DateTimeDataField::DateTimeDataField(int id, QString const &name, QString const &header,
                                     QString const &group, double scale, QString const &format,
                                     bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

DateTimeDataField::~DateTimeDataField() = default;

Application::MeasurementDataFieldType DateTimeDataField::type() const
{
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
    Meter::IReadingPtr const reading = m ? m->reading() : Meter::IReadingPtr();
    if (!reading)
        return QVariant();
    QDateTime const stamp = reading->timeStamp();
    if (!formatted)
        return stamp;
    // Qt 5's QDateTime::toString() names AM and PM in the system's language.
    return QLocale::c().toString(stamp, layout(formatStyle()));
}

bool DateTimeDataField::hasAdvancedSettings() const
{
    return false;
}

// Null agrees with hasAdvancedSettings() returning false; the two must change together.
QWidget *DateTimeDataField::advancedSettingsWidget()
{
    return nullptr;
}

} // namespace Measurements
