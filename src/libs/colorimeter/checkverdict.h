#pragma once

#include <spectrane/spectra/emissionline.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Colorimeter {

class OffsetCalibrationStep;
class ResponsivityCalibrationStep;
class WavelengthCalibrationStep;
class WavelengthCorrectionBand;

// The verdict of a check of the meter's hardware or wavelength scale, as
// the calibration program shows it and its report ends with it.
struct CheckVerdict
{
    bool passed = false;
    QString text; // "Offset test PASSED."
    QString reason; // why, in words; empty when there is nothing more to say
};

// A verdict's line in a report: " *** <text> *** ".
QString verdictLine(CheckVerdict const &verdict);

// How far a spectrometer may place a line from its wavelength (nm): within
// the factory's specification below 0.6 nm, to be recalibrated from 1.0 nm.
Spectrane::LineTolerance const factoryWavelengthTolerance { 0.6, 1.0 };

// Whether the step's capture measured a dark offset.
CheckVerdict offsetVerdict(OffsetCalibrationStep const &step);
// Whether the step's capture measured at least the minimum responsivity.
CheckVerdict responsivityVerdict(ResponsivityCalibrationStep const &step);
// Whether a verification step placed every band's line within the
// factory's wavelength tolerance of its wavelength on the meter's map. A
// band whose line was not found, or that the map places nowhere, fails it
// unjudged.
CheckVerdict
wavelengthVerificationVerdict(WavelengthCalibrationStep const &step,
                              QList<QSharedPointer<WavelengthCorrectionBand>> const &bands);

} // namespace Colorimeter
