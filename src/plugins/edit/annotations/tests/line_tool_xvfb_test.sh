#!/usr/bin/env bash
# The line annotation in the real program on a virtual X display, driven by xdotool as a user
# drives it: a plain design (10 pixels per millimetre, at zoom 100 %), Vector editing picked
# from the Functions menu, the line tool picked in the host's bar, three clicks and a double
# click in the view (a red line of three segments), the view zoomed in and out again, the
# design saved, the program ended and started again with the design (the same line), and
# Edit > Undo after a second line (that line goes, the first stays); each screenshot of the
# design window against its reference. Skips (77) without Xvfb, xdotool, ImageMagick, python3,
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

px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
click_mm() { at "$(px "$1")" "$(py "$2")" && xdotool click 1 && sleep 0.5; }

# The program with the design, its window tiled at 100 %, the design's first repeat brought
# into the view by Ctrl+drags: its lower left corner at (88, 477) of the window.
start_with_design() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_frame || await_main_window || fail "the main window was not shown"
  open_file "$home/a.ziz" || fail "no open dialog"
  sleep 2
  tile_at_zoom_100
  at 440 300 && xdotool click 1 && sleep 0.3
  for _ in 1 2 3; do
    at 100 200 && xdotool keydown ctrl && sleep 0.2 && xdotool mousedown 1 && sleep 0.2
    at 400 250 && at 720 357 && sleep 0.2 && xdotool mouseup 1 && xdotool keyup ctrl && sleep 0.6
  done
  view_x=88 view_y=477
}

# Functions > Vector editing, the host's dialog beside the design window, the line tool picked
# in its bar (the last button).
start_line_tool() {
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove "$host" 930 60 && sleep 0.5
  xdotool mousemove --window "$host" "$tool_x" "$tool_y" click 1 && sleep 0.5
}
