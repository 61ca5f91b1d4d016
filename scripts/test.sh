#!/usr/bin/env bash
# Command 2: install what is missing, check the sources, then build (and check
# that the device libraries and the simulator load no widgets) and run
# every test twice: with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and in the release configuration of scripts/run.sh (its compiler, optimised)
# on the offscreen platform. Every test runs in the C locale whatever the
# machine's (cmake/Vistrel.cmake); after the release tests the suites and
# cases of VISTREL_GERMAN_LOCALE_TESTS run once more in the German one
# (de_DE.UTF-8, a decimal comma), where a test that assumes C without setting
# it fails. Arguments go to ctest, for all three runs. Exits non-zero when a
# check, a build or a test of either configuration fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/check-format.sh"
"$ROOT/scripts/check-headers.sh"
"$ROOT/scripts/check-folder-cycles.sh"
"$ROOT/scripts/check-internal-includes.sh"
"$ROOT/scripts/check-function-length.sh"
"$ROOT/scripts/check-hand-built-forms.sh"
"$ROOT/scripts/check-dialog-runs.sh"
"$ROOT/scripts/check-window-waits.sh"

export QT_QPA_PLATFORM=offscreen
summary=()
digests=()
failed=0
# Most tests wait: on a served meter's replies and pauses, on windows under
# Xvfb. Twice as many tests as processors, and two more, keep the
# processors busy in the sanitized run: on two processors, four tests at
# once left them idle a quarter of it (with six, they and the release build
# beside them kept both busy). The release tests wait still more of their
# time: six at once left two processors idle over half of their run, so
# that run takes at least ten at once.
TEST_JOBS=${VISTREL_TEST_JOBS:-$((2 * JOBS + 2))}
RELEASE_TEST_JOBS=${VISTREL_TEST_JOBS:-$((TEST_JOBS > 10 ? TEST_JOBS : 10))}

# Configures and builds one configuration into the variable named by $2;
# a failure is noted. The device layer and the simulator it built must load
# no widgets (scripts/check-device-links.sh names what does); a failure of
# that check is noted too.
build_configuration() {
    local mode=$1 out=$2 label=$3 start dir
    start=$(date +%s)
    if ! dir=$(configure "$mode") || ! cmake --build "$dir" --parallel "$JOBS"; then
        summary+=("$label: build FAILED after $(($(date +%s) - start)) s")
        failed=1
        return 1
    fi
    summary+=("$label: build $(($(date +%s) - start)) s")
    if ! "$ROOT/scripts/check-device-links.sh" "$dir"; then
        summary+=("$label: device libraries load widgets, check FAILED")
        failed=1
    fi
    printf -v "$out" '%s' "$dir"
}

# ctest over a built tree with the given arguments; its exit status. Qt's
# offscreen platform warns on every size hint a window passes on; thousands
# of such lines in a failed test's output would bury its reason (a CI log is
# cut past a size).
run_ctest() {
    local dir=$1 status
    shift
    set +o pipefail
    ctest --test-dir "$dir" --output-on-failure "$@" \
        | grep -v --line-buffered 'This plugin does not support propagateSizeHints()'
    status=${PIPESTATUS[0]}
    set -o pipefail
    return "$status"
}

# Runs the tests of a built configuration; a failure is noted.
test_configuration() {
    local dir=$1 label=$2 jobs=$3 start result=0
    shift 3
    start=$(date +%s)
    echo "== $label: tests"
    run_ctest "$dir" --parallel "$jobs" "$@" || result=$?
    local crashed=
    if [ $result -ne 0 ] && crashed=$(leak_checker_crashes "$dir") && [ -n "$crashed" ]; then
        echo "== $label: once more, after LeakSanitizer's own crash: $crashed"
        result=0
        run_ctest "$dir" -R "^(${crashed// /|})\$" || result=$?
    fi
    local line="$label: tests $(($(date +%s) - start)) s"
    [ -z "$crashed" ] || line+=" (run again after LeakSanitizer's own crash at exit: $crashed)"
    if [ $result -ne 0 ]; then
        line+=", tests FAILED"
        failed=1
    fi
    summary+=("$line")
    [ $result -eq 0 ] || digests+=("$(failure_digest "$dir" "$label")")
}

# The lines of a test's output that give a failure's own reason: a failed
# check, a journey's failure, a sanitizer's report, a time-out, a crash.
failure_reasons='FAIL!|JOURNEY FAILED|ERROR: (Address|Leak)Sanitizer|runtime error:|^SUMMARY: |Timeout|Exception|did not show'

