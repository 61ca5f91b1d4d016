/*
 * Converts between tristimulus values and the chromaticity diagrams, computes locus points from a
 * temperature, and hands out the observer tables. The methods are static and keep no state apart
 * from a constant table of converters. Conversions from Y and u,v or u',v' go through x,y, and the
 * temperature methods start from the u,v formula, so an error in one of those carries into the
 * others. CIEPoints joins both halves by running an observer's tables through one of the
 * converters.
 */
#include "cie.h"

#include "tristimulus.h"
#include <spectrane/spectra/ciedata.h>
#include <spectrane/spectra/spectrum.h>

#include <cmath>

namespace Spectrane {

CIE::~CIE() = default;

QPointF CIE::XYZ_to_xy(Tristimulus t)
{
    return XYZ_to_xy(t.X(), t.Y(), t.Z());
}

QPointF CIE::XYZ_to_xy(double X, double Y, double Z)
{
    double const s = X + Y + Z;
    // Only a sum of exactly 0 is caught; negative or tiny sums are divided as they are.
    if (s == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(X / s, Y / s);
}

QPointF CIE::XYZ_to_uv(Tristimulus t)
{
    return XYZ_to_uv(t.X(), t.Y(), t.Z());
}

// X = Y = Z = 1 gives d = 19 and the point (4/19, 6/19), about (0.2105, 0.3158).
QPointF CIE::XYZ_to_uv(double X, double Y, double Z)
{
    double const d = X + 15.0 * Y + 3.0 * Z;
    if (d == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(4.0 * X / d, 6.0 * Y / d);
}

QPointF CIE::XYZ_to_upvp(Tristimulus t)
{
    return XYZ_to_upvp(t.X(), t.Y(), t.Z());
}

QPointF CIE::XYZ_to_upvp(double X, double Y, double Z)
{
    double const d = X + 15.0 * Y + 3.0 * Z;
    if (d == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(4.0 * X / d, 9.0 * Y / d);
}

Tristimulus CIE::Yxy_to_XYZ(double Y, double x, double y)
{
    // For y = 0 the non-finite X and Z are stored as 0 by the constructor.
    return Tristimulus(x * Y / y, Y, (1.0 - x - y) * Y / y);
}

// Where uv_to_xy answers (0, 0), y is 0 and only Y survives in the result.
Tristimulus CIE::Yuv_to_XYZ(double Y, double u, double v)
{
    QPointF const xy = uv_to_xy(QPointF(u, v));
    return Yxy_to_XYZ(Y, xy.x(), xy.y());
}

Tristimulus CIE::Yupvp_to_XYZ(double Y, double up, double vp)
{
    QPointF const xy = upvp_to_xy(QPointF(up, vp));
    return Yxy_to_XYZ(Y, xy.x(), xy.y());
}

QPointF CIE::uv_to_xy(QPointF uv)
{
    // The textbook 2u - 8v + 4 times 2.25, with the numerators scaled alike. For (4/19, 6/19) d is
    // 81/19, which gives back x = y = 1/3.
    double const d = 4.5 * uv.x() - 18.0 * uv.y() + 9.0;
    if (d == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(6.75 * uv.x() / d, 4.5 * uv.y() / d);
}

QPointF CIE::upvp_to_xy(QPointF upvp)
{
    double const d = 4.5 * upvp.x() - 12.0 * upvp.y() + 9.0;
    if (d == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(6.75 * upvp.x() / d, 3.0 * upvp.y() / d);
}

QPointF CIE::xy_to_uv(QPointF xy)
{
    // This is X + 15Y + 3Z divided by X + Y + Z, with z replaced by 1 - x - y.
    double const d = -2.0 * xy.x() + 12.0 * xy.y() + 3.0;
    if (d == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(4.0 * xy.x() / d, 6.0 * xy.y() / d);
}

QPointF CIE::xy_to_upvp(QPointF xy)
{
    double const d = -2.0 * xy.x() + 12.0 * xy.y() + 3.0;
    if (d == 0.0)
        return QPointF(0.0, 0.0);
    return QPointF(4.0 * xy.x() / d, 9.0 * xy.y() / d);
}

// The diagrams share u and differ only in the second numerator, 9Y against 6Y, hence the factor
// 1.5.
QPointF CIE::uv_to_upvp(QPointF uv)
{
    return QPointF(uv.x(), 1.5 * uv.y());
}

QPointF CIE::upvp_to_uv(QPointF upvp)
{
    return QPointF(upvp.x(), upvp.y() / 1.5);
}

// Each coordinate is a quotient of two quadratics in T. Neither denominator has a real root, so no
// T divides by 0, but callers who need the formula's range must test it first, as CCT::to_uv does.
QPointF CIE::CCT_to_uv(double T)
{
    double const T2 = T * T;
    double const u = (0.860117757 + 0.000154118254 * T + 0.000000128641212 * T2)
        / (1.0 + 0.000842420235 * T + 0.000000708145163 * T2);
    double const v = (0.317398726 + 0.0000422806245 * T + 0.0000000420481691 * T2)
        / (1.0 - 0.0000289741816 * T + 0.000000161456053 * T2);
    return QPointF(u, v);
}

QPointF CIE::CCT_to_xy(double T)
{
    return uv_to_xy(CCT_to_uv(T));
}

QPointF CIE::CCT_to_upvp(double T)
{
    return uv_to_upvp(CCT_to_uv(T));
}

double CIE::delta(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double CIE::delta(QPointF a, QPointF b)
{
    return delta(a.x(), a.y(), b.x(), b.y());
}

QVector<double> CIE::CIEXData(ColorMatchingFunctionType type)
{
    return CIEXSpectrum(type).data();
}

QVector<double> CIE::CIEYData(ColorMatchingFunctionType type)
{
    return CIEYSpectrum(type).data();
}

QVector<double> CIE::CIEZData(ColorMatchingFunctionType type)
{
    return CIEZSpectrum(type).data();
}

QVector<double> CIE::CIEVData()
{
    return scotopicSpectrum().data();
}

// A type without a table for this coordinate gives a default Spectrum, so callers needn't handle a
// null pointer; CIEXData then returns that spectrum's data.
Spectrum CIE::CIEXSpectrum(ColorMatchingFunctionType type)
{
    BuiltInObserver const o = observer(type);
    return o.x ? *o.x : Spectrum();
}

Spectrum CIE::CIEYSpectrum(ColorMatchingFunctionType type)
{
    BuiltInObserver const o = observer(type);
    return o.y ? *o.y : Spectrum();
}

Spectrum CIE::CIEZSpectrum(ColorMatchingFunctionType type)
{
    BuiltInObserver const o = observer(type);
    return o.z ? *o.z : Spectrum();
}

Spectrum CIE::CIEVSpectrum()
{
    return scotopicSpectrum();
}

QVector<QPointF> CIE::CIEPoints(CIESpace space)
{
    using Converter = QPointF (*)(double, double, double);
    // The casts pick the overloads with three doubles, since each name also has one for a
    // Tristimulus. The order must follow the values of CIESpace.
    static Converter const converters[4]
        = { static_cast<Converter>(&CIE::XYZ_to_xy), static_cast<Converter>(&CIE::XYZ_to_uv),
            static_cast<Converter>(&CIE::XYZ_to_upvp), static_cast<Converter>(&CIE::XYZ_to_xy) };
    int const s = int(space);
    // A value outside the table falls back to u,v.
    Converter const convert = s >= 0 && s < 4 ? converters[s] : converters[1];
    // Space 3 uses the same x,y conversion as space 0 but with observer 1. Both observers need all
    // three tables filled for 421 steps, because the pointers are used below without a test.
    BuiltInObserver const o = observer(s == 3 ? 1 : 0);
    QVector<QPointF> points;
    points.reserve(421);
    for (int i = 0; i <= 420; ++i)
        points.append(convert(o.x->at(i), o.y->at(i), o.z->at(i)));
    return points;
}

} // namespace Spectrane
