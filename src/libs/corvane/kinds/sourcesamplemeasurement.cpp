/*
 * Relates a sample to its source in two ways: ratios computed on each call from the two slots, and
 * a quotient kept in m_computed. update() rebuilds that quotient and is called from
 * onReadingChanged() and restored(), so reading() only has to return it or fall back to the base's
 * reading.
 */
#include "sourcesamplemeasurement.h"

namespace Application {
namespace Kinds {

SourceSampleMeasurement::SourceSampleMeasurement(MeasurementTypeId id, int slotCount,
                                                 ReadingRatio ratio, Quotient quotient,
                                                 ReadingRule rule)
    : ReadingPairMeasurement(id, slotCount, rule)
    , m_ratio(ratio)
    , m_quotient(quotient)
{ }

SourceSampleMeasurement::~SourceSampleMeasurement() = default;

Meter::IReadingPtr SourceSampleMeasurement::reading() const
{
    if (m_computed)
        return m_computed;
    return Application::Measurement::reading();
}

bool SourceSampleMeasurement::isSpectral() const
{
    return Application::spectralReading(source()) && Application::spectralReading(sample());
}

double SourceSampleMeasurement::photometric(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::photometricRatio(m_ratio, source(), sample(), type);
}

double SourceSampleMeasurement::photometric(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::photometricRatio(m_ratio, source(), sample(), function);
}

double SourceSampleMeasurement::radiometric() const
{
    return Application::radiometricRatio(m_ratio, source(), sample());
}

void SourceSampleMeasurement::update()
{
    // Cleared before the early return, so that reading() cannot go on returning a quotient of
    // earlier readings.
    m_computed.reset();
    if (m_quotient == Quotient::None || isEmpty())
        return;
    // A null result here also sends reading() back to the base's.
    m_computed = Application::spectralQuotient(source(), sample());
}

void SourceSampleMeasurement::onReadingChanged()
{
    update();
}

void SourceSampleMeasurement::restored()
{
    update();
}

} // namespace Kinds
} // namespace Application
