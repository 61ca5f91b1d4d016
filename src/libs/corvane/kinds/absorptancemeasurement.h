#pragma once

#include <corvane/kinds/sourcesamplemeasurement.h>
#include <corvane/kinds/sourcesamplemeasurementtype.h>

namespace Colorimeter {
class ITristimulusReading;
}

namespace Application {
namespace Kinds {

// A source reading (slot 0) against a sample reading (slot 1): the part of
// the light the sample absorbs, (source - sample) / source, a fraction.
// Nothing is computed ahead: the results come from the two readings when
// asked.
class AbsorptanceMeasurement : public SourceSampleMeasurement
{
    Q_OBJECT

public:
    AbsorptanceMeasurement();
    AbsorptanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    // The two tristimulus readings, stored as plain readings.
    AbsorptanceMeasurement(QSharedPointer<Colorimeter::ITristimulusReading> source,
                           QSharedPointer<Colorimeter::ITristimulusReading> sample);
    ~AbsorptanceMeasurement() override;

    // (Y(source) - Y(sample)) / Y(source).
    double photometricAbsorptance(Spectrane::ColorMatchingFunctionType type) const
    {
        return photometric(type);
    }
    double photometricAbsorptance(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return photometric(function);
    }
    // (E(source) - E(sample)) / E(source).
    double radiometricAbsorptance() const { return radiometric(); }

protected:
    // A program whose slots take only some readings says so here.
    explicit AbsorptanceMeasurement(ReadingRule rule);
    AbsorptanceMeasurement(ReadingRule rule, Meter::IReadingPtr source, Meter::IReadingPtr sample);
};

class AbsorptanceMeasurementType : public SourceSampleMeasurementType
{
    Q_OBJECT

public:
    explicit AbsorptanceMeasurementType(QObject *parent = nullptr);
    ~AbsorptanceMeasurementType() override;
};

} // namespace Kinds
} // namespace Application
