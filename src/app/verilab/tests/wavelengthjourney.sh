#!/usr/bin/env bash
# Journey of a wavelength calibration in the calibration program: start with
# a fresh home, add the simulated KV-610 (its own process, its flash written
# into a folder) as a network meter through Add Meter, and run a full
# wavelength calibration of its two apertures against its helium lamp to
# Finish: the meter's flash then holds a new wavelength map, which gives
# each helium line its wavelength on the pixel where it was seen, and the
# instrument folder the report WavCal61012345.txt. Then an absolute
# calibration with an absurd reference, which Finish refuses without
# changing the meter. Then an absolute calibration that writes Lens factor 2,
# and another captured before another program (kvmaintain) restores the
# meter's earlier backup, holding factor 1 again, and the user reconnects
# the meter (its METERS row, Disconnect, Connect with the address the
# pop-up shows): Finish refuses it with a box that names the changed image,
# without changing the meter or the calibration files. Exit through File >
# Exit with status 0.
# Arguments: Verilab, kvsimulator-serve, kvmaintain, the screenshot folder.
program=$1
serve=$2
maintain=$3
shots=$4
source "$(dirname "$0")/../../startup/testing/journey-common.sh"
source "$(dirname "$0")/journey-verilab.sh"
journey_home verilab-wavelength
work="$JOURNEY_HOME/work"
mkdir -p "$work/flash"

address=$(journey_serve "$serve" KV-610 "$work/serve.log" --flash-folder "$work/flash")
echo "simulated KV-610 on $address"

LD_PRELOAD=$JOURNEY_PRELOAD "$program" >"$work/verilab.log" 2>&1 &
pid=$!
JOURNEY_PIDS+=("$pid")
journey_window '^Verilab' "$pid"
window=$JOURNEY_WINDOW
journey_settle "$window" 20
verilab_add_network_meter "$address" "$window"

# The wavelength calibration, from the Calibrate mode's Wavelength row: the
# two steps (apertures 1 deg and 1/4 deg, bandwidth 5 nm) are confirmed,
# each step's instructions lead to its capture page, where Capture (Ctrl+R)
# measures the lamp and Next (Finish on the last step) turns on once the
# lines are fitted. The positions are those of the Calibrate mode's rows
# and of the editor's button bar in the window at the top-left corner.
# The editor is wider than the window's 800 pixels: the window is placed at
# the screen's top-left corner with room for it (1280 x 800).
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1280 800
journey_settle "$window"
WAVELENGTH_CALIBRATE="1230 355"
NEXT_BUTTON="1145 777"
NEXT_REGION="1120 767 50 20"
FINISH_BUTTON="1230 777"
FINISH_REGION="1205 767 50 20"
[ -f "$work/flash/55-0.bin" ] || journey_fail "the served meter wrote no flash image"
cp "$work/flash/55-0.bin" "$work/wavelength-before.bin"
journey_keys "$window" ctrl+0
journey_settle "$window"
journey_shot "$shots/verilab-calibrate-rows.png" "$window"
# The rows are off while the panel reads the meter (slow, a while).
wait_region dark 60 "the Wavelength row's Calibrate did not turn on" 1208 349 44 12
journey_click $WAVELENGTH_CALIBRATE
wait_region dark 60 "the wavelength editor's Next did not appear" $NEXT_REGION
journey_shot "$shots/verilab-wavelength-steps.png" "$window"
for step in 1 2; do
    journey_click $NEXT_BUTTON
    journey_shot "$shots/verilab-wavelength-instructions-$step.png" "$window"
    journey_click $NEXT_BUTTON
    wait_region light 30 "Next stayed on on the capture page of step $step" $NEXT_REGION
    journey_keys "$window" ctrl+r
    if [ $step = 1 ]; then
        wait_region dark 120 "step 1's capture did not open Next" $NEXT_REGION
    else
        wait_region dark 120 "step 2's capture did not open Finish" $FINISH_REGION
    fi
    journey_shot "$shots/verilab-wavelength-captured-$step.png" "$window"
