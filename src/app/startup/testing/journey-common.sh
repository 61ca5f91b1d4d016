# Shared by the programs' journeys, sourced by each: a fresh home, the
# program's window found and driven with xdotool, screenshots taken with
# ImageMagick's import into <build>/screenshots/<program>-<step>.png.
# Each journey runs inside an Xvfb server of its own (the test command starts
# it there through cmake/xvfb-exec.sh).
set -Eeuo pipefail

# The programs log what each box said and what each chooser gave (off
# outside the journeys): a failure's program log then tells what the
# window answered, not only that a step went wrong.
export QT_LOGGING_RULES="${QT_LOGGING_RULES:+$QT_LOGGING_RULES;}programs.dialogs.info=true"

journey_fail() {
    echo "JOURNEY FAILED: $*" >&2
    # The screen as the failure left it, beside the journey's screenshots.
    if [ -n "${shots:-}" ] && [ -n "${JOURNEY_NAME:-}" ]; then
        mkdir -p "$shots"
        timeout 60 import -window root "$shots/$JOURNEY_NAME-journey-failed.png" 2>/dev/null \
            && echo "the screen at the failure: $shots/$JOURNEY_NAME-journey-failed.png" >&2
    fi
    # What the programs printed tells why a window never came or a step
    # went wrong; the home is removed at exit, so it is shown here.
    local log
    for log in "${JOURNEY_HOME:-/nonexistent}"/work/*.log; do
        [ -f "$log" ] || continue
        echo "--- $(basename "$log") (last 60 lines)" >&2
        tail -n 60 "$log" >&2
    done
    exit 1
}

# A command that fails outside a check ends the journey (set -e): it says
# which, where, and shows the screen as the failure left it, as every
# failure of a journey does (a screenshot that could not be taken once
# ended a journey without a word).
journey_command_failed() {
    local status=$1 line=$2 command=$3
    trap - ERR
    journey_fail "the command '$command' failed with status $status (line $line)"
}
trap 'journey_command_failed $? $LINENO "$BASH_COMMAND"' ERR

# journey_home <name>: a fresh HOME and XDG folders, removed at exit. The
# name leads the screenshot a failure leaves (<name>-journey-failed.png in
# the folder $shots); one left by an earlier run goes.
journey_home() {
    JOURNEY_NAME=$1
    [ -z "${shots:-}" ] || rm -f "$shots/$1-journey-failed.png"
    JOURNEY_HOME=$(mktemp -d "${TMPDIR:-/tmp}/journey-$1.XXXXXX")
    export HOME="$JOURNEY_HOME/home"
    export XDG_CONFIG_HOME="$JOURNEY_HOME/config"
    export XDG_DATA_HOME="$JOURNEY_HOME/data"
    export XDG_CACHE_HOME="$JOURNEY_HOME/cache"
    export XDG_RUNTIME_DIR="$JOURNEY_HOME/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb
    trap 'journey_cleanup' EXIT
}

JOURNEY_PIDS=()
# What the program under test is started with preloaded (Mesa's software
# driver, kept loaded so that the leak check can name its allocations);
# the script's own commands run without it.
JOURNEY_PRELOAD=${JOURNEY_PRELOAD:-}

journey_cleanup() {
    local pid
    for pid in "${JOURNEY_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [ -f "$JOURNEY_HOME/servers" ]; then
        while read -r pid; do
            kill "$pid" 2>/dev/null || true
        done <"$JOURNEY_HOME/servers"
    fi
    [ -n "${JOURNEY_KEEP:-}" ] || rm -rf "$JOURNEY_HOME"
}

# journey_window <title pattern> <pid>: sets JOURNEY_WINDOW to the X window
# id of the program's window (called directly, not in $(...): only this shell
# can wait for its child). A program that ends before its window appears
# fails the journey at once with its exit status and what it printed.
journey_window() {
    local id status=0
    JOURNEY_WINDOW=
    for _ in $(seq 1 240); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            JOURNEY_WINDOW=$id
            return 0
        fi
        if ! kill -0 "$2" 2>/dev/null; then
            wait "$2" || status=$?
            journey_fail "the program ended with status $status before a window named '$1' appeared"
        fi
        sleep 0.5
    done
    journey_fail "no window named '$1' appeared"
}

# journey_shot <file> [window]: the window (default: the whole screen).
journey_shot() {
    mkdir -p "$(dirname "$1")"
    import -window "${2:-root}" "$1"
}

# journey_geometry <window>: "x y width height" of the window.
journey_geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 }
        $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}

# journey_focus <window>: gives the window the focus; a window that cannot
# take it (a tooltip, one already gone) must not hold the journey forever,
# and fails it: keys sent elsewhere would be lost.
# Keys sent before the focus has arrived are not the window's: a program
# takes a shortcut such as Ctrl+Q only in its active window, and a busy
# machine may deliver the focus late.
journey_focus() {
    timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    for _ in $(seq 1 40); do
        [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ] && return 0
        sleep 0.25
    done
    journey_fail "window $1 did not take the focus within 10s; keys would go to" \
        "$(xdotool getwindowfocus -f 2>/dev/null)"
}

# journey_keys <window> <keys...>: key presses to the focused window.
journey_keys() {
    local window=$1
    shift
    journey_focus "$window"
    xdotool key --clearmodifiers --delay 150 "$@"
}

# journey_stacks <pid>: every thread's stack of the running program, with
# gdb when there is one, on standard error: what a program that hangs waits
# for.
journey_stacks() {
    command -v gdb >/dev/null 2>&1 || { echo "no gdb: no stacks of $1" >&2; return 0; }
    echo "--- stacks of process $1" >&2
    timeout 120 gdb -p "$1" -batch -nx -ex "set pagination off" -ex "thread apply all bt" \
        </dev/null 2>&1 | grep -v '^\[New LWP' >&2 || true
}

# journey_still_shown <pid>: the program's windows still shown and the one
# with the focus, on standard error: a quit the window never took (the
# keys went elsewhere, a box holds it) from a program that runs on without
# a window.
journey_still_shown() {
    local id
    echo "--- windows of process $1 still shown:" >&2
    for id in $(xdotool search --all --onlyvisible --pid "$1" --name '.' 2>/dev/null); do
        echo "    $id \"$(xdotool getwindowname "$id" 2>/dev/null)\"" >&2
    done
    echo "--- the focus is on window $(xdotool getwindowfocus -f 2>/dev/null)" >&2
}

# journey_wait_exit <pid> <seconds>: sets JOURNEY_STATUS to the exit status
# of the program (called directly, not in $(...): only this shell can wait
# for its child). A program still running after the seconds has its stacks
# shown before the journey fails.
journey_wait_exit() {
    local pid=$1 limit=$2 waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.5
        waited=$((waited + 1))
        if [ $waited -ge $((limit * 2)) ]; then
            journey_still_shown "$pid"
            journey_stacks "$pid"
            journey_fail "the program did not end within ${limit}s"
        fi
    done
    JOURNEY_STATUS=0
    wait "$pid" || JOURNEY_STATUS=$?
    JOURNEY_PIDS=()
}

# journey_windows: the ids of the visible windows, one a line.
journey_windows() {
    xdotool search --onlyvisible --name '.' 2>/dev/null | sort || true
}

# journey_new_window <ids before> [seconds]: waits for a visible window that
# was not there before (a dialog or a message box) and prints its id.
journey_new_window() {
    local before=$1 limit=${2:-60} id
    for _ in $(seq 1 $((limit * 4))); do
        id=$(comm -13 <(echo "$before") <(journey_windows) | tail -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.25
    done
    journey_fail "no new window appeared within ${limit}s"
}

# journey_answer <title> <keys...>: waits for the window of that exact title,
# gives it the keys and waits until it has gone.
journey_answer() {
    local title=$1 id
    shift
    for _ in $(seq 1 240); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.25
    done
    [ -n "$id" ] || journey_fail "no window '$title' appeared"
    journey_keys "$id" "$@"
    for _ in $(seq 1 120); do
        xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | grep -qx "$id" || return 0
        sleep 0.25
    done
    journey_fail "the window '$title' stayed"
}

# The milliseconds the served meters hold every reply (the test's
# JOURNEY_REPLY_DELAY, 0 by default): a journey passes with meters that
# answer at once and with slow ones.
JOURNEY_REPLY_DELAY=${JOURNEY_REPLY_DELAY:-0}
[ "$JOURNEY_REPLY_DELAY" = 0 ] || echo "served meters hold every reply ${JOURNEY_REPLY_DELAY} ms"

# journey_serve <kvsimulator-serve> <model> <log> [arguments...]: starts the
# simulated meter in the background (stopped at exit) with any further
# arguments and prints its address once it listens. Called as
# address=$(journey_serve ...): the server's id reaches the cleanup through
# a file, as a subshell cannot add to JOURNEY_PIDS.
journey_serve() {
    local serve=$1 model=$2 log=$3 address
    shift 3
    "$serve" --model "$model" --reply-delay "$JOURNEY_REPLY_DELAY" "$@" >"$log" 2>&1 &
    echo "$!" >>"$JOURNEY_HOME/servers"
    for _ in $(seq 1 120); do
        grep -q "KV meter on 127.0.0.1:" "$log" && break
        sleep 0.25
    done
    address=$(sed -n 's/^KV meter on \(127\.0\.0\.1:[0-9]*\)$/\1/p' "$log")
    [ -n "$address" ] || journey_fail "the simulated meter did not start: $(cat "$log")"
    echo "$address"
}

# The reader of the screen (journey-screen, built with the tests), which
# also waits on it: the waits below look many times a second, and
# ImageMagick's import (read the whole screen, start its library) and the
# shell's processes at each look cost more than the program watched.
JOURNEY_SCREEN=${JOURNEY_SCREEN:-journey-screen}

# journey_picture [window] [crop]: a digest of what the window (default:
# the whole screen) shows now, or only of the part given as the crop
# geometry <width>x<height>+<x>+<y> within it.
journey_picture() {
    "$JOURNEY_SCREEN" digest "${1:-root}" ${2:+"$2"} 2>/dev/null
}

# journey_changed <picture before> <what> [seconds] [window] [crop]: waits
# until the window (or that part of it) shows a picture other than the one
# before, held still over a tenth of a second; fails with <what> after the
# seconds (default 120).
journey_changed() {
    local before=$1 what=$2 limit=${3:-120} window=${4:-root} crop=${5:-} status=0
    "$JOURNEY_SCREEN" changed "$before" "$limit" "$window" ${crop:+"$crop"} || status=$?
    [ $status = 0 ] || journey_fail "$what"
}

# journey_settle [window] [seconds] [picture before]: waits until the window
# (default: the whole screen) has drawn what the last input asked for: a
# picture other than the one before the input (when given) that holds
# still over a tenth of a second, or the old one held for half a second (the
# input needed no drawing). A picture that never holds still within the
# seconds (default 10) fails the journey: the next input would land on a
# window still changing under it.
journey_settle() {
    local status=0
    "$JOURNEY_SCREEN" settle "${1:-root}" "${2:-10}" ${3:+"$3"} || status=$?
    case $status in
    0) ;;
    1) journey_fail "the picture of window ${1:-root} did not hold still within ${2:-10}s" ;;
    *) journey_fail "the picture of window ${1:-root} could not be read" ;;
    esac
}

# journey_connected <address> [seconds]: waits until this machine holds an
# established connection to the address's port on 127.0.0.1 (state 01 in
# the kernel's table).
journey_connected() {
    local port_hex limit=${2:-30}
    port_hex=$(printf '%04X' "${1##*:}")
    for _ in $(seq 1 $((limit * 4))); do
        grep -q "^ *[0-9]*: 0100007F:$port_hex 0100007F:[0-9A-F]* 01 " /proc/net/tcp && return 0
        sleep 0.25
    done
    journey_fail "no connection to the simulated meter at $1 within ${limit}s"
}

# journey_click <x> <y>: a left click at the screen position, returning once
# the screen has drawn the click's outcome (or shows it needed no drawing).
journey_click() {
    local before
    before=$(journey_picture)
    journey_pointer "$1" "$2"
    xdotool click 1
    journey_settle root 20 "$before"
}

# journey_click_changes <x> <y> <what> [seconds]: clicks there and waits
# until the screen shows the change the click must make (a list opening, a
# choice taken), however long a loaded machine takes to draw it; fails with
# <what> after the seconds (default 120). journey_click takes a picture held
# for half a second as a click that needed no drawing: on a loaded machine
# a list then opened after the next click had landed where the list was to
# be, and the choice was lost.
journey_click_changes() {
    local before
    before=$(journey_picture)
    journey_pointer "$1" "$2"
    xdotool click 1
    journey_changed "$before" "$3" "${4:-120}"
}

# journey_pointer <x> <y>: moves the pointer there and returns once it is
# there. xdotool's --sync waits for a motion event, which never comes when
# the pointer already stands there (a second click on the same button): it
# then gave up only after about 15 seconds.
journey_pointer() {
    local x y
    read -r x y <<<"$(xdotool getmouselocation | sed -E 's/^x:([0-9-]+) y:([0-9-]+).*/\1 \2/')"
    if [ "$x" != "$1" ] || [ "$y" != "$2" ]; then
        xdotool mousemove --sync "$1" "$2"
    fi
}

