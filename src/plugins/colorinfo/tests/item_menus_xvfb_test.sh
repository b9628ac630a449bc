#!/usr/bin/env bash
# The package page's item menus in the real program on a virtual X display, driven by xdotool as
# a user drives them, on a design of six screens: the screen menu of one row and of two selected
# rows; Remove confirmed takes a row away and Ctrl+Z brings it back. Skips (77) without Xvfb,
# xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
begin_session xwd xwdtopnm pnmtopng compare convert
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 six || { echo "the design could not be made"; exit 1; }

# The page's rows (35 pixels each, from y 131): the picture, the background, screens 1 to 6.
row_y() { echo $((131 + 35 * $1 + 17)); }
bar_x=815
page() { crop "$1" 246 320 669 130 page; }
# A small window of the program (a question or confirmation) answered with Return.
answer() {
  local w
  for _ in $(seq 1 20); do
    w=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$w" ] && break
    sleep 0.2
  done
  [ -n "$w" ] || return 1
  grab "$1"
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key Return
  sleep 3
}
# menu_at ROW NAME: the row's menu by a right click, shown as NAME.png.
menu_at() {
  xdotool mousemove $bar_x "$(row_y "$1")" click 3
  sleep 1.5
  grab "$2"
}

start_program_on "$home/a.ziz"
open_colour_information
settle 0
grab docked
page docked

# Screen 2's menu, then with screen 4 selected too.
xdotool mousemove $bar_x "$(row_y 3)" click 1
settle
menu_at 3 menu-one
xdotool key Escape
settle
xdotool keydown ctrl mousemove $bar_x "$(row_y 5)" click 1 keyup ctrl
settle
menu_at 5 menu-two
xdotool key Escape
settle
echo "menus shown"
# The menu of a lower row stands at the top of the screen: its entries' centres.
menu_x=760 remove_y=372

# Screen 2 alone: Remove, confirmed, takes its row away; Ctrl+Z brings it back.
xdotool mousemove $bar_x "$(row_y 3)" click 1
settle
grab before-remove
page before-remove
menu_at 3 remove-menu
xdotool mousemove $menu_x $remove_y click 1
answer remove-confirmation || fail "Remove asked no confirmation"
settle 2
grab removed
page removed
[ "$(differing "$out/before-remove-page.png" "$out/removed-page.png")" != 0 ] || fail "Remove took no row away"
xdotool windowfocus --sync "$frame" 2>/dev/null
xdotool key ctrl+z
settle 4
grab restored
page restored
# The rows of screens 2 and 6 (inside the current item's frame, which the undo moves).
for g in before-remove removed restored; do
  crop $g 140 14 735 $(( $(row_y 3) - 7 )) row2
  crop $g 140 14 735 $(( $(row_y 7) - 7 )) row6
done
[ "$(differing "$out/before-remove-row6.png" "$out/removed-row6.png")" != 0 ] || fail "Remove left the last row"
d=$(( $(differing "$out/before-remove-row2.png" "$out/restored-row2.png") + $(differing "$out/before-remove-row6.png" "$out/restored-row6.png") ))
echo "the rows after undoing the removal: pixels differing: $d"
[ "$d" = 0 ] || fail "Ctrl+Z did not bring the screen back"

echo "the item menus: one and two rows, Remove confirmed and its undo: done"
