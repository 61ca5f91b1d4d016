#pragma once

#include <meter/icalibrationprocess.h>

#include <QPair>
#include <QVector>

namespace Colorimeter {
struct CheckVerdict;
}

namespace Tovani {

class KVMeterParts;

// What the offset, responsivity and stray-light checks work out from the
// raw pixels of their one reading, and how the driver's processes set up the
// meter for a step.

// The mean dark level of the dark pixels, leaving out the first and the last
// five pixels and every negative count; 0 when no pixel qualifies, which
// `found`, when given, tells apart from a level of 0.
int darkOffsetOf(QVector<int> const &darkPixels, bool *found = nullptr);
// The strongest light-minus-dark signal of pixels 4 to n - 5 and its pixel;
// (0, 0) when none is above 0. Of equal values the first wins.
QPair<int, short> responsivityOf(QVector<int> const &pixels);
// The largest value of all pixels; 0 without pixels.
int maximumPixelOf(QVector<int> const &pixels);
// For each stray-light pixel, the rounded-up mean of the non-negative values
// of the window around it (half-width pixelsToAverage / 2, at least 1),
// pixels outside the data left out; 0 for a window without such values.
QVector<int> straylightDataOf(QVector<int> const &pixels, QVector<short> const &straylightPixels,
                              short pixelsToAverage);
// A window average as a percentage of the strongest pixel; 0 when there is
// no strongest pixel to relate to.
double straylightPercentage(int data, int maximum);

// How a process sets the exposure before a step is measured: the
// minimum, one second, automatic, or manual at the exposures the process
// sets itself.
enum class ExposureSetting { Minimum, OneSecond, Automatic, Manual };

// The measurement setup a step prepares in the setup record (and, for the
// offset and responsivity checks, on the meter).
bool prepareStepSetup(KVMeterParts *layer, ExposureSetting exposure, char const *stepContext);
// The setup record of a step measured at the meter's own exposure: the
// default aperture and accessory without add-ons, speed and range 0,
// automatic exposure, one capture, the internal trigger, the user sync at
// 120 Hz and the view shutter closed. False without a setup or a
// configuration read from the meter.
bool writeAutomaticSetup(KVMeterParts *layer);
// The meter settings a process makes before a step is measured.
void prepareMeter(KVMeterParts *layer, short average, ExposureSetting exposure);
// One synchronous measurement with the kept setup; the reading goes to the
// step when it is a colorimeter reading. A second capture finds the meter
// busy.
bool measureStep(KVMeterParts *layer, Meter::ICalibrationStep *step, char const *processContext);

// A check's verdict in its report: the verdict line and, when there is
// one, the reason on the next line (no line end after the last).
QString verdictLines(Colorimeter::CheckVerdict const &verdict);

} // namespace Tovani
