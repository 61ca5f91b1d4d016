#pragma once

#include <spectrane/spectra/spectrum.h>

namespace Spectrane {

// The f1' spectral mismatch index (percent) of a filter against a reference
// response; the filter's transmittance is the spectrum measured through it
// divided by the spectrum of the source.
class FilterMatch
{
public:
    FilterMatch(Spectrum &reference, Spectrum &measured, Spectrum &source, double start,
                double end);
    virtual ~FilterMatch();

    void setReference(Spectrum &reference);
    void setMeasured(Spectrum &measured);
    void setSource(Spectrum &source);
    Spectrum reference() const { return m_reference; }
    Spectrum measured() const { return m_measured; }
    Spectrum source() const { return m_source; }
    Spectrum transmitted() const { return m_transmitted; }
    double start() const { return m_start; }
    double end() const { return m_end; }

    double normalizer() const;
    double f1prime() const;

private:
    Spectrum m_reference;
    Spectrum m_measured;
    Spectrum m_source;
    Spectrum m_transmitted;
    double m_referenceSum = 0.0;
    double m_normalizingSum = 0.0;
    double m_start;
    double m_end;
};

// Placeholder type of the library's interface; it holds nothing.
class CIE170
{
public:
    CIE170() = default;
    virtual ~CIE170();
};

} // namespace Spectrane
