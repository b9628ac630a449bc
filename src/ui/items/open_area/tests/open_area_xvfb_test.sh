#!/usr/bin/env bash
# The open-area display in the real program on a virtual X display: a design of three screens
# opened, the open-area button of the toolbar clicked (the window lists the ground and the
# screens with the stored values), Compute (the computed values), the count label clicked
# (pixel counts) and again (shares); closed and opened again (the same values); File > Save,
# the design closed and opened again, the button (the stored shares without counts). Then an
# 8000 x 8000 design: Escape while it is scanned ends the scan with the part scanned so far.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/../../../../app/shell/tests/xvfb_session.sh"
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/three.ziz" 120 90 3 >"$out/maker.out" 2>&1 || { echo "the design could not be made"; exit 1; }

start_fresh
# The open-area button: the third of the second toolbar row.
# The button is enabled once the frame has updated its bars for the design: tried a few times.
open_area() {
  areas=
  for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$frame" 531 64 click 1
    poll 1 eval 'areas=$(xdotool search --onlyvisible --name "^Open areas$" 2>/dev/null | tail -n 1); [ -n "$areas" ]' && break
    away
  done
  [ -n "$areas" ] || return 1
  xdotool windowmove --sync "$areas" 300 140
  away
}
# The pointer off every window, so that no hover or status tip shows in a screenshot.
away() { xdotool mousemove 1000 620 && await_input_handled; }
click_in() {  # x y of the open-area window, from its right or bottom edge when negative
  eval "$(xdotool getwindowgeometry --shell "$areas")"
  local x=$1 y=$2
  [ "$x" -lt 0 ] && x=$((WIDTH + x))
  [ "$y" -lt 0 ] && y=$((HEIGHT + y))
  xdotool mousemove --window "$areas" "$x" "$y" click 1
  away
}
compute() { click_in "${compute_x}" "${compute_y}"; }
count_label() { click_in "${label_x}" "${label_y}"; }
close_areas() { click_in "${close_x}" "${close_y}"; }
# File > Close, its questions answered.
close_design() {
  menu_base=$(windows | wc -l)
  menu 20 c || fail "the File menu did not open"
  answer_until frame_alone
  await_still
}
compute_x=-130 compute_y=-20 close_x=-45 close_y=-20 label_x=-35 label_y=-129

open_file "$designs/three.ziz" || fail "no open dialog"
await_still
open_area || fail "the open-area window was not shown"
shot open-area-shown
compute
shot open-area-computed
count_label
shot open-area-counts
count_label
shot open-area-computed
close_areas
await_no_window "^Open areas$" "Close left the window shown"
open_area || fail "the open-area window was not shown again"
# Shown by the toolbar's button, the window leaves the keyboard to the main window.
shot open-area-shown-again
close_areas
# Saved, closed, opened again: the stored shares, counts of 0.
xdotool windowfocus --sync "$frame" && save_by_keys "$designs/three.ziz"
answer_until frame_alone
close_design
open_file "$designs/three.ziz" || fail "no open dialog for the saved design"
await_still
open_area || fail "the open-area window was not shown for the saved design"
shot open-area-reopened
close_areas

# A large design: Escape while it is scanned.
"$maker" "$designs/large.ziz" 8000 8000 8 >>"$out/maker.out" 2>&1 || fail "the large design could not be made"
close_design
open_file "$designs/large.ziz" || fail "no open dialog for the large design"
await_still
open_area || fail "the open-area window was not shown for the large design"
eval "$(xdotool getwindowgeometry --shell "$areas")"
xdotool mousemove --window "$areas" $((WIDTH + compute_x)) $((HEIGHT + compute_y)) click 1
progress=$(window_named "^Computing open areas$") || fail "no progress window"
import -window root "$out/open-area-scanning.png"
xdotool windowfocus "$progress" 2>/dev/null; xdotool key Escape
for _ in $(seq 1 100); do
  scanning=$(xdotool search --onlyvisible --name "^Computing open areas$" 2>/dev/null)
  [ -z "$scanning" ] && break
  sleep 0.1
done
[ -z "$scanning" ] || fail "Escape did not end the scan"
away
xdotool search --onlyvisible --name "^Open areas$" >/dev/null 2>&1 || fail "Escape closed the open-area window"
import -window root "$out/open-area-stopped.png"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
