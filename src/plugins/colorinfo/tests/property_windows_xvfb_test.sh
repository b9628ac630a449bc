#!/usr/bin/env bash
# The package page's property windows in the real program on a virtual X display, driven by
# xdotool as a user drives them: a double click on a screen opens its window; a name another
# screen has and OK show message 4288 and leave a proposal; on the second package's page the
# opacity slider changes the view at once and Cancel puts it back, 50 and OK keep it and Edit >
# Undo takes it back; a double click on the second package's tab opens its package window.
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
# The bare places below are the main window's; those in a window it opens are that window's own.
screen_places=main_window
begin_session xwd xwdtopnm pnmtopng compare convert
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 motif || { echo "the design could not be made"; exit 1; }
background_name=$("$maker" --screens "$home/a.ziz" | head -n 1 | cut -f 1)
"$maker" "$home/b.ziz" 96 64 six || { echo "the second design could not be made"; exit 1; }

# The page's rows (35 pixels each, from y 131): the picture, the background, screen 1.
row_y() { echo $((131 + 35 * $1 + 17)); }
bar_x=815
view() { crop "$1" 640 440 18 100 view; }
# press WINDOW FRACTION: a click on the bottom button row of WINDOW, at FRACTION (in sixths) of
# its width: 1 the first of three buttons, 3 the second, 5 the third.
press() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$1" $(( WIDTH * $2 / 6 )) $(( HEIGHT - 18 )) click 1
}
# shot NAME: the whole screen with the program's top-level windows as $out/NAME.png (xwd shows
# the windows of another depth black).
shot() { import -window root "$out/$1.png" || fail "no screenshot $1"; }
# The program's small window that is not $1 (a message box), or nothing.
message_box() { program_windows | awk -v w="$1" '$2 <= 600 && $1 != w {print $1}' | head -n 1; }

start_program_on "$home/a.ziz"
open_colour_information
settle
grab docked

# A double click on screen 1's bar: its property window.
xdotool mousemove $bar_x "$(row_y 2)" click --repeat 2 --delay 80 1
screen_window=$(window_named "^Screen properties$") || fail "a double click opened no screen window"
await_still
shot screen-window
# The name of the background screen and OK: message 4288, and a numbered proposal in the edit.
xdotool windowfocus --sync "$screen_window"
xdotool key ctrl+a
xdotool type --delay 30 "$background_name"
press "$screen_window" 1
await_still
box=$(message_box "$screen_window")
[ -n "$box" ] || fail "a used name showed no message"
shot used-name
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
await_still
shot proposal
xdotool windowfocus --sync "$screen_window"
xdotool key Escape
settle
[ -z "$(xdotool search --onlyvisible --name "^Screen properties$" 2>/dev/null)" ] || fail "Escape left the screen window open"
echo "screen window and used name: done"

# The second package's page: its screen's window with the opacity slider.
xdotool mousemove 750 115 click 1
settle
shot motif
view motif
xdotool mousemove $bar_x "$(row_y 1)" click --repeat 2 --delay 80 1
await_still
screen_window=$(window_named "^Screen properties$") || fail "no screen window on the second page"
xdotool windowmove "$screen_window" 665 300
await_still
shot motif-window
# The slider's knob at its right end (100) dragged to the middle of its track.
slider_y=132 from_x=216 to_x=145
drag_slider() {
  xdotool mousemove --window "$screen_window" "$from_x" "$slider_y" sleep 0.2 mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$screen_window" $(( from_x + (to_x - from_x) * step / 6 )) "$slider_y" sleep 0.15
  done
  xdotool sleep 0.2 mouseup 1
  await_still
}
# The first change of an opacity renders the picture behind anew: the view after one drag and
# Cancel is the reference.
open_screen_window() {
  xdotool mousemove $bar_x "$(row_y 1)" click --repeat 2 --delay 80 1
  await_still
}
drag_slider
press "$screen_window" 5
settle
shot reference
view reference
open_screen_window
drag_slider
shot dragged
view dragged
[ "$(differing "$out/reference-view.png" "$out/dragged-view.png")" != 0 ] || fail "the view did not follow the slider"
press "$screen_window" 5
settle
shot cancelled
view cancelled
d=$(differing "$out/reference-view.png" "$out/cancelled-view.png")
echo "the view after Cancel: pixels differing from before the drag: $d"
[ "$d" = 0 ] || fail "Cancel did not put the opacity back"
# Again, and OK: the opacity stays; Edit > Undo takes it back.
open_screen_window
drag_slider
shot before-ok
press "$screen_window" 1
settle
shot kept
view kept
[ "$(differing "$out/reference-view.png" "$out/kept-view.png")" != 0 ] || fail "OK did not keep the opacity"
xdotool windowfocus --sync "$frame"
xdotool key ctrl+z
settle
shot undone
view undone
d=$(differing "$out/reference-view.png" "$out/undone-view.png")
echo "the view after Edit > Undo: pixels differing from before the drag: $d"
[ "$d" = 0 ] || fail "Undo did not bring the opacity back"
echo "opacity: done"

