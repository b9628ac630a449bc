#!/usr/bin/env bash
# The frame's and the view's tool windows in the real program on a virtual X display: a
# design opened and its window maximised; Window > Selection options, a distance and a value
# typed with Enter, a combination mode clicked, Escape (the window stays); Window >
# Intermediate colours and Colour book intermediate colours, counts typed with Enter; the
# windows closed; the grid lines switched on from the toolbar, Window > Grid options, fitted,
# 4 cells across typed with Enter: the view shows the lines at the places the view corrected.
# Each screenshot against its reference.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
# Every place below is named at the main window, the tool windows moved there too.
screen_places=main_window
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/g.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

at() { xdotool mousemove --sync "$1" "$2"; await_input_handled; }
# A click into the field at ($1, $2), its text replaced by $3, Enter.
type_into() {
  at "$1" "$2" && xdotool click 1
  sleep 0.2
  xdotool key ctrl+a
  xdotool type --delay 30 "$3"
  xdotool key Return
  await_still
}
window_menu() {
  menu_base=$(windows | wc -l)
  menu 178 "$1" || fail "the Window menu did not open"
}
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

start_fresh
open_file "$designs/g.ziz" || fail "no open dialog"
await_still
maximise_design_window  # its grid bar then docks at the work area's top

window_menu s
selection=$(window_named "^Selection options$") || fail "no selection options were shown"
xdotool windowmove --sync "$selection" 600 150
await_still
type_into 725 296 2        # the distance, 2 mm
at 618 201 && xdotool click 1  # the value option
type_into 755 201 1.5
at 683 172 && xdotool click 1  # the third mode
xdotool key Escape
shot tool-windows-selection
shown "^Selection options$" || fail "Escape closed the selection options"

window_menu i
colours=$(window_named "^Intermediate colours$") || fail "no intermediate colours were shown"
xdotool windowmove --sync "$colours" 600 360
window_menu b
book=$(window_named "^Colour book intermediate colours$") || fail "no colour-book intermediate colours were shown"
xdotool windowmove --sync "$book" 250 400
await_still
type_into 700 507 7  # columns, kept equal to the rows
type_into 350 501 4
xdotool key Escape
shot tool-windows-colours
# Each window's Close button hides it.
at 830 562 && xdotool click 1
at 460 530 && xdotool click 1
at 803 325 && xdotool click 1
await_still
for name in "^Selection options$" "^Intermediate colours$" "^Colour book intermediate colours$"; do
  shown "$name" && fail "Close left $name shown"
done

at 93 64 && xdotool click 1  # grid lines on
await_still
window_menu g
await_still
shot tool-windows-grid-options
at 526 194 && xdotool click 1  # fitted to the repeat
type_into 680 138 4
at 300 500
shot tool-windows-grid
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
