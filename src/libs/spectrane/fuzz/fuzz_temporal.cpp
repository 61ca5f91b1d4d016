// Feeds arbitrary records to the temporal analyses: flicker analysis with its
// cycle measures, the sample filters, the peak-valley search and the
// response-time editor. Layout of an input: sampling interval (double),
// search frequency (double), filter type and order (two bytes), cutoff and
// band width (doubles), slope window (byte), then the samples as doubles.

#include <spectrane/dspfilter.h>
#include <spectrane/flicker.h>
#include <spectrane/limitfilter.h>
#include <spectrane/movingaveragefilter.h>
#include <spectrane/peakvalleytransitions.h>
#include <spectrane/responsetimeeditor.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzTemporal {

struct Reader
{
    uint8_t const *data;
    size_t size;

    template<typename T> T take()
    {
        T value {};
        if (size >= sizeof(T)) {
            std::memcpy(&value, data, sizeof(T));
            data += sizeof(T);
            size -= sizeof(T);
        }
        return value;
    }
};

} // namespace FuzzTemporal

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzTemporal;
    using namespace Spectrane;
    Reader in { data, size };
    double const interval = in.take<double>();
    double const search = in.take<double>();
    int const type = in.take<uint8_t>() % 8;
    int const order = in.take<uint8_t>();
    double const cutoff = in.take<double>();
    double const bandwidth = in.take<double>();
    int const window = in.take<uint8_t>() % 24;
    QVector<double> samples;
    while (in.size >= sizeof(double) && samples.size() < 4096)
        samples << in.take<double>();

    Flicker const flicker(interval, samples, 0.0, 1.0, search);
    double const f = flicker.flickerFrequency();
    (void)flicker.flickerLevel();
    (void)flicker.flickerModulationAmplitude();
    for (int cycle : { -1, 0, 1, 3 }) {
        (void)flicker.averageArea(f, cycle);
        (void)flicker.percentFlicker(f, cycle, 0);
        (void)flicker.flickerIndex(f, cycle, 0);
        (void)flicker.flickerModulationAmplitude(f, cycle, 0);
        (void)flicker.percentFlicker(search, cycle, 0);
    }
    Flicker const fromSpectrum = Flicker::fromFrequencyData(interval, samples, 0.0, 1.0, search);
    (void)fromSpectrum.percentFlicker();

    double const rate = interval > 0 ? 1.0 / interval : 0.0;
    DSPFilter dsp(2, type, order, cutoff, bandwidth);
    QVector<double> const filtered = dsp.filter(rate, samples);
    MovingAverageFilter average;
    average.setAverage(window);
    average.setSamplingRate(rate);
    (void)average.filter(rate, filtered);
    (void)average.correction(rate, search);
    LimitFilter limit;
    limit.setLimits(cutoff, bandwidth);
    (void)limit.filter(rate, samples);

    // The noise filter costs passes over the list; keep the records short.
    QVector<double> const shortRecord = samples.mid(0, 256);
    int valleys = 0, peaks = 0;
    QVector<TemporalTransitions> t
        = PeakValleyTransitions::findTransitions(shortRecord, window, &valleys, &peaks);
    t = PeakValleyTransitions::filterTransitions(shortRecord, t, cutoff, bandwidth, &valleys,
                                                 &peaks);
    t = PeakValleyTransitions::addBoundaryTransitions(shortRecord, t, cutoff, bandwidth, &valleys,
                                                      &peaks);
    (void)PeakValleyTransitions::standardDeviationPeakToValley(shortRecord, t, 0, t.size());

    ResponseTimeEditor editor;
    editor.setMode(static_cast<ResponseTimeMode>(type % 3));
    editor.setCurrentFilter(static_cast<ResponseTimeFilter>(order % 2));
    editor.setTemporal(QSharedPointer<Temporal>::create(interval, shortRecord, 0.0, 1.0));
    double rise = 0, fall = 0, response = 0, lower = 0, upper = 0;
    ResponseTimeZone zone;
    for (int peak = 1; peak <= 3; ++peak) {
        editor.responseTime(PeakMode, peak, rise, fall, &zone);
        editor.responseTime(ValleyMode, peak, rise, fall, &zone);
    }
    editor.manualResponseTime(cutoff, bandwidth, response, lower, upper);
    editor.manualResponseTime(0.0, interval * shortRecord.size(), response, lower, upper);
    return 0;
}
