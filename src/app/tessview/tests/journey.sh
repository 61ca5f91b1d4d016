#!/usr/bin/env bash
# Journey of the pattern display program: start, Run shows the on/off
# pattern full screen (uniform black and uniform white frames), Esc brings
# the window back where it was, Exit ends the program with status 0.
# Arguments: the program, the screenshot folder.
program=$1
shots=$2
source "$(dirname "$0")/../../startup/testing/journey-common.sh"
journey_home tessview

LD_PRELOAD=$JOURNEY_PRELOAD "$program" &
pid=$!
JOURNEY_PIDS+=("$pid")
journey_window '^Tessview' "$pid"
window=$JOURNEY_WINDOW
journey_settle "$window" 20
before=$(journey_geometry "$window")
echo "window at: $before"
journey_shot "$shots/tessview-window.png" "$window"
[ "$(xdotool getwindowname "$window")" = "Tessview | Copyright © 2020 Brenvale Instruments" ] \
    || journey_fail "title: $(xdotool getwindowname "$window")"

# Run, from the File menu.
journey_keys "$window" alt+f Return
screen=$(xdpyinfo | awk '/dimensions:/ && !seen { print $2; seen = 1 }')
for _ in $(seq 1 80); do
    geometry=$(journey_geometry "$window")
    [ "$geometry" = "0 0 ${screen/x/ }" ] && break
    sleep 0.25
done
echo "full screen at: $geometry (screen $screen)"
[ "$geometry" = "0 0 ${screen/x/ }" ] || journey_fail "full screen covers $geometry, not $screen"

# The pattern alternates black and white frames over the whole screen.
black=0
white=0
for n in $(seq 1 40); do
    frame="$shots/tessview-fullscreen-$n.png"
    journey_shot "$frame"
    read -r mean deviation < <(convert "$frame" -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]\n' info:)
    if [ "$deviation" = "0" ] && [ "$mean" = "0" ] && [ $black -eq 0 ]; then
        black=1
        mv "$frame" "$shots/tessview-fullscreen-black.png"
    elif [ "$deviation" = "0" ] && [ "$mean" = "1" ] && [ $white -eq 0 ]; then
        white=1
        mv "$frame" "$shots/tessview-fullscreen-white.png"
    else
        rm -f "$frame"
    fi
    [ $black -eq 1 ] && [ $white -eq 1 ] && break
    sleep 0.07
done
[ $black -eq 1 ] || journey_fail "no uniform black full-screen frame"
[ $white -eq 1 ] || journey_fail "no uniform white full-screen frame"

# Esc, after a click on the pattern (which takes no input: the keys still
# reach the window): the window comes back as it was.
read -r width height <<<"${screen/x/ }"
xdotool mousemove $((width / 2)) $((height / 2)) click 1
xdotool key --clearmodifiers Escape
for _ in $(seq 1 80); do
    after=$(journey_geometry "$window")
    [ "$after" = "$before" ] && break
    sleep 0.25
done
echo "window again at: $after"
[ "$after" = "$before" ] || journey_fail "Esc left the window at $after, not $before"
journey_settle "$window"
journey_shot "$shots/tessview-restored.png" "$window"

# Exit, from the File menu (Run, separator, Exit).
journey_keys "$window" alt+f Up Return
journey_wait_exit "$pid" 60
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "Tessview ended with status $JOURNEY_STATUS"
echo "Tessview journey passed"
