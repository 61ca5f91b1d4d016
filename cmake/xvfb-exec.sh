#!/bin/sh
# xvfb-exec.sh <command> [arguments...]
# Runs the command inside an Xvfb server of its own (a 1280x1024 screen, or
# the one VISTREL_XVFB_SCREEN names such as 1366x768x24; no window manager). The server picks a free display itself and names it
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
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
