#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/whitereferencedmeasurement.h>

#include <spectrane/colourspaces/luv.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <atomic>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

// A sample's CIE 1976 L*u*v* against a reference white (see
// Application::WhiteReferencedMeasurement); restoring settles the slots.
class LuvMeasurement : public Application::WhiteReferencedMeasurement<Spectrane::Luv>
{
    Q_OBJECT

public:
    LuvMeasurement();
    LuvMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample);
    LuvMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample);
    ~LuvMeasurement() override;

    Spectrane::Luv Luv(Spectrane::ColorMatchingFunctionType type) const { return value(type); }
    Spectrane::Luv Luv(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return value(function);
    }
    Spectrane::Luv Luv(Meter::IReadingPtr reading, Spectrane::ColorMatchingFunctionType type) const
    {
        return valueOf(reading, type);
    }
    Spectrane::Luv Luv(Meter::IReadingPtr reading,
                       QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return valueOf(reading, function);
    }

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

protected:
    // A program that asks of a source, where there is one, to be a
    // tristimulus reading for the measurement to be valid says so here.
    explicit LuvMeasurement(SourceRule rule);
    LuvMeasurement(SourceRule rule, Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample);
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

protected:
    // An empty measurement of the program's class.
    virtual LuvMeasurement *newMeasurement() const = 0;

private:
    LuvMeasurement *measurementOf(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                                  Meter::IReadingPtr sample) const;
    void resizeSlots(int count);

    std::atomic<bool> m_useSpectral { false };
};

} // namespace Kinds
} // namespace Application
