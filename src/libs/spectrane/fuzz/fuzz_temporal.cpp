// Feeds arbitrary records to the temporal analyses: flicker analysis with its
// cycle measures, the sample filters, the peak-valley search and the
// response-time editor. Layout of an input: sampling interval (double),
// search frequency (double), filter type and order (two bytes), cutoff and
// band width (doubles), slope window (byte), then the samples as doubles.
//
// The raw samples go everywhere as they are. A light record made of them
// (magnitudes, bounded, a sample that is no number taken as 0) must give
// what light gives: percent flicker within 0 to 100 and a flicker index
// within 0 to 1, for the whole record and for single cycles, no cycle
// measure without a flicker frequency, a flicker frequency below the
// sampling rate, and nothing measured on the all-zero record of a frequency
// spectrum. Filters keep the record's length; a DSP filter that does not
// apply, an invalid limit filter and a moving average of fewer than two
// samples return the record as it was; a moving average stays within the
// samples it averages; the limit filter clamps to its fractions of the
// range; the noise correction stays within 0 to 1. Transitions are one per
// sample, peaks and valleys alternating, and their counts match the list;
// filtering only removes them, in pairs, and the boundaries only add at
// the two ends.

#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/limitfilter.h>
#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/peakvalleytransitions.h>
#include <spectrane/temporal/responsetimeeditor.h>

#include <testsupport/fuzzinput.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace FuzzTemporal {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Equal bit for bit: a sample that is no number equals itself here.
bool same(QVector<double> const &a, QVector<double> const &b)
{
    return a.size() == b.size()
        && std::memcmp(a.constData(), b.constData(), sizeof(double) * size_t(a.size())) == 0;
}

bool within(double value, double low, double high)
{
    double const slack = 1e-9 * std::fmax(std::fabs(low), std::fabs(high)) + 1e-12;
    return value >= low - slack && value <= high + slack;
}

void checkCycleMeasures(double percent, double index)
{
    check(within(percent, 0.0, 100.0));
    check(within(index, 0.0, 1.0));
}

void checkLightFlicker(Spectrane::Flicker const &flicker, double interval, double search)
{
    check(flicker.status() == 0 || flicker.status() == 1);
    check(flicker.frequencies().size() == flicker.frequencyAmplitudes().size() / 2);
    double const f = flicker.flickerFrequency();
    if (interval > 0.0 && std::isfinite(1.0 / interval) && std::isfinite(search)) {
        check(std::isfinite(f) && f >= 0.0);
        check(f <= 1.0 / interval);
    }
    checkCycleMeasures(flicker.percentFlicker(), flicker.flickerIndex());
    if (f == 0.0)
        check(flicker.percentFlicker() == 0.0 && flicker.flickerIndex() == 0.0);
    for (int cycle : { -1, 0, 1, 3 })
        checkCycleMeasures(flicker.percentFlicker(f, cycle, 0), flicker.flickerIndex(f, cycle, 0));
}

