# Shared by the calibration program's journeys, sourced after
# journey-common.sh with work and shots set: Add Meter through the METERS
# panel's +. Positions are
# those of the window at (200, 200) on a 1280x1024 screen without a window
# manager, as cmake/xvfb-exec.sh gives it.

# open_add_meter: clicks the METERS panel's + and sets dialog to the Add
# Meter window it opens.
open_add_meter() {
    local before
    before=$(journey_windows)
    journey_click 412 295
    dialog=$(journey_new_window "$before")
    [ "$(xdotool getwindowname "$dialog")" = "Add Meter" ] \
        || journey_fail "the + opened '$(xdotool getwindowname "$dialog")'"
}

# verilab_add_network_meter <address> <window>: Add Meter (the METERS
# panel's +) with the network, the simulated meter's address, model KV-610,
# connected automatically on OK; returns once Verilab holds a connection to
# the meter's port and its window has drawn the open meter.
verilab_add_network_meter() {
    local address=$1 window=$2 port_hex
    open_add_meter
    journey_click_changes 562 372 "the interface list did not open"
    journey_click_changes 553 398 "Network was not taken from the interface list"
    journey_pointer 596 403
    xdotool click --repeat 3 1
    xdotool type --delay 40 "$address"
    journey_click 567 455
    xdotool type --delay 60 "KV-61"
    xdotool key Return
    journey_settle
    journey_shot "$shots/verilab-add-meter.png"
    journey_click 651 579
    journey_connected "$address" 120
    # The panels fill in once the meter has told what it is.
    journey_settle "$window" 20
    journey_shot "$shots/verilab-meter-added.png" "$window"
}

# closing_box <pid>: the "Closing Workspace" box the program shows, if any.
closing_box() {
    { xdotool search --all --onlyvisible --pid "$1" --name '^Closing Workspace$' 2>/dev/null \
        || true; } | head -n 1
}

# verilab_exit <pid> <window>: File, Exit as a user does, then waits for the
# program to end. While a mode still waits for a slow meter the program
# says so in a "Closing Workspace" box instead of closing; the user answers
# it and exits again once it has gone, within 60 s in all.
verilab_exit() {
    local pid=$1 window=$2 polls=0 box
    journey_keys "$window" alt+f Up Return
    while kill -0 "$pid" 2>/dev/null && [ $polls -lt 120 ]; do
        box=$(closing_box "$pid")
        if [ -n "$box" ]; then
            journey_keys "$box" Return
            while kill -0 "$pid" 2>/dev/null && [ -n "$(closing_box "$pid")" ] \
                && [ $polls -lt 120 ]; do
                sleep 0.5
                polls=$((polls + 1))
            done
            kill -0 "$pid" 2>/dev/null && journey_keys "$window" alt+f Up Return
        fi
        sleep 0.5
        polls=$((polls + 1))
    done
    journey_wait_exit "$pid" 10
}
