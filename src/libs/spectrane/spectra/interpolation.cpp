/*
 * Resamples spectra onto a new wavelength grid, linearly or with a Lagrange polynomial through
 * neighbouring source points. resampleLinear does the arithmetic for linear on plain arrays; the
 * three numbered Lagrange methods only fix the point count for lagrange. Both paths return the
 * source unchanged when isSimilar accepts the target grid.
 */
#include "interpolation.h"

#include "spectrumprivate.h"

#include <cmath>

namespace Spectrane {

void resampleLinear(double const *a, int m, double sourceStart, double sourceEnd,
                    double sourceDelta, double start, double delta, int count, double *out)
{
    double const inverse = 1.0 / sourceDelta;
    double w = start;
    for (int i = 0; i < count; ++i, w += delta) {
        if (w < sourceStart || w > sourceEnd || m < 1) {
            out[i] = 0.0;
            continue;
        }
        // Segment [g, g + sourceDelta] holding w; the last point stands alone.
        double const position = (w - sourceStart) * inverse;
        // At the last point j is m - 1 and a1 falls back to a0, so nothing past the array is read.
        // With a source at 400 and 405 nm holding 10 and 20, 402 nm gives 10 + 10 * 0.4 = 14.
        int const j = position < double(m - 1) ? int(position) : m - 1;
        double const g = sourceStart + j * sourceDelta;
        double const a0 = a[j];
        double const a1 = j + 1 < m ? a[j + 1] : a0;
        out[i] = a0 + (a1 - a0) * ((w - g) * inverse);
    }
}

Spectrum Interpolation::linear(Spectrum const &s, double start, double end, double delta)
{
    if (!s.isValid())
        return Spectrum();
    if (s.isSimilar(start, end, delta))
        return s;
    int const n = Spectrum::length(start, end, delta);
    QVector<double> values(n);
    QVector<double> const source = s.data();
    resampleLinear(source.constData(), s.length(), s.start(), s.end(), s.delta(), start, delta, n,
                   values.data());
    return Spectrum(start, end, delta, values);
}

Spectrum Interpolation::lagrange2(Spectrum const &s, double start, double end, double delta)
{
    return lagrange(2, s, start, end, delta);
}

Spectrum Interpolation::lagrange3(Spectrum const &s, double start, double end, double delta)
{
    return lagrange(3, s, start, end, delta);
}

Spectrum Interpolation::lagrange5(Spectrum const &s, double start, double end, double delta)
{
    return lagrange(5, s, start, end, delta);
}

Spectrum Interpolation::lagrange(int points, Spectrum const &s, double start, double end,
                                 double delta)
{
    if (!s.isValid() || points < 2)
        return Spectrum();
    if (s.isSimilar(start, end, delta))
        return s;
    int const m = s.length();
    // A source with fewer points than asked for lowers the degree; this also keeps the bound m - k
    // below from going negative.
    int const k = qMin(points, m);
    QVector<double> const a = s.data();
    int const n = Spectrum::length(start, end, delta);
    QVector<double> values(n, 0.0);
    for (int i = 0; i < n; ++i) {
        double const w = start + i * delta;
        if (w < s.start() || w > s.end())
            continue;
        double const x = (w - s.start()) / s.delta(); // fractional source index
        // The k source points nearest to x, kept inside the source grid.
        int first
            = k % 2 == 0 ? int(std::floor(x)) - k / 2 + 1 : int(std::floor(x + 0.5)) - (k - 1) / 2;
        // For x = 4.3 three points start at 3 and two at 4. For x = 0.2 three points would start
        // at -1 and are moved to 0.
        first = qBound(0, first, m - k);
        double value = 0.0;
        for (int p = first; p < first + k; ++p) {
            // Each weight is 1 at its own point and 0 at the others, so source points are
            // reproduced. For x = 4.3 over 3, 4 and 5 the weights are -0.105, 0.91 and 0.195.
            double weight = 1.0;
            for (int q = first; q < first + k; ++q) {
                if (q != p)
                    weight *= (x - q) / double(p - q);
            }
            value += weight * a.at(p);
        }
        values[i] = value;
    }
    return Spectrum(start, end, delta, values);
}

} // namespace Spectrane
