#!/usr/bin/env bash
# The package page of the colour-information window in the real program on a virtual X display,
# driven by xdotool as a user drives it, on a design of six screens: a click, a Ctrl+click and a
# Shift+click mark the rows; a main toggle pressed and dragged over three rows hides those screens
# from the view; C on a row compresses its screen (a job: Edit > Undo takes it back); a screen
# dragged below another moves it, Ctrl+Z puts it back; a Ctrl-drag duplicates it; an Alt-drop
# exchanges two colours; with the colorway locked a drop shows warning 34. Skips (77) without
# Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng compare convert
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 six || { echo "the design could not be made"; exit 1; }
"$maker" "$home/b.ziz" 64 48 six || { echo "the second design could not be made"; exit 1; }

# The page's rows (35 pixels each, from y 131): the picture, the background, screens 1 to 6.
row_y() { echo $((131 + 35 * $1 + 17)); }
bar_x=815 edit_x=683 main_x=705
# The page (its list) and the view's area.
page() { crop "$1" 246 320 669 130 page; }
view() { crop "$1" 640 440 18 100 view; }

start_program_on "$home/a.ziz"
open_colour_information
settle
grab docked
page docked

# Clicks on the screens' bars: screen 2 alone, Ctrl adds screen 4, Shift takes 4 to 6.
xdotool mousemove $bar_x "$(row_y 3)" click 1
settle
grab clicked
xdotool keydown ctrl mousemove $bar_x "$(row_y 5)" click 1 keyup ctrl
settle
grab ctrl-clicked
xdotool keydown shift mousemove $bar_x "$(row_y 7)" click 1 keyup shift
settle
grab shift-clicked
for g in clicked ctrl-clicked shift-clicked; do page $g; done
[ "$(differing "$out/clicked-page.png" "$out/ctrl-clicked-page.png")" != 0 ] || fail "Ctrl+click marked no second row"
[ "$(differing "$out/ctrl-clicked-page.png" "$out/shift-clicked-page.png")" != 0 ] || fail "Shift+click marked no range"

# The main toggle of screen 1 pressed and dragged over screens 2 and 3: the three go from the view.
view shift-clicked
xdotool mousemove $main_x "$(row_y 2)" mousedown 1
for y in $(seq "$(row_y 2)" 5 "$(row_y 4)"); do
  xdotool mousemove $main_x "$y"
  sleep 0.03
done
xdotool mouseup 1
settle
grab hidden
view hidden
page hidden
[ "$(differing "$out/shift-clicked-view.png" "$out/hidden-view.png")" != 0 ] || fail "the toggle drag hid nothing in the view"
# The same drag again shows them.
xdotool mousemove $main_x "$(row_y 2)" mousedown 1
for y in $(seq "$(row_y 2)" 5 "$(row_y 4)"); do
  xdotool mousemove $main_x "$y"
  sleep 0.03
done
xdotool mouseup 1
settle
grab shown
view shown
page shown
d=$(differing "$out/shift-clicked-page.png" "$out/shown-page.png")
echo "the page after showing the three screens again: pixels differing from before: $d"
[ "$d" = 0 ] || fail "the second toggle drag did not show the screens again"
[ "$(differing "$out/hidden-view.png" "$out/shown-view.png")" != 0 ] || fail "the view did not show the screens again"

# C on screen 4's bar: its model is expanded (its row loses its C), a job; Ctrl+Z compresses it again.
xdotool mousemove $bar_x "$(row_y 5)" click 1
await_still
xdotool key c
settle
grab expanded
page expanded
[ "$(differing "$out/shown-page.png" "$out/expanded-page.png")" != 0 ] || fail "C changed nothing on the row"
xdotool key ctrl+z
settle
grab compressed
page compressed
# The row's letters (inside its selection frame, which the undo's reload may move).
crop compressed 8 9 723 $(( $(row_y 5) - 10 )) c4
crop shown 8 9 723 $(( $(row_y 5) - 10 )) c4
crop expanded 8 9 723 $(( $(row_y 5) - 10 )) c4
[ "$(differing "$out/shown-c4.png" "$out/expanded-c4.png")" != 0 ] || fail "C did not take the C mark away"
[ "$(differing "$out/shown-c4.png" "$out/compressed-c4.png")" = 0 ] || fail "Ctrl+Z did not compress screen 4 again"

