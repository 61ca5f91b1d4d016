#pragma once

#include <corvane/kinds/readingpairmeasurement.h>
#include <corvane/kinds/readingpairmeasurementtype.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

// A display or target read in its dark state (slot 0) and its light state
// (slot 1): contrast ratio, raster modulation and depth of modulation of
// the two luminances, computed when asked.
class ContrastMeasurement : public ReadingPairMeasurement
{
    Q_OBJECT

public:
    ContrastMeasurement();
    ContrastMeasurement(Meter::IReadingPtr dark, Meter::IReadingPtr light);
    ~ContrastMeasurement() override;

    void setDark(Meter::IReadingPtr reading) { setFirst(reading); }
    void setLight(Meter::IReadingPtr reading) { setSecond(reading); }
    Meter::IReadingPtr dark() const { return first(); }
    Meter::IReadingPtr light() const { return second(); }
    // Y(light) / Y(dark); 0 when Y(dark) is 0.
    double contrastRatio(Spectrane::ColorMatchingFunctionType type) const;
    double contrastRatio(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // (Y(light) - Y(dark)) / Y(light) x 100; 0 when Y(light) is 0.
    double rasterModulation(Spectrane::ColorMatchingFunctionType type) const;
    double rasterModulation(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    // (Y(light) - Y(dark)) / (Y(light) + Y(dark)) x 100; 0 when the sum is 0.
    double depthOfModulation(Spectrane::ColorMatchingFunctionType type) const;
    double depthOfModulation(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
};

// "Dark" first, then "Light".
class ContrastMeasurementType : public ReadingPairMeasurementType
{
    Q_OBJECT

public:
    explicit ContrastMeasurementType(QObject *parent = nullptr);
    ~ContrastMeasurementType() override;

    Meter::IReadingPtr dark() const { return MeasurementType::reading(0); }
    Meter::IReadingPtr light() const { return MeasurementType::reading(1); }
    void setDark(Meter::IReadingPtr reading) { setReading(0, reading); }
    void setLight(Meter::IReadingPtr reading) { setReading(1, reading); }
};

} // namespace Kinds
} // namespace Application
