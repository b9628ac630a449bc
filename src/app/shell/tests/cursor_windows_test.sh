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
# A dark pixel of the design (120 x 80), its pixel (48, 18) at 24 mm, 9 mm: the design window
# covers the work area and its view (from 21 to the bottom row 520) fits the design's 80 rows
# into 401, about 5 view pixels a design pixel; the middle of that pixel's square.
dark_x=$((X + 21 + 48 * 401 / 80 + 2)) dark_y=$((Y + 520 - 18 * 401 / 80 - 2))
xdotool mousemove --sync "$dark_x" "$dark_y"
shot density-reading
xdotool mousemove --sync 5 $((Y + 5))
shot density-left
menu 178 r || fail "the Window menu did not open"
raster=$(window_named "^Raster information") || fail "no raster window was shown"
xdotool windowmove --sync "$raster" 320 300  # beside the density window, off the dark pixel
xdotool mousemove --sync "$dark_x" "$dark_y"
shot raster-reading
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
