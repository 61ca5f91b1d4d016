#pragma once

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QPointF>
#include <QVector>

namespace Spectrane {

class Spectrum;
class Tristimulus;

// Conversions between tristimulus values and the CIE 1931 x,y, CIE 1960 u,v
// and CIE 1976 u',v' diagrams, the Planckian locus by Krystek's formula, the
// spectral locus and the built-in observer tables. A zero denominator gives
// the point (0, 0).
class CIE
{
public:
    CIE() = default;
    virtual ~CIE();

    static QPointF XYZ_to_xy(Tristimulus t);
    static QPointF XYZ_to_xy(double X, double Y, double Z);
    static QPointF XYZ_to_uv(Tristimulus t);
    static QPointF XYZ_to_uv(double X, double Y, double Z);
    static QPointF XYZ_to_upvp(Tristimulus t);
    static QPointF XYZ_to_upvp(double X, double Y, double Z);
    static Tristimulus Yxy_to_XYZ(double Y, double x, double y);
    static Tristimulus Yuv_to_XYZ(double Y, double u, double v);
    static Tristimulus Yupvp_to_XYZ(double Y, double up, double vp);
    static QPointF uv_to_xy(QPointF uv);
    static QPointF upvp_to_xy(QPointF upvp);
    static QPointF xy_to_uv(QPointF xy);
    static QPointF xy_to_upvp(QPointF xy);
    static QPointF uv_to_upvp(QPointF uv);
    static QPointF upvp_to_uv(QPointF upvp);
    // Planckian locus point of any temperature (no range test here).
    static QPointF CCT_to_uv(double T);
    static QPointF CCT_to_xy(double T);
    static QPointF CCT_to_upvp(double T);
    static double delta(double x1, double y1, double x2, double y2);
    static double delta(QPointF a, QPointF b);

    static QVector<double> CIEXData(ColorMatchingFunctionType type);
    static QVector<double> CIEYData(ColorMatchingFunctionType type);
    static QVector<double> CIEZData(ColorMatchingFunctionType type);
    static QVector<double> CIEVData();
    static Spectrum CIEXSpectrum(ColorMatchingFunctionType type);
    static Spectrum CIEYSpectrum(ColorMatchingFunctionType type);
    static Spectrum CIEZSpectrum(ColorMatchingFunctionType type);
    static Spectrum CIEVSpectrum();
    // Spectral locus, 360 to 780 nm at 1 nm (421 points).
    static QVector<QPointF> CIEPoints(CIESpace space);
};

} // namespace Spectrane
