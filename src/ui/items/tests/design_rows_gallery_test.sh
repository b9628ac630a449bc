#!/usr/bin/env bash
# The design rows gallery under the X pointer and keyboard (xdotool) on a virtual display:
# clicks on a colorway's name and thumbnail and a double click on its thumbnail; the main
# toggle of a screen-colour row pressed; C and M on that row (screenshot of its letters);
# colorway 2 of design A dragged into B's colorway list (a 1658 with kind 13); a screen row's
# bar dragged onto a copy-only screen-colour row (a 1658 with kind 1); hovering a row and
# leaving it. The printed events and three screenshots (the rows' states at the start, the
# letters, the end) must equal their references (within a small fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the gallery program, the reference events, a folder for the log and the
# screenshots, the reference screenshots of the start, the letters and the end.
set -uo pipefail
program=$1 reference=$2 out=$3 start_picture=$4 keys_picture=$5 end_picture=$6
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/rows.log"
: >"$log"
"$program" 60000 >>"$log" 2>&1 &
gallery_pid=$!
add_exit_step "kill $gallery_pid 2>/dev/null"
poll 20 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Design rows gallery$") || { echo "no gallery window"; exit 1; }
answering=$wid
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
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
  # Past the start distance within the row first.
  for dx in 4 8 12 16; do at $(( fx + dx )) "$fy"; done
  for step in 1 2 3 4 5 6 7 8; do at $(( fx + (tx - fx) * step / 8 )) $(( fy + (ty - fy) * step / 8 )); done
}
mark() { echo "step $1" >>"$log"; }

xdotool mousemove --window "$wid" 900 500; handled
shot "$start_picture" start.png
mark "colorway clicks"
read -r x y <<<"$(place CA.row2.name)"; at "$x" "$y"; xdotool click 1; handled
# The double click on the spot just clicked comes after the toolkit's double-click interval.
read -r x y <<<"$(place CA.row3.thumbnail)"; at "$x" "$y"; xdotool click 1; handled; sleep 0.4
xdotool click --repeat 2 --delay 80 1; handled
mark "main toggle"
read -r x y <<<"$(place S.row5.main)"; at "$x" "$y"; xdotool click 1; handled
mark "letters"
read -r x y <<<"$(place S.row5.text)"; at "$x" "$y"; xdotool click 1; handled
xdotool key c; handled; xdotool key m; handled
xdotool mousemove --window "$wid" 900 500; handled
shot "$keys_picture" keys.png
mark "colorway drag"
read -r fx fy <<<"$(place CA.row3.name)"
read -r tx ty <<<"$(place CB.row2)"
drag_to "$fx" "$fy" "$tx" "$ty"
xdotool mouseup 1; handled
mark "screen drag"
read -r fx fy <<<"$(place D.row4.bar)"
read -r tx ty <<<"$(place S.row3.text)"
drag_to "$fx" "$fy" "$tx" "$ty"
xdotool mouseup 1; handled
mark "hover"
read -r x y <<<"$(place S.row5.text)"; at "$x" "$y"; at $(( x + 2 )) "$y"
xdotool mousemove --window "$wid" 900 500; handled
shot "$end_picture" end.png
# Escape ends the gallery, which removes its designs' folder.
read -r x y <<<"$(place S.row5.text)"; at "$x" "$y"; xdotool click 1; handled
xdotool mousemove --window "$wid" 900 500; handled; xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$gallery_pid" 2>/dev/null || break; sleep 0.1; done
grep -q '^ended' "$log" || { echo "the gallery did not end on Escape"; exit 1; }
grep -v '^place \|^shown\|^ended' "$log" >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$reference"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all events as expected"
