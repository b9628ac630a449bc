#!/usr/bin/env bash
# The package page's item menus in the real program on a virtual X display, driven by xdotool as
# a user drives them, on a design of six screens: the screen menu of one row and of two selected
# rows; Remove confirmed takes a row away and Ctrl+Z brings it back; a row dragged onto the status
# bar's trash goes after its confirmation and Ctrl+Z brings it back; CMYK > Cyan by hover marks a
# main toggle, CMYK by the Right key and Profile... open the profile window.
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
#
# A window mapped over the main window (a submenu, a question) reads black in a shot of the whole
# screen on Xvfb, though the server's frame buffer shows it painted: such windows are shot by
# their own id (grab_window).
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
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
  await_still
}
# grab_window NAME [MAX-WIDTH]: the newest program window no wider than MAX-WIDTH (the main
# window and the item menu are wider than 250) as NAME.png; 1 when there is none.
grab_window() {
  local w
  w=$(program_windows | awk -v m="${2:-250}" '$2 <= m {print $1}' | sort -n | tail -n 1)
  [ -n "$w" ] || return 1
  xwd -id "$w" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png"
}
# Pixels of colour $2 (e.g. "#00FFFF") in image $1.
pixels_of() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:int(mean*w*h+0.5)]" info:; }
# menu_at ROW NAME: the row's menu by a right click, shown as NAME.png.
menu_at() {
  xdotool mousemove $bar_x "$(row_y "$1")" click 3
  await_still
  grab "$2"
}

start_program_on "$home/a.ziz"
open_colour_information
settle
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
# The menu of a lower row stands at the top of the screen (taller than the room below the
# pointer): its entries' centres are places of the screen, not of the main window.
menu_x=760 remove_y=372

# Screen 2 alone: Remove, confirmed, takes its row away; Ctrl+Z brings it back.
xdotool mousemove $bar_x "$(row_y 3)" click 1
settle
grab before-remove
page before-remove
menu_at 3 remove-menu
screen_places= xdotool mousemove $menu_x $remove_y click 1
answer remove-confirmation || fail "Remove asked no confirmation"
settle
grab removed
page removed
[ "$(differing "$out/before-remove-page.png" "$out/removed-page.png")" != 0 ] || fail "Remove took no row away"
# Screen 3's row takes screen 2's place (the entry below, "Remove all other screens", leaves
# screen 2 there).
crop before-remove 140 14 735 $(( $(row_y 4) - 7 )) screen3
crop removed 140 14 735 $(( $(row_y 3) - 7 )) screen3
[ "$(differing "$out/before-remove-screen3.png" "$out/removed-screen3.png")" = 0 ] || fail "Remove took another row away than screen 2's"
xdotool windowfocus --sync "$frame" 2>/dev/null
xdotool key ctrl+z
settle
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

# Screen 6 dragged onto the status bar's trash: its confirmation, OK, the row goes; Ctrl+Z brings it
# back. The drag's first moves stay on the bar: a move off it ends the press before a drag began.
drag_to_trash() {
  local from
  from=$(row_y "$1")
  xdotool mousemove $bar_x "$from" sleep 0.2 mousedown 1 sleep 0.1
  for dx in 6 14 24; do xdotool mousemove $(( bar_x + dx )) "$from" sleep 0.2; done
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $(( bar_x + 24 + (889 - bar_x - 24) * step / 6 )) $(( from + (565 - from) * step / 6 )) sleep 0.2
  done
  xdotool sleep 0.5 mouseup 1
}
xdotool mousemove $bar_x "$(row_y 7)" click 1
settle
grab before-trash
page before-trash
drag_to_trash 7
await_still
grab_window trash-confirmation 700 || fail "the trash asked no confirmation"
answer trash-answered || fail "the trash's confirmation could not be answered"
settle
grab trashed
page trashed
for g in before-trash trashed; do crop $g 140 14 735 $(( $(row_y 7) - 7 )) row6; done
[ "$(differing "$out/before-trash-row6.png" "$out/trashed-row6.png")" != 0 ] || fail "the trash left screen 6"
xdotool windowfocus --sync "$frame" 2>/dev/null
xdotool key ctrl+z
settle
grab untrashed
crop untrashed 140 14 735 $(( $(row_y 7) - 7 )) row6
d=$(differing "$out/before-trash-row6.png" "$out/untrashed-row6.png")
echo "screen 6's row after undoing the trash: pixels differing: $d"
[ "$d" = 0 ] || fail "Ctrl+Z did not bring screen 6 back"

# CMYK > Cyan by hover on screen 2: a main toggle of the list shows the cyan corner (the rows'
# order may follow the separations). The submenu opens to the left of the menu (no room on its
# right): its entries from (640, 327), 22 pixels apart.
toggle() { crop "$1" 22 280 695 130 toggles; }
xdotool mousemove $bar_x "$(row_y 3)" click 1
settle
grab before-cyan
toggle before-cyan
menu_at 3 cmyk-menu
screen_places= xdotool mousemove 800 326 sleep 0.3 mousemove 805 327 sleep 1.5
grab_window cmyk-hover 200 || fail "the CMYK submenu did not open on hover"
screen_places= xdotool mousemove 700 327 sleep 0.2 mousemove 640 327 sleep 0.5 click 1
await_still
# The separation converts through the default CMYK profile: no message may come.
grab_window cmyk-message 700 && fail "CMYK > Cyan brought a message"
settle
grab cyan
toggle cyan
[ "$(pixels_of "$out/before-cyan-toggles.png" "#00FFFF")" = 0 ] || fail "a toggle was cyan before"
[ "$(pixels_of "$out/cyan-toggles.png" "#00FFFF")" -gt 20 ] || fail "CMYK > Cyan marked no screen's toggle"
# CMYK by the keyboard: Up from Remove to it, Right opens it; Profile... (now that a screen is a
# CMYK separation) opens the profile window, Escape closes it.
menu_at 3 profile-menu
screen_places= xdotool mousemove $menu_x $remove_y sleep 0.5 key Up sleep 0.3 key Right
await_still
grab_window cmyk-right 200 || fail "the CMYK submenu did not open with the Right key"
screen_places= xdotool mousemove 640 437 sleep 0.5 click 1
await_still
grab_window profile-window 700 || fail "Profile... opened no window"
xdotool key Escape
settle
[ "$(program_windows | wc -l)" = 1 ] || fail "the profile window stayed"

echo "the item menus: one and two rows, Remove confirmed and its undo, the trash and its undo, CMYK > Cyan, Profile...: done"
