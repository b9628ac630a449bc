#!/usr/bin/env bash
# The view under real input on a virtual X display, driven by xdotool as a user drives it:
# in the zoom mode "Zoom" at 100 %, three wheel notches at a point zoom in about it, a Ctrl +
# left drag pans under the hand, a Ctrl + right drag zooms to the rectangle, the mouse resting
# in the view's border scrolls only while a button is held or a polygon is placed by clicks;
# each screenshot of
# the bars and the design window (zoom field, rulers and view) compared with its reference,
# the cursor during each drag (read through XFixes) with the view's cursor image; no mouse
# move fails; Ctrl+P and Ctrl+M leave the design unchanged. Skips (77)
# without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/design_window_checks.sh"
"$maker" "$home/a.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
# A first start converts the new user's system database: Yes to its question.
await_main_window || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
tile_at_zoom_100
shot start

# Three notches up at a point: 100 % / 0.8^3 = 195 %, the point kept.
at 300 250
xdotool click --repeat 3 --delay 1 4  # the three notches within the wheel timer (100 ms)
shot wheel

# A drag $1 with Ctrl held, button $2 from ($3, $4) to ($5, $6): half way the cursor must be
# the view's image $7 with its hotspot $8; then screenshot $1.
ctrl_drag() {
  at "$3" "$4"
  xdotool keydown ctrl && sleep 0.2 && xdotool mousedown "$2" && sleep 0.2
  at $((($3 + $5) / 2)) $((($4 + $6) / 2)) && cursor_is "$1" "$7" "$8"
  at "$5" "$6"
  xdotool mouseup "$2" && sleep 0.2 && xdotool keyup ctrl
  shot "$1"
}
# Ctrl + left drag by (-100, -50) pans under the hand: the start moves by (100, 50).
ctrl_drag pan 1 500 300 400 250 10014 "16 18"
# Ctrl + right drag over 200 x 100 pixels zooms that rectangle into the view: 194 % * 4.3.
ctrl_drag rectangle 3 200 200 400 300 10016 "0 0"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"

# The view's picture (below the rulers, inside the window's frame) as file $1.
view_picture() { import -window root -crop 880x400+30+130 +repage "$out/$1.png"; }
# The mouse resting in the view's bottom border with no button held scrolls nothing.
at 450 300 && at 450 543 && view_picture rest-before
sleep 1.5 && view_picture rest-after
moved=$(differing "$out/rest-before.png" "$out/rest-after.png")
echo "resting in the border: $moved pixels of the view changed"
[ "$moved" = 0 ] || fail "the view scrolled with no button held ($moved pixels changed)"
# A drag held there scrolls; once the button is let go the view stays.
at 450 300 && xdotool mousedown 1 && sleep 0.2 && at 450 543 && sleep 1 && xdotool mouseup 1
await_still && view_picture drag-end
moved=$(differing "$out/rest-after.png" "$out/drag-end.png")
echo "a drag in the border: $moved pixels of the view changed"
[ "$moved" != 0 ] || fail "the drag in the border did not scroll"
sleep 1.5 && view_picture drag-rest
moved=$(differing "$out/drag-end.png" "$out/drag-rest.png")
[ "$moved" = 0 ] || fail "the view went on scrolling after the drag ($moved pixels changed)"
# A polygon placed by clicks: between the clicks no button is held, yet the rubber line follows
# the pointer, and resting in the border scrolls. A right double click there takes the polygon
# away: resting on, the view stays.
menu 48 o
await_still
at 450 300 && xdotool click 1 && await_input_handled
at 450 543 && view_picture place-before
sleep 1.5 && view_picture place-rest
moved=$(differing "$out/place-before.png" "$out/place-rest.png")
echo "resting in the border while placing a polygon: $moved pixels of the view changed"
[ "$moved" != 0 ] || fail "the border did not scroll while a polygon was placed by clicks"
xdotool click --repeat 2 --delay 80 3 && await_still && view_picture place-ended
sleep 1.5 && view_picture place-ended-rest
moved=$(differing "$out/place-ended.png" "$out/place-ended-rest.png")
[ "$moved" = 0 ] || fail "the view went on scrolling after the placement ended ($moved pixels changed)"
# Every move above went through the view's mouse move without a failure; the status bar shows
# the design pixel under the mouse (its picture kept for a look).
at 300 250
import -window root "$out/status-full.png" && convert "$out/status-full.png" -crop 922x22+0+554 +repage "$out/status.png"
log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
failed=$(grep -c "Exception during OnMouseMove" "$log")
[ "$failed" -eq 0 ] || fail "$failed mouse moves over the view failed (log $log)"
# Ctrl+P and Ctrl+M over the view are commands' keys, not those of the protection and the mark:
# the design window stays as it was (they shaded the design and marked its title changed).
await_still
import -window root "$out/before-keys.png"
xdotool key ctrl+p ctrl+m
await_still
import -window root "$out/after-keys.png"
differing=$(compare -metric AE -fuzz 5% "$out/before-keys.png" "$out/after-keys.png" null: 2>&1)
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ] || fail "Ctrl+P and Ctrl+M changed the design window ($differing pixels)"
echo "ok"
