#pragma once

namespace Sondrel {

// The notation in which the match screens show and read a tristimulus
// value; the value is also the id of the notation's radio button.
enum MatchDataType {
    MatchXYZ = 0, // X, Y, Z
    MatchYxy = 1, // Y and CIE 1931 x, y
    MatchYuv = 2, // Y and CIE 1960 u, v
    MatchYupvp = 3 // Y and CIE 1976 u', v'
};

} // namespace Sondrel
