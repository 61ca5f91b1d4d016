#include "gamma.h"

#include <spectrane/colorimetry/tristimulus.h>

#include <cmath>

namespace Spectrane {

namespace {

// Slope of the least-squares line of log10(C_k - C_0) on log10(L_k - low).
// A channel that gives no line gives 0, never a number that is not one:
// fewer than two points (the slope's denominator is then zero), a level
// at or below the first, or a reading at or below black.
double fit(QVector<Tristimulus> const &readings, int low, int high, Gamma::GammaMethod method,
           double (Tristimulus::*channel)() const)
{
    int const n = readings.size();
    if (method != Gamma::LogLogLeastSquares || n < 3)
        return 0.0;
    double const c0 = (readings.at(0).*channel)();
    double mx = 0.0, my = 0.0, mxx = 0.0, mxy = 0.0;
    for (int k = 1; k < n; ++k) {
        long long const level = (static_cast<long long>(k) * high) / (n - 1) - low;
        double const rise = (readings.at(k).*channel)() - c0;
        if (level <= 0 || !(rise > 0.0))
            return 0.0;
        double const x = std::log10(double(level));
        double const y = std::log10(rise);
        mx += x;
        my += y;
        mxx += x * x;
        mxy += x * y;
    }
    double const points = n - 1;
    mx /= points;
    my /= points;
    mxx /= points;
    mxy /= points;
    double const slope = (mx * my - mxy) / (mx * mx - mxx);
    return std::isfinite(slope) ? slope : 0.0;
}

} // namespace

Gamma::Gamma(double X, double Y, double Z)
    : Vector3D(X, Y, Z)
{ }

Gamma::Gamma(QVector<Tristimulus>) { }

Gamma Gamma::gamma(QVector<Tristimulus> readings, int low, int high, GammaMethod method)
{
    if (method != LogLogLeastSquares || readings.isEmpty())
        return Gamma();
    return Gamma(gammaX(readings, low, high, method), gammaY(readings, low, high, method),
                 gammaZ(readings, low, high, method));
}

double Gamma::gammaX(QVector<Tristimulus> readings, int low, int high, GammaMethod method)
{
    return fit(readings, low, high, method, &Tristimulus::X);
}

double Gamma::gammaY(QVector<Tristimulus> readings, int low, int high, GammaMethod method)
{
    return fit(readings, low, high, method, &Tristimulus::Y);
}

double Gamma::gammaZ(QVector<Tristimulus> readings, int low, int high, GammaMethod method)
{
    return fit(readings, low, high, method, &Tristimulus::Z);
}

} // namespace Spectrane
