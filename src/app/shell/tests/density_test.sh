#!/usr/bin/env bash
# The density information of the real program on a virtual X display: a design opened,
# Window > Density information, the pointer moved over the view: the window lists each
# screen's coverage and value and the picture's colour at the pointer; the pointer leaves
# the view and the window says there is nothing to read.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
start_with_design d.ziz
open_file "$design" || fail "no open dialog"
sleep 1.5
menu 178 d || fail "the Window menu did not open"
density=$(window_named "^Density information") || fail "no density window was shown"
xdotool windowmove --sync "$density" 600 250
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove --sync $((X + 120)) $((Y + 200))
sleep 0.5
xdotool mousemove --sync $((X + 101)) $((Y + 238))  # a dark pixel of the design
shot density-reading
xdotool mousemove --sync 5 $((Y + 5))
shot density-left
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
