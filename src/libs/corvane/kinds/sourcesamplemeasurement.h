#pragma once

#include <corvane/kinds/readingpairmeasurement.h>
#include <corvane/model/readingresults.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {
namespace Kinds {

// A sample reading against the source that lights it (slots 0 and 1): the
// kind's ratio of the two, photometric from their luminances Y and
// radiometric from the integrated energies of their spectra, worked out
// when asked. A kind that presents the quotient of the spectra (with two
// spectral readings: the sample's divided by the source's, stamped with the
// sample's time) makes it again whenever a slot changes.
class SourceSampleMeasurement : public ReadingPairMeasurement
{
    Q_OBJECT

public:
    enum class Quotient { None, Presented };

    ~SourceSampleMeasurement() override;

    void setSource(Meter::IReadingPtr reading) { setFirst(reading); }
    void setSample(Meter::IReadingPtr reading) { setSecond(reading); }
    Meter::IReadingPtr source() const { return first(); }
    Meter::IReadingPtr sample() const { return second(); }
    // The quotient where the kind presents one, or the last slot's reading.
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    bool isSpectral() const;
    // Makes the presented quotient again.
    void update();
    void onReadingChanged() override;

protected:
    SourceSampleMeasurement(MeasurementTypeId id, int slotCount, ReadingRatio ratio,
                            Quotient quotient, ReadingRule rule = ReadingRule::Any);

    double photometric(Spectrane::ColorMatchingFunctionType type) const;
    double photometric(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double radiometric() const;
    void restored() override;

private:
    ReadingRatio const m_ratio;
    Quotient const m_quotient;
    Meter::IReadingPtr m_computed;
};

} // namespace Kinds
} // namespace Application
