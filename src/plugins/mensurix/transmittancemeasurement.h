#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A source reading (nothing in the light path, slot 0) against a sample
// reading (through the sample, slot 1). With two spectral readings the
// measurement presents a computed reading: the sample's spectrum divided
// by the source's, stamped with the sample's time and made again whenever
// a slot changes.
class TransmittanceMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    TransmittanceMeasurement();
    TransmittanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ~TransmittanceMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    // The computed reading, or the last slot's without one.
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
    void onReadingChanged() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    Meter::IReadingPtr m_computed;
};

class TransmittanceMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit TransmittanceMeasurementType(QObject *parent = nullptr);
    ~TransmittanceMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
};

} // namespace Measurements
