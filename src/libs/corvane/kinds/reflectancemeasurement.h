#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

// A sample reading against a source reading: without a reference in two
// slots (0 source, 1 sample), with a white-point reference in three (0
// source, 1 reference, 2 sample); the sample is always the last slot. With
// a spectral reference the measurement presents a computed reading,
// (sample / source) x reference, stamped with the sample's time and made
// again whenever a slot changes.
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
    // Into the last slot; nothing with fewer than two slots.
    void setSample(Meter::IReadingPtr reading);
    // Grows a two-slot measurement to three, the sample moving on to slot 2.
    void setReference(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr sample() const;
    Meter::IReadingPtr reference() const;
    // Three slots, slot 1 holding a spectral reading.
    bool hasReference() const;
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    bool isSpectral() const;
    // 100 x sample / source, percent; 0 while slot 1 of three holds a reading.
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
    bool referenceBlocksResults() const;

    Meter::IReadingPtr m_computed;
};

// Tristimulus mode (flag off): source and sample, the reference slot hidden
// and skipped. Spectral mode (flag on, illuminated): source, spectral white
// reference and sample, all spectral.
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
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);

protected:
    // An empty measurement of the program's class.
    virtual ReflectanceMeasurement *newMeasurement() const = 0;
};

} // namespace Kinds
} // namespace Application
