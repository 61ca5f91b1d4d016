#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Pexaro {

// The time stamp of the measurement's last reading, as a date and time or
// as text in the layout the user picks: "Default" and "Date/Time"
// dd/MM/yyyy hh:mm:ss AP, "Time/Date", "Date" or "Time".
class DateTimeDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    DateTimeDataField(int id, QString const &name, QString const &title, QString const &group,
                      double scale, QString const &format, bool showInMenu, bool autoShow,
                      bool visible);

    Application::MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool hasAdvancedSettings() const override;
    QWidget *advancedSettingsWidget() override;

    // The text pattern of a format style.
    static QString pattern(Application::MeasurementDataFieldFormat style);
};

} // namespace Pexaro
