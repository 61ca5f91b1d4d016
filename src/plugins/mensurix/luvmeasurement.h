#pragma once

#include <corvane/measurement.h>
#include <corvane/measurementtype.h>

#include <spectrane/colormatchingfunctiontype.h>
#include <spectrane/luv.h>

#include <QHash>

#include <atomic>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A sample's CIE 1976 L*u*v* against a reference white, in three slots (0
// source, 1 reference, 2 sample): from three spectral readings (the
// sample's factor against the source applied to the reference spectrum,
// under both standard observers), or from the CIE 1931 values of reference
// and sample (slot 0 then plays no part and may be empty). The results are
// computed by update(), which keeps only what the current readings give.
class LuvMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    LuvMeasurement();
    LuvMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample);
    LuvMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample);
    ~LuvMeasurement() override;

    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    void update();
    // Three spectral readings, or a tristimulus reference and sample.
    bool isValid() const override;

    // The result for the observer; all zero when none was computed.
    Spectrane::Luv Luv(Spectrane::ColorMatchingFunctionType type) const;
    // A user colour-matching function keeps no result: all zero.
    Spectrane::Luv Luv(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // Another reading against this measurement's source and reference,
    // computed at each call.
    Spectrane::Luv Luv(Meter::IReadingPtr reading, Spectrane::ColorMatchingFunctionType type) const;
    Spectrane::Luv Luv(Meter::IReadingPtr reading,
                       QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    QHash<int, Spectrane::Luv> m_results;
};

// Tristimulus mode (the default): reference white and sample in two slots;
// spectral mode: source, reference and sample in three. Every reading must
// be a full tristimulus value in both modes. The mode is not saved.
class LuvMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit LuvMeasurementType(QObject *parent = nullptr);
    ~LuvMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;
    bool isValidReading(Meter::IReadingPtr reading, QString &message) override;
    using Application::MeasurementType::isValidReading;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    bool useSpectral() const;
    // Switching empties every slot; a current slot beyond the new count
    // returns to slot 0.
    void setUseSpectral(bool on);

    // Empty in tristimulus mode, where setSource does nothing.
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);

private:
    void resizeSlots(int count);

    std::atomic<bool> m_useSpectral { false };
};

} // namespace Measurements
