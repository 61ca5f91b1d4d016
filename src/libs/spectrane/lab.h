/*
 * Declares colour values in CIE 1976 L*a*b* and L*u*v* and in the cylindrical form of each. All
 * four keep their three coordinates in the vector base, while Lab and Luv add derived values in
 * fields of their own. The static functions build complete values from tristimulus values or
 * spectra; the setters change one number and recompute nothing. Code that changes a coordinate
 * must therefore also set the chroma, saturation and hue that depend on it.
 */
#pragma once

#include <spectrane/colormatchingfunctiontype.h>
#include <spectrane/vector.h>

#include <QSharedPointer>

namespace Spectrane {

// Forward declarations are enough for the by-value parameters below, but code that calls those
// functions needs the full types.
class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// CIE 1976 L*a*b* with the chroma and hue angle (radians) stored beside it.
class Lab : public Vector3D
{
public:
    Lab() = default;
    // Leaves chroma and hue at 0 whatever a and b are, so deltaHab() on such a value works with a
    // chroma of 0.
    Lab(double L, double a, double b);
    // Stores chroma and hue as given, without checking them against a and b.
    Lab(double L, double a, double b, double Cab, double Hab);
    Lab(Lab const &) = default;
    Lab &operator=(Lab const &) = default;

    double L() const { return m_v[0]; }
    double a() const { return m_v[1]; }
    double b() const { return m_v[2]; }
    double Cab() const { return m_Cab; }
    double Hab() const { return m_Hab; }
    void setL(double v) { m_v[0] = v; }
    // Does not touch the stored chroma or hue: after seta() on a value from fromTristimulus(),
    // Cab() still answers for the old a.
    void seta(double v) { m_v[1] = v; }
    void setb(double v) { m_v[2] = v; }
    void setCab(double v) { m_Cab = v; }
    void setHab(double v) { m_Hab = v; }

    // The white comes first, the reverse of LCHab. A white with X, Y or Z equal to 0 gives a
    // default Lab.
    static Lab fromTristimulus(Tristimulus white, Tristimulus sample);
    // Divides the sample by the reference and multiplies by the illuminant, whose own tristimulus
    // values then serve as the white.
    static Lab fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            ColorMatchingFunctionType type);
    static Lab fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            QSharedPointer<ColorMatchingFunction> cmf);

    // Either pointer may be null, and that difference is then not computed.
    static void colorDifference(Lab const &a, Lab const &b, double *deltaE, double *deltaH);
    static double deltaEab(Lab const &a, Lab const &b);
    // Uses the stored chroma of both values. The result is negative when their chroma differs by
    // more than their distance in the a, b plane.
    static double deltaHab(Lab const &a, Lab const &b);

private:
    double m_Cab = 0.0;
    double m_Hab = 0.0;
};

// Gives the distance deltaEab() as one number, not a difference by component, so swapping the
// operands changes nothing.
double operator-(Lab const &a, Lab const &b);

// CIE 1976 L*u*v* with chroma, saturation and hue angle (radians).
class Luv : public Vector3D
{
public:
    Luv() = default;
    Luv(double L, double u, double v);
    // Chroma, saturation and hue are stored as given; the shorter constructor leaves them at 0.
    Luv(double L, double u, double v, double Cuv, double Suv, double Huv);
    Luv(Luv const &) = default;
    Luv &operator=(Luv const &) = default;

    double L() const { return m_v[0]; }
    double u() const { return m_v[1]; }
    double v() const { return m_v[2]; }
    double Cuv() const { return m_Cuv; }
    // Chroma divided by lightness as fromTristimulus() sets it; setCuv() and setL() do not update
    // it.
    double Suv() const { return m_Suv; }
    double Huv() const { return m_Huv; }
    void setL(double x) { m_v[0] = x; }
    void setu(double x) { m_v[1] = x; }
    void setv(double x) { m_v[2] = x; }
    void setCuv(double x) { m_Cuv = x; }
    void setSuv(double x) { m_Suv = x; }
    void setHuv(double x) { m_Huv = x; }

    // The white comes first, and only a white with Y equal to 0 gives a default Luv.
    static Luv fromTristimulus(Tristimulus white, Tristimulus sample);
    static Luv fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            ColorMatchingFunctionType type);
    static Luv fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            QSharedPointer<ColorMatchingFunction> cmf);

    static void colorDifference(Luv const &a, Luv const &b, double *deltaE, double *deltaH);
    static double deltaEuv(Luv const &a, Luv const &b);
    // Like deltaHab(), depends on the stored chroma, so both values need it filled in.
    static double deltaHuv(Luv const &a, Luv const &b);

private:
    double m_Cuv = 0.0;
    double m_Suv = 0.0;
    double m_Huv = 0.0;
};

double operator-(Luv const &a, Luv const &b);

// Cylindrical L*, C*ab, h_ab.
class LCHab : public Vector3D
{
public:
    LCHab() = default;
    // H is in radians when it comes from fromTristimulus(), from 0 up to 2 pi.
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
