#!/usr/bin/env bash
# The line tool in the real program on a virtual X display, driven by xdotool as a user drives
# it: the design of the vector editing test (10 pixels per millimetre, at zoom 100 %), Vector
# editing picked from the Functions menu, the line tool picked from its tool bar, a line
# dragged in the view, its length typed into the tool's page, Edit > Undo, the design saved,
# the program ended and started again and the design opened: the line is there, pixel for pixel
# as its model has it (line_oracle.py), at 100 % and at 200 %. Each screenshot of the design
# window against its reference. Skips (77) without Xvfb, xdotool,
# ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots; with LINE_XVFB_RECORD=1 the screenshots become the references.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
if [ "${LINE_XVFB_RECORD:-0}" = 1 ]; then
  shot() {
    await_still
    import -window root "$out/$1-full.png"
    convert "$out/$1-full.png" -crop 920x505+0+50 +repage "$references/$1.png"
    cp "$references/$1.png" "$out/$1.png"
    echo "recorded $1"
  }
fi
for p in shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/v.ziz" "$plugins" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

source "$here/vector_view_steps.sh"

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
open_and_pan
shot line-panned
menu 111 v
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
# Over the vector information bar, the view left free.
xdotool windowmove "$host" 700 110 && await_still
# The line tool, second in the host's tool bar.
xdotool mousemove --window "$host" 60 28 click 1 && await_still
shot line-tool
# A line dragged from (10, 20) to (50, 30) mm.
drag_mm 10 20 50 30
shot line-drawn
# 50 typed into the length field and Return: the end point moves along the line.
xdotool mousemove --window "$host" 190 120 click --repeat 3 1 && await_still
xdotool key ctrl+a && xdotool type 50 && xdotool key Return && await_still
# The dialog moved off the shots, its blinking field with it.
xdotool windowmove "$host" 930 60 && await_still
shot line-length
# Edit > Undo: the length typed is undone, the line as drawn stays; a second undo removes it.
menu 56 u
shot line-undone
menu 56 u
shot line-removed
menu 56 r
shot line-redone
# Saved, the program ended and started again, the design opened: the line is there.
xdotool windowfocus --sync "$frame" && save_by_keys "$home/v.ziz"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
kill "$veyra_pid" && wait "$veyra_pid" 2>/dev/null
"$program" >"$out/program2.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown again"
open_and_pan
shot line-reopened
"$here/line_oracle.py" "$out/line-reopened.png" 10 17.9 50 27.9 1 10 1 88 406 || fail "the line differs from its model"
# Zoomed in to 200 %: the line again against its model.
at 305 63 && xdotool click --repeat 3 1 && await_still
xdotool key ctrl+a && xdotool type 200 && xdotool key Return && await_still
# The design's lower left corner brought back into the view (a click gives the view the keys).
at 440 300 && xdotool click 1 && await_still
at 300 300 && xdotool keydown ctrl && await_input_handled && xdotool mousedown 1 && await_input_handled
at 450 280 && at 600 260 && xdotool mouseup 1 && xdotool keyup ctrl && await_still
shot line-zoomed
"$here/line_oracle.py" "$out/line-zoomed.png" 10 17.9 50 27.9 1 10 2 119 486 || fail "the zoomed line differs from its model"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program2.out" && fail "the program reported a failure"
echo "ok"