void checkTransitions(QVector<Spectrane::TemporalTransitions> const &t, int valleys, int peaks)
{
    int countedPeaks = 0, countedValleys = 0;
    for (Spectrane::TemporalTransitions kind : t) {
        check(kind == 0 || kind == 1 || kind == -1);
        countedPeaks += kind == 1;
        countedValleys += kind == -1;
    }
    check(countedPeaks == peaks && countedValleys == valleys);
}

} // namespace FuzzTemporal

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzTemporal;
    using namespace Spectrane;
    Testing::FuzzInput in(data, size);
    double const interval = in.take<double>();
    double const search = in.take<double>();
    int const type = in.take<uint8_t>() % 8;
    int const order = in.take<uint8_t>();
    double const cutoff = in.take<double>();
    double const bandwidth = in.take<double>();
    int const window = in.take<uint8_t>() % 24;
    QVector<double> samples;
    while (in.remaining() >= sizeof(double) && samples.size() < 4096)
        samples << in.take<double>();
    QVector<double> light(samples.size());
    for (int i = 0; i < samples.size(); ++i) {
        double const v = std::fabs(samples.at(i));
        light[i] = std::isfinite(v) ? std::fmin(v, 1e30) : 0.0;
    }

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
    checkLightFlicker(Flicker(interval, light, 0.0, 1.0, search), interval, search);
    Flicker const fromSpectrum = Flicker::fromFrequencyData(interval, samples, 0.0, 1.0, search);
    check(fromSpectrum.percentFlicker() == 0.0 && fromSpectrum.flickerIndex() == 0.0);

    double const rate = interval > 0 ? 1.0 / interval : 0.0;
    DSPFilter dsp(2, type, order, cutoff, bandwidth);
    QVector<double> const filtered = dsp.filter(rate, samples);
    check(filtered.size() == samples.size());
    if (!(cutoff <= rate * 0.5) || type < 1 || type > 6)
        check(same(filtered, samples));

    MovingAverageFilter average;
    average.setAverage(window);
    average.setSamplingRate(rate);
    (void)average.filter(rate, filtered);
    QVector<double> const averaged = average.filter(rate, light);
    check(averaged.size() == light.size());
    if (window < 2) {
        check(same(averaged, light));
    } else {
        for (int i = 0; i < light.size(); ++i) {
            auto const first = light.constBegin() + i;
            auto const last = light.constBegin() + std::min(i + window, int(light.size()));
            check(within(averaged.at(i), *std::min_element(first, last),
                         *std::max_element(first, last)));
        }
    }
    double const correction = average.correction(rate, search);
    if (rate > 0.0 && std::isfinite(rate) && std::isfinite(search))
        check(within(correction, 0.0, 1.0));

    LimitFilter limit;
    limit.setLimits(cutoff, bandwidth);
    (void)limit.filter(rate, samples);
    QVector<double> const limited = limit.filter(rate, light);
    if (!(cutoff >= 0.0 && bandwidth <= 1.0)) {
        check(same(limited, light));
    } else if (!light.isEmpty() && cutoff <= bandwidth) {
        double const top = *std::max_element(light.constBegin(), light.constEnd());
        double const bottom = *std::min_element(light.constBegin(), light.constEnd());
        double const low = bottom + cutoff * (top - bottom);
        double const high = bottom + bandwidth * (top - bottom);
        check(limited.size() == light.size());
        for (int i = 0; i < light.size(); ++i)
            check(limited.at(i) == std::fmax(std::fmin(light.at(i), high), low));
    }

    // The noise filter costs passes over the list; keep the records short.
    QVector<double> const shortRecord = light.mid(0, 256);
    int valleys = 0, peaks = 0;
    QVector<TemporalTransitions> const found
        = PeakValleyTransitions::findTransitions(shortRecord, window, &valleys, &peaks);
    check(found.size() == shortRecord.size());
    check(found.isEmpty() || found.at(0) == 0);
    checkTransitions(found, valleys, peaks);
    int previous = 0;
    for (TemporalTransitions kind : found) {
        check(kind == 0 || kind != previous);
        previous = kind != 0 ? kind : previous;
    }
    QVector<TemporalTransitions> const kept = PeakValleyTransitions::filterTransitions(
        shortRecord, found, cutoff, bandwidth, &valleys, &peaks);
    check(kept.size() == found.size());
    for (int i = 0; i < kept.size(); ++i)
        check(kept.at(i) == 0 || kept.at(i) == found.at(i));
    checkTransitions(kept, valleys, peaks);
    QVector<TemporalTransitions> const bounded = PeakValleyTransitions::addBoundaryTransitions(
        shortRecord, kept, cutoff, bandwidth, &valleys, &peaks);
    check(bounded.size() == kept.size());
    for (int i = 1; i + 1 < bounded.size(); ++i)
        check(bounded.at(i) == kept.at(i));
    checkTransitions(bounded, valleys, peaks);
    double const deviation = PeakValleyTransitions::standardDeviationPeakToValley(
        shortRecord, bounded, 0, bounded.size());
    check(std::isnan(deviation) || deviation >= 0.0);

    ResponseTimeEditor editor;
    editor.setMode(static_cast<ResponseTimeMode>(type % 3));
    editor.setCurrentFilter(static_cast<ResponseTimeFilter>(order % 2));
    editor.setTemporal(QSharedPointer<Temporal>::create(interval, samples.mid(0, 256), 0.0, 1.0));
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
