#pragma once

// The colour-science types that the instrument interfaces name. The
// interfaces only pass them through, so a declaration is enough here.
#include <spectrane/colormatchingfunctiontype.h>
#include <spectrane/spectrum.h>

class Matrix3x3;

namespace Spectrane {

// Kind of photometric quantity: -1 none, 0 luminance, 1 illuminance,
// 2 luminous intensity, 3 luminous flux.
typedef int PhotometricType;

class ColorMatchingFunction;
class Grating;
class MatchCorrection;
class RMatrix;
class SpectralMatchCorrection;
class Spectrum;
class Temporal;
class Tristimulus;
class XYZ;

} // namespace Spectrane
