#!/usr/bin/env bash
# Journey of the meter utility against the simulated KV-610 in its own
# process: add "127.0.0.1:<port>" as a network meter, see the six panes that
# suit it, back it up (the archive listed by zipinfo), restore it, open each
# pane, back it up again into another folder, upgrade it with a raw image
# (confirmed in the pane's warning; the simulated meter prints the boot
# directive), exit with Ctrl+Q and status 0; the next start finds the meter
# among the recent meters in metermanager.data and ends through File > Exit.
# Arguments: Toolvane, kvsimulator-serve, the screenshot folder.
# Positions are those of the window at the top-left corner of a 1280x1024
# screen without a window manager, as cmake/xvfb-exec.sh gives it; the
# window keeps the width of its first pane (849), so the Maintenance pane's
# buttons sit at the centre (Select ...) and the right (Backup, Recover,
# Upgrade) of that width.
program=$1
serve=$2
shots=$3
source "$(dirname "$0")/../../startup/testing/journey-common.sh"
journey_home toolvane
work="$JOURNEY_HOME/work"
mkdir -p "$work/backup"

# The row of the Maintenance pane's buttons sits 61 pixels above the window's
# bottom edge; the window grows to the tallest pane once that pane is shown.
bottom_row() {
    local geometry
    read -r -a geometry <<<"$(journey_geometry "$window")"
    echo $((geometry[3] - 61))
}

# The Maintenance pane's tabs (Backup, Recover, Upgrade) sit on this row:
# below the line where the pane says which meter it waits for, which keeps
# its place once the pane has first read the meter.
tab_row=190

# tab_click <x>: clicks the tab whose label is centred at x once its label
# is black (the tab on: the pane no longer waits for the meter), as a user
# clicks it once it is on.
tab_click() {
    wait_region dark 120 "the tab at $1 did not turn on" $(($1 - 20)) $((tab_row - 7)) 40 14
    journey_click "$1" "$tab_row"
}

# The page of the Maintenance pane's tab between the tabs and the row of
# buttons: the drop zone until files are chosen, then what was read from
# them.
page_crop() {
    local geometry top=$((tab_row + 22))
    read -r -a geometry <<<"$(journey_geometry "$window")"
    echo "$((geometry[2] - 40))x$((geometry[3] - 61 - 25 - top))+20+$top"
}

address=$(journey_serve "$serve" KV-610 "$work/serve.log")
echo "simulated KV-610 on $address"

LD_PRELOAD=$JOURNEY_PRELOAD "$program" >"$work/toolvane.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
journey_window '^Toolvane' "$pid"
window=$JOURNEY_WINDOW
journey_settle "$window" 20
[ "$(xdotool getwindowname "$window")" = "Toolvane | Copyright © 2020 Brenvale Instruments" ] \
    || journey_fail "title: $(xdotool getwindowname "$window")"
journey_shot "$shots/toolvane-start.png" "$window"

# Connection: + opens the form; Network, the address, model KV-610, OK. The
# form is drawn before it is clicked, however busy the machine. The pane
# tabs as they are without a meter, to see them change once it is open.
tabs=$(journey_picture "$window" 520x22+0+40)
before=$(journey_picture "$window")
journey_pointer 18 463
xdotool click 1
journey_changed "$before" "the + opened no form" 120 "$window"
journey_click_changes 390 127 "the interface list did not open"
journey_click_changes 380 153 "Network was not taken from the interface list"
journey_pointer 410 158
xdotool click --repeat 3 1
xdotool type --delay 40 "$address"
journey_click 383 210
xdotool type --delay 60 "KV-61"
xdotool key Return
journey_settle "$window"
journey_shot "$shots/toolvane-add.png" "$window"
journey_click 478 334
# Connected: Toolvane holds a connection to the meter's port, and the pane
# tabs have turned into those of the open KV-610.
journey_connected "$address" 120
journey_changed "$tabs" "the panes did not follow the connected meter" 120 "$window" 520x22+0+40
journey_settle "$window"
journey_shot "$shots/toolvane-connected.png" "$window"

# backup_enabled <what>: waits until the Backup button's text is black (the
# button enabled: the pane has read the meter), however slow the meter.
backup_enabled() {
    local row
    row=$(bottom_row)
    wait_region dark 120 "$1" 769 $((row - 10)) 50 20
}

# transfer_ended <what>: waits, as a user does, until the box that says a
# transfer or the meter's restart is under way has gone; its bar moves
# while the window goes on answering, so the window holds still only after.
transfer_ended() {
    local boxes='^(Backup in progress|Recovery in progress|Upgrade in progress|Restarting)[.][.][.]$'
    for _ in $(seq 1 480); do
        xdotool search --onlyvisible --name "$boxes" >/dev/null 2>&1 || return 0
        sleep 0.25
    done
    journey_fail "$1"
}

