#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Application {

// The time stamp of the measurement's reading: a QDateTime, or text in the
// layout of the format style the user picks (DefaultFormat and
// DateTimeFormat "dd/MM/yyyy hh:mm:ss AP", TimeDateFormat, DateFormat,
// TimeFormat), written in the C locale whatever the user's language. Scale
// and format are not used. Both programs show it alike; their field classes
// derive from it under the names their field lists store.
class DateTimeField : public MeasurementDataField
{
    Q_OBJECT

public:
    DateTimeField(int id, QString const &name, QString const &header, QString const &group,
                  double scale, QString const &format, bool showInMenu, bool autoShow,
                  bool visible);
    ~DateTimeField() override;

    MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    using MeasurementDataField::data;
    bool hasAdvancedSettings() const override;
    QWidget *advancedSettingsWidget() override;

    // The text pattern of a format style.
    static QString pattern(MeasurementDataFieldFormat style);
};

} // namespace Application
