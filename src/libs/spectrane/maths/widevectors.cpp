/*
 * Keeps one atomic switch for the wide loops, set from the processor's AVX support on first use.
 * Without AVX it stays off whatever is asked; relaxed order suffices because the flag publishes no
 * other data.
 */
#include "widevectors.h"

#include <atomic>

namespace Spectrane {
namespace Internal {

namespace {

bool processorHasWideVectors()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

std::atomic<bool> &wideVectorsOn()
{
    static std::atomic<bool> on { processorHasWideVectors() };
    return on;
}

} // namespace

bool wideVectors()
{
    return wideVectorsOn().load(std::memory_order_relaxed);
}

void setWideVectors(bool on)
{
    wideVectorsOn().store(on && processorHasWideVectors(), std::memory_order_relaxed);
}

} // namespace Internal
} // namespace Spectrane
