#pragma once

#include <corvane/kinds/whitereferencedkind.h>
#include <corvane/kinds/whitereferencedmeasurementtype.h>

#include <spectrane/colourspaces/lab.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

Application::MeasurementTypeId const labMeasurementTypeId
    = static_cast<Application::MeasurementTypeId>(6);

// A sample's CIE 1976 L*a*b* against a reference white (see
// Application::WhiteReferencedMeasurement); restoring settles the slots.
class LabMeasurement : public WhiteReferencedKind<Spectrane::Lab, labMeasurementTypeId>
{
    Q_OBJECT

public:
    using WhiteReferencedKind::WhiteReferencedKind;
    ~LabMeasurement() override;

    Spectrane::Lab Lab(Spectrane::ColorMatchingFunctionType type) const { return value(type); }
    Spectrane::Lab Lab(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return value(function);
    }
    Spectrane::Lab Lab(Meter::IReadingPtr reading, Spectrane::ColorMatchingFunctionType type) const
    {
        return valueOf(reading, type);
    }
    Spectrane::Lab Lab(Meter::IReadingPtr reading,
                       QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return valueOf(reading, function);
    }
};

// Tristimulus mode (flag off): reference white and sample, the spectral
// source slot hidden; spectral mode (flag on, illuminated): source,
// reference and sample, all spectral. The current slot is always a visible
// one, so the first reading in tristimulus mode goes to the reference.
class LabMeasurementType : public WhiteReferencedMeasurementType
{
    Q_OBJECT

public:
    explicit LabMeasurementType(QObject *parent = nullptr);
    ~LabMeasurementType() override;

    bool containsMeasurement() const override;
    bool supportsIllumination() const override;
    void setIlluminated(bool illuminated) override;
    bool isVisible(int slot) const override;
    // A hidden slot is never made current.
    void setCurrentIndex(int index) override;
    bool isValidReading(Meter::IReadingPtr reading, QString &message) override;
    using Application::MeasurementType::isValidReading;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

protected:
    // An empty measurement of the program's class.
    virtual LabMeasurement *newMeasurement() const = 0;

private:
    bool needsSource() const override { return isIlluminated(); }
    bool hasSourceSlot() const override { return true; }
    Application::IMeasurementPtr measurementOf(Meter::IReadingPtr source,
                                               Meter::IReadingPtr reference,
                                               Meter::IReadingPtr sample) const override;
    void moveToVisibleSlot();
};

} // namespace Kinds
} // namespace Application
