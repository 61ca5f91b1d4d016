#pragma once

#include <spectrane/maths/vector.h>

namespace Spectrane {

class Spectrum;
class Tristimulus;

// Cylindrical L*, C*ab, h_ab.
class LCHab : public Vector3D
{
public:
    LCHab() = default;
    LCHab(double L, double C, double H);
    LCHab(LCHab const &) = default;
    LCHab &operator=(LCHab const &) = default;

    double L() const { return m_v[0]; }
    double C() const { return m_v[1]; }
    double H() const { return m_v[2]; }
    void setL(double v) { m_v[0] = v; }
    void setC(double v) { m_v[1] = v; }
    void setH(double v) { m_v[2] = v; }

    // The sample comes first here.
    static LCHab fromTristimulus(Tristimulus sample, Tristimulus white);
    // The sample's and the white illuminant's tristimulus values under the
    // CIE 1931 2-degree observer.
    static LCHab fromSpectrum(Spectrum sample, Spectrum illuminant);
};

// Cylindrical L*, C*uv, h_uv.
class LCHuv : public Vector3D
{
public:
    LCHuv() = default;
    LCHuv(double L, double C, double H);
    LCHuv(LCHuv const &) = default;
    LCHuv &operator=(LCHuv const &) = default;

    double L() const { return m_v[0]; }
    double C() const { return m_v[1]; }
    double H() const { return m_v[2]; }
    void setL(double v) { m_v[0] = v; }
    void setC(double v) { m_v[1] = v; }
    void setH(double v) { m_v[2] = v; }

    // The sample comes first here.
    static LCHuv fromTristimulus(Tristimulus sample, Tristimulus white);
    // The sample's and the white illuminant's tristimulus values under the
    // CIE 1931 2-degree observer.
    static LCHuv fromSpectrum(Spectrum sample, Spectrum illuminant);
};

} // namespace Spectrane
