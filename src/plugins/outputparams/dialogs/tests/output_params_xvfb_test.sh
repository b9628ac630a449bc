#!/usr/bin/env bash
# The output parameter window in the real program on a virtual X display, driven by xdotool as
# a user drives it: a design opened, Functions > Colour information docks its window, the
# package menu's "Output parameters..." opens the window of the current screen (the screen's
# property window that will offer it is not built yet); 330 typed into the repeat height of the
# endless screen gives 2 repeats; Apply stores the values (the window opened again shows them),
# Edit > Undo takes them back (the window shows the old ones). Then the raster data page
# (Rasterize, the equal circle raster, the graph dragged), the flexo page (analog engraving,
# dot generation, a relief of 0.2 mm clamping the first step), Apply, Undo and Apply to all.
# The window's own screen list picks screen 2 and screen 1 again.
# Each state of the window equals its reference screenshot. Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# A production calibration chosen from the tree, changed and detached; the view's dot size
# display previews the raster being edited (equal circle, then two-level); applied. Last, the
# design saved and read back: screen 1 holds what was applied.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots, the folder of the reference screenshots, the reader of a saved screen's values.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4 pictures=$5 reader=$6 calibrations=$7
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng compare convert import
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 || { echo "the design could not be made"; exit 1; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
decline_startup_questions
await_main_window || fail "the main window was not shown"
# A production calibration in the program's database before the window first fills its tree.
"$calibrations" "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" || fail "the calibration could not be stored"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
maximise_design_window
open_colour_information
settle
grab docked

# The window against its reference (VEYRA_WRITE_REFERENCES=1 writes them anew, for review); a
# second argument allows that many pixels apart (an edit's blinking cursor).
shot() {
  import -window "$win" "$out/$1.png" || fail "no screenshot of the window"
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then mkdir -p "$pictures"; cp "$out/$1.png" "$pictures/$1.png"; return; fi
  until_cursor_off window_as_reference "$1" "${2:-0}" || fail "$d pixels of the window differ from $1.png (see $out/$1.png)"
}
# The fuzz passes a box's hover shade (under 4 %): on a loaded machine a pick in a list can leave the
# box that lay under it shaded as hovered after the pointer has left (Qt's hover bookkeeping).
window_as_reference() {
  import -window "$win" "$out/$1.png" || return 1
  d=$(compare -metric AE -fuzz 5% "$pictures/$1.png" "$out/$1.png" null: 2>&1)
  [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -le "$2" ]
}
# The package menu of the first tab; its entry before the last (Invert...) is the current
# screen's output parameters.
# The window is put below the tab row at a place of the screen (its 490 rows fit below 150 of the
# screen, not of the framed main window), where its title bar covers the tab row: a window still
# open is first moved down out of the row's way, as a person drags it aside to reach the tab.
open_window() {
  if [ -n "${win:-}" ] && ! window_gone "$win"; then
    screen_places= xdotool windowmove --sync "$win" 0 300 2>/dev/null
    await_still
  fi
  with_popup xdotool mousemove 680 115 click 3
  xdotool key Up Up Return
  win=$(window_named "^Output parameters$") || fail "no output parameter window"
  await_still
  screen_places= xdotool windowmove --sync "$win" 0 150 2>/dev/null
  await_still
}
# A place in the window, given in its own coordinates.
at() { xdotool mousemove --window "$win" "$1" "$2" sleep 0.2; }
# The pointer's rest after a pick: an empty place of the window, over no control. (The rest of the
# screen's bottom right lay over the window's Close button, hovered or not as the pointer's last
# moves were seen.)
rest_pointer() { at 100 470; await_still; }

open_window
grab opened
shot window_opened
# The window's screen list: screen 2 picked there becomes the window's screen; then 1 again.
at 383 24; xdotool click 1; await_still
at 250 80; xdotool click 1; await_still
rest_pointer
shot screen_two
# The button opens the list again at the first press after a pick; its first row is screen 1.
at 383 24; xdotool click 1; await_still
at 250 55; xdotool click 1; await_still
rest_pointer

# 330 into the repeat height: 640 / 330 + 0.5 gives 2 repeats of 320 mm, the width follows.
at 145 205; xdotool click --repeat 3 1 sleep 0.2 key ctrl+a type --delay 60 330
xdotool key Tab; await_still
shot window_typed
# Apply: job 37 runs; the window opened again reads the stored values back.
at 845 467; xdotool click 1; await_still
open_window
shot window_applied
# Edit > Undo in the main window takes them back.
xdotool mousemove 860 34 click 1; await_still
xdotool key ctrl+z
await_still
open_window
shot window_undone
# (below the lists, where the screen list's drop-down was)
convert "$out/window_opened.png" -crop +0+100 +repage "$out/opened_below.png"
convert "$out/window_undone.png" -crop +0+100 +repage "$out/undone_below.png"
d=$(compare -metric AE -fuzz 2% "$out/opened_below.png" "$out/undone_below.png" null: 2>&1)
[ "$d" = 0 ] || fail "after Edit > Undo the window differs from its first opening by $d pixels"

# Rasterize: the raster data tab is offered; the equal circle raster shows its form factor.
open_window
at 250 83; xdotool click 1; await_input_handled; xdotool key Down Return; await_still
at 57 114; xdotool click 1; await_still
shot raster_tab
at 180 167; xdotool click 1; await_input_handled; xdotool key End Return; await_still
at 640 252; xdotool mousedown 1 sleep 0.2
at 640 232; sleep 0.1; at 640 212; sleep 0.1; xdotool mouseup 1; await_still
shot raster_edited
# Analog engraving offers dot generation, and the flexo tab with it.
at 260 114; xdotool click 1; await_still
at 925 329; xdotool click 1; await_input_handled; xdotool key Down Return; await_still
at 250 83; xdotool click 1; await_input_handled; xdotool key Down Return; await_still
at 155 114; xdotool click 1; await_still
shot flexo_tab
# A first step of 0.4 mm, then a relief of 0.2 mm: the first step is clamped to it.
at 200 177; xdotool click --repeat 3 1 sleep 0.2 key ctrl+a type --delay 60 0.4
xdotool key Return; await_still
at 200 147; xdotool click --repeat 3 1 sleep 0.2 key ctrl+a type --delay 60 0.2
xdotool key Return; await_still
shot flexo_edited
# Apply stores the screen's relief and pre-processing; the window opened again reads them.
at 845 467; xdotool click 1; await_still
open_window
at 155 114; xdotool click 1; await_still
shot flexo_applied
xdotool mousemove 860 34 click 1; await_still
xdotool key ctrl+z
await_still
open_window
shot flexo_undone
# (below the lists, whose focus frame follows the last list used)
convert "$out/flexo_undone.png" -crop +0+100 +repage "$out/undone_below.png"
d=$(compare -metric AE -fuzz 2% "$out/opened_below.png" "$out/undone_below.png" null: 2>&1)
[ "$d" = 0 ] || fail "after Edit > Undo of the relief the window differs from its first opening by $d pixels"
# Apply to all: every screen of the package gets the equal circle raster.
at 250 83; xdotool click 1; await_input_handled; xdotool key Down Return; await_still
at 57 114; xdotool click 1; await_still
at 180 167; xdotool click 1; await_input_handled; xdotool key End Return; await_still
at 925 467; xdotool click 1; await_still
open_window
at 57 114; xdotool click 1; await_still
shot all_applied
# A calibration taken from the tree: its values fill the pages and the state shows it matches;
# a size of its own makes them differ; Detach leaves no calibration; the differences are listed.
open_window
at 57 114; xdotool click 1; await_still
at 560 22; xdotool click 1; await_input_handled; xdotool key Right; await_input_handled; xdotool key Down; await_still
shot calibration_loaded
at 185 227; xdotool click --repeat 3 1 sleep 0.2 key ctrl+a type --delay 60 50
xdotool key Return; await_still
shot calibration_differs 40
at 487 70; xdotool click 1; await_still
check=$(await_window "^Check results$") || fail "the differences button showed no check results"
xdotool key Escape; await_still
at 407 70; xdotool click 3; await_input_handled; xdotool key Down Return; await_still
shot calibration_detached
# The view's dot size display previews the raster being edited, before Apply: the equal circle
# raster, then the two-level one, each against its reference and the two apart.
view_shot() {
  import -window root -crop "$(main_window_part 650x150+0+100)" +repage "$out/$1.png" || fail "no screenshot of the view"
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then cp "$out/$1.png" "$pictures/$1.png"; return; fi
  d=$(compare -metric AE -fuzz 2% "$pictures/$1.png" "$out/$1.png" null: 2>&1)
  [ "$d" = 0 ] || fail "$d pixels of the view differ from $1.png (see $out/$1.png)"
}
# aside Y: the window moved to Y of the screen: 520 leaves the display mode's box free (its title
# bar above it), 150 brings it back, raised again over the main window that the click into the box
# brought to the front, as a person clicks it.
aside() {
  screen_places= xdotool windowmove --sync "$win" 0 "$1" 2>/dev/null
  [ "$1" -gt 150 ] || focus_window "$win" || fail "the output parameter window could not be brought back"
  await_input_handled
}
aside 520
xdotool mousemove 793 468 click 1; await_input_handled; xdotool key Down Down Down Return; await_still
view_shot dotsize_circle
aside 150
at 190 167; xdotool click 1; await_input_handled; xdotool key Home Return; await_still
aside 520
await_still
view_shot dotsize_two_level
d=$(compare -metric AE -fuzz 2% "$out/dotsize_circle.png" "$out/dotsize_two_level.png" null: 2>&1)
[ "$d" != 0 ] || fail "the dot size display did not follow the raster being edited"
aside 150
at 190 167; xdotool click 1; await_input_handled; xdotool key End Return; await_still
at 845 467; xdotool click 1; await_still
# Saved: the design's file holds the values applied last.
xdotool windowfocus --sync "$frame" && save_by_keys "$home/a.ziz"
kill "$veyra_pid" 2>/dev/null
for _ in $(seq 1 100); do kill -0 "$veyra_pid" 2>/dev/null || break; sleep 0.1; done
values=$(timeout 60 "$reader" "$home/a.ziz" 1 2>&1)
echo "$values"
for want in device=1 preprocessing=1 mode=10 correction=1 size=50.000 angle=30.000; do
  grep -qx "$want" <<<"$values" || fail "the saved design's screen 1 holds no $want"
done
echo "the output parameter window opened from the colour-information window, its three pages used, applied, undone and saved"
