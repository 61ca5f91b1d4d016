#include "extremes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Spectrane {

namespace {

#if defined(__SSE2__)
// Both halves of a register, the second into the first as the plain loop
// would take them.
double largestOfPair(__m128d pair, double start)
{
    double halves[2];
    _mm_storeu_pd(halves, pair);
    double m = start;
    m = m < halves[0] ? halves[0] : m;
    return m < halves[1] ? halves[1] : m;
}

double smallestOfPair(__m128d pair, double start)
{
    double halves[2];
    _mm_storeu_pd(halves, pair);
    double m = start;
    m = halves[0] < m ? halves[0] : m;
    return halves[1] < m ? halves[1] : m;
}
#endif

} // namespace

// maxpd(v, m) is v > m ? v : m, which is m < v ? v : m; the registers start
// at start, so a NaN start stays in them as it would in the plain loop.
double largestOf(double const *values, int from, int to, double start)
{
    int i = from;
    double m = start;
#if defined(__SSE2__)
    if (to - from >= 8) {
        __m128d m0 = _mm_set1_pd(start), m1 = m0;
        for (; i + 4 <= to; i += 4) {
            m0 = _mm_max_pd(_mm_loadu_pd(values + i), m0);
            m1 = _mm_max_pd(_mm_loadu_pd(values + i + 2), m1);
        }
        m = largestOfPair(_mm_max_pd(m0, m1), start);
    }
#endif
    for (; i < to; ++i)
        m = m < values[i] ? values[i] : m;
    return m;
}

double largestScaledOf(double const *values, int from, int to, double scale, double start)
{
    int i = from;
    double m = start;
#if defined(__SSE2__)
    if (to - from >= 8) {
        __m128d const factor = _mm_set1_pd(scale);
        __m128d m0 = _mm_set1_pd(start), m1 = m0;
        for (; i + 4 <= to; i += 4) {
            m0 = _mm_max_pd(_mm_mul_pd(factor, _mm_loadu_pd(values + i)), m0);
            m1 = _mm_max_pd(_mm_mul_pd(factor, _mm_loadu_pd(values + i + 2)), m1);
        }
        m = largestOfPair(_mm_max_pd(m0, m1), start);
    }
#endif
    for (; i < to; ++i) {
        double const v = scale * values[i];
        m = m < v ? v : m;
    }
    return m;
}

// minpd(v, m) is v < m ? v : m.
double smallestOf(double const *values, int from, int to, double start)
{
    int i = from;
    double m = start;
#if defined(__SSE2__)
    if (to - from >= 8) {
        __m128d m0 = _mm_set1_pd(start), m1 = m0;
        for (; i + 4 <= to; i += 4) {
            m0 = _mm_min_pd(_mm_loadu_pd(values + i), m0);
            m1 = _mm_min_pd(_mm_loadu_pd(values + i + 2), m1);
        }
        m = smallestOfPair(_mm_min_pd(m0, m1), start);
    }
#endif
    for (; i < to; ++i)
        m = values[i] < m ? values[i] : m;
    return m;
}

int firstIndexOf(double const *values, int from, int to, double value)
{
    int i = from;
#if defined(__SSE2__)
    __m128d const wanted = _mm_set1_pd(value);
    for (; i + 4 <= to; i += 4) {
        int const found = _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + i), wanted))
            | (_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + i + 2), wanted)) << 2);
        if (found)
            break;
    }
#endif
    for (; i < to; ++i)
        if (values[i] == value)
            return i;
    return -1;
}

int firstIndexOfScaled(double const *values, int from, int to, double scale, double value)
{
    for (int i = from; i < to; ++i)
        if (scale * values[i] == value)
            return i;
    return -1;
}

double sumOf(double const *values, int from, int to)
{
    int i = from;
    double sum = 0.0;
#if defined(__SSE2__)
    if (to - from >= 8) {
        __m128d s0 = _mm_setzero_pd(), s1 = s0;
        for (; i + 4 <= to; i += 4) {
            s0 = _mm_add_pd(s0, _mm_loadu_pd(values + i));
            s1 = _mm_add_pd(s1, _mm_loadu_pd(values + i + 2));
        }
        double halves[2];
        _mm_storeu_pd(halves, _mm_add_pd(s0, s1));
        sum = halves[0] + halves[1];
    }
#endif
    for (; i < to; ++i)
        sum += values[i];
    return sum;
}

// The loops of largestOf() and smallestOf() (of sumOf() and smallestOf())
// side by side: the same operations on the same registers, so the same
// results.
void extremesOf(double const *values, int from, int to, double start, double *largest,
                double *smallest)
{
    int i = from;
    double high = start;
    double low = start;
#if defined(__SSE2__)
    if (to - from >= 8) {
        __m128d high0 = _mm_set1_pd(start), high1 = high0;
        __m128d low0 = high0, low1 = high0;
        for (; i + 4 <= to; i += 4) {
            __m128d const v0 = _mm_loadu_pd(values + i);
            __m128d const v1 = _mm_loadu_pd(values + i + 2);
            high0 = _mm_max_pd(v0, high0);
            high1 = _mm_max_pd(v1, high1);
            low0 = _mm_min_pd(v0, low0);
            low1 = _mm_min_pd(v1, low1);
        }
        high = largestOfPair(_mm_max_pd(high0, high1), start);
        low = smallestOfPair(_mm_min_pd(low0, low1), start);
    }
#endif
    for (; i < to; ++i) {
        high = high < values[i] ? values[i] : high;
        low = values[i] < low ? values[i] : low;
    }
    *largest = high;
    *smallest = low;
}

void sumAndSmallestOf(double const *values, int from, int to, double start, double *sum,
                      double *smallest)
{
    int i = from;
    double total = 0.0;
    double low = start;
#if defined(__SSE2__)
    if (to - from >= 8) {
        __m128d s0 = _mm_setzero_pd(), s1 = s0;
        __m128d low0 = _mm_set1_pd(start), low1 = low0;
        for (; i + 4 <= to; i += 4) {
            __m128d const v0 = _mm_loadu_pd(values + i);
            __m128d const v1 = _mm_loadu_pd(values + i + 2);
            s0 = _mm_add_pd(s0, v0);
            s1 = _mm_add_pd(s1, v1);
            low0 = _mm_min_pd(v0, low0);
            low1 = _mm_min_pd(v1, low1);
        }
        double halves[2];
        _mm_storeu_pd(halves, _mm_add_pd(s0, s1));
        total = halves[0] + halves[1];
        low = smallestOfPair(_mm_min_pd(low0, low1), start);
    }
#endif
    for (; i < to; ++i) {
        total += values[i];
        low = values[i] < low ? values[i] : low;
    }
    *sum = total;
    *smallest = low;
}

} // namespace Spectrane
