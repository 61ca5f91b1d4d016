// The inspect editor's wavelength check over arbitrary readings and
// corrections. The input holds, in this order: the spectrum's start and
// step and the reference wavelength (three doubles), the band's lower and
// upper pixel and half width and the counts of amplitudes, pixels and map
// entries (six 16-bit values), the band's peak wavelength (a double), then
// the amplitudes (doubles), the pixels (32-bit counts) and the centre map
// (floats), each as far as the bytes reach. Nothing may crash or read
// outside the data, a verdict must agree with its deviation and only come
// from a placed line, and the band's width over the pixels is 0, -1 or
// positive.

#include "../inspect/inspectchecks.h"

#include <spectrane/spectrallines.h>
#include <spectrane/spectrum.h>

#include <fuzzinput.h>

#include <QVector>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    Testing::FuzzInput input(data, size);
    double const start = input.take<double>();
    double const delta = input.take<double>();
    double const reference = input.take<double>();
    int16_t const lower = input.take<int16_t>();
    int16_t const upper = input.take<int16_t>();
    int16_t const halfWidth = input.take<int16_t>();
    uint16_t const amplitudeCount = input.take<uint16_t>();
    uint16_t const pixelCount = input.take<uint16_t>();
    uint16_t const mapCount = input.take<uint16_t>();
    double const peakWavelength = input.take<double>();
    QVector<double> amplitudes;
    while (input.remaining() >= sizeof(double)
           && amplitudes.size() < qMin<int>(amplitudeCount, 2048))
        amplitudes.append(input.take<double>());
    QVector<int> pixels;
    while (input.remaining() >= sizeof(int32_t) && pixels.size() < qMin<int>(pixelCount, 2048))
        pixels.append(input.take<int32_t>());
    QVector<float> map;
    while (input.remaining() >= sizeof(float) && map.size() < qMin<int>(mapCount, 2048))
        map.append(input.take<float>());

    // The grid may claim more points than there are amplitudes.
    double const end = start + delta * double(amplitudeCount);
    Spectrane::Spectrum const spectrum(start, end, delta, amplitudes);
    Calibrator::WavelengthCorrectionData correction;
    correction.present = (lower & 1) == 0;
    correction.hasBand = (upper & 1) == 0;
    correction.lowerPixel = lower;
    correction.upperPixel = upper;
    correction.halfWidth = halfWidth;
    correction.centreWavelengths = map;
    correction.peakWavelength = peakWavelength;

    (void)Calibrator::peakMeetsRatio(spectrum, reference);
    Calibrator::WavelengthResult const result
        = Calibrator::checkWavelength(&spectrum, pixels, correction, reference);
    using Outcome = Calibrator::WavelengthOutcome;
    switch (result.outcome) {
    case Outcome::Blank:
        std::abort(); // a spectrum was given
    case Outcome::WeakPeak:
    case Outcome::InvalidConfiguration:
        if (result.deviation != 0.0)
            std::abort();
        break;
    case Outcome::WithinSpecification:
    case Outcome::OutsideSpecification:
    case Outcome::Recalibrate:
        if (pixels.isEmpty() || !correction.present || !correction.hasBand
            || Spectrane::positionOnMap(map, peakWavelength).missing)
            std::abort();
        if (Calibrator::wavelengthVerdict(result.deviation) != result.outcome)
            std::abort();
        break;
    }
    if (result.outcome == Outcome::WithinSpecification && !(std::fabs(result.deviation) < 0.6))
        std::abort();

    // The alignment's band measurement over the same band: no width of a
    // line is 0 (no data) or -1 (no half-maximum crossing); a found width
    // of counts is positive by construction.
    double const width = Spectrane::fullWidthHalfMaximum(pixels, lower, upper, halfWidth);
    if (!(width == 0.0 || width == -1.0 || (std::isfinite(width) && width > 0.0)))
        std::abort();
    (void)Spectrane::fullWidthHalfMaximum(amplitudes, lower, upper, halfWidth);
    return 0;
}
