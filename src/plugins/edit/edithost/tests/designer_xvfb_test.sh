#!/usr/bin/env bash
# What a designer meets in the vector editor, in the real program on a virtual X display
# driven by xdotool: drawings on new designs show, the vector information bar follows them and
# names their kind, the undo list names what was done, the B-spline needs four placed points,
# typed line values make a line, keys typed into a field stay in it while Ctrl+Z reaches the
# frame from the Vector editing window, the grid shows at once, notes follow one another and
# open again, the editor follows the active design, and closing a design with the editor open
# leaves a program that ends on Exit and on SIGTERM. Counts of pixels tell each state; the
# screenshots stay in the output folder.
# Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the plug-in folder, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) references=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
# The places and parts of the screen below are the main window's, taken with it at the screen's
# corner.
screen_places=main_window
for p in shapewright vectoredithost glossmark; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
: >"$out/program.out"

snap() { await_still; import -window root "$out/$1.png" || fail "no screenshot $1"; }
# The part $2 of screenshot $1 (the whole of a window's shot without it) against its reference
# (with DESIGNER_XVFB_RECORD=1 it becomes the reference).
matches() {
  convert "$out/$1.png" ${2:+-crop "$(main_window_part "$2")"} +repage "$out/$1-part.png"
  [ "${DESIGNER_XVFB_RECORD:-0}" = 1 ] && cp "$out/$1-part.png" "$references/designer-$1.png"
  differing=$(compare -metric AE -fuzz 12% "$references/designer-$1.png" "$out/$1-part.png" null: 2>&1)
  echo "$1: pixels differing from the reference: $differing"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ] || fail "$1 differs from its reference"
}
# Pixels of the screenshot $1 within the crop $2 that are dark (the drawing colour black).
dark() {
  convert "$out/$1.png" -crop "$(main_window_part "$2")" +repage -colorspace gray -threshold 25% -negate \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Pixels of colour $2 (r,g,b) in the screenshot $1 within the crop $3.
count() {
  convert "$out/$1.png" -crop "$(main_window_part "$3")" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
expect_range() {  # what, value, low, high
  echo "$1: $2"
  [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1: $2 is not within $3..$4"
}
drag() {  # from x y to x y, in the frame's coordinates
  at "$1" "$2" && xdotool mousedown 1 && await_input_handled
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && await_input_handled && xdotool mouseup 1 && await_still
}
# The host's tool at x $1 of its tool bar; its tab at x $1 of the tab bar.
tool() { xdotool mousemove --window "$host" "$1" 28 click 1 && await_input_handled; }
tab() { xdotool mousemove --window "$host" "$1" 67 click 1 && await_input_handled; }
# A new design from File New (Ctrl+N) with the dialog's values, "With colour" ticked with $1 = 1,
# named $2 when given.
new_design() {
  xdotool windowfocus --sync "$frame" && xdotool key ctrl+n
  dialog=$(await_window "^New design$") || fail "File New showed no dialog"
  await_still
  [ -n "${2:-}" ] && { xdotool key ctrl+a && xdotool type "$2"; }
  [ "${1:-0}" = 1 ] && { xdotool mousemove --window "$dialog" 18 219 click 1 && await_input_handled; }
  xdotool key Return && await_still
}
start_vector_editing() {
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove "$host" 700 330 && await_still
}
program_ends() {  # within 10 s
  for _ in $(seq 1 50); do kill -0 "$veyra_pid" 2>/dev/null || return 0; sleep 0.2; done
  return 1
}
drawing=40x60+60+150     # the part of the view the boxes are drawn in, left of the vector information
view_area=600x400+22+125  # the view left of the vector information and above the host's dialog

"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"

# A new design of the dialog's values is a white picture: a box drawn at once shows in the
# drawing colour the edit settings keep (black); the one chosen on the host's page draws the
# next box. The first object opens the vector information, whose row names the box.
new_design
tile_at_zoom_100
start_vector_editing
tool 160
drag 60 150 100 210
tool 28  # the transformer, with nothing selected: no frame over the box
snap white-box
expect_range "dark pixels of the first box" "$(dark white-box $drawing)" 300 2400
# The drawing colour (its swatch) ends the host's tool bar, behind its fourteen tools.
xdotool windowmove "$host" 400 330 && await_still
xdotool mousemove --window "$host" 497 28 click 1
chooser=$(await_window "^Drawing colour$") || fail "the drawing colour's dialog was not shown"
xdotool windowmove "$chooser" 100 100 && await_still
xdotool mousemove 124 142 click 1 && await_input_handled && xdotool key Return && await_still
xdotool windowmove "$host" 700 330 && await_still
tool 160
drag 160 150 200 210
tool 28
snap black-box
expect_range "dark pixels of the black box" "$(dark black-box 40x60+160+150)" 300 2400
# The vector information's package row unfolded by its triangle: the two boxes by their kind.
at 726 176 && xdotool click 1 && await_still
snap vector-rows
matches vector-rows 200x60+710+160
# The undo button's list names the two drawings. The pointer's arrival is handled before the
# press, so that the button is drawn hovered as a whole under its open list, as the reference
# shows it (a press with the arrival still queued frames the arrow alone).
xdotool windowfocus --sync "$frame"
xdotool mousemove 358 34 && await_input_handled
xdotool click 1 && await_still
snap undo-list
# (the list below the button's edge, whose hover under the open list comes and goes with the pace)
matches undo-list 220x48+330+46
xdotool key Escape && await_still

# The B-spline: clicks place its control points and a double click ends it; two clicks and a
# double click are three points, which make nothing; three and a double click make a curve.
click_at() { at "$1" "$2" && xdotool click 1 && await_input_handled; }
tool 94
click_at 250 440 && click_at 300 400
at 350 440 && xdotool click --repeat 2 --delay 80 1 && await_still
click_at 250 300 && click_at 300 260 && click_at 350 300
at 400 260 && xdotool click --repeat 2 --delay 80 1 && await_still
tool 28
snap bspline
expect_range "dark pixels of three points" "$(dark bspline 140x80+240+380)" 0 0
expect_range "dark pixels of the curve of four" "$(dark bspline 190x80+240+240)" 200 6000
# Typed values make a line: its page's start and end, Return in the last field. The view shows
# the new design about its middle at 100 %, (102, 41) mm at (372, 387) of the frame.
tool 61
field() {  # the page's field at y $1 of the host's dialog takes the value $2, then the key $3
  xdotool mousemove --window "$host" 100 "$1" click 1 && await_still
  xdotool key ctrl+a && xdotool type -- "$2" && xdotool key "$3" && await_still
}
field 149 102 Tab && field 178 41 Tab && field 207 127 Tab && field 236 46 Return
await_still
tool 28
snap typed-line
expect_range "dark pixels of the typed line" "$(dark typed-line 270x70+360+325)" 300 4000
# Ctrl+A and a number typed into the transformer's rotation field stay in the field: no object
# is selected or turned. Ctrl+Z with the editor's window active (its tab clicked) undoes the
# line through the frame's Edit Undo.
xdotool mousemove --window "$host" 240 297 click 1 && await_still
xdotool key ctrl+a && xdotool type 90 && xdotool key Tab && await_still
snap field-keys
convert "$out/typed-line.png" -crop "$(main_window_part "$view_area")" +repage "$out/typed-line-view.png"
convert "$out/field-keys.png" -crop "$(main_window_part "$view_area")" +repage "$out/field-keys-view.png"
differing=$(compare -metric AE -fuzz 12% "$out/typed-line-view.png" "$out/field-keys-view.png" null: 2>&1)
expect_range "pixels of the view changed by keys typed into a field" "$differing" 0 10
tab 55
xdotool key ctrl+z && await_still
snap host-undo
expect_range "dark pixels of the line undone from the editor" "$(dark host-undo 270x70+360+325)" 0 0

# Notes: one pinned, the next drawn at once; a double click on the first opens it again with
# its text.
popup_click() {  # a button of the popup, $1 pixels left of its right edge
  local id width
  id=$(window_named "^Popup$") || fail "no popup"
  width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
  xdotool mousemove --window "$id" $((width - $1)) 15 && await_input_handled && xdotool click 1 && await_still
}
xdotool windowmove "$host" 450 330 && await_still  # the note tool's button on the screen
tool 424
drag 40 360 180 440
await_window "^Popup$" >/dev/null || fail "the note tool showed no popup"
xdotool type --delay 40 "first note" && popup_click 40
drag 220 420 400 520
await_window "^Popup$" >/dev/null || fail "a second note needed the note tool chosen again"
xdotool type --delay 40 "second" && popup_click 40
at 110 400 && xdotool click --repeat 2 --delay 80 1 && await_still
popup=$(await_window "^Popup$") || fail "the double click on the note opened no popup"
# The edit's text cursor blinks (half a second on, half off) and the reference has none: the
# popup is taken again, for at most two blinks, until the cursor is off.
for _ in $(seq 1 10); do
  import -window "$popup" "$out/reopened.png"
  convert "$out/reopened.png" -crop "$(identify -format '%wx%h+0+0' "$out/reopened.png")" +repage "$out/reopened-part.png"
  [ "$(compare -metric AE -fuzz 12% "$references/designer-reopened.png" "$out/reopened-part.png" null: 2>&1)" = 0 ] && break
  sleep 0.2
done
matches reopened
popup_click 20  # close: the stored note stays as it was
xdotool windowmove "$host" 700 330 && await_still

# The grid lines' button shows the grid at once, with the grid options' start distances, over
# the design's own repeat (the others dimmed), which the view shows already.
at 300 300 && xdotool click 1 && await_still
snap no-grid
xdotool mousemove 93 64 click 1 && await_still
snap grid
convert "$out/grid.png" -crop "$(main_window_part "$view_area")" +repage "$out/grid-view.png"
expect_range "dark pixels of the grid's lines over the design's own repeat" "$(dark grid "$view_area")" 1500 20000
xdotool mousemove 93 64 click 1 && await_still


# A second design made active hides the first one's editor (its commands hide with their
# view); the editor started there works on it; File Close with it open ends it without a
# message, and the first design's editor shows again.
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
new_design 1 Second
[ "$(visible_named "^Vector editing$")" -eq 0 ] || fail "the first design's editor stayed with the second design active"
start_vector_editing  # in the new design's window, over the work area
tool 160
drag 60 150 100 210
tool 28
snap second-design  # the box opened the second design's vector information
menu 20 c
answer_question n && await_still
snap closed
windows=$(for w in $(xdotool search --onlyvisible --class veyra); do xdotool getwindowname "$w"; done | grep -v "^New plug-ins$" | sort | tr '\n' '|')
echo "windows after the close: $windows"
[ "$windows" = "Vector editing|Veyra|" ] || fail "closing the design left other windows: $windows"
# File Exit ends the program (its design's question answered No).
menu 20 x
answer_question n
program_ends || fail "the program did not end after File Exit"
wait "$veyra_pid" 2>/dev/null
veyra_pid=

# SIGTERM ends a program whose editor is open on a new (unsaved) design without asking, in
# order (0, as the workstation ends on SIGTERM).
"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown again"
new_design
start_vector_editing
kill -TERM "$veyra_pid"
program_ends || fail "the program did not end on SIGTERM"
wait "$veyra_pid"
code=$?
veyra_pid=
[ "$code" = 0 ] || fail "SIGTERM ended the program with $code"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
