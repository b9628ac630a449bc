#!/usr/bin/env bash
# The raster list and the calibration selection on a virtual X display, through a program of
# their own over a system database it prepares, driven with the mouse and keys as a user
# drives them: the list sorted by lines per cm with a header click and the oracle's fourth row
# chosen with a double-click; a raster added through the entry dialog and deleted again with
# Yes; a calibration chosen in the tree. Screenshots against their references after each step.
# Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, the reference folder, a folder for screenshots.
set -uo pipefail
driver=$1 references=$2 out=$3
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
db="$home/db" && mkdir -p "$db"
oracle=$("$driver" prepare "$db" 2>"$out/prepare.err" | sed -n 's/^oracle row 3: //p')
[ -n "$oracle" ] || fail "the database could not be prepared: $(tail -3 "$out/prepare.err")"

# The place of $2 (a line's leading words, e.g. "at 21207" or "column 2") in the newest
# placing of the program's output $1: "X Y".
place() { awk -v key="$2" '/^dialog /{n=0; delete p} index($0, key " ") == 1 {p[key]=$(NF-1) " " $NF} END {print p[key]}' "$1"; }
# Waits until the program's output $1 has told $2 placings (lines "placed").
placings() { for _ in $(seq 1 50); do [ "$(grep -c '^placed$' "$1")" -ge "$2" ] && return 0; sleep 0.2; done; return 1; }
click_at() { local xy; xy=$(place "$1" "$2"); [ -n "$xy" ] || fail "no $2 in $1"; xdotool mousemove $xy click ${3:-1}; await_input_handled; }
# The place of the newest row whose cells hold $2.
row_with() { awk -v text="$2" '/^dialog /{p=""} /^row / && index($0, text) {p=$(NF-1) " " $NF} END {print p}' "$1"; }

# Sorted by lines per cm (the third column of a device kind's list), the fourth row chosen.
o="$out/rasters.out"
"$driver" rasters "$db" >"$o" 2>"$out/rasters.err" &
veyra_pid=$!
placings "$o" 1 || fail "the raster list was not shown"
click_at "$o" "column 2"
shot rasters-sorted
xy=$(place "$o" "row 3") && [ -n "$xy" ] || fail "no fourth row"
xdotool mousemove $xy click --repeat 2 --delay 80 1
await_still
chosen=$(sed -n 's/^chosen //p' "$o" | head -n 1)
echo "oracle: $oracle; chosen: $chosen"
[[ "$chosen" == "${oracle#finKAP }"* ]] || fail "the double-click chose \"$chosen\", not the oracle's \"$oracle\""

# A raster added (mesh 170, 11 lines per cm), then deleted with Yes.
placings "$o" 2 || fail "the raster list was not shown again"
click_at "$o" "at 21207"
placings "$o" 3 || fail "Add showed no entry dialog"
shot raster-entry
click_at "$o" "at 21208"
xdotool key ctrl+a && xdotool type --delay 40 "170"
click_at "$o" "at 21209"
xdotool key ctrl+a && xdotool type --delay 40 "11" && xdotool key Tab
await_still
click_at "$o" "at 1"
placings "$o" 4 || fail "the list was not filled again after Add"
shot raster-added
xy=$(row_with "$o" "|170|") && [ -n "$xy" ] || fail "the raster added is not in the list"
xdotool mousemove $xy click 1
await_still
click_at "$o" "at 21208"
shot delete-question
key_to "^Question$" alt+y
placings "$o" 5 || fail "the list was not filled again after Delete"
[ -z "$(row_with "$o" "|170|")" ] || fail "the raster deleted is still in the list"
shot raster-deleted
xdotool key Escape
program_ended || fail "the raster list program did not end"
grep -q '^none chosen$' "$o" || fail "Esc did not close the list without a choice"

# A calibration: Alpha opened with the keys, its first calibration chosen, OK.
o="$out/calibrations.out"
"$driver" calibrations "$db" >"$o" 2>"$out/calibrations.err" &
veyra_pid=$!
placings "$o" 1 || fail "the calibration selection was not shown"
shot calibration-preset
xy=$(row_with "$o" " Alpha") && [ -n "$xy" ] || fail "no customer Alpha in the tree"
xdotool mousemove $xy click 1
await_still
keys Right Down
shot calibration-chosen
click_at "$o" "at 21178"
program_ended || fail "the calibration program did not end"
grep -q '^calibration 1 Alpha/cotton$' "$o" || fail "OK gave $(grep '^calibration' "$o")"
echo "ok"
