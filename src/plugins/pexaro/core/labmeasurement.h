#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/whitereferencedmeasurement.h>

#include <spectrane/colourspaces/lab.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// A sample's CIE 1976 L*a*b* against a reference white (see
// Application::WhiteReferencedMeasurement); a source, where there is one,
// must be a tristimulus reading too.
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
