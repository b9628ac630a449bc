#!/usr/bin/env bash
# Point editing from the transformer in the real program on a virtual X display, driven by
# xdotool: a closed polygon drawn with the polygon tool, the transformer taken from the host's
# tool bar and the polygon clicked (its frame), its context menu's "Select curve" (its points
# shown), one point clicked (selected), dragged, then "Delete selected points" from the menu and
# Edit > Undo twice (the point back, then the drag undone). Each screenshot of the design window
# against its reference. Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes or
# fonts.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots; with POINT_EDIT_XVFB_RECORD=1 the screenshots become the references.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
source "$here/vector_view_steps.sh"
record_references_if "${POINT_EDIT_XVFB_RECORD:-0}"
make_vector_design
click_mm() { at "$(px "$1")" "$(py "$2")" && xdotool click "${3:-1}" && await_input_handled; }
# The view's context menu opened by a right click at ($1, $2) mm, entry $3 highlighted by its
# mnemonic pressed $4 times (the menus share some), shown as $5, then taken.
menu_entry() {
  with_popup click_mm "$1" "$2" 3
  for ((k = 0; k < $4; ++k)); do xdotool key "$3" && await_input_handled; done
  shot "$5"
  xdotool key Return && await_still
}

start_vector_editing
# A closed polygon: three clicks and a double click on its fourth point.
tool 226
click_mm 10 5 && click_mm 40 5 && click_mm 34 28
at "$(px 14)" "$(py 24)" && xdotool click --repeat 2 --delay 80 1 && await_still
shot polygon
# The transformer (first in the tool bar) and the polygon's lower edge clicked: its frame.
tool 28
click_mm 25 5
shot selected
# "Select curve" (its key is also "Copy as clipboard shape"'s, so pressed twice) shows the
# polygon's points.
menu_entry 25 5 c 2 curve-menu
shot curve
# The upper right point clicked, then dragged 8 mm right and 2 mm down.
click_mm 34 28
shot point-selected
drag_mm 34 28 42 26
shot point-dragged
# "Delete selected points" (after "Delete", which shares its key) takes the dragged point out.
menu_entry 42 26 d 2 delete-menu
shot point-deleted
menu 56 u
shot delete-undone
menu 56 u
shot drag-undone
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
