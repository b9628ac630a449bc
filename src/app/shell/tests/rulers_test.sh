#!/usr/bin/env bash
# The rulers of the real program on a virtual X display, driven by the mouse: a design opened
# with Ctrl+O, the mouse over the view (the rulers' markers), a click in the corner (pixel to
# millimetre), the grid lines switched on from the toolbar, a grid line dragged from the top
# ruler onto the view and back off it (deleted); each screenshot against its reference.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
start_with_design r.ziz
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
keys ctrl+o
type_to "^Open$" "\"$design\""
keys Return
await_still
eval "$(xdotool getwindowgeometry --shell "$frame")"
# Positions inside the design window, from the main window's top left.
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); await_input_handled; }
# The design window covers the work area from its top left: its corner at (2..18, 103..118),
# the top ruler to the right of it, the view below; the grid lines' button in the second
# toolbar at (93, 64).
at 120 200
shot rulers-marker
at 10 110 && xdotool click 1
at 120 200
shot rulers-unit-switched
at 93 64 && xdotool click 1
at 100 112 && xdotool mousedown 1
at 100 200 && at 150 200 && xdotool mouseup 1
shot rulers-grid-line
at 150 112 && xdotool mousedown 1
at 150 150 && at 150 60 && xdotool mouseup 1
at 120 200
shot rulers-grid-line-deleted
# The top ruler itself: the grid line's mark came and went again.
strip() { convert "$out/$1.png" -crop "$(in_frame 200x17+22+103)" +repage "$out/$1-strip.png"; }
strip rulers-unit-switched; strip rulers-grid-line; strip rulers-grid-line-deleted
pixels() { compare -metric AE "$out/$1-strip.png" "$out/$2-strip.png" null: 2>&1; }
# The grid switched on shows its start lines' marks; the dragged line's own mark goes with it.
marked=$(pixels rulers-unit-switched rulers-grid-line) gone=$(pixels rulers-grid-line rulers-grid-line-deleted)
[ "$marked" -ge 20 ] || fail "the top ruler shows no grid line mark ($marked pixels)"
[ "$gone" -ge 5 ] || fail "the deleted grid line's mark stayed on the ruler ($gone pixels)"
echo ok
