#!/usr/bin/env bash
# The colour-information window's mask rows in the real program on a virtual X display, driven
# by xdotool as a user drives it, on a design of one package and three masks: the engraving view
# shows the mask rows below the tabs; a right click on a row brings the mask menu; a main toggle
# pressed and dragged over the three rows switches the three masks on; a double click on a
# mask's name opens its name window, the name typed there renames the row and Edit > Undo takes
# the name back; the quick mask made from the Edit menu switches the quick-mask button (295).
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng compare convert import
use_plugin "$plugin"
"$maker" "$home/m.ziz" 96 64 masks || { echo "the design could not be made"; exit 1; }

away() { xdotool mousemove 1000 620; await_input_handled; }
# shot NAME: the screen, its mask rows as NAME-rows.png and the buttons under them as
# NAME-buttons.png.
shot() {
  away
  import -window root "$out/$1.png" || fail "no screenshot $1"
  convert "$out/$1.png" -crop "$(main_window_part 244x210+671+196)" +repage "$out/$1-rows.png"
  convert "$out/$1.png" -crop "$(main_window_part 100x24+818+527)" +repage "$out/$1-buttons.png"
}
changed() { [ "$(differing "$out/$1-$3.png" "$out/$2-$3.png")" != 0 ] || fail "$2: the $3 stayed as they were"; }

start_program_on "$home/m.ziz"
# The design window maximised, Functions > Colour information.
open_colour_information
shot docked
# The splitter between the page and the mask rows raised, so that the three rows show.
xdotool mousemove 793 333 mousedown 1
for y in 320 300 280 260 240 220 200 190; do xdotool mousemove 793 $y; sleep 0.05; done
xdotool mouseup 1
await_still
shot rows
changed docked rows rows

# The mask menu: a window of its own over the first row.
xdotool mousemove 800 230 click 3
menu=
for _ in $(seq 1 20); do
  [ "$(program_windows | wc -l)" -gt 1 ] && { menu=1; break; }
  sleep 0.2
done
[ -n "$menu" ] || fail "a right click on a mask row brought no menu"
import -window root "$out/menu.png"
xdotool key Escape
await_still

# The first row's main toggle pressed and dragged over the other two: all three are on.
xdotool mousemove 705 230 mousedown 1
for y in 240 260 280 300 320 340 360 370; do xdotool mousemove 705 $y; sleep 0.08; done
xdotool mouseup 1
await_still
shot toggled
changed rows toggled rows

# A double click on the first mask's name opens its name window; a new name and Return rename
# the row, Edit > Undo (Ctrl+Z) gives the name back.
xdotool mousemove 860 230 click --repeat 2 --delay 80 1
named=$(await_window "^Mask properties$") || fail "a double click on a mask row opened no name window"
xdotool windowfocus --sync "$named" 2>/dev/null
await_still
xdotool key ctrl+a
xdotool type --delay 30 "Hem"
xdotool key Return
await_still
shot renamed
changed toggled renamed rows
xdotool windowfocus --sync "$frame"
xdotool mousemove 300 300 click 1
xdotool key ctrl+z
await_still
shot undone
d=$(differing "$out/toggled-rows.png" "$out/undone-rows.png")
echo "the name undone: pixels differing from the rows before: $d"
[ "$d" = 0 ] || fail "Edit > Undo left the new name"

# Edit > Quick mask, then Edit > Invert quick mask, which makes the quick mask: the quick-mask
# button under the rows shows it.
open_menu 72 q || fail "the Edit menu did not open"
await_still
open_menu 72 i || fail "the Edit menu did not open"
await_still
shot quick
changed undone quick buttons
echo "done: screenshots in $out"
