#!/usr/bin/env bash
# The vector objects' copies follow a change of the drop at once, in the real program on a
# virtual X display with a window manager, driven by xdotool as a user drives it. For each case:
# a design opened in the zoom mode that shows the objects in every copy of its repeat, its first drop set with the
# Drop dialog, a box drawn with Vector editing's box tool, then the Drop dialog again (which ends
# Vector editing) with the case's drop and Apply: Ctrl+Z brings back the view before the change
# and Ctrl+Y the changed one; the view, its copies fitted again, then equals the view of the same
# design saved and opened again in a new start, where every object reads the drop anew. The cases: a picture design
# with objects, side drop 10 mm to side drop 20 mm, to head drop 15 mm and to no drop; a design
# of vector objects only, no drop to side drop 5 mm and to head drop 20 mm.
# Skips (77) without Xvfb, xdotool or ImageMagick.
# Arguments: the program, the picture design maker, the vector design maker, the build's plug-in
# folder, a folder for screenshots.
set -uo pipefail
program=$1 picture_maker=$2 vector_maker=$3 plugins=$(cd "$4" && pwd) out=$5
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
begin_session compare convert import
use_plugins "$plugins" drop shapewright vectoredithost
# 60 x 50 pixels at 2 pixels a millimetre, with a picture; 100 x 60 mm of vector objects only
# (three boxes without colours, which show nothing).
"$picture_maker" "$home/picture.ziz" 60 50 0 side || { echo "the picture design could not be made"; exit 1; }
"$vector_maker" "$home/objects.ziz" "$plugins" >/dev/null 2>&1 || { echo "the objects design could not be made"; exit 1; }

fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  exit 1
}
at() { xdotool mousemove --window "$frame" "$1" "$2" && await_input_handled; }
away() { xdotool mousemove 1000 620 && await_input_handled; }
drag() {  # from x y to x y, in the main window's coordinates
  at "$1" "$2" && xdotool mousedown 1
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && xdotool mouseup 1 && await_input_handled
}
menu() { open_menu "$@" || fail "the menu at $1 did not open"; }
# The zoom boxes of the frame's bar: the mode Repeat (the last entry), which draws the vector
# objects in every copy of the repeat, then its zoom typed in percent.
zoom_to() {
  at 406 63 && xdotool click 1 && await_input_handled && xdotool key End Return && await_still
  at 300 63 && xdotool click --repeat 3 1 && sleep 0.2
  xdotool key ctrl+a && xdotool type --delay 20 "$1" && xdotool key Return
  away && await_still
  # View > Origin to centre: the same place of the design in the view's middle in every start.
  focus_window "$frame" || fail "the main window did not take the keyboard"
  with_popup xdotool key alt+v
  xdotool key c && await_input_handled && away && await_still
}
# The Drop dialog from Repeat > Drop, at the screen's right edge; its id in $dialog. Its places,
# in its fixed layout: the kinds, the drop field, Apply and Cancel.
open_drop() {
  dialog=
  for _ in 1 2 3; do
    focus_window "$frame" || fail "the main window did not take the keyboard"
    await_still
    with_popup xdotool key alt+r
    xdotool key d && await_input_handled
    dialog=$(await_window "^Drop$" 10) && break
    import -window root "$out/drop-not-shown.png"
    xdotool key Escape
  done
  [ -n "$dialog" ] || fail "the Drop dialog was not shown"
  xdotool windowmove --sync "$dialog" 740 120 && await_still
}
none_drop=(20 21) side_drop=(20 50) head_drop=(20 80) drop_field=(90 112) apply_button=(142 155)
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1 && await_input_handled; }
# In the dialog: the kind clicked ($1: none, side or head), the drop typed in millimetres ($2),
# Apply clicked.
set_drop() {
  local kind="${1}_drop[@]"
  click "${!kind}"
  if [ "$1" != none ]; then
    xdotool mousemove --window "$dialog" "${drop_field[@]}" click --repeat 3 1 && sleep 0.2
    xdotool key ctrl+a && xdotool type --delay 30 "$2" && xdotool key Tab && sleep 0.2
  fi
  click "${apply_button[@]}"
  away && await_still
}
# The view left of the docked bar as $1-view.png.
view_shot() {
  await_still
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  import -window root "$out/$1.png" || fail "no screenshot $1"
  convert "$out/$1.png" -crop "450x380+$((X + 30))+$((Y + 130))" +repage "$out/$1-view.png"
}
# Waits until the view equals the view of screenshot $2; the screenshot is $1.
expect_same() {
  local d=
  for try in $(seq 1 15); do
    [ "$try" = 1 ] || sleep 0.3
    view_shot "$1"
    d=$(compare -metric AE -fuzz 8% "$out/$1-view.png" "$out/$2-view.png" null: 2>&1)
    [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -le 20 ] && break
  done
  echo "$1: pixels differing from $2: $d"
  [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -le 20 ] || fail "$1 does not show the view of $2 ($out/$1-view.png)"
}
# Key $1 in the design window: a click on its title takes the keyboard from the zoom field.
keys() {
  at 400 90 && xdotool click 1 && await_input_handled
  away && xdotool key "$1" && await_input_handled
}
# The program started on the design $1, its window maximised and zoomed to $2 %.
start_on() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  decline_startup_questions
  await_main_window || fail "the main window was not shown"
  open_file "$1" || fail "no open dialog for $1"
  await_still
  at 400 90 && xdotool click --repeat 2 --delay 60 1 && await_still
  zoom_to "$2"
}
end_program() {
  kill -KILL "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

# run_case NAME DESIGN ZOOM FIRST-KIND FIRST-DROP KIND DROP
run_case() {
  local name=$1 design="$home/$1.ziz" zoom=$3
  cp "$home/$2.ziz" "$design"
  start_on "$design" "$zoom"
  open_drop
  set_drop "$4" "$5"
  # A box of Vector editing drawn in the view: it shows in every copy of the repeat.
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "$name: the vector editing dialog was not shown"
  xdotool windowmove --sync "$host" 600 400 && await_still
  xdotool mousemove --window "$host" 160 28 click 1 && await_input_handled
  drag 150 200 210 250
  # The Drop dialog ends Vector editing; the view before the change, then after it.
  open_drop
  view_shot "$name-before"
  set_drop "$6" "$7"
  view_shot "$name-changed"
  keys ctrl+z
  expect_same "$name-undone" "$name-before"
  keys ctrl+y
  expect_same "$name-redone" "$name-changed"
  # The fit of the repeat's copies made anew, as an opening makes it for the new drop.
  zoom_to "$zoom"
  view_shot "$name-refitted"
  keys ctrl+s
  await_still
  end_program
  # Opened again, every object reads the design's drop: the view of the change at once.
  start_on "$design" "$zoom"
  open_drop
  expect_same "$name-reopened" "$name-refitted"
  end_program
  echo "$name: the objects' copies followed the drop at once"
}

run_case side_to_side picture 400 side 10 side 20
run_case side_to_head picture 400 side 10 head 15
run_case side_to_none picture 400 side 10 none 0
run_case objects_none_to_side objects 400 none 0 side 5
run_case objects_none_to_head objects 400 none 0 head 20
echo "ok"
