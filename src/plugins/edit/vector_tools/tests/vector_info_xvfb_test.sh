#!/usr/bin/env bash
# The vector information bar over objects drawn in the real program on a virtual X display:
# two boxes drawn with the vector editing host's box tool, then in the bar an object's sphere
# clicked (the host takes the selection and transformation tool, the box is selected in the
# view), the package's sphere (both boxes), Shift with the first sphere, a right click on a row
# (the transformation tool's menu, closed with Escape), the package folded by its triangle and
# unfolded again, and the selection left as the design's state: Undo takes back the second box
# (with the tree as it was then), not a selection. Each screenshot of the design window against its reference.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots; with VEYRA_WRITE_REFERENCES=1 the screenshots become the references.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
source "$here/vector_view_steps.sh"
# The bar's places below are the main window's, read with it at the screen's corner.
screen_places=main_window
make_vector_design
start_vector_editing
tool 160
drag_mm 5 10 20 25
tool 160
drag_mm 25 10 40 25
# The host's dialog out of the way of the bar.
xdotool windowmove "$host" 1100 110 && await_still
# The bar's rows are 30 pixels high from y 161 of the main window, a level-1 triangle at x 726 and
# the spheres at x 877.
row_y() { echo $((161 + 30 * $1 + 15)); }
screen_at() { xdotool mousemove --sync "$1" "$2" && await_input_handled; }
sphere() { screen_at 877 "$(row_y "$1")" && xdotool click 1 && await_input_handled; }
triangle() { screen_at 726 $(($(row_y "$1") + 1)) && xdotool click 1 && await_input_handled; }
triangle 0
shot bar-two-boxes
sphere 1
# The host came back with the transformation tool: its dialog out of the way again.
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown again"
xdotool windowmove "$host" 1100 110 && await_still
shot bar-first-box-selected
sphere 0
shot bar-package-selected
xdotool keydown shift && sphere 2 && xdotool keyup shift
shot bar-shift-first-box
screen_at 780 "$(row_y 1)" && xdotool click 3 && await_still
shot bar-row-menu
xdotool key Escape && await_still
triangle 0
shot bar-package-folded
triangle 0
shot bar-package-unfolded
menu 56 u
shot bar-second-box-undone
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
