#!/usr/bin/env bash
# The windows of what lies under the cursor in the real program on a virtual X display: a
# design opened, Window > Density information, the pointer moved over the view: the window
# lists each screen's coverage and value and the picture's colour at the pointer; the pointer
# leaves the view and the window says there is nothing to read. Then Window > Raster
# information beside it: without a shape paint cursor it asks for one and lists the rows.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
start_with_design d.ziz
open_file "$design" || fail "no open dialog"
await_still
menu 178 d || fail "the Window menu did not open"
density=$(window_named "^Density information") || fail "no density window was shown"
xdotool windowmove --sync "$density" 600 250
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove --sync $((X + 120)) $((Y + 200))
await_still
xdotool mousemove --sync $((X + 101)) $((Y + 238))  # a dark pixel of the design
shot density-reading
xdotool mousemove --sync 5 $((Y + 5))
shot density-left
menu 178 r || fail "the Window menu did not open"
raster=$(window_named "^Raster information") || fail "no raster window was shown"
xdotool windowmove --sync "$raster" 250 300
xdotool mousemove --sync $((X + 101)) $((Y + 238))
shot raster-reading
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
