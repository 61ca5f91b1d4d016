#pragma once

#include <QString>

namespace Calibrator {
namespace Internal {

// The texts of a calibration reading table, shared by the sensor and the
// reference calibration editors so that both show a reading alike, their
// numbers in the form the pages' fields take (TypedNumber::numberText: the
// locale's decimal mark).

// Milliseconds in general format, " x N" for two or more averages and
// " [Auto]" for automatic exposure: 0.25 s, 4, automatic gives "250 x 4 [Auto]".
QString exposureText(double seconds, int averageCount, int exposureMode);
// The frequency with two decimals and the sync mode's name in brackets
// (none for mode 1 and unknown modes).
QString syncText(double frequency, int syncMode);
// A tristimulus value in scientific notation with three decimals.
QString tristimulusText(double value);
// A chromaticity coordinate with four decimals.
QString chromaticityText(double value);
// A colour temperature in whole kelvin followed by " K."; "NA" for none (0).
QString temperatureText(double cct);

} // namespace Internal
} // namespace Calibrator
