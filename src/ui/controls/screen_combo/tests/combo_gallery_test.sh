#!/usr/bin/env bash
# The screen combo gallery under the X pointer (xdotool) on a virtual display: the button opens
# the drop-down below the combo (screenshot), a click on its second row picks screen 2; screen 4
# dragged from the second list into the combo is added and selected; the face dragged onto the
# trash removes it (the first entry is selected); the context menu's Delete removes the picture
# entry then selected; with the window at the screen's bottom the drop-down opens above. The
# printed events and two screenshots must equal their references (within a small fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the gallery program, the reference events, a folder for the log and the
# screenshots, the reference screenshots of the open drop-down and of the end.
set -uo pipefail
program=$1 reference=$2 out=$3 open_picture=$4 end_picture=$5
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/combo.log"
: >"$log"
"$program" 60000 >>"$log" 2>&1 &
veyra_pid=$!
poll 15 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Screen combo gallery$") || { echo "no gallery window"; exit 1; }
xdotool windowmove --sync "$wid" 100 100 2>/dev/null
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid
# The gallery has handled the input sent so far.
handled() { await_input_handled "$wid"; }
await_still

place() { awk -v n="$1" '$1 == "place" && $2 == n {x = $3; y = $4} END {if (x != "") print x, y}' "$log"; }
at() { xdotool mousemove --window "$wid" "$1" "$2"; handled; }
# The gallery window and what opens below it, from the whole screen.
shot() {
  await_still
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "420x240+$X+$Y" +repage "$out/$2"
  # VEYRA_WRITE_REFERENCES=1 writes the references anew, for review.
  [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && { cp "$out/$2" "$1"; return; }
  differing=$(compare -metric AE -fuzz 2% "$1" "$out/$2" null: 2>&1)
  [ "$differing" = 0 ] || { echo "$differing pixels differ from $1 (see $out/$2)"; exit 1; }
}
drag_to() {
  local fx=$1 fy=$2 tx=$3 ty=$4
  at "$fx" "$fy"
  xdotool mousedown 1; handled
  for step in 1 2 3 4 5 6; do at $(( fx + (tx - fx) * step / 6 )) $(( fy + (ty - fy) * step / 6 )); done
  xdotool mouseup 1; handled
}
say() { echo "step $*" >>"$log"; }

# the button: the drop-down opens below; its third row (screen 2, after the picture) is picked
say open
read -r x y <<<"$(place combo.button)"; at "$x" "$y"; xdotool click 1; await_still
shot "$open_picture" open.png
say pick
read -r x y <<<"$(place drop.row3)"; at "$x" "$y"; xdotool click 1; handled
# the pick tells the combo it lost the focus through a posted message, which may come after the
# input is handled
await_for 10 "the pick did not tell the combo it lost the focus" grep -qx KillFocus "$log"
# screen 4 from the second list into the combo
say drop
read -r fx fy <<<"$(place list.row1)"
read -r tx ty <<<"$(place combo.face)"
drag_to "$fx" "$fy" "$tx" "$ty"
# the face onto the trash
say trash
read -r fx fy <<<"$(place combo.face)"
read -r tx ty <<<"$(place trash)"
drag_to "$fx" "$fy" "$tx" "$ty"
# the context menu's Delete removes the selected entry (the picture)
say delete
read -r x y <<<"$(place combo.face)"; at "$x" "$y"; xdotool click 3; await_still
xdotool mousemove_relative 20 10; handled; xdotool click 1; handled
xdotool mousemove 1000 600; handled
shot "$end_picture" end.png
# at the screen's bottom (640 pixels high) the drop-down opens above
say bottom
xdotool windowmove --sync "$wid" 100 560 2>/dev/null; await_still
# (the pick closed the drop-down and told the combo, so one press opens it, a second closes it)
read -r x y <<<"$(place combo.button)"; at "$x" "$y"; xdotool click 1; await_still
at "$x" "$y"; xdotool click 1; handled

grep -v '^place \|^shown' "$log" >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$reference"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all events as expected"
