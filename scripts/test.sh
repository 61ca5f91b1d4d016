#!/usr/bin/env bash
# Command 2: install what is missing, check the sources, then build and run
# every test twice: with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and in the release configuration of scripts/run.sh (its compiler, optimised)
# on the offscreen platform. Arguments go to ctest, for both. Exits non-zero
# when a check, a build or a test of either configuration fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/check-format.sh"
"$ROOT/scripts/check-headers.sh"
"$ROOT/scripts/check-folder-cycles.sh"
"$ROOT/scripts/check-function-length.sh"

export QT_QPA_PLATFORM=offscreen
summary=()
failed=0

# Builds and tests one configuration; a failure is noted and the other
# configuration still runs.
run_configuration() {
    local mode=$1 label=$2
    shift 2
    local start built dir result=0
    start=$(date +%s)
    echo "== $label"
    if ! dir=$(configure "$mode") || ! cmake --build "$dir" --parallel "$JOBS"; then
        summary+=("$label: build FAILED after $(($(date +%s) - start)) s")
        failed=1
        return
    fi
    built=$(date +%s)
    ctest --test-dir "$dir" --output-on-failure --parallel "$JOBS" "$@" || result=$?
    local line="$label: build $((built - start)) s, tests $(($(date +%s) - built)) s"
    if [ $result -ne 0 ]; then
        line+=", tests FAILED"
        failed=1
    fi
    summary+=("$line")
}

begin=$(date +%s)
run_configuration test "clang, AddressSanitizer and UndefinedBehaviorSanitizer" "$@"
run_configuration release-test "release configuration" "$@"
printf '%s\n' "${summary[@]}" "Together $(($(date +%s) - begin)) s"
exit $failed
