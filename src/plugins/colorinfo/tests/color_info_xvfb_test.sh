#!/usr/bin/env bash
# The colour-information window in the real program on a virtual X display, driven by xdotool
# as a user drives it: a design of two packages opened, Functions > Colour information docks the
# window beside the design (its bar shows where nothing was), whose vector-multiply button goes
# down and up again with two clicks; the second tab dragged before the
# first moves it (the tab row changes) and Edit > Undo (Ctrl+Z) brings the order back (with the
# first tab selected again, the tab row equals the first); both package pages equal their
# references. Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng compare convert
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 || { echo "the design could not be made"; exit 1; }

start_program_on "$home/a.ziz"
settle
grab opened

open_colour_information
settle
grab docked
# The window docks at the right, beside the view: the bar's area changed, the view's left did not.
crop opened 240 400 660 100
crop docked 240 400 660 100
[ "$(differing "$out/opened-part.png" "$out/docked-part.png")" != 0 ] || fail "no colour-information window was docked"

# The vector-multiply button (the cross at the bottom right) goes down with a click and up with
# the next.
multiply_click() { xdotool mousemove 906 539 click 1 && settle && grab "$1" && crop "$1" 24 24 894 527 multiply; }
crop docked 24 24 894 527 multiply
multiply_click multiplied
[ "$(differing "$out/docked-multiply.png" "$out/multiplied-multiply.png")" != 0 ] || fail "the multiply button did not go down"
multiply_click unmultiplied
[ "$(differing "$out/docked-multiply.png" "$out/unmultiplied-multiply.png")" = 0 ] || fail "the multiply button stayed down"

# The tab row at the top of the window, below the bar's title: package 0's tab, then "Motif".
row_y=115
crop docked 260 26 655 $((row_y - 12))
xdotool mousemove 745 "$row_y" mousedown 1
for x in 735 725 715 705 695 685 675 670; do
  xdotool mousemove $x "$row_y"
  sleep 0.05
done
xdotool mouseup 1
await_still
xdotool mousemove 1000 620
await_still
grab moved
crop moved 260 26 655 $((row_y - 12))
[ "$(differing "$out/docked-part.png" "$out/moved-part.png")" != 0 ] || fail "dragging the second tab before the first moved nothing"

xdotool mousemove 300 300 click 1
await_still
xdotool key ctrl+z
await_still
# The moved package stays the current one (a view setting, which undo keeps): the first tab is
# selected again by a click, as at the start.
xdotool mousemove 680 "$row_y" click 1
await_still
xdotool mousemove 1000 620
await_still
grab undone
crop undone 260 26 655 $((row_y - 12))
d=$(differing "$out/docked-part.png" "$out/undone-part.png")
echo "the tab row after undo: pixels differing from the first: $d"
[ "$d" = 0 ] || fail "Edit > Undo did not bring the tab order back"

# The package pages against their references: package 0's page (its picture, the background
# and the screens with their shades, the first switched-on screen current), then Motif's.
# VEYRA_WRITE_REFERENCES=1 writes the references anew, for review.
references=$(dirname "$0")
page_like() {
  crop "$1" 246 320 669 130
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then cp "$out/$1-part.png" "$references/$2"; return; fi
  d=$(compare -metric AE -fuzz 2% "$references/$2" "$out/$1-part.png" null: 2>&1)
  [ "$d" = 0 ] || fail "$d pixels of the page differ from $2 (see $out/$1-part.png)"
}
page_like undone color_info_page_main.png
xdotool mousemove 745 "$row_y" click 1
await_still
xdotool mousemove 1000 620
await_still
grab motif
page_like motif color_info_page_motif.png

# The package menu of the "Motif" tab: Delete, confirmation 6 answered with Return; the tab goes,
# and Edit > Undo brings it back.
convert "$out/undone.png" -crop "$(main_window_part 260x26+655+$((row_y - 12)))" +repage "$out/tabs-before.png"
xdotool mousemove 745 "$row_y" click 1
await_still
xdotool mousemove 745 "$row_y" click 3
await_still
import -window root "$out/package-menu.png"
before=$(program_window_ids)
xdotool key Down Down Down Return
confirmation=$(await_new_window "$before") || fail "Delete asked no confirmation"
await_still
xdotool windowfocus --sync "$confirmation" 2>/dev/null
xdotool key Return
await_still
xdotool mousemove 1000 620
await_still
grab removed
crop removed 260 26 655 $((row_y - 12))
[ "$(differing "$out/tabs-before.png" "$out/removed-part.png")" != 0 ] || fail "the package menu's Delete removed no tab"
xdotool mousemove 300 300 click 1
await_still
xdotool key ctrl+z
await_still
xdotool mousemove 680 "$row_y" click 1
await_still
xdotool mousemove 1000 620
await_still
grab restored
crop restored 260 26 655 $((row_y - 12))
d=$(differing "$out/tabs-before.png" "$out/restored-part.png")
echo "the tab row after undoing the removal: pixels differing: $d"
[ "$d" = 0 ] || fail "Edit > Undo did not bring the package back"

# The "Motif" tab dragged onto the status bar's trash: confirmation 6, OK; the tab goes.
xdotool mousemove 745 "$row_y" mousedown 1
sleep 0.2
for i in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((745 + (889 - 745) * i / 10)) $((row_y + (565 - row_y) * i / 10))
  sleep 0.08
done
await_still
before=$(program_window_ids)
xdotool mouseup 1
confirmation=$(await_new_window "$before") || fail "the tab on the trash asked no confirmation"
await_still
import -window root "$out/tab-trash-confirmation.png"
xdotool windowfocus --sync "$confirmation" 2>/dev/null
xdotool key Return
await_still
xdotool mousemove 1000 620
await_still
grab tab-trashed
crop tab-trashed 260 26 655 $((row_y - 12))
[ "$(differing "$out/tabs-before.png" "$out/tab-trashed-part.png")" != 0 ] || fail "the tab on the trash removed no package"
echo "the colour-information window docked, its tabs moved and the move undone, its pages as their references, a package removed from its menu and brought back, a tab dropped on the trash"
