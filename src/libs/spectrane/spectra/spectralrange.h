#pragma once

#include "interpolation.h"

class QDataStream;
class QVariant;

namespace Spectrane {

// The user's choice of the grid on which spectra are shown: range and step
// with the limits a range widget offers, automatic range and the method.
class SpectralRange
{
public:
    SpectralRange();
    SpectralRange(SpectralRange const &other);
    // Copies the grid, the method and automatic range; the limits stay.
    SpectralRange &operator=(SpectralRange const &other);

    double start() const { return m_start; }
    double end() const { return m_end; }
    double delta() const { return m_delta; }
    double minimumRange() const { return m_minimumRange; }
    double maximumRange() const { return m_maximumRange; }
    double minimumDelta() const { return m_minimumDelta; }
    double maximumDelta() const { return m_maximumDelta; }
    InterpolationMethod interpolationMethod() const { return m_interpolationMethod; }
    bool autoRange() const { return m_autoRange; }
    int length() const;
    bool isEmpty() const;

    void setRange(double start, double end, double delta);
    void setStart(double v);
    void setEnd(double v);
    void setDelta(double v);
    void validate();
    void setAutoRange(bool on);
    void setInterpolationMethod(InterpolationMethod method);

    bool operator==(SpectralRange const &other) const;
    bool operator!=(SpectralRange const &other) const;

private:
    friend void operator>>(QVariant const &variant, SpectralRange &range);
    void repairLimits();

    double m_minimumRange = 300.0;
    double m_maximumRange = 1100.0;
    double m_start = 380.0;
    double m_end = 780.0;
    double m_delta = 1.0;
    double m_minimumDelta = 0.5;
    double m_maximumDelta = 10.0;
    InterpolationMethod m_interpolationMethod = LinearInterpolation;
    bool m_autoRange = true;
};

void operator<<(QVariant &variant, SpectralRange const &range);
void operator>>(QVariant const &variant, SpectralRange &range);
QDataStream &operator<<(QDataStream &stream, SpectralRange const &range);
QDataStream &operator>>(QDataStream &stream, SpectralRange &range);

} // namespace Spectrane
