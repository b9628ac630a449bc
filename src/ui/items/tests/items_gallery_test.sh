#!/usr/bin/env bash
# The items gallery under the X pointer and keyboard (xdotool) on a virtual display: a click,
# a double click and a right click on colour rows of list A; colour row 2 of A dragged into
# list B and held over the upper and the lower half of B's second row (screenshots of the
# insertion marks), dropped there (the row is inserted into B and taken out of A); row 3 of
# A dragged with Ctrl onto B's third row (a copy); the text row of A dragged onto the trash
# (the gallery removes it). The printed events and three screenshots must equal their
# references (within a small fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the gallery program, the reference events, a folder for the log and the
# screenshots, the reference screenshots of the upper mark, the lower mark and the end.
set -uo pipefail
program=$1 reference=$2 out=$3 upper_picture=$4 lower_picture=$5 end_picture=$6
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/items.log"
"$program" 60000 >"$log" 2>&1 &
veyra_pid=$!
poll 15 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Items gallery$") || { echo "no gallery window"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid
# The gallery has handled the input sent so far.
handled() { await_input_handled "$wid"; }
# The window drawn and at rest before the first step.
await_still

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
# Presses at from, moves in steps to to (a drag), leaves the button down.
drag_to() {
  local fx=$1 fy=$2 tx=$3 ty=$4
  at "$fx" "$fy"
  xdotool mousedown 1; handled
  for step in 1 2 3 4 5 6; do at $(( fx + (tx - fx) * step / 6 )) $(( fy + (ty - fy) * step / 6 )); done
}

# a click, a double click and a right click on A's rows
read -r x y <<<"$(place A.row1)"; at "$x" "$y"; xdotool click 1; handled
read -r x y <<<"$(place A.row3)"; at "$x" "$y"; xdotool click --repeat 2 --delay 80 1; handled
read -r x y <<<"$(place A.row1)"; at "$x" "$y"; xdotool click 3; handled
# colour row 2 of A over B's second row: its upper half, then its lower half, dropped there
read -r fx fy <<<"$(place A.row2)"
read -r ux uy <<<"$(place B.row2.upper)"
drag_to "$fx" "$fy" "$ux" "$uy"
await_still
shot "$upper_picture" upper.png
read -r lx ly <<<"$(place B.row2.lower)"
at "$lx" "$ly"; await_still
shot "$lower_picture" lower.png
xdotool mouseup 1; handled
# row 3 of A (now row 2) with Ctrl onto B's third row: a copy
read -r fx fy <<<"$(place A.row2)"
read -r tx ty <<<"$(place B.row3.lower)"
drag_to "$fx" "$fy" "$tx" "$ty"
xdotool keydown ctrl; handled
at "$tx" "$(( ty + 1 ))"
xdotool mouseup 1; handled; xdotool keyup ctrl; handled
# A's text row (now row 5) onto the trash
read -r fx fy <<<"$(place A.row3)"
fy=$(( fy + 50 ))
read -r tx ty <<<"$(place trash)"
drag_to "$fx" "$fy" "$tx" "$ty"
xdotool mouseup 1; handled
xdotool mousemove 1000 600; handled
shot "$end_picture" end.png
grep -v '^place \|^shown' "$log" >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$reference"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all events as expected"
