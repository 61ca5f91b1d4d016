#pragma once

#include <corvane/measurementtypes/seriesmeasurementtype.h>
#include <corvane/model/measurement.h>

namespace Measurements {

// The readings of a display's red, green and blue full-drive patches, in
// that order. It computes nothing of its own and presents no single
// reading.
class ColorGamutMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    ColorGamutMeasurement();
    explicit ColorGamutMeasurement(QList<Meter::IReadingPtr> const &readings);
    ~ColorGamutMeasurement() override;

    // Always empty.
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
};

// Walks the user through the three patches; one full pass makes a
// measurement, then the red patch is current again.
class ColorGamutMeasurementType : public Application::SeriesMeasurementType
{
    Q_OBJECT

public:
    explicit ColorGamutMeasurementType(QObject *parent = nullptr);
    ~ColorGamutMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    bool supportsMultipleMeasurements() const override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;
};

} // namespace Measurements
