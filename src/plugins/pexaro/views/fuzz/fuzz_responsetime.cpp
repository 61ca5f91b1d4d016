// Recorded samples and the editor's settings from outside bytes: whatever
// they hold, filtering, the calculation and the rise and fall times of
// every peak finish without aborting, leaking or reading out of bounds.
// The settings stay within their ranges whatever was asked (a value outside
// is ignored). After the calculation the filtered record is as long as the
// samples, the transitions are one per filtered sample with the counts of
// peaks and valleys, and the extremes are filtered samples at their
// indices, the minimum not above the maximum. On a record of finite
// samples of sane size (0 or 1e-300 to 1e100 in magnitude) at a positive
// interval, with step-response zone limits within 0 to 1, rise, fall and
// response times are finite and not negative, and a response is the
// distance between its two intercepts. (Setting both zone limits at once
// stores the second one unchecked when the first is in range and new, as
// the range pop-up, the one caller, only ever gives limits in range; a
// limit of -1e64 puts a level so far outside the samples that its
// intercept overflows.)
//
// Layout: mode, filter, limits on/off, slide, moving-window length (one
// byte each), noise level, lower and upper clipping, zone lower and upper
// limit, sampling interval (one double each), then the samples as doubles.

#include <pexaro/views/temporal/responsetimeeditor.h>

#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/temporal.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QCoreApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FuzzResponseTime {

using namespace Pexaro;

// Equal, a number that is no number equal to another such.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool isTime(double time)
{
    return std::isfinite(time) && time >= 0.0;
}

} // namespace FuzzResponseTime

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    Testing::FuzzInput input(data, size);
    using namespace FuzzResponseTime;
    int const mode = input.take<uint8_t>() % 3;
    int const filter = input.take<uint8_t>() % 2;
    bool const limits = input.take<uint8_t>() & 1;
    int const slide = input.take<uint8_t>();
    int const window = input.take<uint8_t>();
    double const noise = input.take<double>();
    double const lower = input.take<double>();
    double const upper = input.take<double>();
    double const zoneLower = input.take<double>();
    double const zoneUpper = input.take<double>();
    double const interval = input.take<double>();
    QVector<double> samples;
    // Records are bounded so that one run stays short.
    while (input.remaining() >= sizeof(double) && samples.size() < 4096)
        samples << input.take<double>();

    ResponseTimeEditor editor;
    editor.setMode(static_cast<ResponseTimeMode>(mode));
    editor.setCurrentFilter(static_cast<ResponseTimeFilter>(filter));
    if (auto *average
        = dynamic_cast<Spectrane::MovingAverageFilter *>(editor.filter(MovingWindowAverage)))
        average->setAverage(window);
    editor.setLimitsEnabled(limits);
    editor.setSlide(slide);
    editor.setNoiseLevel(noise);
    editor.setLevelLowerLimit(lower);
    editor.setLevelUpperLimit(upper);
    editor.setStepResponseZoneLimits(zoneLower, zoneUpper);
    editor.setTemporal(
        QSharedPointer<Spectrane::Temporal>(new Spectrane::Temporal(interval, samples, 0.0, 0.0)));
    editor.update();
    editor.calculate();

    Testing::fuzzCheck(editor.noiseLevel() >= 0.0 && editor.noiseLevel() <= 0.9);
    Testing::fuzzCheck(editor.slide() >= 2 && editor.slide() <= 20);
    Testing::fuzzCheck(editor.levelLowerLimit() >= 0.0 && editor.levelLowerLimit() <= 1.0);
    Testing::fuzzCheck(editor.levelUpperLimit() >= 0.0 && editor.levelUpperLimit() <= 1.0);
    QVector<double> const filtered = editor.filteredData();
    QVector<Spectrane::TemporalTransitions> const transitions = editor.transitions();
    Testing::fuzzCheck(filtered.size() == samples.size());
    Testing::fuzzCheck(transitions.size() == filtered.size());
    int peaks = 0;
    int valleys = 0;
    for (Spectrane::TemporalTransitions kind : transitions) {
        peaks += kind == 1;
        valleys += kind == -1;
    }
    Testing::fuzzCheck(editor.peaks() == peaks && editor.valleys() == valleys);
    if (editor.minimumIndex() >= 0 || editor.maximumIndex() >= 0) {
        Testing::fuzzCheck(editor.minimumIndex() < filtered.size()
                           && editor.maximumIndex() < filtered.size());
        Testing::fuzzCheck(editor.minimumIndex() >= 0 && editor.maximumIndex() >= 0);
        Testing::fuzzCheck(same(filtered.at(editor.minimumIndex()), editor.minimum()));
        Testing::fuzzCheck(same(filtered.at(editor.maximumIndex()), editor.maximum()));
        Testing::fuzzCheck(!(editor.minimum() > editor.maximum()));
    }

    bool sane = interval > 0.0 && interval < 1e6 && editor.stepResponseZoneLowerLimit() >= 0.0
        && editor.stepResponseZoneLowerLimit() <= 1.0 && editor.stepResponseZoneUpperLimit() >= 0.0
        && editor.stepResponseZoneUpperLimit() <= 1.0;
    // Of sane size: a sample below 1e-300 (subnormal, far below any
    // meter's resolution) makes the level intercept of two neighbours that
    // differ by it overflow, as the straight line between them says.
    for (double v : samples)
        sane = sane && std::isfinite(v) && std::fabs(v) < 1e100
            && (v == 0.0 || std::fabs(v) > 1e-300);
    for (int peak = 0; peak <= editor.peaks() + 1; ++peak) {
        double rise = 0.0;
        double fall = 0.0;
        Pexaro::ResponseTimeZone zone;
        editor.responseTime(Spectrane::PeakMode, peak, rise, fall, &zone);
        if (sane)
            Testing::fuzzCheck(isTime(rise) && isTime(fall));
        editor.responseTime(Spectrane::ValleyMode, peak, rise, fall, nullptr);
        editor.correction(rise);
        editor.correction(fall);
    }
    double response = 0.0;
    double lowerTime = 0.0;
    double upperTime = 0.0;
    editor.manualResponseTime(interval * 2.0, interval * samples.size() * 0.5, response, lowerTime,
                              upperTime);
    if (sane) {
        Testing::fuzzCheck(isTime(response) && isTime(lowerTime) && isTime(upperTime));
        Testing::fuzzCheck(response == std::fabs(upperTime - lowerTime));
    }
    return 0;
}
