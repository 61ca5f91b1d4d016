#!/usr/bin/env bash
# Command 2: install what is missing, build everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, and run every test on the offscreen platform.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/check-format.sh"
"$ROOT/scripts/check-headers.sh"

start=$(date +%s)
dir=$(configure test)
cmake --build "$dir" --parallel "$JOBS"
built=$(date +%s)

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$JOBS" "$@"
echo "Build $((built - start)) s, tests $(($(date +%s) - built)) s"
