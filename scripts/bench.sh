#!/usr/bin/env bash
# Builds the release tree and runs every benchmark program; each prints its
# figures beside a baseline measured in the same run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/scripts/install-deps.sh"
dir=$(configure release)
cmake --build "$dir" --parallel "$JOBS"
export QT_QPA_PLATFORM=offscreen
for bench in "$dir"/bin/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
