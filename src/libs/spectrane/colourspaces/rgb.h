#pragma once

#include "colorprofile.h"
#include <spectrane/maths/matrix.h>
#include <spectrane/maths/vector.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QSharedPointer>

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// An RGB triple in the colour space of a profile. A colour with Y = 1 and
// the chromaticity of the profile's white converts to R = G = B = 1. The
// member conversions give linear RGB, the static ones encoded RGB (with the
// profile's transfer curve).
class RGB : public Vector3D
{
public:
    RGB();
    RGB(double r, double g, double b);
    explicit RGB(double v);
    RGB(RGB const &other);
    RGB(ColorProfile const &profile, double r, double g, double b);
    RGB(ColorProfile const &profile, Vector3D const &v);
    RGB &operator=(RGB const &other);

    double R() const { return x(); }
    double G() const { return y(); }
    double B() const { return z(); }
    void setR(double r) { set_x(r); }
    void setG(double g) { set_y(g); }
    void setB(double b) { set_z(b); }

    ColorProfile profile() const { return m_profile; }
    // Replaces the profile without converting the values.
    void setProfile(ColorProfile const &profile);

    RGB &operator+=(RGB const &o);
    RGB &operator-=(RGB const &o);
    RGB &operator*=(RGB const &o);
    RGB &operator*=(double v);
    RGB &operator/=(double d);
    RGB operator+(RGB const &o) const;
    RGB operator-(RGB const &o) const;
    RGB operator*(RGB const &o) const;
    RGB operator/(RGB const &o) const;
    RGB operator*(double v) const;
    RGB operator/(double d) const;

    bool LowGamut() const;
    bool HighGamut() const;
    bool InsideGamut() const;
    static bool LowGamut(double r, double g, double b);
    static bool HighGamut(double r, double g, double b);
    static bool InsideGamut(double r, double g, double b);
    static bool LowGamut(Vector3D const &v);
    static bool HighGamut(Vector3D const &v);
    static bool InsideGamut(Vector3D const &v);
    static bool LowGamut(RGB const &rgb);
    static bool HighGamut(RGB const &rgb);
    static bool InsideGamut(RGB const &rgb);

    void Clamp(double low, double high);
    // Brings negative components into the gamut towards the profile's white
    // (or towards the grey of luminance Y); true when the value changed.
    bool Constrain();
    bool Constrain(double Y);

    static RGB fromTristimulus(ColorProfile const &profile, double const &X, double const &Y,
                               double const &Z);
    static RGB fromTristimulus(ColorProfile const &profile, Tristimulus const &t);
    void fromTristimulus(double const &X, double const &Y, double const &Z);
    void fromTristimulus(Tristimulus const &t);
    static Tristimulus toTristimulus(ColorProfile const &profile, double const &r, double const &g,
                                     double const &b);

    // The fixed sRGB conversion of 0..100 tristimulus values to 0..255.
    void fromTristimulusEasyRGB(double const &X, double const &Y, double const &Z);
    void fromTristimulusEasyRGB(Tristimulus const &t);

    static RGB relativeRGBFromSpectrum(Spectrum const &spectrum, ColorMatchingFunctionType type,
                                       bool normalize);
    static RGB relativeRGBFromSpectrum(Spectrum const &spectrum,
                                       QSharedPointer<ColorMatchingFunction> cmf, bool normalize);

    static Vector3D Compress(Vector3D v, ColorProfile const &profile);
    static Vector3D Expand(Vector3D v, ColorProfile const &profile);
    static Matrix3x3 KMMatrix(ColorProfile const &profile);
    Matrix3x3 KMMatrix();
    static Matrix3x3 RGB_to_XYZ_Matrix(ColorProfile const &profile);
    static Matrix3x3 MMatrix(ColorProfile const &profile);
    static Matrix3x3 MMatrix(double const &xr, double const &yr, double const &xg, double const &yg,
                             double const &xb, double const &yb);
    static Vector3D WVector(ColorProfile const &profile);
    static Vector3D WVector(double const &x, double const &y);

    static double Compress_sRGB(double x);
    static double Expand_sRGB(double x);
    static double Compress_Gamma(double x, double gamma);
    static double Expand_Gamma(double x, double gamma);
    static double Compress_Rec709(double x);
    static double Expand_Rec709(double x);
    static double Compress_Rec2020(double x);
    static double Expand_Rec2020(double x);
    static Vector3D Compress_sRGB(Vector3D const &v);
    static Vector3D Expand_sRGB(Vector3D const &v);
    static Vector3D Compress_Gamma(Vector3D const &v, double gamma);
    static Vector3D Expand_Gamma(Vector3D const &v, double gamma);
    static Vector3D Compress_Rec709(Vector3D const &v);
    static Vector3D Expand_Rec709(Vector3D const &v);
    static Vector3D Compress_Rec2020(Vector3D const &v);
    static Vector3D Expand_Rec2020(Vector3D const &v);

    // Brightness multiplier for rendering chromaticity diagrams.
    static double white_Multiplier(double x, double y, double s, double m);
    // Abramowitz and Stegun 7.1.27 approximation of erf(x) for x >= 0.
    static double pos_erf(double x);

private:
    ColorProfile m_profile;
    Matrix3x3 m_matrix;
    bool m_cached = false;
};

RGB operator*(double v, RGB const &rgb);

} // namespace Spectrane