done
journey_click $FINISH_BUTTON
# Finish writes the report, then the meter, which takes a while against a
# slow meter: the report is looked for until it comes.
report=
for _ in $(seq 1 120); do
    report=$(find "$JOURNEY_HOME" -name WavCal61012345.txt | head -n 1)
    [ -n "$report" ] && break
    sleep 0.5
done
[ -n "$report" ] || journey_fail "no WavCal61012345.txt within 60s of Finish"
# Back on the status rows, where no button bar is (the Backup button sits
# where Finish was).
wait_region light 60 "the wavelength editor stayed after Finish" $NEXT_REGION
grep -q "Wavelength calibration report for KV-610 S/N 12345" "$report" \
    || journey_fail "the report's title is missing: $(head -n 3 "$report")"
grep -q "Aperture: 1/4 deg  Bandwidth: 5 nm" "$report" \
    || journey_fail "the report has no section of the second aperture"
for _ in $(seq 1 20); do
    cmp -s "$work/flash/55-0.bin" "$work/wavelength-before.bin" || break
    sleep 0.5
done
! cmp -s "$work/flash/55-0.bin" "$work/wavelength-before.bin" \
    || journey_fail "the meter's wavelength image did not change"
journey_settle "$window"
journey_shot "$shots/verilab-wavelength-finished.png" "$window"
# The served meter's grating: 600 lines per mm at 49.25 mm, pixels of
# 0.025 mm, the 587.56 nm alignment line on pixel 266 of a range centred on
# 580 nm. A helium line of wavelength l lies on pixel
# 266 + (s(l) - s(587.56)) / 0.025 with s(l) = 49.25 x tan(asin((l - 580) /
# 1666.67)); its measured centroid 0.012 pixel lower. The new map (floats
# from byte 104, one a pixel) gives it l there within 0.05 nm.
od -An -tf4 -v -j 104 -N 2048 "$work/flash/55-0.bin" | tr -s ' ' '\n' | sed '/^$/d' \
    >"$work/map.txt"
[ "$(wc -l <"$work/map.txt")" = "512" ] || journey_fail "the new map has no 512 pixels"
awk 'function asin(x) { return atan2(x, sqrt(1 - x * x)) }
     function tan(x) { return sin(x) / cos(x) }
     function place(l) { return 49.25 * tan(asin((l - 580) / (1e6 / 600))) }
     { map[NR - 1] = $1 }
     END {
         split("388.8649 447.1477 501.57 587.5622 667.815 706.519 777.72", lines, " ")
         for (n = 1; n <= 7; n++) {
             l = lines[n]
             p = 266 + (place(l) - place(587.56)) / 0.025 - 0.012
             i = int(p)
             w = map[i] + (map[i + 1] - map[i]) * (p - i)
             if (w - l > 0.05 || l - w > 0.05) {
                 printf "the new map gives %.4f nm at pixel %.3f where %s nm was seen\n", w, p, l
                 bad = 1
             }
         }
         exit bad
     }' "$work/map.txt" >"$work/map-check.txt" \
    || journey_fail "$(cat "$work/map-check.txt")"
echo "wavelength calibration written into the meter"

# An absolute calibration of the Lens accessory with an absurd reference:
# a 2856 K light source added on the LIGHT SOURCES panel from a spectral
# file (Radiance, due a year ahead), the Lens accessory chosen, a capture,
# and 1e9 cd/m2 typed as its reference (the largest the entry takes). The
# reading's Y of about 512 makes that a factor near 2e6, far beyond three
# decades of 1: Finish refuses with a box,
# the editor stays, the meter's accessory image and the instrument folder
# are as they were; Cancel closes the editor.
awk 'BEGIN {
         print "Lamp 2856 K"; print 380; print 780; print 5
         for (l = 380; l <= 780; l += 5) {
             m = l * 1e-9
             v[l] = 1 / (m ^ 5 * (exp(1.4388e-2 / (m * 2856)) - 1))
             if (v[l] > top) top = v[l]
         }
         for (l = 380; l <= 780; l += 5) printf "%.6g\n", v[l] / top
     }' >"$work/lamp2856.csv"
