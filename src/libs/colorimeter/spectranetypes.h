#pragma once

// The colour-science types that the instrument interfaces name. The
// interfaces only pass them through, so a declaration is enough here.
#include <spectrane/spectra/colormatchingfunctiontype.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>

class Matrix3x3;

namespace Spectrane {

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
