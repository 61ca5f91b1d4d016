#include "extremes.h"

#include "widevectors.h"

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

// The loops of sumOf() and smallestOf() side by side: the same operations on
// the same registers, so the same results.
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

namespace {

// Values per stretch whose extremes are compared with those before it.
constexpr int stretchLength = 512;

// Where a scan over values stands: the next value, the extremes and sum so
// far, and where the search for each extreme's first place begins; where
// the values go in single precision when the scan converts them.
struct Scan
{
    float *singles = nullptr;
    int i = 0;
    double high = 0.0;
    double low = 0.0;
    double total = 0.0;
    int highFrom = 0;
    int lowFrom = 0;
};

#if defined(__SSE2__)
// After a stretch begun at stretch, with the extremes so far in two lanes
// each: an extreme that grew in it has its first place there.
void noteStretch(__m128d high, __m128d low, int stretch, double &seenHigh, double &seenLow,
                 Scan &scan)
{
    double const highNow = largestOfPair(high, seenHigh);
    double const lowNow = smallestOfPair(low, seenLow);
    if (seenHigh < highNow) {
        seenHigh = highNow;
        scan.highFrom = stretch;
    }
    if (lowNow < seenLow) {
        seenLow = lowNow;
        scan.lowFrom = stretch;
    }
}

// The scan's extremes and, withSum, its sum from the two lanes of each,
// with the next value at i.
template<bool withSum>
void endScan(int i, __m128d high, __m128d low, __m128d sum, double start, Scan &scan)
{
    scan.i = i;
    scan.high = largestOfPair(high, start);
    scan.low = smallestOfPair(low, start);
    if (withSum) {
        double halves[2];
        _mm_storeu_pd(halves, sum);
        scan.total = halves[0] + halves[1];
    }
}

// The loops of largestOf(), smallestOf() and, withSum, sumOf() side by side:
// the same operations on the same registers, so the same results; withSingles,
// each value is also written in single precision, as the one-by-one
// conversion rounds it. After each stretch of values the extremes so far are
// compared with those before it: all values before the stretch in which an
// extreme last grew differ from it, so its first place is searched for from
// there.
template<bool withSum, bool withSingles>
void scanInPairs(double const *values, int to, double start, Scan &scan)
{
    float *singles = scan.singles;
    int i = scan.i;
    __m128d high0 = _mm_set1_pd(start), high1 = high0;
    __m128d low0 = high0, low1 = high0;
    __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    double seenHigh = start;
    double seenLow = start;
    while (i + 4 <= to) {
        int const stretch = i;
        int const end = to - stretch > stretchLength ? stretch + stretchLength : to;
        // The sum's additions in two chains, the first four values of each
        // eight in one and the second four in the other, so that an
        // addition does not wait for the one before it.
        auto four = [&](int at, __m128d &sum0, __m128d &sum1) {
            __m128d const v0 = _mm_loadu_pd(values + at);
            __m128d const v1 = _mm_loadu_pd(values + at + 2);
            if (withSum) {
                sum0 = _mm_add_pd(sum0, v0);
                sum1 = _mm_add_pd(sum1, v1);
            }
            if (withSingles)
                _mm_storeu_ps(singles + at, _mm_movelh_ps(_mm_cvtpd_ps(v0), _mm_cvtpd_ps(v1)));
            high0 = _mm_max_pd(v0, high0);
            high1 = _mm_max_pd(v1, high1);
            low0 = _mm_min_pd(v0, low0);
            low1 = _mm_min_pd(v1, low1);
        };
        for (; i + 8 <= end; i += 8) {
            four(i, s0, s1);
            four(i + 4, s2, s3);
        }
        if (i + 4 <= end) {
            four(i, s0, s1);
            i += 4;
        }
        noteStretch(_mm_max_pd(high0, high1), _mm_min_pd(low0, low1), stretch, seenHigh, seenLow,
                    scan);
    }
    endScan<withSum>(i, _mm_max_pd(high0, high1), _mm_min_pd(low0, low1),
                     _mm_add_pd(_mm_add_pd(s0, s2), _mm_add_pd(s1, s3)), start, scan);
}
#endif

#if defined(SPECTRANE_WIDE_VECTORS)
// The same with the two pairs of each quantity (and of each chain of the
// sum) in the halves of one wide register, put together as the pairs are.
template<bool withSum, bool withSingles>
SPECTRANE_WIDE void scanInFours(double const *values, int to, double start, Scan &scan)
{
    float *singles = scan.singles;
    int i = scan.i;
    __m256d high = _mm256_set1_pd(start);
    __m256d low = high;
    __m256d sums = _mm256_setzero_pd();
    __m256d secondSums = sums;
    double seenHigh = start;
    double seenLow = start;
    while (i + 4 <= to) {
        int const stretch = i;
        int const end = to - stretch > stretchLength ? stretch + stretchLength : to;
        for (; i + 8 <= end; i += 8) {
            __m256d const v0 = _mm256_loadu_pd(values + i);
            __m256d const v1 = _mm256_loadu_pd(values + i + 4);
            if (withSum) {
                sums = _mm256_add_pd(sums, v0);
                secondSums = _mm256_add_pd(secondSums, v1);
            }
            if (withSingles) {
                _mm_storeu_ps(singles + i, _mm256_cvtpd_ps(v0));
                _mm_storeu_ps(singles + i + 4, _mm256_cvtpd_ps(v1));
            }
            high = _mm256_max_pd(v1, _mm256_max_pd(v0, high));
            low = _mm256_min_pd(v1, _mm256_min_pd(v0, low));
        }
        if (i + 4 <= end) {
            __m256d const v = _mm256_loadu_pd(values + i);
            if (withSum)
                sums = _mm256_add_pd(sums, v);
            if (withSingles)
                _mm_storeu_ps(singles + i, _mm256_cvtpd_ps(v));
            high = _mm256_max_pd(v, high);
            low = _mm256_min_pd(v, low);
            i += 4;
        }
        noteStretch(Internal::largerOfHalves(high), Internal::smallerOfHalves(low), stretch,
                    seenHigh, seenLow, scan);
    }
    endScan<withSum>(i, Internal::largerOfHalves(high), Internal::smallerOfHalves(low),
                     Internal::sumOfHalves(_mm256_add_pd(sums, secondSums)), start, scan);
}
#endif

template<bool withSum, bool withSingles = false>
void extremePlaces(double const *values, int from, int to, double start, int searchFrom,
                   double *largest, int *largestIndex, double *smallest, int *smallestIndex,
                   double *sum, float *singles = nullptr)
{
    Scan scan;
    scan.singles = singles;
    scan.i = from;
    scan.high = start;
    scan.low = start;
    scan.highFrom = searchFrom;
    scan.lowFrom = searchFrom;
#if defined(__SSE2__)
    if (to - from >= 8) {
#if defined(SPECTRANE_WIDE_VECTORS)
        if (Internal::wideVectors())
            scanInFours<withSum, withSingles>(values, to, start, scan);
        else
#endif
            scanInPairs<withSum, withSingles>(values, to, start, scan);
    }
#endif
    int i = scan.i;
    double high = scan.high;
    double low = scan.low;
    double total = scan.total;
    for (; i < to; ++i) {
        if (withSum)
            total += values[i];
        if (withSingles)
            singles[i] = float(values[i]);
        high = high < values[i] ? values[i] : high;
        low = values[i] < low ? values[i] : low;
    }
    int const highFrom = scan.high < high ? scan.i : scan.highFrom;
    int const lowFrom = low < scan.low ? scan.i : scan.lowFrom;
    *largest = high;
    *smallest = low;
    *largestIndex = firstIndexOf(values, highFrom, to, high);
    *smallestIndex = firstIndexOf(values, lowFrom, to, low);
    if (withSum)
        *sum = total;
}

} // namespace

