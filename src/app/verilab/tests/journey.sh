#!/usr/bin/env bash
# Journey of the calibration program: start with a fresh home, add the
# simulated KV-610 (its own process) as a network meter through Add Meter,
# switch the four modes with Ctrl+0..3 (each mode shows another page), exit
# through File > Exit with status 0. Then the test-only lamp launcher
# starts the same program with the simulated lamp, ends through Exit with
# status 0 and leaves the lamp's flash (256 bytes) in the file it names.
# Arguments: Verilab, verilab-lamp, kvsimulator-serve, the screenshot
# folder. Positions are those of the window at the top-left corner of a
# 1280x1024 screen without a window manager, as cmake/xvfb-exec.sh gives it.
program=$1
launcher=$2
serve=$3
shots=$4
source "$(dirname "$0")/../../startup/testing/journey-common.sh"
journey_home verilab
work="$JOURNEY_HOME/work"
mkdir -p "$work"

address=$(journey_serve "$serve" KV-610 "$work/serve.log")
echo "simulated KV-610 on $address"

"$program" >"$work/verilab.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
window=$(journey_window '^Verilab')
sleep 3
[ "$(xdotool getwindowname "$window")" = "Verilab | Copyright © 2020 Brenvale Instruments" ] \
    || journey_fail "title: $(xdotool getwindowname "$window")"
journey_shot "$shots/verilab-start.png" "$window"

# Add Meter (the METERS panel's +): the network, the simulated meter's
# address, model KV-610, connected automatically on OK.
before=$(journey_windows)
journey_click 412 295
dialog=$(journey_new_window "$before")
[ "$(xdotool getwindowname "$dialog")" = "Add Meter" ] \
    || journey_fail "the + opened '$(xdotool getwindowname "$dialog")'"
journey_click 562 400
journey_click 553 426
xdotool mousemove --sync 596 431 click --repeat 3 1
xdotool type --delay 40 "$address"
journey_click 567 483
xdotool type --delay 60 "KV-61"
xdotool key Return
sleep 0.5
journey_shot "$shots/verilab-add-meter.png"
journey_click 651 552
# Connected: the program holds a connection to the simulated meter's port
# (ESTABLISHED, state 01, in the kernel's table).
port_hex=$(printf '%04X' "${address##*:}")
for _ in $(seq 1 60); do
    grep -q "^ *[0-9]*: 0100007F:$port_hex 0100007F:[0-9A-F]* 01 " /proc/net/tcp && break
    sleep 0.25
done
grep -q "^ *[0-9]*: 0100007F:$port_hex 0100007F:[0-9A-F]* 01 " /proc/net/tcp \
    || journey_fail "Verilab did not connect to the simulated meter"
sleep 5
journey_shot "$shots/verilab-meter-added.png" "$window"

# The four modes, Ctrl+1, Ctrl+2, Ctrl+3 and back with Ctrl+0: each page
# differs from the others.
for key in 1 2 3 0; do
    journey_keys "$window" "ctrl+$key"
    sleep 2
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

# Exit through the File menu (Open, Save, Close, Exit: the last entry).
journey_keys "$window" alt+f Up Return
journey_wait_exit "$pid" 60
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "Verilab ended with status $JOURNEY_STATUS"
[ -f "$XDG_DATA_HOME/Brenvale/Verilab/lightsourcemanager.data" ] \
    || journey_fail "no lightsourcemanager.data after the close"

# The lamp launcher: the same start-up with the simulated lamp.
"$launcher" "$work/flash.bin" >"$work/verilab-lamp.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
window=$(journey_window '^Verilab')
sleep 3
journey_shot "$shots/verilab-lamp-start.png" "$window"
journey_keys "$window" alt+f Up Return
journey_wait_exit "$pid" 60
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "verilab-lamp ended with status $JOURNEY_STATUS"
[ "$(stat -c %s "$work/flash.bin" 2>/dev/null)" = "256" ] \
    || journey_fail "the lamp's flash was not written"
echo "Verilab journey passed"
