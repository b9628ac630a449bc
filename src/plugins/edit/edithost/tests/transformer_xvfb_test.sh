#!/usr/bin/env bash
# The transformer in the real program on a virtual X display, driven by xdotool as a user
# drives it: a design of three overlapping boxes (10 pixels per millimetre, at zoom 100 %),
# Vector editing picked from the Functions menu (its host starts the transformer), three clicks
# in place (the frame around each box in turn, topmost first), Ctrl+A (around all), a right
# double click (none), a right-button rubber band over the lowest box's corner, that box
# dragged, Edit > Undo (the box back), two boxes resized by a handle, turned, nudged by a key
# and undone (the frame upright around them again), all three copied into a clipboard shape
# (Ctrl+C: a shape file of three objects in the clipboard-shape folder), Escape in the host's
# dialog (the frame goes), the host picked again and the box it frames cut (Ctrl+X: a second
# shape of one object, the box gone) and Ctrl+Z (the box back: Ctrl+A frames all three);
# each screenshot of the design window against its reference.
# Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
for p in shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/v.ziz" "$plugins" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

# The design's millimetres (x, y upwards from its lower left corner) in the window $frame.
px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
click_mm() { at "$(px "$1")" "$(py "$2")" && xdotool click 1 && await_input_handled; }
# A drag with button $5 from ($1, $2) to ($3, $4) in millimetres, in steps.
drag_mm() {
  at "$(px "$1")" "$(py "$2")" && xdotool mousedown "$5" && sleep 0.2
  at "$(px $((($1 + $3) / 2)))" "$(py $((($2 + $4) / 2)))"
  at "$(px "$3")" "$(py "$4")" && sleep 0.2 && xdotool mouseup "$5" && await_still
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
open_file "$home/v.ziz" || fail "no open dialog"
await_still
tile_at_zoom_100
shot opened
# The view keeps about the design's middle (its window opened over the work area, the repeat
# fitted): a Ctrl+drag brings the design's own first repeat into it, its lower left corner
# near (88, 477) of the window.
at 440 300 && xdotool click 1 && await_still
at 300 300 && xdotool keydown ctrl && await_input_handled && xdotool mousedown 1 && await_input_handled
at 400 250 && at 534 165 && xdotool mouseup 1 && xdotool keyup ctrl && await_still
at 112 300 && await_still
view_x=88 view_y=477
shot panned

# Functions > Vector editing: the host's dialog, moved beside the design window.
menu 111 v
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
xdotool windowmove "$host" 930 60 && await_still
shot started
# Three clicks in place where the boxes overlap: the topmost, the middle, the lowest.
for k in 1 2 3; do
  click_mm 17 13
  shot "click$k"
done
# Ctrl+A in the view frames all three.
xdotool key ctrl+a && await_still
shot all
# A right double click drops the selection.
at "$(px 35)" "$(py 25)" && xdotool click --repeat 2 --delay 80 3 && await_still
shot dropped
# A rubber band with the right button over the lowest box's lower left corner takes it alone.
drag_mm 2 2 7 7 3
shot band
# The box dragged 20 mm right and 10 mm up, then Edit > Undo.
drag_mm 7 12 27 22 1
shot dragged
menu 56 u
shot undone
# Ctrl+click adds the highest box: one frame around both, (5, 5) - (30, 21).
at "$(px 28)" "$(py 20)" && xdotool keydown ctrl && await_input_handled && xdotool click 1 && xdotool keyup ctrl && await_still
shot two
# The right edge's handle dragged 10 mm right scales both from the left edge.
drag_mm 30 13 40 13 1
shot resized
# Pressed just outside the upper right corner, the drag turns both about the frame's centre.
drag_mm 42 22 42 32 1
shot rotated
# Left moves them one design pixel; three undos bring both back.
xdotool key Left && await_still
shot nudged
for _ in 1 2 3; do menu 56 u; done
shot restored
# Ctrl+click adds the middle box and Ctrl+C copies the three as one shape design, named after
# the design, into the clipboard-shape folder of the private data folder; the view stays as it
# was.
shapes_in_folder() { find "$home" -path '*/Clipboard/v_copy*.ziz' | wc -l; }
at "$(px 12)" "$(py 16)" && xdotool keydown ctrl && await_input_handled && xdotool click 1 && xdotool keyup ctrl && await_still
xdotool key ctrl+c && await_still
shape=$(find "$home" -path '*/Clipboard/v_copy1.ziz')
[ "$(shapes_in_folder)" -eq 1 ] && [ -n "$shape" ] ||
  fail "Ctrl+C did not put one shape into the clipboard-shape folder: $(find "$home" -name '*.ziz')"
"$maker" --report "$shape" "$plugins" >"$out/shape.txt" 2>&1
grep -q "^objects 3$" "$out/shape.txt" || fail "the shape does not hold the three boxes: $(cat "$out/shape.txt")"
shot copied
# The pointer back where the turn left it, then on the menu bar: the rulers mark that place.
at "$(px 42)" "$(py 32)" && at 56 8
# Escape in the host's dialog closes it and ends its tool: the frame goes.
xdotool windowfocus "$host" && await_input_handled "$host" && xdotool key --window "$host" Escape && await_still
xdotool search --onlyvisible --name "^Vector editing$" >/dev/null && fail "the vector editing dialog stayed open"
shot ended
# Picked again, the host starts the transformer again: a click frames the box. The tool's
# command ends after its dialog has gone, and until then its entry is greyed and the key goes
# on to the menu bar (which opens the View menu): the entry is picked again until the dialog
# shows.
host_shown() { host=$(xdotool search --onlyvisible --name "^Vector editing$" 2>/dev/null | tail -n 1) && [ -n "$host" ]; }
pick_host() {
  host_shown && return 0
  menu 111 v
  poll 3 host_shown && return 0
  xdotool key Escape Escape && await_input_handled
  return 1
}
poll 60 pick_host || fail "the vector editing dialog was not shown again"
xdotool windowmove "$host" 930 60 && await_still
click_mm 8 8
shot reopened
# Ctrl+X writes the next shape and removes the framed box.
xdotool key ctrl+x && await_still
[ "$(shapes_in_folder)" -eq 2 ] || fail "Ctrl+X did not write a second shape"
"$maker" --report "$(find "$home" -path '*/Clipboard/v_copy2.ziz')" "$plugins" >"$out/cut.txt" 2>&1
grep -q "^objects 1$" "$out/cut.txt" || fail "the cut's shape does not hold the one box: $(cat "$out/cut.txt")"
shot cut
# Ctrl+Z brings the cut box back (the key works as the design's undo list changed, with no
# menu opened in between): a click in the view and Ctrl+A frame all three again.
xdotool key ctrl+z && await_still
click_mm 50 30
xdotool key ctrl+a && await_still
shot cut-undone
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
