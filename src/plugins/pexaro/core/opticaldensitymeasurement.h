/*
 * Declares a measurement with two reading slots, source and sample, and the measurement type that
 * creates it. The densities are queries over the two held readings and take no reading of their
 * own, so both slots have to be filled first. The type exposes the same two slots, and the
 * measurement saves and loads itself through a string-keyed map.
 */
#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
// Used here only as a template argument, so a declaration is enough; callers that create or
// dereference one need the full header.
class ColorMatchingFunction;
class Tristimulus;
} // namespace Spectrane

namespace Pexaro {

// A source reading against a sample reading: the decimal logarithm of
// source over sample, from luminance and from integrated spectral energy.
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
    // The slot order sets the sign: 50 against 5 gives 1, 5 against 50 gives -1, and equal
    // readings give 0.
    double photometricOpticalDensity(Spectrane::ColorMatchingFunctionType type) const;
    double
    photometricOpticalDensity(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double radiometricOpticalDensity() const;

    // Keys written here must stay the ones deserialize() looks up, or saved measurements lose
    // their readings.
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

} // namespace Pexaro
