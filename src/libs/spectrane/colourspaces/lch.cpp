/*
 * Derives the cylindrical colours by running the Lab or Luv conversion and copying out its
 * lightness, chroma and hue angle in radians. A white that those conversions reject therefore
 * gives three zeros here too.
 */
#include "lch.h"

#include "internal/uniformcolour.h"
#include "lab.h"
#include "luv.h"
#include <spectrane/colorimetry/tristimulus.h>

namespace Spectrane {

using namespace Internal;

LCHab::LCHab(double L, double C, double H)
    : Vector3D(L, C, H)
{ }

LCHab LCHab::fromTristimulus(Tristimulus sample, Tristimulus white)
{
    Lab const lab = Lab::fromTristimulus(white, sample);
    return LCHab(lab.L(), lab.Cab(), lab.Hab());
}

// The sample spectrum is integrated as it comes, with no division by a reference and no
// multiplication by the illuminant, unlike in Lab::fromSpectrum.
LCHab LCHab::fromSpectrum(Spectrum sample, Spectrum illuminant)
{
    return fromTristimulus(sample.toTristimulus(CIE1931_2Degree),
                           illuminant.toTristimulus(CIE1931_2Degree));
}

LCHuv::LCHuv(double L, double C, double H)
    : Vector3D(L, C, H)
{ }

LCHuv LCHuv::fromTristimulus(Tristimulus sample, Tristimulus white)
{
    Luv const luv = Luv::fromTristimulus(white, sample);
    return LCHuv(luv.L(), luv.Cuv(), luv.Huv());
}

LCHuv LCHuv::fromSpectrum(Spectrum sample, Spectrum illuminant)
{
    return fromTristimulus(sample.toTristimulus(CIE1931_2Degree),
                           illuminant.toTristimulus(CIE1931_2Degree));
}

} // namespace Spectrane
