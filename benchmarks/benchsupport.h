#pragma once

// Timing helpers for the benchmark programs. Every figure is printed beside a
// baseline measured in the same run, so the ratio means the same on any
// machine.

#include <chrono>
#include <cstdio>

namespace Bench {

// Keeps the compiler from dropping a computation whose result is unused.
template<typename T> inline void keep(T const &value)
{
    asm volatile("" : : "r,m"(value) : "memory");
}

// Calls `fn` repeatedly for at least `minSeconds`; nanoseconds per call.
template<typename F> double nsPerCall(F &&fn, double minSeconds = 0.3)
{
    using Clock = std::chrono::steady_clock;
    fn(); // warm up caches and lazily built tables
    long long calls = 0;
    long long batch = 1;
    auto const start = Clock::now();
    double elapsed = 0;
    while (elapsed < minSeconds) {
        for (long long i = 0; i < batch; ++i)
            fn();
        calls += batch;
        batch *= 2;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed * 1e9 / double(calls);
}

inline void report(char const *name, double ns, char const *baselineName, double baselineNs)
{
    std::printf("%-44s %12.1f ns   baseline %-32s %10.1f ns   ratio %8.2f\n", name, ns,
                baselineName, baselineNs, baselineNs > 0 ? ns / baselineNs : 0.0);
    std::fflush(stdout);
}

} // namespace Bench
