#!/usr/bin/env bash
# The output detail page under the X pointer (xdotool) on a virtual display: 330 typed into the
# repeat height of an endless screen of 640 mm gives 2 repeats of 320 mm; keep-proportions
# makes the width follow; a circumference picked from the popup; Sleeve on plate switches the
# page to the finite type and shows the thickness; a material shows the depth in place of the
# power; the curve button opens the material's depth curve. After each step the window must
# equal its reference screenshot (within a small fuzz), and the printed events their reference.
# The lists are chosen from with the keyboard once focused (a click opens them, Escape closes
# them again), as the Down key walks past what the device does not offer.
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the window program, the reference events, a folder for the log and the
# screenshots, the folder of the reference screenshots.
set -uo pipefail
program=$1 reference=$2 out=$3 pictures=$4
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
start_session
export TMPDIR="$home" QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/window.log"
: >"$log"
"$program" 90000 >>"$log" 2>&1 &
veyra_pid=$!
for _ in $(seq 1 200); do grep -q '^shown' "$log" && break; sleep 0.1; done
grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Output detail window$") || { echo "no window"; exit 1; }
program_class=$(basename "$program")
xdotool windowmove --sync "$wid" 0 0 2>/dev/null
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
await_still

place() { awk -v n="$1" '$1 == "place" && $2 == n {x = $3; y = $4} END {if (x != "") print x, y}' "$log"; }
at() { xdotool mousemove --window "$wid" "$1" "$2" sleep 0.2; }
click_at() { read -r x y <<<"$(place "$1")"; at "$x" "$y"; xdotool click "${2:-1}" sleep 0.5; }
# The window (or, with a window name, that window) against its reference.
shot() {
  await_still
  local target=$wid
  if [ $# -gt 1 ]; then target=$(window_named "$2") || { echo "no window $2"; exit 1; }; fi
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then
    import -window "$target" "$out/$1.png"
    mkdir -p "$pictures" && cp "$out/$1.png" "$pictures/$1.png"
    return
  fi
  until_cursor_off same_as_reference "$1" "$target" ||
    { echo "$differing pixels differ from $pictures/$1.png (see $out/$1.png)"; exit 1; }
}
same_as_reference() {
  import -window "$2" "$out/$1.png"
  differing=$(compare -metric AE -fuzz 2% "$pictures/$1.png" "$out/$1.png" null: 2>&1)
  [ "$differing" = 0 ]
}
say() { echo "step $*" >>"$log"; }

say repeat height
click_at repeat.height; xdotool key ctrl+a type --delay 60 330; xdotool key Tab sleep 0.5
shot repeats
say proportions
click_at proportions
shot proportions
say circumference
with_popup click_at circumference.button; xdotool key Down Down Return
shot circumference
say sleeve on plate
with_popup click_at medium; xdotool key Escape; await_input_handled
xdotool key Down; await_input_handled; xdotool key Down
shot plate
say material
with_popup click_at material; xdotool key Escape; await_input_handled; xdotool key End
shot material
say curve
click_at curve; await_still
shot curve "^Depth curve of the material$"
key_to "^Depth curve of the material$" Escape

grep -v '^place \|^shown\|^Warning\|^Info' "$log" >"$out/events.txt"
[ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && cp "$out/events.txt" "$reference"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
echo "all steps as expected"
