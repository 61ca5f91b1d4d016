#pragma once

#include <QPointF>

namespace Spectrane {

class Tristimulus;

// Correlated colour temperature and Duv by isotemperature lines in CIE 1960
// u,v; the Planckian locus of a temperature; McCamy's approximation.
class CCT
{
public:
    // 0 within the table and the Duv limit; 2 beyond the Duv limit of its side
    // of the locus (cct, mired and Duv still written); -1 outside the table or
    // outside the spectral locus: no temperature (all three written as 0).
    enum WarningFlag : int { Ok = 0, DuvBeyondLimit = 2, OutsideTable = -1 };

    CCT() = default;

    // Krystek's locus point for 1000 <= T < 15000, else (0, 0).
    static QPointF to_uv(double T);
    static QPointF to_xy(double T);
    static QPointF to_upvp(double T);

    static int uv_to_CCT(double u, double v, double &cct, double &mired, double &duv);
    static double from_uv(double u, double v, WarningFlag *flag = nullptr);
    static double from_xy(double x, double y, WarningFlag *flag = nullptr);
    static double from_upvp(double up, double vp, WarningFlag *flag = nullptr);
    static double from_XYZ(double X, double Y, double Z, WarningFlag *flag = nullptr);
    static double from_XYZ(Tristimulus t, WarningFlag *flag = nullptr);
    static double from_xy_McCamy_approximation(double x, double y);

    // The colour temperatures the isotemperature table knows, in kelvin
    // (its warmest line is 620 mired, its coolest one short of the end 10
    // mired): a temperature outside lies on no line of the locus. The
    // lowest is rounded up to whole kelvin.
    static double lowestTemperature();
    static double highestTemperature();
};

namespace Internal {

// Robertson's (1968) method on X, Y, Z; 0 with the temperature written, or -1.
int XYZtoCorColorTemp(double *xyz, double *temperature);

} // namespace Internal
} // namespace Spectrane
