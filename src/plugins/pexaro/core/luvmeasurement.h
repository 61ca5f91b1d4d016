#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/whitereferencedmeasurement.h>

#include <spectrane/colourspaces/luv.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// A sample's CIE 1976 L*u*v* against a reference white (see
// Application::WhiteReferencedMeasurement); a source, where there is one,
// must be a tristimulus reading too.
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
};

// Reference and sample; with the spectral switch on (nothing turns it on
// yet, and it is not saved) a source first.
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

    bool useSpectral() const { return m_useSpectral; }
    // Three slots when on, two when off; every slot is emptied.
    void setUseSpectral(bool on);

    Meter::IReadingPtr source() const;
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);

private:
    bool m_useSpectral = false;
};

} // namespace Pexaro
