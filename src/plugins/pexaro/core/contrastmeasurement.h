/*
 * Pairs a dark reading with a light one and exposes three figures worked out from the two, each
 * for a standard colour matching function type or a supplied function object.
 * ContrastMeasurementType has setters for the same two readings and a createMeasurement override
 * for making measurements. Neither class declares a data member of its own, so the readings are
 * kept outside the declarations here. Q_OBJECT is needed on the measurement because the contrast
 * field recognises it with Qt's object cast.
 */
#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
class Tristimulus;
} // namespace Spectrane

namespace Pexaro {

// A light reading against a dark reading (a display's white and black):
// contrast ratio, raster modulation and depth of modulation.
class ContrastMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    ContrastMeasurement();
    // Dark comes first. Both arguments have the same type, so the compiler accepts a swapped pair
    // without complaint.
    ContrastMeasurement(Meter::IReadingPtr dark, Meter::IReadingPtr light);
    ~ContrastMeasurement() override;

    void setDark(Meter::IReadingPtr reading);
    void setLight(Meter::IReadingPtr reading);
    Meter::IReadingPtr dark() const;
    Meter::IReadingPtr light() const;
    double contrastRatio(Spectrane::ColorMatchingFunctionType type) const;
    double contrastRatio(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double rasterModulation(Spectrane::ColorMatchingFunctionType type) const;
    double rasterModulation(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double depthOfModulation(Spectrane::ColorMatchingFunctionType type) const;
    double depthOfModulation(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
};

class ContrastMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit ContrastMeasurementType(QObject *parent = nullptr);
    ~ContrastMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    // This override alone would hide the inherited overloads of the same name, hence the using
    // declaration that follows.
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    Meter::IReadingPtr dark() const;
    Meter::IReadingPtr light() const;
    void setDark(Meter::IReadingPtr reading);
    void setLight(Meter::IReadingPtr reading);
};

} // namespace Pexaro
