#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// The time stamp of the measurement's reading: a QDateTime, or text in the
// layout of the format style ("dd/MM/yyyy hh:mm:ss AP" by default), written
// in the C locale whatever the user's language. Scale and format are not
// used.
class DateTimeDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    DateTimeDataField(int id, QString const &name, QString const &header, QString const &group,
                      double scale, QString const &format, bool showInMenu, bool autoShow,
                      bool visible);
    ~DateTimeDataField() override;

    Application::MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool hasAdvancedSettings() const override;
    QWidget *advancedSettingsWidget() override;
};

} // namespace Measurements
