#pragma once

// Where the compiler can build loops for the wide instructions beside the
// others, SPECTRANE_WIDE_VECTORS is defined and SPECTRANE_WIDE marks a
// function built for them; it is called only when wideVectors() holds.
#if defined(__SSE2__) && (defined(__clang__) || defined(__GNUC__))
#define SPECTRANE_WIDE_VECTORS 1
#define SPECTRANE_WIDE __attribute__((target("avx")))
#include <immintrin.h>
#endif

namespace Spectrane {
namespace Internal {

// Whether the long loops over samples and spectrum bins take four doubles
// (eight floats) an instruction, where the processor has the instructions
// for it (AVX), rather than two (four). Both give the same results to the
// last bit: the wide registers hold in their halves what the pairs of
// narrow ones hold, and are put together in the same order.
bool wideVectors();

// Turns the wide loops off, or on again where the processor has them; for
// the tests, which compare the two.
void setWideVectors(bool on);

#if defined(SPECTRANE_WIDE_VECTORS)
// The halves of a wide register, the first and the second pair, put
// together as a loop over pairs puts its two narrow registers together.
SPECTRANE_WIDE inline __m128d largerOfHalves(__m256d v)
{
    return _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
}

SPECTRANE_WIDE inline __m128d smallerOfHalves(__m256d v)
{
    return _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
}

SPECTRANE_WIDE inline __m128d sumOfHalves(__m256d v)
{
    return _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
}
#endif

} // namespace Internal
} // namespace Spectrane