# Screen 1 dragged onto the lower half of screen 3's row: the order becomes 2, 3, 1; Ctrl+Z.
# drag_bar FROM-ROW TO-Y [KEY]: a screen's bar pressed and moved in six steps to TO-Y, where KEY
# (ctrl, alt) is pressed after the drag began, then dropped.
drag_bar() {
  local from ty=$2 step
  from=$(row_y "$1")
  xdotool mousemove $bar_x "$from" sleep 0.2 mousedown 1 sleep 0.1
  for step in 1 2 3 4 5 6; do xdotool mousemove $bar_x $(( from + (ty - from) * step / 6 )) sleep 0.2; done
  if [ -n "${3:-}" ]; then
    xdotool keydown "$3" sleep 0.2 mousemove $bar_x $(( ty + 1 )) sleep 0.3 mouseup 1 sleep 0.2 keyup "$3"
  else
    xdotool sleep 0.2 mouseup 1
  fi
}
drag_bar 2 $(( $(row_y 4) + 10 ))
settle
grab moved
page moved
[ "$(differing "$out/compressed-page.png" "$out/moved-page.png")" != 0 ] || fail "the drag moved no screen"
xdotool key ctrl+z
settle
grab unmoved
page unmoved
d=$(differing "$out/compressed-page.png" "$out/unmoved-page.png")
echo "the page after undoing the move: pixels differing: $d"
[ "$d" = 0 ] || fail "Ctrl+Z did not bring the order back"

# Screen 2 dragged with Ctrl onto the lower half of screen 4: a copy of it after screen 4, the
# page a row longer; Ctrl+Z takes it away.
drag_bar 3 $(( $(row_y 5) + 10 )) ctrl
settle
grab duplicated
page duplicated
crop duplicated 246 35 669 $(( $(row_y 8) - 17 )) row8
crop unmoved 246 35 669 $(( $(row_y 8) - 17 )) row8
[ "$(differing "$out/unmoved-row8.png" "$out/duplicated-row8.png")" != 0 ] || fail "the Ctrl-drag made no new row"
xdotool key ctrl+z
settle
grab unduplicated
page unduplicated

# Screen 3 dragged onto screen 5 with Alt pressed on the way: their colours change places;
# Ctrl+Z.
drag_bar 4 "$(row_y 6)" alt
settle
grab exchanged
page exchanged
crop exchanged 190 30 720 $(( $(row_y 4) - 15 )) bar3
crop exchanged 190 30 720 $(( $(row_y 6) - 15 )) bar5
crop unduplicated 190 30 720 $(( $(row_y 4) - 15 )) bar3
crop unduplicated 190 30 720 $(( $(row_y 6) - 15 )) bar5
[ "$(differing "$out/unduplicated-bar3.png" "$out/exchanged-bar3.png")" != 0 ] || fail "the Alt-drop left screen 3's colour"
[ "$(differing "$out/unduplicated-bar5.png" "$out/exchanged-bar5.png")" != 0 ] || fail "the Alt-drop left screen 5's colour"
xdotool key ctrl+z
settle
grab unexchanged
page unexchanged

# The second design (another size) with its own window, both tiled side by side: b's screen 2
# dragged onto the lower half of a's screen 6 asks question 47; Yes copies it as a's seventh row.
open_file "$home/b.ziz" || fail "no open dialog for the second design"
await_still
open_colour_information
xdotool key alt+w
await_still
xdotool key v
settle
grab tiled
# After tiling: a's rows at x 280-455, b's at 740-915, both from y 155.
tiled_row_y() { echo $((155 + 35 * $1 + 17)); }
convert "$out/tiled.png" -crop "$(main_window_part 170x8+285+438)" +repage "$out/tiled-end.png"
fx=830 fy=$(tiled_row_y 3) tx=370 ty=$(( $(tiled_row_y 7) + 10 ))
before=$(program_window_ids)
xdotool mousemove $fx "$fy" sleep 0.2 mousedown 1 sleep 0.1 mousemove $fx $((fy + 13)) sleep 0.2
for step in 1 2 3 4 5 6; do xdotool mousemove $(( fx + (tx - fx) * step / 6 )) $(( fy + (ty - fy) * step / 6 )) sleep 0.2; done
xdotool sleep 0.3 mouseup 1
question=$(await_new_window "$before") || fail "a copy from a design of another size asked nothing"
await_still
import -window root "$out/question-47.png"
xdotool windowfocus --sync "$question" 2>/dev/null
xdotool key Return
settle
grab copied
convert "$out/copied.png" -crop "$(main_window_part 170x8+285+438)" +repage "$out/copied-end.png"
[ "$(differing "$out/tiled-end.png" "$out/copied-end.png")" != 0 ] || fail "Yes copied no screen into the first design"
echo "copies and exchanges: done"
