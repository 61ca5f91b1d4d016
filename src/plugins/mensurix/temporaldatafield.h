#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/temporal/idigitalfilter.h>

#include <memory>

namespace Measurements {

namespace Internal {
struct FlickerSettings;
}

// A sampling or flicker quantity of the measurement's light-level series,
// filtered and analysed with the field's filter and flicker-search
// settings; the photometric kind of the series as text. A failed flicker
// analysis colours the flicker metrics (kinds 9 to 15) red.
class TemporalDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum TemporalDataType : int {
        SamplingInterval = 0,
        SamplingRate = 1,
        SampleCount = 2,
        FlickerFrequency = 7,
        FlickerLevel = 8,
        PercentFlicker = 9,
        FlickerIndex = 10,
        FlickerModulationAmplitude = 11,
        StroboscopicEffectDetection = 12,
        StroboscopicBorderlineFrequency = 13,
        StroboscopicEffectAcceptability = 14,
        MaximumPercentFlicker = 15,
        PhotometricQuantity = 16,
        FlickerDCLevel = 17,
        TotalFrequencyAmplitude = 18
    };

    TemporalDataField(TemporalDataType type, int id, QString const &name, QString const &header,
                      QString const &group, double scale, QString const &format, bool showInMenu,
                      bool autoShow, bool visible);
    ~TemporalDataField() override;

    // Only the kinds whose text follows the style: 8, 17 and 18.
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
    QColor color(Application::IMeasurementPtr measurement) const override;

    // Stored as they are; the next call uses them.
    void setFilter(Spectrane::DigitalFilterPtr filter);
    void setMaximumFlickerSearchFrequency(double frequency);
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);

private:
    TemporalDataType m_type;
    std::unique_ptr<Internal::FlickerSettings> m_settings;
};

} // namespace Measurements
