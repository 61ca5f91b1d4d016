#pragma once

#include <meter/ireading.h>

#include <QString>

namespace Application {
namespace Kinds {
namespace Internal {

// The illumination rule of the reflectance and Lab kinds: a null reading is
// refused without a message; illuminated, the reading must hold a valid
// spectrum ("A spectral measurement is required."); otherwise it must be a
// full, non-empty CIE 1931 tristimulus value ("A tristimulus measurement
// is required.").
bool illuminationRule(Meter::IReadingPtr const &reading, bool illuminated, QString &message);
// The tristimulus half of that rule.
bool tristimulusRule(Meter::IReadingPtr const &reading, QString &message);

} // namespace Internal
} // namespace Kinds
} // namespace Application
