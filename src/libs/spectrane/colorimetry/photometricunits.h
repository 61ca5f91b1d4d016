#pragma once

namespace Spectrane {

// The imperial photometric units as factors on the SI ones, written once so
// that every view, editor and calibration converts alike. One foot-lambert
// is 1/pi candela per square foot (3.426259 cd/m2), one foot-candle one
// lumen per square foot (10.76391 lux); the factors are kept to the six
// figures the stored calibrations and exports were made with.
constexpr double footLambertsPerCandelaPerSquareMetre = 0.291864;
constexpr double footCandlesPerLux = 0.092903;

} // namespace Spectrane