# A double click on the second package's tab: its package window; a new name and the
# background flag, OK: the tab shows the name.
xdotool mousemove 750 115 click --repeat 2 --delay 80 1
package_window=$(window_named "^Package properties$") || fail "a double click on the tab opened no package window"
await_still
xdotool windowfocus --sync "$package_window"
xdotool key ctrl+a
xdotool type --delay 30 "Border"
eval "$(xdotool getwindowgeometry --shell "$package_window" | grep -E '^(WIDTH|HEIGHT)=')"
xdotool mousemove --window "$package_window" $(( WIDTH * 32 / 100 )) 47 click 1
await_still
shot package-window
press "$package_window" 1
settle
shot renamed
crop motif 250 30 665 100 tabs
crop renamed 250 30 665 100 tabs
[ "$(differing "$out/motif-tabs.png" "$out/renamed-tabs.png")" != 0 ] || fail "the tab kept its name"
echo "package window: done"

# The background screen's window on the first page: a structure taken from the second design
# through the file selection and the select window, shown behind the design; unloaded, removed.
xdotool mousemove 690 115 click 1
settle
shot first-page
view first-page
xdotool mousemove $bar_x "$(row_y 1)" click --repeat 2 --delay 80 1
background_window=$(window_named "^Background properties$") || fail "a double click on the background opened no window"
xdotool windowmove "$background_window" 665 300
await_still
shot background-window
eval "$(xdotool getwindowgeometry --shell "$background_window" | grep -E '^(WIDTH|HEIGHT)=')"
# The structure's buttons at the right of its row: take, remove, load or unload.
structure_y=123 take_x=$(( WIDTH - 83 )) remove_x=$(( WIDTH - 55 )) load_x=$(( WIDTH - 23 ))
xdotool mousemove --window "$background_window" $take_x $structure_y click 1
chooser=$(window_named "^Background structure from a design$") || fail "the take button opened no file selection"
await_still
shot file-selection
xdotool type --delay 20 "$home/b.ziz"
xdotool key Return

select_window=$(window_named "^Background structure$") || fail "no select window"
await_still
shot select-window
press "$select_window" 1
# Loading runs as a job of the status bar's (its Abort button shows meanwhile), which may not
# have moved between two grabs on a loaded machine: each step's picture is awaited, then the
# screen at rest is taken and checked.
view_changed() { shot "$2" && view "$2" && [ "$(differing "$out/$1-view.png" "$out/$2-view.png")" != 0 ]; }
await_view() {
  await_for 60 "$3" view_changed "$1" "$2"
  settle
  view_changed "$1" "$2" || fail "$3"
}
await_view first-page structure "the structure did not show behind the design"
xdotool mousemove --window "$background_window" $load_x $structure_y click 1
await_view structure unloaded "unloading changed nothing"
xdotool mousemove --window "$background_window" $remove_x $structure_y click 1
await_view structure removed "removing changed nothing"
echo "background structure: done"

# The colorway view of the second design (one package): the screen colour window by a double
# click on screen 1's row.
xdotool windowfocus --sync "$background_window"
xdotool key Escape
open_file "$home/b.ziz" || fail "no open dialog for the second design"
await_still
open_colour_information
settle
xdotool mousemove 830 539 click 1
settle
shot colorway-view
xdotool mousemove 780 150 click --repeat 2 --delay 80 1
colour_window=$(window_named "^Screen properties$") || fail "a double click on a colour row opened no window"
await_still
shot screen-colour-window
xdotool windowfocus --sync "$colour_window"
xdotool key Escape
settle
# A double click on the colorway Dawn: its name window; the name Dusk and OK show message 4294.
xdotool mousemove 800 420 click --repeat 2 --delay 80 1
colorway_window=$(window_named "^Colorway properties$") || fail "a double click on a colorway opened no window"
await_still
xdotool windowfocus --sync "$colorway_window"
xdotool key ctrl+a
xdotool type --delay 30 "Dusk"
eval "$(xdotool getwindowgeometry --shell "$colorway_window" | grep -E '^(WIDTH|HEIGHT)=')"
xdotool mousemove --window "$colorway_window" $(( WIDTH / 4 )) $(( HEIGHT - 18 )) click 1
await_still
box=$(message_box "$colorway_window")
[ -n "$box" ] || fail "a used colorway name showed no message"
shot colorway-used-name
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
await_still
shot colorway-proposal
echo "colorway view: done"
