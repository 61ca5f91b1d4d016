#pragma once

#include <corvane/kinds/temporalkinds.h>
#include <corvane/model/measurementchartfield.h>

#include <spectrane/temporal/idigitalfilter.h>

#include <memory>

namespace Measurements {

namespace Internal {
struct FlickerSettings;
}

// The sampling and flicker quantities of the temporal data field as plain
// numbers, one point per measurement, for trend charts: kinds 0, 1 and 7 to
// 15 as doubles times the scale, kind 2 the number of samples.
class TemporalChartField : public Application::MeasurementChartField,
                           public Application::TemporalKinds
{
    Q_OBJECT

public:
    TemporalChartField(TemporalDataType type, int id, QString const &name, QString const &header,
                       double scale, QString const &format, bool visible);
    ~TemporalChartField() override;

    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement) const override;

    void setFilter(Spectrane::DigitalFilterPtr filter);
    void setMaximumFlickerSearchFrequency(double frequency);
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);

private:
    TemporalDataType m_type;
    std::unique_ptr<Internal::FlickerSettings> m_settings;
};

} // namespace Measurements