# open_absolute_lens: the Absolute row's Calibrate, once it is on, opens the
# absolute editor on its steps page, where choosing the Lens accessory
# opens Next. The Calibrate mode's rows are off while the meter is busy, as
# while the setup a calibration changed is put back after its end: a click
# on them then does nothing.
open_absolute_lens() {
    wait_region dark 60 "the Absolute row's Calibrate did not turn on" 1208 532 44 12
    journey_click 1230 538
    wait_region light 60 "the absolute editor's Next was not off on its steps page" $NEXT_REGION
    journey_click 272 199
    wait_region dark 30 "choosing the Lens accessory did not open Next" $NEXT_REGION
}

# new_dialog <what> <x> <y>: clicks there and sets dialog, dx and dy to the
# window it opens and its top-left corner.
new_dialog() {
    local before
    before=$(journey_windows)
    journey_click "$2" "$3"
    dialog=$(journey_new_window "$before")
    read -r dx dy _ _ <<<"$(journey_geometry "$dialog")"
    echo "$1: $(xdotool getwindowname "$dialog") at $dx $dy"
}
new_dialog "light source" 211 405
new_dialog "spectral file" $((dx + 336)) $((dy + 23))
journey_choose "$dialog" "$work/lamp2856.csv"
journey_settle
dialog=$(xdotool search --onlyvisible --name '^Add Light Source$' | head -n 1)
read -r dx dy _ _ <<<"$(journey_geometry "$dialog")"
journey_click $((dx + 240)) $((dy + 85))
journey_click $((dx + 200)) $((dy + 110))
journey_click $((dx + 205)) $((dy + 116))
journey_keys "$dialog" Up
journey_shot "$shots/verilab-absolute-light-source.png"
# OK is the default button: Return takes it wherever the form puts it.
journey_keys "$dialog" Return
cp "$work/flash/45-0.bin" "$work/lens-before.bin"
open_absolute_lens
journey_click $NEXT_BUTTON
new_dialog "select light source" 1132 273
journey_click $((dx + 110)) $((dy + 47))
journey_click $((dx + 170)) $((dy + 247))
wait_region dark 30 "the light source did not open Next" $NEXT_REGION
journey_click $NEXT_BUTTON
journey_keys "$window" ctrl+r
# The reading shows in the table once the capture is over.
wait_region dark 120 "the capture showed no reading" 410 210 150 20
journey_click 536 720
# Written in plain digits, as every number field takes a number.
xdotool type --delay 60 "1000000000"
wait_region dark 30 "1e9 cd/m2 did not open Finish" $FINISH_REGION
journey_shot "$shots/verilab-absolute-absurd-reference.png" "$window"
new_dialog "Finish" $FINISH_BUTTON
[ "$(xdotool getwindowname "$dialog")" = "Absolute Calibration : KV-610 - 12345 (Lens Accessory)" ] \
    || journey_fail "Finish opened '$(xdotool getwindowname "$dialog")', not the refusal"
journey_shot "$shots/verilab-absolute-refused.png"
journey_keys "$dialog" Return
wait_region dark 30 "the editor did not stay after the refusal" $FINISH_REGION
cmp -s "$work/flash/45-0.bin" "$work/lens-before.bin" \
    || journey_fail "the refused absolute calibration changed the Lens accessory's image"
[ -z "$(find "$JOURNEY_HOME" -name 'AbsCal61012345.txt')" ] \
    || journey_fail "the refused absolute calibration wrote a report"
new_dialog "Cancel" 305 778
journey_click $((dx + 362)) $((dy + 67))
wait_region light 60 "the absolute editor stayed after Cancel" $NEXT_REGION
echo "absurd absolute reference refused at Finish"

# absolute_lens_capture: opens the absolute editor from the Calibrate mode,
# chooses the Lens accessory, keeps the 2856 K light source chosen before
# and captures; returns once the reading shows.
absolute_lens_capture() {
    open_absolute_lens
    journey_click $NEXT_BUTTON
    journey_settle "$window"
    journey_shot "$shots/verilab-absolute-light-source-page.png" "$window"
    # The editor keeps the light source chosen last: Next is on at once.
    wait_region dark 30 "the remembered light source did not open Next" $NEXT_REGION
    journey_click $NEXT_BUTTON
    journey_keys "$window" ctrl+r
    wait_region dark 120 "the capture showed no reading" 410 210 150 20
}

