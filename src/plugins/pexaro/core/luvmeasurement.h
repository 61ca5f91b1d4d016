#pragma once

#include <corvane/measurement.h>
#include <corvane/measurementtype.h>

#include <spectrane/colormatchingfunctiontype.h>
#include <spectrane/luv.h>

#include <QHash>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// A sample's CIE 1976 L*u*v* against a reference white: from three spectral
// readings (0 source, 1 reference, 2 sample: the sample's factor against
// the source applied to the reference spectrum, under both standard
// observers), or from the tristimulus values of the reference and the
// sample (reading 0 then plays no part and may be empty).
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
    // Recomputes the cached values from the readings.
    void update();
    // Readings of one kind: three spectral ones, or a tristimulus reference
    // and sample (with a tristimulus source or none).
    bool isValid() const override;

    Spectrane::Luv Luv(Spectrane::ColorMatchingFunctionType type) const;
    // A user colour-matching function gives the zero value.
    Spectrane::Luv Luv(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // Another reading against this measurement's source and reference,
    // computed at each call.
    Spectrane::Luv Luv(Meter::IReadingPtr reading, Spectrane::ColorMatchingFunctionType type) const;
    Spectrane::Luv Luv(Meter::IReadingPtr reading,
                       QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    template<typename Observer>
    Spectrane::Luv compute(Meter::IReadingPtr reading, Observer observer) const;

    QHash<int, Spectrane::Luv> m_cache;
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
