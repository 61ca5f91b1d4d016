#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A source reading (slot 0) against a sample reading (slot 1): the decimal logarithm of source /
// sample (a zero sample gives positive infinity). Nothing is computed ahead: the results come from
// the two readings when asked.
class OpticalDensityMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    OpticalDensityMeasurement();
    OpticalDensityMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ~OpticalDensityMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    bool isSpectral() const;
    double photometricOpticalDensity(Spectrane::ColorMatchingFunctionType type) const;
    double
    photometricOpticalDensity(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double radiometricOpticalDensity() const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
};

class OpticalDensityMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit OpticalDensityMeasurementType(QObject *parent = nullptr);
    ~OpticalDensityMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
};

} // namespace Measurements
