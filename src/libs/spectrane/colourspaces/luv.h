/*
 * Carries an L*u*v* colour in its vector base, with chroma, saturation and hue angle as fields of
 * its own. They are stored rather than derived on reading: the conversions fill them, the
 * three-value constructor leaves them at 0, and a setter updates no other number. After changing
 * L, u or v, the caller has to bring the dependent values into line, above all the chroma that
 * deltaHuv reads.
 */
#pragma once

#include <spectrane/maths/vector.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QSharedPointer>

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// CIE 1976 L*u*v* with chroma, saturation and hue angle (radians).
class Luv : public Vector3D
{
public:
    Luv() = default;
    Luv(double L, double u, double v);
    Luv(double L, double u, double v, double Cuv, double Suv, double Huv);
    Luv(Luv const &) = default;
    Luv &operator=(Luv const &) = default;

    double L() const { return m_v[0]; }
    double u() const { return m_v[1]; }
    double v() const { return m_v[2]; }
    double Cuv() const { return m_Cuv; }
    double Suv() const { return m_Suv; }
    double Huv() const { return m_Huv; }
    void setL(double x) { m_v[0] = x; }
    void setu(double x) { m_v[1] = x; }
    void setv(double x) { m_v[2] = x; }
    void setCuv(double x) { m_Cuv = x; }
    void setSuv(double x) { m_Suv = x; }
    void setHuv(double x) { m_Huv = x; }

    // The white comes first, the reverse of the order in LCHuv.
    static Luv fromTristimulus(Tristimulus white, Tristimulus sample);
    static Luv fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            ColorMatchingFunctionType type);
    static Luv fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            QSharedPointer<ColorMatchingFunction> cmf);

    // A null pointer skips the result it stands for.
    static void colorDifference(Luv const &a, Luv const &b, double *deltaE, double *deltaH);
    static double deltaEuv(Luv const &a, Luv const &b);
    static double deltaHuv(Luv const &a, Luv const &b);

private:
    double m_Cuv = 0.0;
    double m_Suv = 0.0;
    double m_Huv = 0.0;
};

// Yields the distance between the colours as one number, not a vector of component differences.
double operator-(Luv const &a, Luv const &b);

} // namespace Spectrane
