#pragma once

// Timing helpers for the benchmark programs. Every figure is printed beside a
// baseline measured in the same run, so the ratio means the same on any
// machine.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace Bench {

// Keeps the compiler from dropping a computation whose result is unused.
template<typename T> inline void keep(T const &value)
{
    asm volatile("" : : "r,m"(value) : "memory");
}

// Calls `fn` repeatedly; nanoseconds per call. The calls are timed in rounds
// of a batch each, and the fastest round counts: on a machine shared with
// other work a round that was interrupted only ever takes longer, so the
// fastest is the closest to the cost of the call itself. The figure and its
// baseline are measured the same way, which keeps their ratio fair.
//
// With BENCH_CALLS=N in the environment the function is called exactly N
// times after its warm-up, one round: under callgrind
// (valgrind --tool=callgrind) the inclusive instruction count of each
// measuring function divided by N + 1 is then the instructions per call,
// a figure that does not depend on the machine's load.
//
// With BENCH_SMOKE=1 a program runs once at a small size (each function
// called once, the sizes it measures at cut down) to show that it still
// builds and runs; its figures then mean nothing and its goals are not held.
inline bool smoke()
{
    static bool const on = [] {
        char const *text = std::getenv("BENCH_SMOKE");
        return text && *text && std::atoi(text) != 0;
    }();
    return on;
}

// `full` when measuring, `small` in a smoke run.
template<typename T> inline T sized(T full, T small)
{
    return smoke() ? small : full;
}

inline long long fixedCallCount()
{
    static long long const count = [] {
        char const *text = std::getenv("BENCH_CALLS");
        long long const n = text ? std::atoll(text) : 0;
        return n > 0 ? n : smoke() ? 1 : 0;
    }();
    return count;
}

// A goal decides the exit status only when measuring.
inline bool goalMet(bool met)
{
    return met || smoke();
}

template<typename F> double nsPerCall(F &&fn, double minSeconds = 0.3)
{
    using Clock = std::chrono::steady_clock;
    auto const timeBatch = [&fn](long long calls) {
        auto const start = Clock::now();
        for (long long i = 0; i < calls; ++i)
            fn();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    fn(); // warm up caches and lazily built tables
    if (long long const calls = fixedCallCount())
        return timeBatch(calls) * 1e9 / double(calls);

    // A batch long enough to time well, short enough that most rounds run
    // without being interrupted.
    int const rounds = 15;
    double const roundSeconds = minSeconds / rounds;
    long long batch = 1;
    double elapsed = timeBatch(batch);
    double total = elapsed;
    while (elapsed < roundSeconds) {
        batch *= 2;
        elapsed = timeBatch(batch);
        total += elapsed;
    }
    double best = elapsed / double(batch);
    for (int round = 1; round < rounds || total < minSeconds; ++round) {
        elapsed = timeBatch(batch);
        total += elapsed;
        best = std::min(best, elapsed / double(batch));
    }
    return best * 1e9;
}

// Processor time of every thread of the program, in nanoseconds: the
// figure of a benchmark whose work runs on several threads or waits on
// timers between its steps.
inline double processNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// The middle of `values`, the upper of the two middle ones when their
// number is even.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// "label: a b c" with each figure in milliseconds.
inline void printChunks(char const *label, std::vector<double> const &chunks)
{
    std::printf("%s:", label);
    for (double each : chunks)
        std::printf(" %.3f", each / 1e6);
    std::printf("\n");
}

// A figure and its baseline, nanoseconds per call.
struct Comparison
{
    double ns = 0.0;
    double baselineNs = 0.0;
};

// Times `fn` and `baseline` in alternate rounds, each round as nsPerCall()
// over `roundSeconds`, and gives the median of each one's rounds. The load
// of a shared machine changes over a run: alternating exposes the figure and
// its baseline to the same changes, and the median of several rounds moves
// less from run to run than one round does. With BENCH_CALLS each is timed
// in one round, as nsPerCall() does.
template<typename F, typename B>
Comparison compare(F &&fn, B &&baseline, int rounds = 9, double roundSeconds = 0.06)
{
    if (fixedCallCount())
        rounds = 1;
    std::vector<double> figures;
    std::vector<double> baselines;
    for (int round = 0; round < rounds; ++round) {
        figures.push_back(nsPerCall(fn, roundSeconds));
        baselines.push_back(nsPerCall(baseline, roundSeconds));
    }
    auto const median = [](std::vector<double> &values) {
        std::sort(values.begin(), values.end());
        std::size_t const middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    };
    return { median(figures), median(baselines) };
}

inline void report(char const *name, double ns, char const *baselineName, double baselineNs)
{
    std::printf("%-44s %12.1f ns   baseline %-32s %10.1f ns   ratio %8.2f\n", name, ns,
                baselineName, baselineNs, baselineNs > 0 ? ns / baselineNs : 0.0);
    std::fflush(stdout);
}

} // namespace Bench
