#!/usr/bin/env bash
# Runs one fuzz target for a while, by hand:  scripts/fuzz.sh <target> [seconds]
# Targets are named after their CMake target, e.g. fuzz_spectrumfile. New
# inputs go to a working corpus in the build tree; the seed corpus in the
# repository is only read.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
target=${1:?usage: scripts/fuzz.sh <fuzz target> [seconds]}
seconds=${2:-60}
"$ROOT/scripts/install-deps.sh"

dir=$(configure fuzz)
cmake --build "$dir" --parallel "$JOBS" --target "$target"
seed=$(sed -n "s|^$target=||p" "$dir/fuzzers.txt")
work="$dir/corpus/$target"
mkdir -p "$work"
# A quarantine of 64 MB instead of the sanitizer's 256: freed memory still
# waits out many inputs' worth of allocations before it is handed out again,
# but with the larger one nearly every allocation of a target that builds
# and drops much per input landed on memory untouched for long, and page
# faults took more of an input's time than the target's own code.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
export LSAN_OPTIONS=suppressions=$ROOT/cmake/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Targets that read files write them to the temporary folder first: kept in
# memory where the system has such a folder, a file's sync then costs
# nothing, where on a disk it took most of an input's time.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
"$dir/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "$work" "$seed"
