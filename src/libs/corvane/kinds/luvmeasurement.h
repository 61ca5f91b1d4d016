#pragma once

#include <corvane/kinds/whitereferencedkind.h>
#include <corvane/kinds/whitereferencedmeasurementtype.h>

#include <spectrane/colourspaces/luv.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <atomic>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

Application::MeasurementTypeId const luvMeasurementTypeId
    = static_cast<Application::MeasurementTypeId>(7);

// A sample's CIE 1976 L*u*v* against a reference white (see
// Application::WhiteReferencedMeasurement); restoring settles the slots.
class LuvMeasurement : public WhiteReferencedKind<Spectrane::Luv, luvMeasurementTypeId>
{
    Q_OBJECT

public:
    using WhiteReferencedKind::WhiteReferencedKind;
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
};

// Tristimulus mode (the default): reference white and sample in two slots;
// spectral mode: source, reference and sample in three. Every reading must
// be a full tristimulus value in both modes. The mode is not saved.
class LuvMeasurementType : public WhiteReferencedMeasurementType
{
    Q_OBJECT

public:
    explicit LuvMeasurementType(QObject *parent = nullptr);
    ~LuvMeasurementType() override;

    bool isValidReading(Meter::IReadingPtr reading, QString &message) override;
    using Application::MeasurementType::isValidReading;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    bool useSpectral() const;
    // Switching empties every slot; a current slot beyond the new count
    // returns to slot 0.
    void setUseSpectral(bool on);

protected:
    // An empty measurement of the program's class.
    virtual LuvMeasurement *newMeasurement() const = 0;

private:
    bool needsSource() const override { return useSpectral(); }
    bool hasSourceSlot() const override { return useSpectral(); }
    Application::IMeasurementPtr measurementOf(Meter::IReadingPtr source,
                                               Meter::IReadingPtr reference,
                                               Meter::IReadingPtr sample) const override;
    void resizeSlots(int count);

    std::atomic<bool> m_useSpectral { false };
};

} // namespace Kinds
} // namespace Application
