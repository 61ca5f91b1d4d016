#pragma once

// The sRGB primaries without their tone curve: red at x 0.64, y 0.33, green
// at 0.30, 0.60 and blue at 0.15, 0.06, with the luminances 21.26, 71.52 and
// 7.22 that add up to a white of luminance 100, against the white given.

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

namespace TestSupport {

inline Spectrane::ColorProfile linearSrgbProfile(Spectrane::Tristimulus const &white)
{
    Spectrane::ColorProfile profile;
    profile.setName("linear sRGB");
    profile.setRed(Spectrane::Tristimulus::fromYxy(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::Tristimulus::fromYxy(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::Tristimulus::fromYxy(7.22, 0.15, 0.06));
    profile.setWhite(white);
    return profile;
}

} // namespace TestSupport
