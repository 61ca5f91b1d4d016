#pragma once

#include <corvane/kinds/temporalfield.h>
#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementdatafield.h>

#include <spectrane/temporal/idigitalfilter.h>

namespace Pexaro {

namespace Internal {
// The flicker settings a temporal field computes with.
struct FlickerSettings
{
    Spectrane::DigitalFilterPtr filter;
    bool overrideFrequency = false;
    double maximumFrequency = 120.0;
};
} // namespace Internal

// A quantity of the measurement's light-level series, filtered and analysed
// with the workspace's flicker settings: sampling, flicker metrics,
// stroboscopic-effect figures, DC level and the samples' photometric
// quantity (empty for a kind it does not name); a value that is not finite
// is given as it is.
class TemporalDataField : public Application::TemporalField
{
    Q_OBJECT

public:
    TemporalDataField(TemporalDataType type, int id, QString const &name, QString const &title,
                      QString const &group, double scale, QString const &format, bool showInMenu,
                      bool autoShow, bool visible);
};

// Nothing creates it.
class SpectralMeasurementDataField
{
public:
    SpectralMeasurementDataField() = default;
};

// The sampling and flicker quantities as plain numbers for the trend chart.
class TemporalChartField : public Application::MeasurementChartField
{
    Q_OBJECT

public:
    using TemporalDataType = TemporalDataField::TemporalDataType;

    TemporalChartField(TemporalDataType type, int id, QString const &name, QString const &text,
                       double scale, QString const &format, bool visible);

    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement) const override;

    void setFilter(Spectrane::DigitalFilterPtr filter);
    void setMaximumFlickerSearchFrequency(double frequency);
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);

private:
    TemporalDataType m_type;
    Internal::FlickerSettings m_settings;
};

// Luminance, illuminance, luminous intensity or luminous flux (CIE 1931) of
// a colorimeter reading taken in the matching accessory mode.
class PhotometricQuantityChartField : public Application::MeasurementChartField
{
    Q_OBJECT

public:
    PhotometricQuantityChartField(int photometricType, int id, QString const &name,
                                  QString const &text, double scale, QString const &format,
                                  bool visible);

    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement) const override;

private:
    int m_type;
};

} // namespace Pexaro
