#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A display or target read in its dark state (slot 0) and its light state
// (slot 1): contrast ratio, raster modulation and depth of modulation of
// the two luminances, computed when asked.
class ContrastMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    ContrastMeasurement();
    ContrastMeasurement(Meter::IReadingPtr dark, Meter::IReadingPtr light);
    ~ContrastMeasurement() override;

    void setDark(Meter::IReadingPtr reading);
    void setLight(Meter::IReadingPtr reading);
    Meter::IReadingPtr dark() const;
    Meter::IReadingPtr light() const;
    // Y(light) / Y(dark); 0 when Y(dark) is 0.
    double contrastRatio(Spectrane::ColorMatchingFunctionType type) const;
    double contrastRatio(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // (Y(light) - Y(dark)) / Y(light) x 100; 0 when Y(light) is 0.
    double rasterModulation(Spectrane::ColorMatchingFunctionType type) const;
    double rasterModulation(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // (Y(light) - Y(dark)) / (Y(light) + Y(dark)) x 100; 0 when the sum is 0.
    double depthOfModulation(Spectrane::ColorMatchingFunctionType type) const;
    double depthOfModulation(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
};

// "Dark" first, then "Light".
class ContrastMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit ContrastMeasurementType(QObject *parent = nullptr);
    ~ContrastMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    Meter::IReadingPtr dark() const;
    Meter::IReadingPtr light() const;
    void setDark(Meter::IReadingPtr reading);
    void setLight(Meter::IReadingPtr reading);
};

} // namespace Measurements
