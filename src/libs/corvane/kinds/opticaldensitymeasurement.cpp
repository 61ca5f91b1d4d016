/*
 * Binds the shared source-and-sample classes to optical density: measurement and capture type pass
 * the same id, and the base works out the ratio. A source of 100 against a sample of 10 gives
 * log10(10) = 1.
 */
#include "opticaldensitymeasurement.h"

namespace Application {
namespace Kinds {

namespace {
Application::MeasurementTypeId const opticalDensityId
    = static_cast<Application::MeasurementTypeId>(4);
}

OpticalDensityMeasurement::OpticalDensityMeasurement()
    : SourceSampleMeasurement(opticalDensityId, 2, Application::ReadingRatio::OpticalDensity,
                              Quotient::None)
{ }

// Delegates first, so the base has its id and ratio before the two setters run.
OpticalDensityMeasurement::OpticalDensityMeasurement(Meter::IReadingPtr source,
                                                     Meter::IReadingPtr sample)
    : OpticalDensityMeasurement()
{
    setSource(source);
    setSample(sample);
}

OpticalDensityMeasurement::~OpticalDensityMeasurement() = default;

OpticalDensityMeasurementType::OpticalDensityMeasurementType(QObject *parent)
    : SourceSampleMeasurementType(parent, opticalDensityId,
                                  { QStringLiteral("Source"), QStringLiteral("Sample") })
{ }

OpticalDensityMeasurementType::~OpticalDensityMeasurementType() = default;

} // namespace Kinds
} // namespace Application
