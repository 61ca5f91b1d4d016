#!/bin/sh
# xvfb-exec.sh <command> [arguments...]
# Runs the command inside an Xvfb server of its own (a 1280x1024 screen, or
# the one VISTREL_XVFB_SCREEN names such as 1366x768x24). No window manager,
# unless VISTREL_XVFB_WINDOW_MANAGER names one (openbox): the command starts
# once it has taken charge of the screen. The server picks a free display itself and names it
# only once it accepts connections (-displayfd), so runs in parallel, here
# or in other builds on the machine, never race for one display, as
# `xvfb-run -a` does. Without Xvfb the command runs on the offscreen
# platform. Exits with the command's status. The server never resets
# (-noreset): by default it resets when its last client leaves, and a client
# that connects meanwhile (the next program a journey starts, just after the
# last one ended) is dropped before it is set up.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
    QT_QPA_PLATFORM=offscreen exec "$@"
fi
# A preload the command is given (Mesa's software driver, see Vistrel.cmake)
# is the command's alone: every other process started here (the server, the
# keymap compiler it runs, the window manager, the shell's tools in the wait
# below) would load the driver and its LLVM for nothing, about a third of a
# processor-second each.
preload=${LD_PRELOAD-}
unset LD_PRELOAD
dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-exec.XXXXXX") || exit 1
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 "${VISTREL_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
number=
waited=0
while [ -z "$number" ]; do
    number=$(tr -dc '0-9' <"$dir/display")
    [ -n "$number" ] && break
    if ! kill -0 "$server" 2>/dev/null || [ $waited -ge 300 ]; then
        echo "xvfb-exec.sh: Xvfb did not start:" >&2
        cat "$dir/server.log" >&2
        kill "$server" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
done
manager=
if [ -n "${VISTREL_XVFB_WINDOW_MANAGER:-}" ]; then
    if ! command -v "$VISTREL_XVFB_WINDOW_MANAGER" >/dev/null 2>&1 \
        || ! command -v xprop >/dev/null 2>&1; then
        echo "xvfb-exec.sh: no $VISTREL_XVFB_WINDOW_MANAGER or xprop (scripts/install-deps.sh)" >&2
        kill "$server" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    # A manager in charge names its check window on the root window
    # (_NET_SUPPORTING_WM_CHECK): xprop reports each change of the root's
    # properties (all of them: one not yet known ends its spying at once),
    # and the line naming that window ends the wait. A line at a time: the
    # pipe would otherwise hold them back.
    mkfifo "$dir/spy"
    DISPLAY=":$number" timeout 60 stdbuf -oL xprop -root -spy >"$dir/spy" 2>&1 &
    spy=$!
    DISPLAY=":$number" "$VISTREL_XVFB_WINDOW_MANAGER" >"$dir/manager.log" 2>&1 &
    manager=$!
    ready=
    while read -r line; do
        case "$line" in
            "_NET_SUPPORTING_WM_CHECK(WINDOW): window id"*) ready=1; break ;;
        esac
    done <"$dir/spy"
    kill "$spy" 2>/dev/null
    wait "$spy" 2>/dev/null
    if [ -z "$ready" ]; then
        echo "xvfb-exec.sh: $VISTREL_XVFB_WINDOW_MANAGER did not take charge of the screen:" >&2
        cat "$dir/manager.log" >&2
        kill "$manager" "$server" 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
fi
if [ -n "$preload" ]; then
    DISPLAY=":$number" LD_PRELOAD="$preload" "$@"
else
    DISPLAY=":$number" "$@"
fi
status=$?
if [ -n "$manager" ]; then
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