# Maintenance, Backup: the folder typed into the folder dialog. Backup is
# pressed once, when the pane has read the meter and holds still; the
# folder chooser must then open.
journey_click 145 50
backup_enabled "Backup did not turn on on the Maintenance pane"
journey_settle "$window" 20
journey_shot "$shots/toolvane-maintenance.png" "$window"
before=$(journey_windows)
journey_click 794 "$(bottom_row)"
dialog=$(journey_new_window "$before") || exit 1
journey_choose "$dialog" "$work/backup"
journey_answer Backup Return
archive=$(ls "$work"/backup/*.archive 2>/dev/null | head -n 1)
[ -n "$archive" ] || journey_fail "no backup archive in $work/backup"
zipinfo "$archive" | tee "$work/zipinfo.txt"
grep -q '\.kvconfig$' "$work/zipinfo.txt" || journey_fail "the archive holds no configuration"

# Recover from that archive: its items are read once the chooser has gone,
# and Recover waits until they show in place of the drop zone.
tab_click 121
page=$(journey_picture "$window" "$(page_crop)")
before=$(journey_windows)
journey_click 428 "$(bottom_row)"
dialog=$(journey_new_window "$before") || exit 1
journey_choose "$dialog" "$archive"
journey_changed "$page" "the archive's items did not show" 120 "$window" "$(page_crop)"
journey_settle "$window" 20
journey_shot "$shots/toolvane-recover.png" "$window"
journey_click_changes 794 "$(bottom_row)" "Recover asked nothing"
journey_answer "Recover instrument" Return
journey_answer Recover Return
journey_answer Recover Return
transfer_ended "the meter did not restart after the recovery within 120s"
journey_settle "$window" 20

# Every pane in turn, then a second backup: the folder dialog starts in the
# folder chosen last; this one goes into another. The Backup tab lists what
# it will save, with its Backup button at the right.
for x in 239 305 364 428 48 145; do
    journey_click "$x" 50
done
journey_shot "$shots/toolvane-panes.png" "$window"
mkdir -p "$work/backup2"
tab_click 45
backup_enabled "Backup did not turn on on the Backup tab"
journey_settle "$window" 20
before=$(journey_windows)
journey_click 794 "$(bottom_row)"
dialog=$(journey_new_window "$before") || exit 1
journey_choose "$dialog" "$work/backup2"
journey_answer Backup Return
ls "$work"/backup2/*.archive >/dev/null 2>&1 || journey_fail "no second backup archive in $work/backup2"

# Upgrade with a raw image: the warning is answered Yes.
head -c 4096 /dev/urandom >"$work/firmware.bin"
tab_click 201
page=$(journey_picture "$window" "$(page_crop)")
before=$(journey_windows)
journey_click 428 "$(bottom_row)"
dialog=$(journey_new_window "$before") || exit 1
journey_choose "$dialog" "$work/firmware.bin"
journey_changed "$page" "the chosen image did not show" 120 "$window" "$(page_crop)"
# The page may take more than one drawing to show the image and its button
# on a loaded machine: the click waits until it holds still, then until the
# question has opened.
journey_settle "$window" 20
journey_click_changes 794 "$(bottom_row)" "Upgrade asked nothing"
journey_answer "Upgrade instrument" Return
shown=
for _ in $(seq 1 240); do
    if xdotool search --onlyvisible --name '^Upgrade$' >/dev/null 2>&1; then
        shown=1
        break
    fi
    sleep 0.25
done
[ -n "$shown" ] || journey_fail "the raw image's warning did not open within 60s"
journey_shot "$shots/toolvane-raw-warning.png"
journey_answer Upgrade alt+y
journey_answer Upgrade Return
journey_answer Upgrade Return
grep -q "boot directive" "$work/serve.log" || journey_fail "the meter received no boot directive"
grep "boot directive" "$work/serve.log"
transfer_ended "the meter did not restart after the upgrade within 120s"
journey_settle "$window" 20
journey_shot "$shots/toolvane-upgraded.png" "$window"

# Exit with Ctrl+Q.
journey_keys "$window" ctrl+q
journey_wait_exit "$pid" 60
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "Toolvane ended with status $JOURNEY_STATUS"
state="$XDG_DATA_HOME/Brenvale/Toolvane/metermanager.data"
[ -f "$state" ] || journey_fail "no $state"
# The state holds its texts as UTF-16.
texts=$(strings -e b "$state"; strings -e l "$state")
grep -qF "$address" <<<"$texts" || journey_fail "the meter is not among the recent meters"

# The next start reads the state file and ends cleanly again.
LD_PRELOAD=$JOURNEY_PRELOAD "$program" >"$work/toolvane2.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
journey_window '^Toolvane' "$pid"
window=$JOURNEY_WINDOW
journey_settle "$window" 20
journey_shot "$shots/toolvane-restart.png" "$window"
# Exit through the File menu (a separator, then Exit).
journey_keys "$window" alt+f Return
journey_wait_exit "$pid" 60
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "Toolvane ended with status $JOURNEY_STATUS the second time"
echo "Toolvane journey passed"
