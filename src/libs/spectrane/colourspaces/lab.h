/*
 * Carries an L*a*b* colour in the three components of its vector base, with chroma and hue angle
 * as separate fields. The conversions fill all five numbers, while the three-value constructor
 * leaves chroma and hue at 0 and each setter changes one number alone. Code that changes a or b
 * must also set the chroma before calling deltaHab, which reads the stored value.
 */
#pragma once

#include <spectrane/maths/vector.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QSharedPointer>

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// CIE 1976 L*a*b* with the chroma and hue angle (radians) stored beside it.
class Lab : public Vector3D
{
public:
    Lab() = default;
    Lab(double L, double a, double b);
    Lab(double L, double a, double b, double Cab, double Hab);
    Lab(Lab const &) = default;
    Lab &operator=(Lab const &) = default;

    double L() const { return m_v[0]; }
    double a() const { return m_v[1]; }
    double b() const { return m_v[2]; }
    double Cab() const { return m_Cab; }
    double Hab() const { return m_Hab; }
    void setL(double v) { m_v[0] = v; }
    void seta(double v) { m_v[1] = v; }
    void setb(double v) { m_v[2] = v; }
    void setCab(double v) { m_Cab = v; }
    void setHab(double v) { m_Hab = v; }

    // The white comes first, the reverse of the order in LCHab.
    static Lab fromTristimulus(Tristimulus white, Tristimulus sample);
    static Lab fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            ColorMatchingFunctionType type);
    static Lab fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                            QSharedPointer<ColorMatchingFunction> cmf);

    // Either pointer may be null, which skips that result.
    static void colorDifference(Lab const &a, Lab const &b, double *deltaE, double *deltaH);
    static double deltaEab(Lab const &a, Lab const &b);
    static double deltaHab(Lab const &a, Lab const &b);

private:
    double m_Cab = 0.0;
    double m_Hab = 0.0;
};

double operator-(Lab const &a, Lab const &b);

} // namespace Spectrane
