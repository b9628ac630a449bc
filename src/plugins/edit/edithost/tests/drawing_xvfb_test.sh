#!/usr/bin/env bash
# Drawing one object after another in the real program on a virtual X display, driven by
# xdotool: each drag of the Box tool makes a box (also one that starts inside the box before;
# one from the box's centre mark moves the mark),
# the B-spline draws curve after curve, undo takes them back one by one; a first drawing on a
# new design shows, in the drawing colour the edit settings keep (also for the selection, on
# the next start and on a design of screens); a box drawn in a copy of the repeat view shows in
# the other copies; a rubber band near a curve leaves nothing; after a note's tick the frame's
# keys work at once. Counts of pixels tell each state; the screenshots stay in the
# output folder.
# Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3 references=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
# The parts of the screen below are the main window's, taken with it at the screen's corner.
screen_places=main_window
for p in shapewright vectoredithost glossmark; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
: >"$out/program.out"

# The screen at rest, then grabbed.
snap() { await_still && import -window root "$out/$1.png" || fail "no screenshot $1"; }
# Pixels of the screenshot $1 within the crop $2 that are dark (the drawing colour black).
dark() {
  convert "$out/$1.png" -crop "$(main_window_part "$2")" +repage -colorspace gray -threshold 25% -negate \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Pixels of the screenshot $1 within the crop $2 that are red (more red than green and blue).
reddish() { count_pixels "$out/$1.png" "$2" "r>60" "g<30" "b<30"; }
# Pixels of the light red of the handler's centre mark.
marked() { count_pixels "$out/$1.png" "$2" "r>80" "g<55" "b<55"; }
expect_range() {  # what, value, low, high
  echo "$1: $2"
  [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1: $2 is not within $3..$4"
}
drag() {  # from x y to x y, in the frame's coordinates
  at "$1" "$2" && xdotool mousedown 1
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && xdotool mouseup 1 && await_input_handled
}
click_at() { at "$1" "$2" && xdotool click 1 && await_input_handled; }
double_click_at() { at "$1" "$2" && xdotool click --repeat 2 --delay 80 1 && await_input_handled; }
# The host's tool at x $1 of its tool bar.
tool() { xdotool mousemove --window "$host" "$1" 28 click 1 && await_input_handled; }
# A new design from File New (Ctrl+N) with the dialog's values, "With colour" ticked with $1 = 1.
new_design() {
  xdotool windowfocus --sync "$frame" && xdotool key ctrl+n
  dialog=$(await_window "^New design$") || fail "File New showed no dialog"
  await_still
  [ "${1:-0}" = 1 ] && { xdotool mousemove --window "$dialog" 18 219 click 1 && await_input_handled; }
  xdotool key Return && await_still
}
start_vector_editing() {
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove --sync "$host" 700 330 && await_still
}
undo() { xdotool windowfocus --sync "$frame" && xdotool key ctrl+z && await_input_handled; }
start_program() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  if [ "${1:-first}" = first ]; then
    await_frame || await_main_window || fail "the main window was not shown"
  else
    decline_startup_questions
    await_main_window || fail "the main window was not shown again"
  fi
}
program_ends() {  # within 10 s
  for _ in $(seq 1 50); do kill -0 "$veyra_pid" 2>/dev/null || return 0; sleep 0.2; done
  return 1
}
end_program() {
  menu 20 x
  answer_question n
  program_ends || fail "the program did not end after File Exit"
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}
box_areas=(44x70+58+145 44x70+158+145 44x70+298+145)

start_program first
new_design
tile_at_zoom_100
start_vector_editing

# Box chosen once: four drags make four boxes, the third starting inside the second (a press
# inside the box or beyond its rotation margin starts a new box); the first of a new design is
# black.
tool 160
drag 60 150 100 210
drag 160 150 200 210
drag 170 160 230 200
drag 300 150 340 210
# A drag from the last box's red centre mark moves the mark, its centre of rotation, to where
# it is let go: no new box, the box itself stays.
snap centre-before
expect_range "red pixels of the centre mark where it is dropped, before" "$(marked centre-before 14x14+353+233)" 0 0
drag 320 180 360 240
snap centre-moved
expect_range "red pixels of the centre mark where it is dropped" "$(marked centre-moved 14x14+353+233)" 4 196
expect_range "dark pixels where a box from the mark would have its right edge" "$(dark centre-moved 8x16+356+213)" 0 0
expect_range "dark pixels where a box from the mark would have its bottom edge" "$(dark centre-moved 24x8+322+236)" 0 0
tool 28  # the transformer, with nothing selected: no frame over the boxes
snap boxes
# The vector bar docks with the first object and narrows the view: the first box stays.
for area in "${box_areas[@]}"; do
  expect_range "dark pixels of the box in $area" "$(dark boxes "$area")" 150 3080
done
expect_range "dark pixels of the box drawn from inside the second" "$(dark boxes 12x30+220+165)" 20 400

# The B-spline: a refused curve of three points, then two curves of four clicked points each.
tool 94
click_at 250 440 && click_at 300 400 && double_click_at 350 440
click_at 250 300 && click_at 300 260 && click_at 350 300 && double_click_at 400 260
click_at 440 300 && click_at 490 260 && click_at 540 300 && double_click_at 590 260
tool 28
snap curves
expect_range "dark pixels of three points" "$(dark curves 140x80+240+380)" 0 0
expect_range "dark pixels of the first curve" "$(dark curves 170x60+240+250)" 150 6000
expect_range "dark pixels of the second curve" "$(dark curves 170x60+430+250)" 150 6000

# Undo takes them back one at a time, the last first.
undo && undo
snap curves-undone
expect_range "dark pixels of the curves undone" "$(dark curves-undone 360x60+240+250)" 0 0
undo
snap box-undone
expect_range "dark pixels of the third box undone" "$(dark box-undone "${box_areas[2]}")" 0 0
expect_range "dark pixels of the second box kept" "$(dark box-undone "${box_areas[1]}")" 150 3080

# The drawing colour chosen while the transformer holds the boxes (Ctrl+A in the view): they
# take it too.
at 400 400 && xdotool key ctrl+a && await_input_handled
xdotool windowmove --sync "$host" 400 330 && await_still
xdotool mousemove --window "$host" 497 28 click 1
chooser=$(await_window "^Drawing colour$") || fail "the drawing colour's dialog was not shown"
# The red of the basic colours (second column, fourth row), then OK.
xdotool mousemove --window "$chooser" 53 113 click 1 && await_input_handled && xdotool key Return
await_gone "$chooser"
xdotool windowmove --sync "$host" 700 330 && await_still
snap recoloured
expect_range "red pixels of the first selected box" "$(reddish recoloured "${box_areas[0]}")" 150 3080
expect_range "red pixels of the second selected box" "$(reddish recoloured "${box_areas[1]}")" 150 3080
end_program

# The next start keeps the colour: a new design's first box is red; a design of screens ("With
# colour") shows its box at once in its first screen's black.
start_program again
new_design
tile_at_zoom_100
start_vector_editing
tool 160
drag 60 150 100 210
tool 28
snap kept-colour
expect_range "red pixels of a box after a new start" "$(reddish kept-colour "${box_areas[0]}")" 150 2400
menu 20 c
answer_question n && await_still
new_design 1
tile_at_zoom_100
start_vector_editing
tool 160
drag 60 150 100 210
tool 28
snap with-colour
expect_range "dark pixels of a box on a design of screens" "$(dark with-colour "${box_areas[0]}")" 150 2400

# A box dragged near a B-spline, its rubber band grown past where it ends: nothing of the
# rubber band stays beside the box (the erase covers what it drew).
menu 20 c
answer_question n && await_still
new_design
tile_at_zoom_100
start_vector_editing
tool 94
click_at 250 300 && click_at 300 260 && click_at 350 300 && double_click_at 400 260
tool 160
at 260 320 && xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do at $((260 + 10 * step)) $((320 + 6 * step)); done
for step in 1 2 3; do at $((360 - 10 * step)) $((380 - 6 * step)); done
xdotool mouseup 1 && await_input_handled
tool 28
snap rubber-band
expect_range "dark pixels where the rubber band went beyond the box" "$(dark rubber-band 20x10+341+371)" 0 0
expect_range "dark pixels of the box dragged near the curve" "$(dark rubber-band 80x50+255+315)" 150 4000

# The repeat view (the zoom mode "Repeat", a fit of the design's copies): a small box drawn in
# a copy is kept in the repeat and shows in every copy, many times the box's own pixels.
menu 20 c
answer_question n && await_still
new_design
tile_at_zoom_100
at 405 63 && xdotool click 1 && await_still && xdotool key End Return && await_still
at 305 63 && xdotool click --repeat 3 1 && await_input_handled  # four repeats in the view
xdotool key ctrl+a && xdotool type 400 && xdotool key Return && await_still
at 440 90 && xdotool click 1
start_vector_editing
tool 160
drag 300 300 312 312
tool 28
snap repeat
own=$(dark repeat 24x24+294+294)
all=$(dark repeat 640x400+22+125)
expect_range "dark pixels of the box where it was drawn" "$own" 20 576
expect_range "dark pixels of the box's copies in the view" "$all" $((3 * own)) 256000

# A note taken with its ✓ gives the keyboard back: Ctrl+S at once saves the new design (in the
# designs folder, under its name from File New).
xdotool windowmove --sync "$host" 450 330 && await_still  # the note tool's button on the screen
tool 424
drag 40 360 180 440
popup=$(await_window "^Popup$") || fail "the note tool showed no popup"
xdotool type --delay 40 "note" && await_input_handled
width=$(xdotool getwindowgeometry --shell "$popup" | sed -n 's/^WIDTH=//p')
xdotool mousemove --window "$popup" $((width - 40)) 15 click 1 && await_gone "$popup"
touch "$home/before-save"
xdotool key ctrl+s
saved_design() { [ -n "$(find "$home" -name 'Design.ziz' -newer "$home/before-save" 2>/dev/null)" ]; }
await_for 20 "Ctrl+S after the note's tick saved nothing" saved_design
end_program

grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
