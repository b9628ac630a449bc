#!/usr/bin/env bash
# The colour picker in the real program on a virtual X display, used as a user does: the setup
# sheet's joining colour field takes the pick target through its focus mark, Functions > Colour
# picker shows that field's colour; a hexagon cell and Apply give the field the cell's colour;
# online, a grey cell goes to the field at once; OK hides the picker and a new opening keeps it
# as it was; the numeric page takes typed Lab values, drags on its plane and slider, shows the
# recent colours on a right click, and an RGB radio switches the colour fields' tips to RGB.
# Each screenshot against its reference (VEYRA_WRITE_REFERENCES=1 writes them anew).
# Arguments: the program, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
[ "${VEYRA_WRITE_REFERENCES:-0}" = 1 ] && shot() { sleep 0.8; import -window root "$references/$1.png"; }
start_fresh
xdotool windowfocus --sync "$frame"
keys alt+e Up Return
sheet=$(window_named "^Setup$") || fail "Edit > Setup… showed no setup sheet"
# Below the main window's menu bar with its title bar, the menu is clicked beside it.
xdotool windowmove "$sheet" 10 60 && await_still
# The quick-mask colour field's focus mark (the joining colour is greyed for its joining).
xdotool mousemove --window "$sheet" 147 250 click 1 && await_still
shot picker-target-taken
menu_base=$(program_windows | wc -l)
open_menu 111 k || fail "the Functions menu did not open"
picker=$(window_named "^Colour picker$") || fail "Functions > Colour picker showed no picker"
xdotool windowmove "$picker" 300 60 && await_still
shot picker-shown
pick() { xdotool mousemove --window "$picker" "$1" "$2" click 1 && await_input_handled; }
# Offline: the red cell at the hexagon's right corner changes the new colour only; Apply
# gives it to the field.
pick 420 147
shot picker-red-new
pick 666 49
shot picker-red-applied
# Online: a middle grey goes to the field at once.
pick 632 104
pick 315 264
shot picker-online-grey
# OK hides the picker; Functions > Colour picker shows it again as it was.
pick 666 21
[ -z "$(xdotool search --onlyvisible --name "^Colour picker$" 2>/dev/null)" ] || fail "OK left the picker shown"
open_menu 111 k || fail "the Functions menu did not open again"
picker=$(window_named "^Colour picker$") || fail "the picker was not shown again"
shot picker-reopened
# The numeric page: L 50, a 20, b -30, each confirmed with Return; the new colour follows.
xdotool mousemove 432 84 click 1 && await_still
typed() { xdotool mousemove "$1" "$2" click 1 key ctrl+a type -- "$3"; xdotool key Return; await_input_handled; }
typed 608 136 50
typed 608 164 20
typed 608 192 -30
shot numeric-typed
# The b radio puts L and a on the plane and b on the slider; a drag on each.
pick 249 132
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.3 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) sleep 0.2 \
    mousemove "$3" "$4" sleep 0.3 mouseup 1
  await_still
}
drag 380 250 460 150
drag 510 220 510 290
shot numeric-dragged
# The recent colours on a right click, newest first; Escape leaves them.
xdotool mousemove 800 320 mousedown 3 && sleep 0.8
shot numeric-recent
xdotool key Escape mouseup 3 && await_still
# An RGB radio makes RGB the colour model: the setup sheet's fields tell RGB in their tips.
pick 372 76
xdotool mousemove --window "$sheet" 240 400 click 1 && await_still
# The tip is a window of its own, shown after the toolkit's wake-up delay (the program once
# closed it at once: the toolkit makes a tip's native window anew on its way to the screen, and
# the old one's end was taken for the tip's).
shown_before=$(program_windows | wc -l)
tip_shown() { [ "$(program_windows | wc -l)" -gt "$shown_before" ]; }
xdotool mousemove 200 312 sleep 0.3 mousemove 210 312
await_for 10 "the quick mask colour field showed no tip" tip_shown
shot numeric-rgb-tip
echo "ok"
