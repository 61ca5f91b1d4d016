#!/usr/bin/env bash
# Runs the benchmarks whose figures have goals three times each, every run on
# two processors of its own (taskset), with the machine's load beside each
# run. Usage: scripts/bench-goals.sh [tree] [cpus] [benchmark names...]
# The tree defaults to the release-test build; the processors to 6,7.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
tree=${1:-$BUILD_ROOT/release-test}
cpus=${2:-6,7}
shift $(( $# > 2 ? 2 : $# ))
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
    benches=(startup workspace tableviews dataviewcapture programcapture colourviews
             temporal colorimetry longsession hiddencharts)
fi
export QT_QPA_PLATFORM=offscreen
for bench in "${benches[@]}"; do
    for run in 1 2 3; do
        echo "== bench_$bench run $run; load: $(uptime | sed 's/.*load average: //')"
        taskset -c "$cpus" "$tree/bin/bench_$bench"
    done
done
