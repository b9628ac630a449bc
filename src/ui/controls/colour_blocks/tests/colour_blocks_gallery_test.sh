#!/usr/bin/env bash
# The colour block view under the X pointer and keyboard (xdotool) on a virtual display: both
# arrows of the bar, the marker dragged, 2 and Return typed into the page field, a click, a
# Shift-click and a Ctrl-click on blocks, Ctrl+A and Delete, a hover (the tool tip's
# screenshot), a block dragged onto a single colour field (it takes the colour) and the field
# dragged onto the view (DropColor). The printed events and the screenshots must equal their
# references. Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the gallery program, the reference events, the reference folder, a folder for
# the log and the screenshots.
set -uo pipefail
program=$1 reference=$2 pictures=$3 out=$4
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/gallery.log"
"$program" 60000 >"$log" 2>&1 &
veyra_pid=$!
poll 15 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Colour blocks$") || { echo "no gallery window"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid
# The gallery has handled the input sent so far.
handled() { await_input_handled "$wid"; }
# The window placed by the window manager, drawn and at rest before the first step (a press sent
# while it was still being placed on a loaded machine missed the page bar's marker).
await_still
# The gallery tells the page it shows when its timer finds it changed, every 50 ms: a step that
# turns the page waits for the next look.
paged() { handled; sleep 0.1; }

place() { awk -v n="$1" '$1 == "place" && $2 == n {print $3, $4}' "$log"; }
at() { xdotool mousemove --window "$wid" "$1" "$2"; handled; }
click_at() { read -r x y <<<"$(place "$1")"; at "$x" "$y"; xdotool ${2:+keydown $2} click 1 ${2:+keyup $2}; handled; }
drag_to() {
  read -r x y <<<"$(place "$1")"
  read -r tx ty <<<"$(place "$2")"
  at "$x" "$y"; xdotool mousedown 1; handled
  for step in 1 2 3 4 5 6; do at $(( x + (tx - x) * step / 6 )) $(( y + (ty - y) * step / 6 )); done
  xdotool mouseup 1; handled
}
shot() {
  await_still
  import -window "$wid" "$out/$1.png"
  differing=$(compare -metric AE -fuzz 2% "$pictures/$1.png" "$out/$1.png" null: 2>&1)
  [ "$differing" = 0 ] || { echo "$differing pixels differ from $pictures/$1.png (see $out/$1.png)"; exit 1; }
}

# the marker dragged to the strip's middle; the right arrow twice (the last page), the left once
drag_to bar.marker bar.strip; paged
click_at bar.right; paged; click_at bar.right; paged; click_at bar.left; paged
# 2 and Return in the page field
click_at bar.edit
xdotool key ctrl+a BackSpace type --delay 50 "2"
xdotool key Return; paged
xdotool key ctrl+a BackSpace type --delay 50 "1"
xdotool key Return; paged
# a click, a Shift-click and a Ctrl-click; Ctrl+A and Delete
click_at block.3
click_at block.7 shift
click_at block.9 ctrl
shot selection
xdotool key ctrl+a; handled
xdotool key Delete; handled
click_at block.12
xdotool key Delete; handled
# the tool tip of block 0
click_at block.0
read -r x y <<<"$(place block.9)"
at "$x" "$y"; at $((x + 1)) "$y"; await_still
# the tool tip is a window of its own over the view: the screen's part where the window manager
# put the view's window
eval "$(xdotool getwindowgeometry --shell "$wid")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/tooltip.png"
differing=$(compare -metric AE -fuzz 2% "$pictures/tooltip.png" "$out/tooltip.png" null: 2>&1)
[ "$differing" = 0 ] || { echo "$differing pixels differ from $pictures/tooltip.png (see $out/tooltip.png)"; exit 1; }
# drag block 0 onto the field, then the field onto the view
click_at block.0
drag_to block.0 field.middle
drag_to field.middle block.12
shot after
grep -v '^place \|^shown' "$log" >"$out/events.txt"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all events as expected"
