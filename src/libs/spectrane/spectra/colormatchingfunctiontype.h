#pragma once

namespace Spectrane {

// The observer passed throughout the system. Only 0, 1 and 3 have built-in
// tables; 2 and any other value give empty tables and zero results.
enum ColorMatchingFunctionType : int {
    CIE1931_2Degree = 0,
    CIE1964_10Degree = 1,
    NoBuiltInObserver = 2,
    CIE1931_2DegreeJuddVos = 3
};

// The chromaticity diagram of a spectral locus.
enum CIESpace : int { CIExy2Degree = 0, CIEuv = 1, CIEupvp = 2, CIExy10Degree = 3 };

} // namespace Spectrane
