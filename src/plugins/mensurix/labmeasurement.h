#pragma once

#include <corvane/measurement.h>
#include <corvane/measurementtype.h>

#include <spectrane/colormatchingfunctiontype.h>
#include <spectrane/lab.h>

#include <QHash>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Measurements {

// A sample's CIE 1976 L*a*b* against a reference white, in three slots (0
// source, 1 reference, 2 sample): from three spectral readings (the
// sample's factor against the source applied to the reference spectrum,
// under both standard observers), or from the CIE 1931 values of reference
// and sample (slot 0 then plays no part and may be empty). The results are
// computed by update(), which keeps only what the current readings give.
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
    void update();
    // Three spectral readings, or a tristimulus reference and sample.
    bool isValid() const override;

    // The result for the observer; all zero when none was computed.
    Spectrane::Lab Lab(Spectrane::ColorMatchingFunctionType type) const;
    // A user colour-matching function keeps no result: all zero.
    Spectrane::Lab Lab(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // Another reading against this measurement's source and reference,
    // computed at each call.
    Spectrane::Lab Lab(Meter::IReadingPtr reading, Spectrane::ColorMatchingFunctionType type) const;
    Spectrane::Lab Lab(Meter::IReadingPtr reading,
                       QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    QHash<int, Spectrane::Lab> m_results;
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

private:
    void moveToVisibleSlot();
};

} // namespace Measurements