# meter_popup: the quick setup the METERS row opens on a double click (a
# window of the title "Verilab" alone, which xdotool's search by name does
# not find); its id in popup, its place and size in px py pw ph.
meter_popup() {
    popup=
    for _ in $(seq 1 120); do
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Verilab ] && popup=$w
        done
        [ -n "$popup" ] && break
        sleep 0.25
    done
    [ -n "$popup" ] || journey_fail "the METERS row opened no quick setup"
    journey_settle
    read -r px py pw ph <<<"$(journey_geometry "$popup")"
}

# popup_resized <width> <height> <what>: waits until the quick setup shows
# another page (its size changes, the window taking the size of its page).
popup_resized() {
    for _ in $(seq 1 240); do
        read -r px py pw ph <<<"$(journey_geometry "$popup")"
        [ "$pw $ph" != "$1 $2" ] && { journey_settle; read -r px py pw ph <<<"$(journey_geometry "$popup")"; return 0; }
        sleep 0.25
    done
    journey_fail "$3"
}

# popup_button_on <what> <right> <width>: waits until the quick setup's
# button at its bottom right shows black text (the area from <right>
# pixels left of the pop-up's right edge, <width> wide) wherever the
# pop-up's size puts it: the page changes its size as it reads the meter.
# Sets px py pw ph to the pop-up's place and size then.
popup_button_on() {
    local level=
    # One look a second, each at the pop-up's place then, by the screen
    # reader's own rule for black text.
    for _ in $(seq 1 60); do
        read -r px py pw ph <<<"$(journey_geometry "$popup")"
        level=$("$JOURNEY_SCREEN" region dark 1 $((px + pw - $2)) $((py + ph - 30)) "$3" 10) \
            && return 0
    done
    journey_shot "$shots/$JOURNEY_NAME-stuck.png"
    journey_fail "$1 (darkest grey $level after 60s)"
}

# reconnect_meter: as the box of a lost meter advises, the meter's METERS
# row double-clicked, Disconnect; the pop-up's connection page shows the
# address the meter had, and Connect opens it there again. Esc closes the
# pop-up once the meter is open.
reconnect_meter() {
    journey_pointer 128 127
    xdotool click --repeat 2 --delay 80 1
    meter_popup
    journey_shot "$shots/verilab-reconnect-opened.png"
    # The pop-up reads the meter as it opens (a while against a slow meter):
    # its controls and Disconnect are off meanwhile, under a line that
    # names the meter it waits for, and a click on a button that is off
    # does nothing. Disconnect, at the bottom right of the setup page, is
    # clicked once its text is black; the page's size is taken then.
    popup_button_on "the quick setup's Disconnect did not turn on" 85 60
    journey_settle
    read -r px py pw ph <<<"$(journey_geometry "$popup")"
    local open_size="$pw $ph"
    journey_click $((px + pw - 63)) $((py + ph - 25))
    popup_resized $open_size "Disconnect did not show the connection page"
    journey_shot "$shots/verilab-reconnect-address.png"
    # Connect, at the bottom right of the connection page, once it is on.
    popup_button_on "the quick setup's Connect did not turn on" 70 35
    local connect_size="$pw $ph"
    journey_click $((px + pw - 53)) $((py + ph - 25))
    popup_resized $connect_size "Connect did not open the meter again"
    journey_connected "$address" 60
    journey_shot "$shots/verilab-reconnected.png"
    journey_keys "$popup" Escape
    local closed=
    for _ in $(seq 1 120); do
        if ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$popup"; then
            closed=1
            break
        fi
        sleep 0.25
    done
    [ -n "$closed" ] || journey_fail "Esc left the quick setup open for 30s"
    echo "meter reconnected"
}

# folder_digest: the names and contents of the files in the instrument
# folder (the calibrations' reports and copies of the meter's images).
folder_digest() {
    (cd "$instrument" && find . -type f -print0 | sort -z | xargs -0 md5sum)
}

# The meter as it is now, Lens factor 1, backed up by another program.
mkdir -p "$work/meter-backup"
"$maintain" "${address##*:}" backup "$work/meter-backup" >"$work/backup.log" 2>&1 \
    || journey_fail "kvmaintain could not back up the meter: $(tail -n 3 "$work/backup.log")"
