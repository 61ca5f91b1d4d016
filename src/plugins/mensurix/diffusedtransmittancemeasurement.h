#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A transmittance measurement with four slots, of which only the first two
// (incident source, correction source) are filled and used: its results and
// its computed reading are those of a transmittance of slot 1 against
// slot 0. It carries the transmittance's type id.
class DiffusedTransmittanceMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    DiffusedTransmittanceMeasurement();
    DiffusedTransmittanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ~DiffusedTransmittanceMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    // The computed reading, or the last slot's (slot 3) without one.
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    bool isSpectral() const;
    double photometricTransmittance(Spectrane::ColorMatchingFunctionType type) const;
    double
    photometricTransmittance(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double radiometricTransmittance() const;
    void update();
    void onReadingChanged() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    Meter::IReadingPtr m_computed;
};

// Collects four readings: "Incident Source", "Correction Source",
// "Correction Sample" and "Sample"; all four are needed before a
// measurement is made, which is built from the first two.
class DiffusedTransmittanceMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit DiffusedTransmittanceMeasurementType(QObject *parent = nullptr);
    ~DiffusedTransmittanceMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
};

} // namespace Measurements
