/*
 * Sets up the two-slot absorptance measurement and its type. The constructors all end in the one
 * that takes just a rule, which fixes id, slot count and ratio for the base class; those with
 * readings fill the slots afterwards, when the base is complete.
 */
#include "absorptancemeasurement.h"

namespace Application {
namespace Kinds {

namespace {
// Shared by the measurement and its type, so that both carry the same id.
Application::MeasurementTypeId const absorptanceId = static_cast<Application::MeasurementTypeId>(3);
}

AbsorptanceMeasurement::AbsorptanceMeasurement()
    : AbsorptanceMeasurement(ReadingRule::Any)
{ }

AbsorptanceMeasurement::AbsorptanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample)
    : AbsorptanceMeasurement(ReadingRule::Any, source, sample)
{ }

// The conversion to plain reading pointers selects the other overload; passed on as they are, the
// arguments would match this constructor again.
AbsorptanceMeasurement::AbsorptanceMeasurement(
    QSharedPointer<Colorimeter::ITristimulusReading> source,
    QSharedPointer<Colorimeter::ITristimulusReading> sample)
    : AbsorptanceMeasurement(Meter::IReadingPtr(source), Meter::IReadingPtr(sample))
{ }

AbsorptanceMeasurement::AbsorptanceMeasurement(ReadingRule rule)
    : SourceSampleMeasurement(absorptanceId, 2, Application::ReadingRatio::Absorptance,
                              Quotient::None, rule)
{ }

AbsorptanceMeasurement::AbsorptanceMeasurement(ReadingRule rule, Meter::IReadingPtr source,
                                               Meter::IReadingPtr sample)
    : AbsorptanceMeasurement(rule)
{
    setSource(source);
    setSample(sample);
}

AbsorptanceMeasurement::~AbsorptanceMeasurement() = default;

AbsorptanceMeasurementType::AbsorptanceMeasurementType(QObject *parent)
    : SourceSampleMeasurementType(parent, absorptanceId,
                                  { QStringLiteral("Source"), QStringLiteral("Sample") })
{ }

AbsorptanceMeasurementType::~AbsorptanceMeasurementType() = default;

} // namespace Kinds
} // namespace Application
