#!/usr/bin/env bash
# Journey of the calibration program: start with a fresh home, add the
# simulated KV-610 (its own process) as a network meter through Add Meter,
# switch the four modes with Ctrl+0..3 (each mode shows another page), exit
# through File > Exit with status 0. Then the test-only lamp launcher
# starts the same program with the simulated OL-400CS and a KV-900 that sees
# it: the journey adds that meter, opens the Tools mode's light-source
# calibration, connects the lamp, runs a quick calibration at 2856 K with
# Capture (Ctrl+R), finishes it (the table is written into the lamp) and
# exits with status 0; the lamp's flash (256 bytes), left in the file the
# launcher names, holds the new level 4.
# Arguments: Verilab, verilab-lamp, kvsimulator-serve, the screenshot
# folder. Positions are those of the window at the top-left corner of a
# 1280x1024 screen without a window manager, as cmake/xvfb-exec.sh gives it.
program=$1
launcher=$2
serve=$3
shots=$4
source "$(dirname "$0")/../../startup/testing/journey-common.sh"
source "$(dirname "$0")/journey-verilab.sh"
journey_home verilab
work="$JOURNEY_HOME/work"
mkdir -p "$work"

address=$(journey_serve "$serve" KV-610 "$work/serve.log")
echo "simulated KV-610 on $address"

LD_PRELOAD=$JOURNEY_PRELOAD "$program" >"$work/verilab.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
journey_window '^Verilab' "$pid"
window=$JOURNEY_WINDOW
journey_settle "$window" 20
[ "$(xdotool getwindowname "$window")" = "Verilab | Copyright © 2020 Brenvale Instruments" ] \
    || journey_fail "title: $(xdotool getwindowname "$window")"
journey_shot "$shots/verilab-start.png" "$window"

verilab_add_network_meter "$address" "$window"

# The four modes, Ctrl+1, Ctrl+2, Ctrl+3 and back with Ctrl+0: each page
# differs from the others.
for key in 1 2 3 0; do
    before=$(journey_picture "$window")
    journey_keys "$window" "ctrl+$key"
    journey_changed "$before" "Ctrl+$key changed nothing" 120 "$window"
    journey_shot "$shots/verilab-mode-$key.png" "$window"
done
for a in 0 1 2 3; do
    for b in 0 1 2 3; do
        [ $a -lt $b ] || continue
        differing=$(compare -metric AE "$shots/verilab-mode-$a.png" "$shots/verilab-mode-$b.png" \
            null: 2>&1 || true)
        [ "${differing%% *}" != "0" ] || journey_fail "modes $a and $b show the same page"
    done
done

# Exit through the File menu (Close, Exit: the last entry).
verilab_exit "$pid" "$window"
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "Verilab ended with status $JOURNEY_STATUS"
[ -f "$XDG_DATA_HOME/Brenvale/Verilab/lightsourcemanager.data" ] \
    || journey_fail "no lightsourcemanager.data after the close"

# flash_bytes <offset> <count>: bytes of the written flash in hex, no spaces.
flash_bytes() {
    od -An -tx1 -v -j "$1" -N "$2" "$work/flash.bin" | tr -d ' \n'
}

# The lamp launcher: the same start-up with the simulated lamp.
echo "$(date +%T) lamp launcher started"
LD_PRELOAD=$JOURNEY_PRELOAD "$launcher" "$work/flash.bin" >"$work/verilab-lamp.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
journey_window '^Verilab' "$pid"
window=$JOURNEY_WINDOW
journey_settle "$window" 20
journey_shot "$shots/verilab-lamp-start.png" "$window"

# Add the KV-900 (no channel: it sees the simulated lamp) through the +.
open_add_meter
journey_click 567 455
xdotool type --delay 60 "KV-9"
xdotool key Return
journey_settle
journey_click 651 579
closed=
for _ in $(seq 1 240); do
    if ! journey_windows | grep -qx "$dialog"; then
        closed=1
        break
    fi
    sleep 0.25
done
[ -n "$closed" ] || journey_fail "Add Meter stayed open after OK for 60s"

# Tools mode: the fourth tool is the light-source calibration.
journey_keys "$window" ctrl+3
wait_region dark 60 "the light-source calibration's Calibrate button did not appear" 907 672 60 20
journey_shot "$shots/verilab-lamp-tools.png" "$window"
journey_click 937 682
# Its first page: pick the OL-400CS and connect it; Next turns on once
# the lamp is open.
journey_click 523 467
xdotool type --delay 60 "OL-400CS"
xdotool key Return
journey_settle
journey_click 617 467
wait_region dark 120 "Next stayed off after connecting the OL-400CS" 835 767 60 20
journey_shot "$shots/verilab-lamp-connected.png" "$window"
journey_click 864 777
# The target-current page: a quick calibration (the default) at 2856 K,
# started with Capture. Finish turns on when the level is found (about ten
# changes of the current; the launcher shortens the lamp's pauses).
wait_region dark 60 "Previous did not turn on on the target-current page" 750 767 60 20
journey_shot "$shots/verilab-lamp-target.png" "$window"
journey_keys "$window" ctrl+r
echo "$(date +%T) quick calibration started"
wait_region dark 420 "the quick calibration did not complete" 915 767 60 20
journey_shot "$shots/verilab-lamp-calibrated.png" "$window"
echo "$(date +%T) quick calibration completed"
# Finish writes the table into the lamp, closes the lamp and goes back to
# the list of tools.
journey_click 950 777
wait_region light 240 "the editor stayed after Finish" 915 767 60 20
journey_shot "$shots/verilab-lamp-finished.png" "$window"
echo "$(date +%T) calibration written into the lamp"

verilab_exit "$pid" "$window"
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "verilab-lamp ended with status $JOURNEY_STATUS"
[ "$(stat -c %s "$work/flash.bin" 2>/dev/null)" = "256" ] \
    || journey_fail "the lamp's flash was not written"
# Level 4: its current in bytes 152-155 and its colour temperature in bytes
# 176-179, big-endian single precision. 2856 K is 45328000. The KV-900
# reads 1900 K + 400 K per ampere above 3 A, so 2856 K within 1 K lies at
# 5.39 A within 0.0025 A: from 5.3875 A (40ac6666) to 5.3925 A (40ac8f5c).
kelvin=$(flash_bytes 176 4)
[ "$kelvin" = "45328000" ] || journey_fail "level 4's colour temperature is $kelvin, not 2856 K"
amperes=$(flash_bytes 152 4)
[ $((16#$amperes)) -ge $((16#40ac6666)) ] && [ $((16#$amperes)) -le $((16#40ac8f5c)) ] \
    || journey_fail "level 4's current is $amperes, not 5.39 A within 0.0025 A"
# The other levels keep the launcher's factory table (2000, 2200, 2400,
# 2600 and 3000 K at 3.25, 3.75, 4.25, 4.75 and 5.75 A); the first two user
# calibrations are named "fL1" and "cd/m1".
levels="$(flash_bytes 160 16)$(flash_bytes 180 4)"
[ "$levels" = "44fa0000450980004516000045228000453b8000" ] \
    || journey_fail "the other levels' temperatures changed: $levels"
currents="$(flash_bytes 136 16)$(flash_bytes 156 4)"
[ "$currents" = "4050000040700000408800004098000040b80000" ] \
    || journey_fail "the other levels' currents changed: $currents"
[ "$(flash_bytes 112 12)" = "664c3100000063642f6d3100" ] \
    || journey_fail "the user calibrations' names are $(flash_bytes 112 12)"
echo "Verilab journey passed"
