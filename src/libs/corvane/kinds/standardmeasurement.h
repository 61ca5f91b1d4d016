#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

namespace Application {
namespace Kinds {

// One reading, one measurement; all its results are those that
// Application::Measurement derives from that reading. The measuring
// workspace and the calibration programs each derive their own class of it,
// under which their archives store it.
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

// Takes any reading (tristimulus, spectral, temporal or other) and makes a
// measurement of it at once; captures repeat on the timer and read every
// linked meter. Each program's class of it makes the measurement of its own
// class (newMeasurement()).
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

protected:
    // An empty measurement of the program's class.
    virtual StandardMeasurement *newMeasurement() const = 0;
};

} // namespace Kinds
} // namespace Application