void extremePlacesOf(double const *values, int from, int to, double start, int searchFrom,
                     double *largest, int *largestIndex, double *smallest, int *smallestIndex,
                     double *sum)
{
    if (sum)
        extremePlaces<true>(values, from, to, start, searchFrom, largest, largestIndex, smallest,
                            smallestIndex, sum);
    else
        extremePlaces<false>(values, from, to, start, searchFrom, largest, largestIndex, smallest,
                             smallestIndex, sum);
}

void firstExtremePlacesOf(double const *values, int count, int *largestIndex, int *smallestIndex,
                          float *singles)
{
    double largest;
    double smallest;
    // From the first value on with it as the start: the loop's first step
    // keeps the start, so this finds what a search from the second does, and
    // the conversion takes every value.
    if (singles)
        extremePlaces<false, true>(values, 0, count, values[0], 0, &largest, largestIndex,
                                   &smallest, smallestIndex, nullptr, singles);
    else
        extremePlaces<false>(values, 0, count, values[0], 0, &largest, largestIndex, &smallest,
                             smallestIndex, nullptr);
    // A NaN first value is found nowhere by its value: it is both extremes.
    *largestIndex = *largestIndex < 0 ? 0 : *largestIndex;
    *smallestIndex = *smallestIndex < 0 ? 0 : *smallestIndex;
}

} // namespace Spectrane
