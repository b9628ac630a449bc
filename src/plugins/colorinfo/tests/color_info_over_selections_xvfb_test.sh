#!/usr/bin/env bash
# The colour information opens over every kind of selection, in the real program on a virtual X
# display with a window manager, driven by xdotool: for each case the program starts on a copy
# of a picture design, the case's selection is made, then Functions > Colour information (or the
# bar's button): its window shows docked beside the design (the screen right of the view changes
# and holds the window's title). The cases: the quick mask with a magic selection clicked on a
# cell (by the entry and by the button); the quick mask with a rectangle selection drawn; the
# quick mask switched on and off again; a rectangle, an ellipse and a polygon selection without
# the quick mask; a box of Vector editing selected with its transformer.
# Skips (77) without Xvfb, xdotool or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots, the build's plug-in folder.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4 plugins=$(cd "$5" && pwd)
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
begin_session compare convert import
use_plugin "$plugin"
for p in shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/a.ziz" 96 64 single || { echo "the design could not be made"; exit 1; }

fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  exit 1
}
at() { xdotool mousemove --window "$frame" "$1" "$2" && await_input_handled; }
drag() {  # from x y to x y, in the main window's coordinates
  at "$1" "$2" && xdotool mousedown 1
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && xdotool mouseup 1 && await_input_handled
}
menu() { open_menu "$@" || fail "the menu at $1 did not open"; }
# The Edit menu's entry of mnemonic $1, by the keyboard.
edit() {
  focus_window "$frame" || fail "the main window did not take the keyboard"
  with_popup xdotool key alt+e
  xdotool key "$1" && await_input_handled && await_still
}
# The magic selection's options come up with it, a window the window manager places: moved to
# the screen's lower left, away from what the script clicks.
move_selection_options() {
  local options
  options=$(small_window) || fail "switching the magic selection on showed no selection options"
  xdotool windowmove --sync "$options" 0 420 && await_still
  focus_window "$frame" || fail "the main window did not take the keyboard"
}
# The part of the screen right of the design's view, where the window docks, as $1.png.
dock_area() {
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  import -window root "$out/$1-screen.png" || fail "no screenshot $1"
  convert "$out/$1-screen.png" -crop "250x400+$((X + 660))+$((Y + 120))" +repage "$out/$1.png"
}

magic_pick() {
  edit q
  edit m
  move_selection_options
  at 200 300 && xdotool click 1 && await_input_handled
}
case_magic_selection() { magic_pick; }
case_magic_selection_button() { magic_pick; }
case_quick_mask_rectangle() {
  edit q
  edit s
  drag 150 250 260 330
}
case_quick_mask_on_off() {
  edit q
  edit q
}
case_rectangle_selection() {
  edit s
  drag 150 250 260 330
}
case_ellipse_selection() {
  edit e
  drag 150 250 260 330
}
case_polygon_selection() {
  edit o
  at 150 250 && xdotool click 1 && await_input_handled
  at 260 260 && xdotool click 1 && await_input_handled
  at 200 340 && xdotool click --repeat 2 --delay 80 1 && await_input_handled
}
case_vector_objects_selected() {
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove --sync "$host" 300 380 && await_still
  xdotool mousemove --window "$host" 160 28 click 1 && await_input_handled  # the box tool
  drag 150 250 260 330
  xdotool mousemove --window "$host" 28 28 click 1 && await_input_handled  # the transformer
  at 150 290 && xdotool click 1 && await_input_handled
  focus_window "$frame" || fail "the main window did not take the keyboard"
}

# One program start: the case's selection on a copy of the design, then the colour information.
run_case() {
  local name=$1
  cp "$home/a.ziz" "$home/$name.ziz"
  "$program" >"$out/$name-program.out" 2>&1 &
  veyra_pid=$!
  decline_startup_questions
  await_main_window || fail "$name: the main window was not shown"
  open_file "$home/$name.ziz" || fail "$name: no open dialog"
  for _ in $(seq 1 100); do [[ "$(xdotool getwindowname "$frame" 2>/dev/null)" == *"$name.ziz"* ]] && break; sleep 0.1; done
  await_still
  # The design window maximised by a double click on its title (the main window is framed by
  # the window manager: its places are the main window's own).
  at 400 90 && xdotool click --repeat 2 --delay 60 1 && await_still
  "case_$name"
  await_still
  dock_area "$name-selected"
  focus_window "$frame" || fail "$name: the main window did not take the keyboard"
  if [[ "$name" == *_button ]]; then
    at 133 34 && xdotool click 1 && await_input_handled  # the bar's colour-information button
  else
    menu 111 i
  fi
  local d=0
  for _ in $(seq 1 20); do
    await_still
    dock_area "$name-opened"
    d=$(compare -metric AE -fuzz 10% "$out/$name-selected.png" "$out/$name-opened.png" null: 2>&1)
    [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -gt 20000 ] && break
    sleep 0.3
  done
  echo "$name: pixels of the dock's place that changed: $d"
  [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -gt 20000 ] || fail "$name: the colour information did not open"
  kill -KILL "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

for c in magic_selection magic_selection_button quick_mask_rectangle quick_mask_on_off rectangle_selection \
  ellipse_selection polygon_selection vector_objects_selected; do
  run_case "$c"
done
echo "ok"