# The failed tests, when every one of them failed only because
# LeakSanitizer's own tracer died at the program's exit ("Tracer caught
# signal 11 ... LeakSanitizer has encountered a fatal error", seen about once
# in a whole run on a loaded machine): their names, one line; nothing when
# any failed otherwise (a failed check, a leak or other sanitizer report, a
# time-out, a journey), which is not run again.
leak_checker_crashes() {
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    awk -v reasons="$failure_reasons" '
        function flush() {
            if (name != "" && !passed) {
                if (crash && !other)
                    names = names (names == "" ? "" : " ") name
                else
                    refused = 1
            }
            name = ""; passed = 0; crash = 0; other = 0
        }
        /^[0-9]+\/[0-9]+ Test: / { flush(); name = $3; next }
        /^Test Passed\./ { passed = 1; next }
        name != "" && /LeakSanitizer has encountered a fatal error/ { crash = 1 }
        name != "" && $0 ~ reasons { other = 1 }
        END { flush(); if (!refused) print names }
    ' "$log"
}

# The reasons of a configuration's failed tests, from ctest's log: each
# failed test with its failure, location, journey and sanitizer lines, and
# the last warnings it printed (a check that logs each of its problems as a
# warning, its failure message holding none).
failure_digest() {
    local log=$1/Testing/Temporary/LastTest.log
    echo "== $2: failed tests"
    [ -f "$log" ] || { echo "(no ctest log at $log)"; return; }
    awk -v reasons="$failure_reasons" '
        function flush() {
            if (name != "" && !passed) {
                print "-- " name
                printf "%s", lines
                for (i = (w > 20 ? w - 20 : 0); i < w; ++i)
                    print "   " warns[i % 20]
            }
            name = ""; lines = ""; passed = 0; n = 0; w = 0
        }
        /^[0-9]+\/[0-9]+ Test: / { flush(); name = $3; next }
        /^Test Passed\./ { passed = 1; next }
        name != "" && ($0 ~ reasons || /Loc: |Test Failed/) {
            if (n++ < 40)
                lines = lines "   " $0 "\n"
            next
        }
        name != "" && /^QWARN / { warns[w++ % 20] = substr($0, 1, 400) }
        END { flush() }
    ' "$log"
}

sanitized="clang, AddressSanitizer and UndefinedBehaviorSanitizer"
release="release configuration"
begin=$(date +%s)
echo "== $sanitized: build"
sanitized_dir=
build_configuration test sanitized_dir "$sanitized" || true

# The release configuration builds at the lowest priority while the
# sanitized tests run: it takes the processor time their waits leave, and
# never slows them. When they end, what is left of it builds at the normal
# priority (ninja keeps what it has built); on a machine that others load, a
# build at the lowest priority would hardly advance. It runs in a session
# of its own, which is stopped as a whole. Where the kernel groups each
# session's processes for scheduling (autogroup), a process's own priority
# counts only inside its session, and the new session would take half of
# the processors from the tests: the session's priority is lowered too.
release_log=$BUILD_ROOT/release-test.build.log
mkdir -p "$BUILD_ROOT"
background_release_build() {
    renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
    if [ -w "/proc/$BASHPID/autogroup" ]; then
        echo 19 >"/proc/$BASHPID/autogroup" 2>/dev/null || true
    fi
    local dir
    dir=$(configure release-test) && cmake --build "$dir" --parallel "$JOBS"
}
release_begin=$(date +%s)
export -f background_release_build configure
export ROOT BUILD_ROOT JOBS
setsid bash -c background_release_build >"$release_log" 2>&1 </dev/null &
release_build=$!
trap 'kill -- -"$release_build" 2>/dev/null || true' EXIT

if [ -n "$sanitized_dir" ]; then
    test_configuration "$sanitized_dir" "$sanitized" "$TEST_JOBS" "$@"
fi

kill -- -"$release_build" 2>/dev/null || true
wait "$release_build" 2>/dev/null || true
trap - EXIT
echo "== $release: build (begun beside the sanitized tests)"
cat "$release_log"
release_dir=
build_configuration release-test release_dir "$release" || true
summary+=("$release: build ready $(($(date +%s) - release_begin)) s after the sanitized tests began")
if [ -n "$release_dir" ]; then
    test_configuration "$release_dir" "$release" "$RELEASE_TEST_JOBS" -LE '^de_DE$' "$@"
    test_configuration "$release_dir" "$release, locale de_DE.UTF-8" "$RELEASE_TEST_JOBS" \
        -L '^de_DE$' "$@"
fi
printf '%s\n' "${summary[@]}" "Together $(($(date +%s) - begin)) s"
[ ${#digests[@]} -eq 0 ] || printf '%s\n' "${digests[@]}"
exit $failed
