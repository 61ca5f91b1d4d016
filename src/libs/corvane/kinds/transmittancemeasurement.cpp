/*
 * Fixes what the general source-and-sample classes leave open: two slots, the Transmittance ratio,
 * a presented quotient and the slot names.
 */
#include "transmittancemeasurement.h"

namespace Application {
namespace Kinds {

namespace {
// Shared by the measurement and its type, so that both carry the same id.
Application::MeasurementTypeId const transmittanceId
    = static_cast<Application::MeasurementTypeId>(1);
}

TransmittanceMeasurement::TransmittanceMeasurement()
    : SourceSampleMeasurement(transmittanceId, 2, Application::ReadingRatio::Transmittance,
                              Quotient::Presented)
{ }

TransmittanceMeasurement::TransmittanceMeasurement(Meter::IReadingPtr source,
                                                   Meter::IReadingPtr sample)
    : TransmittanceMeasurement()
{
    // The delegated constructor has already given the base its slot count of 2 before these calls
    // fill slots 0 and 1.
    setSource(source);
    setSample(sample);
}

TransmittanceMeasurement::~TransmittanceMeasurement() = default;

TransmittanceMeasurementType::TransmittanceMeasurementType(QObject *parent)
    : SourceSampleMeasurementType(parent, transmittanceId,
                                  { QStringLiteral("Source"), QStringLiteral("Sample") })
{ }

TransmittanceMeasurementType::~TransmittanceMeasurementType() = default;

} // namespace Kinds
} // namespace Application
