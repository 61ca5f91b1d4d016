/*
 * Holds a chart scale as plain values to be copied and compared; SpectralScaleSetup keeps two of
 * these, one loaded and one edited, and their inequality tells it that there is something to
 * apply.
 */
#pragma once

#include "../viewsnamespace.h"

namespace PEXARO_VIEWS_NAMESPACE {

// The spectral chart's amplitude scale: logarithmic, and normalized to a
// level in percent.
class SpectralScaleSettings
{
public:
    bool logScale() const { return m_logScale; }
    bool normalScale() const { return m_normalScale; }
    double normalLevel() const { return m_normalLevel; }
    void setLogScale(bool on) { m_logScale = on; }
    void setNormalScale(bool on) { m_normalScale = on; }
    void setNormalLevel(double level) { m_normalLevel = level; }

    // The level counts even while normalizing is off: 100.0 and 99.5 make two settings unequal
    // though both flags agree.
    bool operator==(SpectralScaleSettings const &other) const
    {
        return m_logScale == other.m_logScale && m_normalScale == other.m_normalScale
            && m_normalLevel == other.m_normalLevel;
    }
    bool operator!=(SpectralScaleSettings const &other) const { return !(*this == other); }

private:
    bool m_logScale = false;
    bool m_normalScale = false;
    double m_normalLevel = 100.0;
};

} // namespace PEXARO_VIEWS_NAMESPACE
