/*
 * Rates how far a filter's spectral shape departs from a reference response. The quotient of the
 * measured and source spectra is stored as the transmitted spectrum, so replacing either input
 * recomputes it at once, and f1prime() scales that stored quotient before comparing it.
 */
#include "filtermatch.h"

namespace Spectrane {

FilterMatch::FilterMatch(Spectrum &reference, Spectrum &measured, Spectrum &source, double start,
                         double end)
    : m_reference(reference)
    , m_measured(measured)
    , m_source(source)
    , m_transmitted(measured / source)
    , m_start(start)
    , m_end(end)
{ }

FilterMatch::~FilterMatch() = default;

void FilterMatch::setReference(Spectrum &reference)
{
    m_reference = reference;
    m_referenceSum = m_reference.sum(m_start, m_end);
}

void FilterMatch::setMeasured(Spectrum &measured)
{
    m_measured = measured;
    m_transmitted = m_measured / m_source;
}

void FilterMatch::setSource(Spectrum &source)
{
    m_source = source;
    m_transmitted = m_measured / m_source;
}

double FilterMatch::normalizer() const
{
    return m_normalizingSum == 0.0 ? 1.0 : m_referenceSum / m_normalizingSum;
}

double FilterMatch::f1prime() const
{
    double const referenceSum = m_reference.sum(m_start, m_end);
    double const transmittedSum = m_transmitted.sum(m_start, m_end);
    // Scaling to equal sums makes the index compare shape, not level: sums of 50 and 25 give k =
    // 2.
    double const k = transmittedSum == 0.0 ? 1.0 : referenceSum / transmittedSum;
    Spectrum const difference = m_transmitted * k - m_reference;
    return 100.0 * difference.absSum() / referenceSum;
}

CIE170::~CIE170() = default;

} // namespace Spectrane
