#pragma once

#include <corvane/model/imeasurement.h>

namespace Measurements {
namespace Internal {

// The quantity fields give a value only for readings taken in the accessory
// mode they stand for, so that a column of radiance values stays empty for
// readings taken as irradiance.

// The integrated (or, with `photons`, the photon) radiometric quantity of
// the measurement's colorimeter reading whose accessory radiometric mode
// is `mode` and which holds a spectrum; false otherwise.
bool radiometricQuantity(Application::IMeasurementPtr const &measurement, int mode, bool photons,
                         double &value);
// The CIE 1931 luminance Y of the measurement's colorimeter reading whose
// accessory photometric mode is `mode` and whose value is not empty; false
// otherwise.
bool photometricQuantity(Application::IMeasurementPtr const &measurement, int mode, double &value);

} // namespace Internal
} // namespace Measurements
