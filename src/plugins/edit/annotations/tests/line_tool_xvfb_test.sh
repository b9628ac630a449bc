#!/usr/bin/env bash
# The line annotation in the real program on a virtual X display, driven by xdotool as a user
# drives it: a plain design (10 pixels per millimetre, at zoom 100 %), Vector editing picked
# from the Functions menu, the line tool picked in the host's bar, three clicks and a double
# click in the view (a red line of three segments through the four points), Edit > Undo (the
# line goes) and Edit > Redo (it is back), the view zoomed to 200 %, the design saved, the
# program ended and started again with the design (the same line at 100 %); each screenshot of
# the design window against its reference. Skips (77) without Xvfb, xdotool, ImageMagick, python3,
# libXfixes or fonts.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
for p in glossmark vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/a.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }
: >"$out/program.out"  # both runs of the program write into it

px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
click_mm() { at "$(px "$1")" "$(py "$2")" && xdotool click 1 && await_input_handled; }

# The program with the design, its window tiled at 100 %, the design's first repeat brought
# into the view by a Ctrl+drag: its lower left corner near (88, 477) of the window. The design
# window opens over the work area with the repeat fitted, so the view at 100 % starts about
# the design's middle; the pointer then rests where the references show its ruler marks.
start_with_design() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_frame || await_main_window || fail "the main window was not shown"
  open_file "$home/a.ziz" || fail "no open dialog"
  await_still
  tile_at_zoom_100
  at 440 300 && xdotool click 1 && await_still
  at 250 300 && xdotool keydown ctrl && await_input_handled && xdotool mousedown 1 && await_input_handled
  at 400 250 && at 540 165 && xdotool mouseup 1 && xdotool keyup ctrl && await_still
  at 720 357 && await_still
  view_x=88 view_y=477
}

# Functions > Vector editing, the host's dialog beside the design window, the line tool picked
# in its bar (the last button).
start_line_tool() {
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove "$host" 930 60 && await_still
  xdotool mousemove --window "$host" 62 28 click 1 && await_still
}

start_with_design
shot opened
start_line_tool
click_mm 15 8
click_mm 35 30
click_mm 55 10
shot rubberband
at "$(px 70)" "$(py 25)" && xdotool click --repeat 2 --delay 80 1 && await_still
shot drawn
menu 56 u
shot undone
menu 56 r
shot redone
# 200 % typed into the zoom field of the bar.
at 305 63 && xdotool click --repeat 3 1 && await_still
xdotool key ctrl+a && xdotool type 200 && xdotool key Return && await_still
# The design window's title takes the keyboard from the zoom field (no blinking caret).
at 440 90 && xdotool click 1
shot zoomed
# Saved, the program ended from File > Exit, and started again with the design.
xdotool windowfocus --sync "$frame" && save_by_keys "$home/a.ziz"
menu 20 x
for _ in $(seq 1 50); do kill -0 "$veyra_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$veyra_pid" 2>/dev/null && fail "the program did not end"
veyra_pid=
start_with_design
shot reopened
# The design window's view (without its rulers, which mark the pointer) as it was drawn.
for s in drawn reopened; do convert "$out/$s.png" -crop 895x430+22+70 +repage "$out/$s-view.png"; done
differing=$(compare -metric AE -fuzz 12% "$out/drawn-view.png" "$out/reopened-view.png" null: 2>&1)
echo "reopened: pixels of the view differing from the drawn line: $differing"
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ] || fail "the reopened design does not show the line"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
