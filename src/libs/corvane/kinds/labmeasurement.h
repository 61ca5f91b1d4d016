#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/whitereferencedmeasurement.h>

#include <spectrane/colourspaces/lab.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

// A sample's CIE 1976 L*a*b* against a reference white (see
// Application::WhiteReferencedMeasurement); restoring settles the slots.
class LabMeasurement : public Application::WhiteReferencedMeasurement<Spectrane::Lab>
{
    Q_OBJECT

public:
    LabMeasurement();
    LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample);
    LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample);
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

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

protected:
    // A program that asks of a source, where there is one, to be a
    // tristimulus reading for the measurement to be valid says so here.
    explicit LabMeasurement(SourceRule rule);
    LabMeasurement(SourceRule rule, Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample);
};

// Tristimulus mode (flag off): reference white and sample, the spectral
// source slot hidden; spectral mode (flag on, illuminated): source,
// reference and sample, all spectral. The current slot is always a visible
// one, so the first reading in tristimulus mode goes to the reference.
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
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);

protected:
    // An empty measurement of the program's class.
    virtual LabMeasurement *newMeasurement() const = 0;

private:
    LabMeasurement *measurementOf(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                                  Meter::IReadingPtr sample) const;
    void moveToVisibleSlot();
};

} // namespace Kinds
} // namespace Application
