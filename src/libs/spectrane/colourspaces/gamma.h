#pragma once

#include <spectrane/maths/vector.h>

#include <QVector>

namespace Spectrane {

class Tristimulus;

// Display gamma of the X, Y and Z channels, fitted on readings of a display
// driven at evenly spaced grey levels from black (reading 0) to full drive.
class Gamma : public Vector3D
{
public:
    // 0: least-squares fit in log-log coordinates; other values give 0.
    enum GammaMethod : int { LogLogLeastSquares = 0 };

    Gamma() = default;
    Gamma(double X, double Y, double Z);
    Gamma(Gamma const &other) = default;
    Gamma &operator=(Gamma const &other) = default;
    // Keeps nothing of the readings: the gammas stay 0.
    explicit Gamma(QVector<Tristimulus> readings);

    double X() const { return x(); }
    double Y() const { return y(); }
    double Z() const { return z(); }
    void setX(double v) { set_x(v); }
    void setY(double v) { set_y(v); }
    void setZ(double v) { set_z(v); }

    // Drive levels run from `low` to `high` over the readings.
    static Gamma gamma(QVector<Tristimulus> readings, int low, int high, GammaMethod method);
    static double gammaX(QVector<Tristimulus> readings, int low, int high, GammaMethod method);
    static double gammaY(QVector<Tristimulus> readings, int low, int high, GammaMethod method);
    static double gammaZ(QVector<Tristimulus> readings, int low, int high, GammaMethod method);
};

} // namespace Spectrane
