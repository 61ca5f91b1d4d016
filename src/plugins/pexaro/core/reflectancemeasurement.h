#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// A sample reading against a source reading, without a reference in two
// slots (0 source, 1 sample), with a spectral white-point reference in
// three (0 source, 1 reference, 2 sample). With a spectral reference the
// measurement presents a computed reading: (sample / source) x reference,
// stamped with the sample's time.
class ReflectanceMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    ReflectanceMeasurement();
    ReflectanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ReflectanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample,
                           Meter::IReadingPtr reference);
    ~ReflectanceMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    // Grows a two-slot measurement to three, the former sample moving on.
    void setReference(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    Meter::IReadingPtr reference() const;
    bool hasReference() const;
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    bool isSpectral() const;
    double photometricReflectance(Spectrane::ColorMatchingFunctionType type) const;
    double photometricReflectance(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double radiometricReflectance() const;
    void update();
    void onReadingChanged() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    Meter::IReadingPtr m_computed;
};

class ReflectanceMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit ReflectanceMeasurementType(QObject *parent = nullptr);
    ~ReflectanceMeasurementType() override;

    bool containsMeasurement() const override;
    Application::IMeasurementPtr createMeasurement() override;
    bool supportsIllumination() const override;
    void setIlluminated(bool illuminated) override;
    bool isVisible(int slot) const override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;
    bool isValidReading(Meter::IReadingPtr reading, QString &message) override;
    using Application::MeasurementType::isValidReading;

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    Meter::IReadingPtr reference() const;
    void setSource(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
};

} // namespace Pexaro