# journey_choose <chooser> <path>: chooses the path in Qt's file chooser
# window: all of its name field selected (ctrl+a), the path typed over it,
# Return. Returns once the chooser has gone, told by the X server (its
# unmap or destroy event, through xev), not by looking again and again. A
# completion list opened by the typing takes the first Return: while the
# chooser stays, Return once more; a chooser that stays after that fails the
# journey at once, naming it.
journey_choose() {
    local chooser=$1 path=$2 name spy fd
    name=$(xdotool getwindowname "$chooser" 2>/dev/null || true)
    mkfifo "$JOURNEY_HOME/chooser-events"
    stdbuf -oL xev -id "$chooser" -event structure -event property \
        >"$JOURNEY_HOME/chooser-events" 2>/dev/null &
    spy=$!
    exec {fd}<"$JOURNEY_HOME/chooser-events"
    rm -f "$JOURNEY_HOME/chooser-events"
    # xev listens once it reports a property set on the chooser; one set
    # before it had asked for the chooser's events is not reported, and is
    # set again.
    local listening=
    for _ in $(seq 1 30); do
        xprop -id "$chooser" -f JOURNEY_CHOOSING 8s -set JOURNEY_CHOOSING "$path"
        if journey_event "$fd" 1 PropertyNotify; then
            listening=1
            break
        fi
    done
    [ -n "$listening" ] || journey_fail "xev did not report the events of the chooser '$name'"
    journey_keys "$chooser" ctrl+a
    xdotool type --delay 30 "$path"
    xdotool key Return
    if ! journey_event "$fd" 10 UnmapNotify DestroyNotify; then
        echo "the chooser '$name' stayed after Return: Return once more" >&2
        journey_keys "$chooser" Return
        if ! journey_event "$fd" 60 UnmapNotify DestroyNotify; then
            kill "$spy" 2>/dev/null || true
            journey_fail "the chooser '$name' (window $chooser) stayed after $path and Return twice"
        fi
    fi
    kill "$spy" 2>/dev/null || true
    wait "$spy" 2>/dev/null || true
    exec {fd}<&-
}

# journey_event <descriptor> <seconds> <event...>: reads xev's lines from
# the descriptor until one reports one of the events; false when none came
# within the seconds.
journey_event() {
    local fd=$1 limit=$2 line event
    shift 2
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do
        IFS= read -r -t $((until - SECONDS)) -u "$fd" line || return 1
        for event in "$@"; do
            [[ "$line" == "$event event"* ]] && return 0
        done
    done
    return 1
}

# wait_region <dark|light> <seconds> <what> <x> <y> <width> <height>: looks
# once a second until the region holds black text (dark: its darkest grey
# below 0.3) or none (light: above 0.6). A button's text is black while it
# is enabled and grey while it is not.
wait_region() {
    local want=$1 limit=$2 what=$3 level status=0
    shift 3
    level=$("$JOURNEY_SCREEN" region "$want" "$limit" "$@") || status=$?
    [ $status = 0 ] && return 0
    journey_shot "$shots/${stuck_shot:-$JOURNEY_NAME-stuck.png}"
    journey_fail "$what (darkest grey $level after ${limit}s)"
}
