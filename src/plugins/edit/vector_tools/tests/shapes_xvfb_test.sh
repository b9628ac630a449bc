#!/usr/bin/env bash
# The box, ellipse, polygon and B-spline tools in the real program on a virtual X display,
# driven by xdotool: the design of the vector editing test, Vector editing picked from the
# Functions menu, each tool picked from the host's tool bar; a box dragged and turned by its
# rotation zone, an ellipse dragged, an open polygon clicked in and ended by a double click, its
# context menu's "Add point" taken, a point added and dragged, the mode left with Esc, and each
# undone; a B-spline dragged along a wave and refitted with a smaller smoothness typed into its
# page, then picked with the transformer and handed back to its tool for editing. Each
# screenshot of the design window against its reference. Skips (77) without Xvfb, xdotool,
# ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots; with LINE_XVFB_RECORD=1 the screenshots become the references.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
source "$here/vector_view_steps.sh"
record_references_if "${LINE_XVFB_RECORD:-0}"
make_vector_design
# The host's tool bar lists the tools by their menu order: B-spline third, box fifth, ellipse
# sixth, polygon seventh.
click_mm() { at "$(px "$1")" "$(py "$2")" && xdotool click "${3:-1}" && await_input_handled; }

start_vector_editing
# A box dragged from (10, 10) to (40, 30) mm, then undone.
tool 160
drag_mm 10 10 40 30
shot box-drawn
# Turned by the rotation zone just outside its upper right corner, dragged about its centre.
drag_mm 42 31 44 13
shot box-turned
menu 56 u
shot box-turn-undone
menu 56 u
shot box-undone
# An ellipse dragged from (15, 12) to (55, 32) mm.
tool 193
drag_mm 15 12 55 32
shot ellipse-drawn
# An open polygon (its page's check box cleared first): three clicks and a double click on the
# fourth point, all well inside the view (a point near its edge would scroll it).
tool 226
xdotool mousemove 726 209 click 1 && await_still
click_mm 10 3 && click_mm 40 5 && click_mm 30 28
at "$(px 12)" "$(py 23)" && xdotool click --repeat 2 --delay 80 1 && await_still
shot polygon-drawn
# Its point menu: "Add point" (its key is also "Select all points"'s, so pressed twice) shows
# the cursor text; a press on the lower edge adds a point there, dragged 6 mm up; Esc leaves
# the mode; the added point is undone first, then the polygon.
with_popup click_mm 25 13 3 && xdotool key a && sleep 0.3 && xdotool key a && await_still
shot polygon-add-menu
xdotool key Return && await_still
drag_mm 25 4 25 10
shot polygon-add-point
xdotool key Escape && await_still
shot polygon-left
menu 56 u
shot polygon-point-undone
menu 56 u
shot polygon-undone
# A B-spline: the button held along a wave fits one smooth curve to the path's points.
tool 94
at "$(px 8)" "$(py 6)" && xdotool mousedown 1 && await_input_handled
for xy in "12 16" "16 24" "20 26" "24 20" "28 10" "32 5" "36 8" "40 18" "44 26" "48 24"; do
  read -r x y <<<"$xy" && at "$(px "$x")" "$(py "$y")"
done
xdotool mouseup 1 && await_still
shot bspline-drawn
# A smaller smoothness typed into the page's field refits the same points more closely; Tab
# confirms it and takes the blinking caret out of the field.
xdotool mousemove 850 249 click 1 && await_input_handled && xdotool key ctrl+a && xdotool type 0.5 && xdotool key Tab
await_still
shot bspline-refitted
# The transformer (first on the tool bar) picks the curve at its trough; its context menu's
# "Edit with its tool" hands it back to the B-spline tool: its own points in the handler and
# the smoothness greyed, as they are not refitted.
tool 28
click_mm 32 5
with_popup click_mm 32 5 3 && xdotool key e && await_still
shot bspline-taken-over
# Another tool picked ends the edit: the curve is shown again.
tool 28
shot bspline-edit-left
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
