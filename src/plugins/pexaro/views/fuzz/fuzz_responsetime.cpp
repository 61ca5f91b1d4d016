// Recorded samples and the editor's settings from outside bytes: whatever
// they hold, filtering, the calculation and the rise and fall times of
// every peak finish without aborting, leaking or reading out of bounds.
//
// Layout: mode, filter, limits on/off, slide, moving-window length (one
// byte each), noise level, lower and upper clipping, zone lower and upper
// limit, sampling interval (one double each), then the samples as doubles.

#include <pexaro/views/temporal/responsetimeeditor.h>

#include <spectrane/movingaveragefilter.h>
#include <spectrane/temporal.h>

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzResponseTime {

using namespace Pexaro;

double readDouble(uint8_t const *&data, size_t &size)
{
    double value = 0.0;
    if (size >= sizeof(double)) {
        std::memcpy(&value, data, sizeof(double));
        data += sizeof(double);
        size -= sizeof(double);
    }
    return value;
}

int readByte(uint8_t const *&data, size_t &size)
{
    if (size == 0)
        return 0;
    int const value = *data;
    ++data;
    --size;
    return value;
}

} // namespace FuzzResponseTime

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzResponseTime;
    int const mode = readByte(data, size) % 3;
    int const filter = readByte(data, size) % 2;
    bool const limits = readByte(data, size) & 1;
    int const slide = readByte(data, size);
    int const window = readByte(data, size);
    double const noise = readDouble(data, size);
    double const lower = readDouble(data, size);
    double const upper = readDouble(data, size);
    double const zoneLower = readDouble(data, size);
    double const zoneUpper = readDouble(data, size);
    double const interval = readDouble(data, size);
    QVector<double> samples;
    // Records are bounded so that one run stays short.
    while (size >= sizeof(double) && samples.size() < 4096)
        samples << readDouble(data, size);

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
    for (int peak = 0; peak <= editor.peaks() + 1; ++peak) {
        double rise = 0.0;
        double fall = 0.0;
        Pexaro::ResponseTimeZone zone;
        editor.responseTime(Spectrane::PeakMode, peak, rise, fall, &zone);
        editor.responseTime(Spectrane::ValleyMode, peak, rise, fall, nullptr);
        editor.correction(rise);
        editor.correction(fall);
    }
    double response = 0.0;
    double lowerTime = 0.0;
    double upperTime = 0.0;
    editor.manualResponseTime(interval * 2.0, interval * samples.size() * 0.5, response, lowerTime,
                              upperTime);
    return 0;
}
