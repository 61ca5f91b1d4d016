#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// A transmittance measured with four readings: incident source, correction
// source, correction sample and sample. Its results are those of a
// transmittance of slot 1 against slot 0 (the two correction slots add
// nothing yet); it carries the transmittance's type id. Nothing in the
// program offers it.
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
    // The computed reading (slot 1's spectrum divided by slot 0's), or the
    // last slot's reading without one.
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    bool isSpectral() const;
    // 100 x Y(sample) / Y(source), percent.
    double photometricTransmittance(Spectrane::ColorMatchingFunctionType type) const;
    double
    photometricTransmittance(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // 100 x E(sample) / E(source), percent.
    double radiometricTransmittance() const;
    void update();

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    Meter::IReadingPtr m_computed;
};

// Collects the four readings "Incident Source", "Correction Source",
// "Correction Sample" and "Sample"; its measurement is made from the first
// two.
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

} // namespace Pexaro
