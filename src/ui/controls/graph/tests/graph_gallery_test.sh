#!/usr/bin/env bash
# The graph gallery under the X pointer and keyboard (xdotool) on a virtual display: a freehand
# stroke in editor A; spline mode with points added, one dragged out of the graph, and back to
# normal mode; Copy curve in A's menu and Paste curve in B's; A's preset button, a name typed and
# Save, Import of a curve file, Close; B's preset button and Load of the first preset. The printed
# events and the screenshots after each step must equal their references (within a small fuzz);
# the presets are read back with sqlite3.
# Skips (exit 77) where no virtual display, xdotool or sqlite3 is there.
# Arguments: the gallery program, the folder of the reference screenshots and events, a folder
# for the log and the screenshots.
set -uo pipefail
program=$1 refs=$2 out=$3
for tool in Xvfb xdotool import compare sqlite3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/graph.log"
mkdir -p "$home/db"
# The curve file Import reads: a falling line of 256 values.
for i in $(seq 255 -1 0); do printf '%d\r\n' "$i"; done >"$home/falling.gph"
"$program" 90000 "$home/db" "$home/falling.gph" >"$log" 2>&1 &
veyra_pid=$!
poll 20 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Graph gallery$") || { echo "no gallery window"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid program_class=graph_gallery
# The gallery has handled the input sent so far.
handled() { await_input_handled "$wid"; }
# The window drawn and at rest before the first step.
await_still

place() { awk -v n="$1" '$1 == "place" && $2 == n {print $3, $4}' "$log" | tail -n 1; }
at() { xdotool mousemove "$1" "$2"; handled; }
shot() {
  xdotool mousemove 1000 620
  await_still
  import -window "$wid" "$out/$1"
  # VEYRA_WRITE_REFERENCES=1 writes the references anew, for review.
  [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && { cp "$out/$1" "$refs/$1"; return; }
  differing=$(compare -metric AE -fuzz 2% "$refs/$1" "$out/$1" null: 2>&1)
  [ "$differing" = 0 ] || { echo "$differing pixels differ from $refs/$1 (see $out/$1)"; exit 1; }
}
dialog_shown() { [ "$(grep -c '^dialog shown' "$log")" -gt "$1" ]; }
dialog() {
  local before
  before=$(grep -c '^dialog shown' "$log")
  read -r x y <<<"$(place "$1.preset")"
  at "$x" "$y"; xdotool click 1
  poll 10 dialog_shown "$before" || { echo "no preset dialog"; exit 1; }
  # The dialog tells its places when it shows, before it is mapped: they are clicked once it
  # takes input.
  await_window "^Curve presets$" >/dev/null || { echo "the preset dialog took no input"; exit 1; }
}
read -r ax0 ay0 <<<"$(place A.topleft)"
read -r ax1 ay1 <<<"$(place A.bottomright)"
aw=$(( ax1 - ax0 )) ah=$(( ay1 - ay0 ))
# A freehand stroke over A's middle: up to near the top and down again.
at $(( ax0 + aw / 5 )) $(( ay0 + ah * 3 / 4 ))
at $(( ax0 + aw / 5 + 1 )) $(( ay0 + ah * 3 / 4 ))
xdotool mousedown 1; handled
for step in 1 2 3 4 5 6; do
  dy=$(( step <= 3 ? step : 7 - step ))
  at $(( ax0 + aw / 5 + step * aw / 10 )) $(( ay0 + ah * 3 / 4 - dy * ah / 5 ))
done
xdotool mouseup 1; handled
shot stroke.png
# Spline mode: two points added, the second dragged out below the graph.
read -r x y <<<"$(place A.spline)"
at "$x" "$y"; xdotool click 1; handled
at $(( ax0 + aw / 3 )) $(( ay0 + ah / 2 )); xdotool click 1; handled
at $(( ax0 + aw * 2 / 3 )) $(( ay0 + ah / 4 )); xdotool click 1; handled
shot spline.png
xdotool mousedown 1; handled
at $(( ax0 + aw * 2 / 3 )) $(( ay0 + ah / 4 + 5 ))
at $(( ax0 + aw * 2 / 3 )) $(( ay1 + 40 ))
xdotool mouseup 1; handled
read -r x y <<<"$(place A.spline)"
at "$x" "$y"; xdotool click 1; handled
shot dragged_out.png
# Copy curve in A's menu, Paste curve in B's.
at $(( ax0 + 10 )) $(( ay0 + 10 )); with_popup xdotool click 3
xdotool key Down Return; handled
read -r bx0 by0 <<<"$(place B.topleft)"
at $(( bx0 + 10 )) $(( by0 + 10 )); with_popup xdotool click 3
xdotool key Down Down Return; handled
shot pasted.png
# A's presets: Save under a typed name, Import the curve file, Close.
dialog A
read -r x y <<<"$(place dialog.name)"
at "$x" "$y"; xdotool click 1; handled
xdotool type --delay 40 "stroke"
read -r x y <<<"$(place dialog.save)"
at "$x" "$y"; xdotool click 1; handled
read -r x y <<<"$(place dialog.import)"
at "$x" "$y"; xdotool click 1; handled
dwid=$(window_named "^Curve presets$") || { echo "no preset dialog"; exit 1; }
xdotool mousemove 1000 620; await_still
import -window "$dwid" "$out/presets.png"
if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then cp "$out/presets.png" "$refs/presets.png"; else
  differing=$(compare -metric AE -fuzz 2% "$refs/presets.png" "$out/presets.png" null: 2>&1)
  [ "$differing" = 0 ] || { echo "$differing pixels differ from $refs/presets.png"; exit 1; }
fi
read -r x y <<<"$(place dialog.close)"
at "$x" "$y"; xdotool click 1; handled
# B's presets: Load the first one (falling), which closes the dialog.
dialog B
read -r x y <<<"$(place dialog.load)"
at "$x" "$y"; xdotool click 1; handled
shot loaded.png
rows=$(sqlite3 -batch "$home/db/Tallowmere.mdb" \
  "SELECT graph_preset_name, graph_preset_type, graph_preset_max_value, graph_preset_values FROM graph_presets ORDER BY graph_preset_name")
expected=$'falling|2|4095|255\nstroke|2|255|256'
[ "$rows" = "$expected" ] || { echo "the presets stored are not as expected:"; echo "$rows"; exit 1; }
grep -v '^place \|^shown\|^dialog shown' "$log" >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$refs/events.txt"
diff -u "$refs/events.txt" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all steps as expected"
