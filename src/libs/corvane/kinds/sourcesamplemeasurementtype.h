#pragma once

#include <corvane/kinds/readingpairmeasurementtype.h>

namespace Application {
namespace Kinds {

// The capture of a sample against its source: the source in slot 0, the
// sample in slot 1, each stored through the base's rule of readings.
class SourceSampleMeasurementType : public ReadingPairMeasurementType
{
    Q_OBJECT

public:
    ~SourceSampleMeasurementType() override;

    Meter::IReadingPtr source() const { return MeasurementType::reading(0); }
    Meter::IReadingPtr sample() const { return MeasurementType::reading(1); }
    void setSource(Meter::IReadingPtr reading) { setReading(0, reading); }
    void setSample(Meter::IReadingPtr reading) { setReading(1, reading); }

protected:
    using ReadingPairMeasurementType::ReadingPairMeasurementType;
};

} // namespace Kinds
} // namespace Application