backup=$(ls "$work"/meter-backup/*.archive 2>/dev/null | head -n 1)
[ -n "$backup" ] || journey_fail "kvmaintain wrote no backup archive"

# An absolute calibration of the Lens with 1 cd/m2 as its reference: the
# reading's Y of 0.5 makes the Lens factor 2, which Finish writes.
absolute_lens_capture
journey_click 536 720
xdotool type --delay 60 "1"
wait_region dark 30 "1 cd/m2 did not open Finish" $FINISH_REGION
journey_click $FINISH_BUTTON
wait_region light 60 "the absolute editor stayed after Finish" $NEXT_REGION
for _ in $(seq 1 40); do
    cmp -s "$work/flash/45-0.bin" "$work/lens-before.bin" || break
    sleep 0.25
done
! cmp -s "$work/flash/45-0.bin" "$work/lens-before.bin" \
    || journey_fail "the absolute calibration did not change the Lens accessory's image"
instrument=$(dirname "$(find "$JOURNEY_HOME" -name AbsCal61012345.txt | head -n 1)")
[ "$instrument" != . ] || journey_fail "no AbsCal61012345.txt after Finish"
echo "Lens factor 2 written"

# Another absolute calibration of the Lens, captured while the meter holds
# factor 2; then another program restores the backup into the meter, which
# holds its Lens factor 1 again (the meter stays connected all along: a
# meter restarted or killed would be found closed by the link checks), and
# the user reconnects it, so that the program reads its images anew.
# Finish reads the image again before writing, finds it is not the one the
# calibration's factors were worked out from and refuses with a box that
# names it: the meter and the calibration files stay as they are.
absolute_lens_capture
journey_shot "$shots/verilab-absolute-captured-before-restore.png" "$window"
"$maintain" "${address##*:}" restore "$backup" >"$work/restore.log" 2>&1 \
    || journey_fail "kvmaintain could not restore the meter: $(tail -n 3 "$work/restore.log")"
restored=
for _ in $(seq 1 40); do
    if cmp -s "$work/flash/45-0.bin" "$work/lens-before.bin"; then
        restored=1
        break
    fi
    sleep 0.25
done
[ -n "$restored" ] || journey_fail "the restored meter does not hold the Lens image of the backup"
reconnect_meter
journey_click 536 720
xdotool type --delay 60 "1"
wait_region dark 30 "1 cd/m2 did not open Finish after the restore" $FINISH_REGION
cp -r "$work/flash" "$work/flash-restored"
files_before=$(folder_digest)
# The same capture and reference were written into the unchanged meter
# above: a box here, with the meter and the files kept, is the refusal of
# the changed image (the screenshot shows its words).
new_dialog "Finish" $FINISH_BUTTON
[ "$(xdotool getwindowname "$dialog")" = "Absolute Calibration : KV-610 - 12345 (Lens Accessory)" ] \
    || journey_fail "Finish opened '$(xdotool getwindowname "$dialog")', not the refusal"
journey_shot "$shots/verilab-absolute-meter-changed.png"
journey_keys "$dialog" Return
wait_region dark 30 "the editor did not stay after the refusal" $FINISH_REGION
for image in "$work"/flash-restored/*.bin; do
    cmp -s "$image" "$work/flash/$(basename "$image")" \
        || journey_fail "the refused calibration changed $(basename "$image")"
done
[ "$files_before" = "$(folder_digest)" ] \
    || journey_fail "the refused calibration changed the calibration files"
new_dialog "Cancel" 305 778
journey_click $((dx + 362)) $((dy + 67))
wait_region light 60 "the absolute editor stayed after Cancel" $NEXT_REGION
echo "absolute calibration of a meter changed by another program refused at Finish"

# Exit through the File menu (Open, Save, Close, Exit: the last entry).
journey_keys "$window" alt+f Up Return
journey_wait_exit "$pid" 60
[ "$JOURNEY_STATUS" = "0" ] || journey_fail "Verilab ended with status $JOURNEY_STATUS"
echo "Verilab wavelength journey passed"
