/*
 * Sets up a transmittance measurement with four slots and the type that collects its readings. The
 * two carry different ids, 1 and 8, so comparing ids does not match one with the other.
 */
#include "diffusedtransmittancemeasurement.h"

namespace Application {
namespace Kinds {

namespace {
// The measurement carries the transmittance's id, the type its own.
Application::MeasurementTypeId const diffusedMeasurementId
    = static_cast<Application::MeasurementTypeId>(1);
Application::MeasurementTypeId const diffusedTypeId
    = static_cast<Application::MeasurementTypeId>(8);
} // namespace

DiffusedTransmittanceMeasurement::DiffusedTransmittanceMeasurement()
    : SourceSampleMeasurement(diffusedMeasurementId, 4, Application::ReadingRatio::Transmittance,
                              Quotient::Presented)
{ }

// The sample given here goes to slot 1, which the type labels "Correction Source", and not to the
// last slot, labelled "Sample".
DiffusedTransmittanceMeasurement::DiffusedTransmittanceMeasurement(Meter::IReadingPtr source,
                                                                   Meter::IReadingPtr sample)
    : DiffusedTransmittanceMeasurement()
{
    setSource(source);
    setSample(sample);
}

DiffusedTransmittanceMeasurement::~DiffusedTransmittanceMeasurement() = default;

// The position of a label is its slot number, so reordering the texts would change which reading
// each one names.
DiffusedTransmittanceMeasurementType::DiffusedTransmittanceMeasurementType(QObject *parent)
    : SourceSampleMeasurementType(parent, diffusedTypeId,
                                  { QStringLiteral("Incident Source"),
                                    QStringLiteral("Correction Source"),
                                    QStringLiteral("Correction Sample"), QStringLiteral("Sample") })
{ }

DiffusedTransmittanceMeasurementType::~DiffusedTransmittanceMeasurementType() = default;

} // namespace Kinds
} // namespace Application
