/*
 * Builds a triangle of three primaries from tristimulus values, chromaticities or a colour
 * profile, then compares or measures it. The chromaticity and profile constructors delegate to the
 * one that stores three tristimulus values, so these routes fill the same fields.
 */
#include "gamut.h"

#include "colorprofile.h"

#include <cmath>

namespace Spectrane {

Gamut::Gamut() = default;

Gamut::Gamut(QString const &name)
    : m_name(name)
{ }

Gamut::Gamut(QString const &name, Tristimulus const &red, Tristimulus const &green,
             Tristimulus const &blue)
    : m_red(red)
    , m_green(green)
    , m_blue(blue)
    , m_name(name)
{ }

// An x, y pair carries no luminance, so each primary is given Y = 1.
Gamut::Gamut(QString const &name, double xr, double yr, double xg, double yg, double xb, double yb)
    : Gamut(name, Tristimulus::fromYxy(1.0, xr, yr), Tristimulus::fromYxy(1.0, xg, yg),
            Tristimulus::fromYxy(1.0, xb, yb))
{ }

Gamut::Gamut(ColorProfile const &profile)
    : Gamut(profile.name(), profile.red(), profile.green(), profile.blue())
{ }

Gamut::Gamut(Gamut const &other) = default;

Gamut &Gamut::operator=(Gamut const &other) = default;

Gamut::~Gamut() = default;

bool Gamut::isEmpty() const
{
    return m_red.isEmpty() && m_green.isEmpty() && m_blue.isEmpty();
}

bool Gamut::isEqual(Gamut const &other) const
{
    return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue;
}

bool Gamut::operator!=(Gamut other) const
{
    return m_red != other.m_red || m_green != other.m_green || m_blue != other.m_blue;
}

bool Gamut::operator==(Gamut other) const
{
    return !(*this != other);
}

// The cross product of the edges from blue to red and from blue to green; the absolute value makes
// the winding order irrelevant. With r = (0.45, 0.52), g = (0.12, 0.56) and b = (0.17, 0.16), c is
// 0.13 and the result about 3329.
double Gamut::gamutArea() const
{
    QPointF const r = m_red.CIEupvp();
    QPointF const g = m_green.CIEupvp();
    QPointF const b = m_blue.CIEupvp();
    double const c = (r.x() - b.x()) * (g.y() - b.y()) - (g.x() - b.x()) * (r.y() - b.y());
    return std::abs(c) * 256.1 * 100.0;
}

} // namespace Spectrane
