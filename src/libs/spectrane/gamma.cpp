/*
 * Works out one exponent each for X, Y and Z from readings at evenly spaced levels, passing the
 * matching Tristimulus getter to one shared log-log line fit.
 */
#include "gamma.h"

#include "tristimulus.h"

#include <cmath>

namespace Spectrane {

namespace {

// Slope of the least-squares line of log10(C_k - C_0) on log10(L_k - low).
double fit(QVector<Tristimulus> const &readings, int low, int high, Gamma::GammaMethod method,
           double (Tristimulus::*channel)() const)
{
    int const n = readings.size();
    if (method != Gamma::LogLogLeastSquares || n == 0)
        return 0.0;
    // The darkest reading must come first: it is the offset taken off the others, and the loop
    // skips it because its own difference is zero, which has no finite logarithm.
    double const c0 = (readings.at(0).*channel)();
    double mx = 0.0, my = 0.0, mxx = 0.0, mxy = 0.0;
    for (int k = 1; k < n; ++k) {
        // Rounded down to a whole level: five readings with high 255 give 63, 127, 191 and 255.
        long long const level = (static_cast<long long>(k) * high) / (n - 1);
        double const x = std::log10(double(level - low));
        // A reading not above the first gives minus infinity or NaN here, which spoils the whole
        // slope.
        double const y = std::log10((readings.at(k).*channel)() - c0);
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
    // Covariance over variance, both negated, so the signs cancel.
    return (mx * my - mxy) / (mx * mx - mxx);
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
