#!/usr/bin/env bash
# The lists gallery under the X pointer and keyboard (xdotool) on a virtual display: a click on
# a row showing 7 pixels at the top of each list (the one with auto scroll brings it into view),
# the scroll bar's down arrow, a right click, a row dragged from one list into the other and held
# in its top edge zone (a row up every 500 ms), then dropped with Ctrl for a copy; in the grid a
# click, a Ctrl+Shift click and Delete. The printed events and two screenshots (the insertion
# mark during the drag, the checkered selection frames) must equal their references (within a
# small fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# Then the list elements: the toggle, the bitmap tile, the mask tile's summary button with the
# sub-mask pop-up beside it (screenshot) and a row button of the pop-up, the pull-down button's
# two parts and Space, the banner's centre cell and a drag of its picture (screenshot).
# Arguments: the gallery program, the reference events, the two reference screenshots, a folder
# for the log and the screenshots, the reference screenshots of the pop-up and of the elements.
set -uo pipefail
program=$1 reference=$2 mark_picture=$3 frame_picture=$4 out=$5 popup_picture=$6 elements_picture=$7
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/lists.log"
"$program" 60000 >"$log" 2>&1 &
veyra_pid=$!
poll 15 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Lists gallery$") || { echo "no gallery window"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid
# The gallery has handled the input sent so far; a click on the spot clicked before waits out
# the toolkit's double-click interval (400 ms) after it.
handled() { await_input_handled "$wid"; }
# The window drawn and at rest before the first step.
await_still
again() { handled; sleep 0.4; }

place() { awk -v n="$1" '$1 == "place" && $2 == n {print $3, $4}' "$log"; }
at() { xdotool mousemove --window "$wid" "$1" "$2"; handled; }
shot() {
  await_still
  import -window "$wid" "$out/$2"
  # VEYRA_WRITE_REFERENCES=1 writes the references anew, for review.
  [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && { cp "$out/$2" "$1"; return; }
  differing=$(compare -metric AE -fuzz 2% "$1" "$out/$2" null: 2>&1)
  [ "$differing" = 0 ] || { echo "$differing pixels differ from $1 (see $out/$2)"; exit 1; }
}

# the half-hidden row of each list; the bar's down arrow; a right click in A
read -r x y <<<"$(place A.halfrow)"; at "$x" "$y"; xdotool click 1; handled
read -r x y <<<"$(place B.halfrow)"; at "$x" "$y"; xdotool click 1; handled
read -r x y <<<"$(place A.bardown)"; at "$x" "$y"; xdotool click 1; handled
read -r x y <<<"$(place A.middle)"; at "$x" "$y"; xdotool click 3; handled
# B paged up three times near its top (its bar above the thumb), so that the drag's edge
# scrolling ends at the first row whatever the number of ticks past the fifth
read -r x y <<<"$(place B.barpageup)"
for _ in 1 2 3; do at "$x" "$y"; xdotool click 1; again; done
read -r x y <<<"$(place A.middle)"; at "$x" "$y"
# a row of A dragged into B's top edge zone and held there, then onto the middle of B
xdotool mousedown 1; handled
for step in 1 2 3 4; do at $(( x + step * 5 )) "$y"; done
read -r tx ty <<<"$(place B.top)"
at "$(( tx - 20 ))" "$(( ty + 40 ))"
# in the zone for six ticks of 500 ms (five reach the first row)
xdotool mousemove --window "$wid" "$tx" "$ty" sleep 3.2
read -r mx my <<<"$(place B.middle)"
at "$mx" "$my"; await_still
shot "$mark_picture" mark.png
xdotool keydown ctrl; handled
at "$mx" "$(( my + 1 ))"
xdotool mouseup 1; handled; xdotool keyup ctrl; handled
# the grid: a click, a Ctrl+Shift click, the frames, Delete
read -r x y <<<"$(place grid.cell0)"; at "$x" "$y"; xdotool click 1; handled
read -r x y <<<"$(place grid.cell102)"; at "$x" "$y"
xdotool keydown ctrl keydown shift click 1 keyup shift keyup ctrl; handled
xdotool mousemove 1000 600; handled
shot "$frame_picture" frames.png
xdotool key Delete; handled
# the elements: the toggle twice, the tile, the mask's name (focus) and its summary button (the
# pop-up beside it), a row button of the pop-up three times, the summary button again
for s in toggle toggle tile mask.name mask.button; do
  read -r x y <<<"$(place $s)"; at "$x" "$y"; xdotool click 1; again
done
popup=$(window_named "^Sub-masks$") || { echo "the sub-mask pop-up was not shown"; exit 1; }
xdotool mousemove 1000 600; await_still
import -window "$popup" "$out/popup.png"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/popup.png" "$popup_picture"
differing=$(compare -metric AE -fuzz 2% "$popup_picture" "$out/popup.png" null: 2>&1)
[ "$differing" = 0 ] || { echo "$differing pixels differ from $popup_picture (see $out/popup.png)"; exit 1; }
for _ in 1 2 3; do xdotool mousemove --window "$popup" 181 47; handled; xdotool click 1; again; done
read -r x y <<<"$(place mask.button)"; at "$x" "$y"; xdotool click 1; handled
await_no_window "^Sub-masks$" "the pop-up stayed open"
# the pull-down's main part and arrow, Space on it; the banner's centre cell, then its picture
# dragged back to the top left
for s in pulldown.main pulldown.arrow; do
  read -r x y <<<"$(place $s)"; at "$x" "$y"; xdotool click 1; handled
done
xdotool key space; handled
read -r x y <<<"$(place banner.centre)"; at "$x" "$y"; xdotool click 1; handled
xdotool mousedown 1; handled
read -r tx ty <<<"$(place banner.topleft)"
for step in 1 2 3 4 5; do at $(( x + (tx - x) * step / 5 )) $(( y + (ty - y) * step / 5 )); done
xdotool mouseup 1; handled
xdotool mousemove 1000 600; handled
shot "$elements_picture" elements.png
grep -v '^place \|^shown' "$log" >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$reference"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all events as expected"
