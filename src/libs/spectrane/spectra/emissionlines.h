#pragma once

#include <QVector>

namespace Spectrane {

// The lamps whose emission lines check a spectrometer's wavelength scale.
enum EmissionLamp { Mercury = 0, Helium = 1 };

// The seven lines of a helium lamp that a wavelength calibration fits and
// verifies, nm, in rising order.
QVector<double> const &heliumLines();

// The place of the helium line at 587.5622 nm in heliumLines(): the line
// that the checks of one line look at and the bands call primary.
int const primaryHeliumLine = 3;

// The helium line as a meter's grating presets hold it, to two decimals:
// the wavelength whose centre pixel aligns the grating.
double const heliumAlignmentWavelength = 587.56;

// The line a check of one lamp looks at: mercury's green line at
// 546.07 nm, helium's at 587.5622 nm.
double referenceLine(EmissionLamp lamp);

} // namespace Spectrane
