#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Colorimeter {
class ITristimulusReading;
}
namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A source reading (slot 0) against a sample reading (slot 1): the part of the light the sample
// absorbs, (source - sample) / source, a fraction. Nothing is computed ahead: the results come from
// the two readings when asked.
class AbsorptanceMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    AbsorptanceMeasurement();
    AbsorptanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    // The two tristimulus readings, stored as plain readings.
    AbsorptanceMeasurement(QSharedPointer<Colorimeter::ITristimulusReading> source,
                           QSharedPointer<Colorimeter::ITristimulusReading> sample);
    ~AbsorptanceMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    bool isSpectral() const;
    double photometricAbsorptance(Spectrane::ColorMatchingFunctionType type) const;
    double photometricAbsorptance(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double radiometricAbsorptance() const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
};

class AbsorptanceMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit AbsorptanceMeasurementType(QObject *parent = nullptr);
    ~AbsorptanceMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
};

} // namespace Measurements
