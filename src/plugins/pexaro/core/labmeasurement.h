#pragma once

#include <corvane/measurement.h>
#include <corvane/measurementtype.h>

#include <spectrane/colormatchingfunctiontype.h>
#include <spectrane/lab.h>

#include <QHash>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// A sample's CIE 1976 L*a*b* against a reference white: from three spectral
// readings (0 source, 1 reference, 2 sample: the sample's factor against
// the source applied to the reference spectrum, under both standard
// observers), or from the tristimulus values of the reference and the
// sample (reading 0 then plays no part and may be empty).
class LabMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    LabMeasurement();
    LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample);
    LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample);
    ~LabMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    // Recomputes the cached values from the readings.
    void update();
    // Readings of one kind: three spectral ones, or a tristimulus reference
    // and sample (with a tristimulus source or none).
    bool isValid() const override;

    Spectrane::Lab Lab(Spectrane::ColorMatchingFunctionType type) const;
    // A user colour-matching function gives the zero value.
    Spectrane::Lab Lab(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // Another reading against this measurement's source and reference,
    // computed at each call.
    Spectrane::Lab Lab(Meter::IReadingPtr reading, Spectrane::ColorMatchingFunctionType type) const;
    Spectrane::Lab Lab(Meter::IReadingPtr reading,
                       QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    template<typename Observer>
    Spectrane::Lab compute(Meter::IReadingPtr reading, Observer observer) const;

    QHash<int, Spectrane::Lab> m_cache;
};

// Reference and sample by default; illuminated, a spectral source first.
// Slot 0 (the source) is hidden while not illuminated, and the type then
// starts at the reference slot.
class LabMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit LabMeasurementType(QObject *parent = nullptr);
    ~LabMeasurementType() override;

    bool containsMeasurement() const override;
    Application::IMeasurementPtr createMeasurement() override;
    bool supportsIllumination() const override;
    void setIlluminated(bool illuminated) override;
    bool isVisible(int slot) const override;
    // A hidden slot is never made current.
    void setCurrentIndex(int index) override;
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
};

} // namespace Pexaro
