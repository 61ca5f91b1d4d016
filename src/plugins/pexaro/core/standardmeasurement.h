#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

namespace Pexaro {

// One reading, one measurement: the default measurement type, and the
// workspace's wrapper of every reading added outside a type.
class StandardMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    StandardMeasurement();
    explicit StandardMeasurement(Meter::IReadingPtr const &reading);
    ~StandardMeasurement() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
};

// Takes any reading (tristimulus, spectral or temporal); captures may
// repeat on the timer and use every linked meter.
class StandardMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit StandardMeasurementType(QObject *parent = nullptr);
    ~StandardMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    bool canRepeatCapture() const override;
    bool supportsLinkedMeters() const override;
    int measurementCount() const override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;
    bool isValidReading(Meter::IReadingPtr reading, QString &message) override;
    using Application::MeasurementType::isValidReading;

    Meter::IReadingPtr sample() const;
    void setSample(Meter::IReadingPtr reading);
};

} // namespace Pexaro
