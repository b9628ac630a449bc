#!/usr/bin/env bash
# The measuring line in the real program on a virtual X display, driven by xdotool as a user
# drives it: a design of 10 pixels per millimetre at zoom 100 %, the distance ruler switched
# on from the View menu, a line dragged over 100 file pixels, its end moved, then the whole
# line; each screenshot of the design window with the ruler window against its reference, the
# grab cursor (read through XFixes) during each drag, and a right double click clears the
# line and hides the window. Skips (77) without Xvfb, xdotool, ImageMagick, python3,
# libXfixes or fonts.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/design_window_checks.sh"
"$maker" "$home/m.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

# A left drag $1 from ($2, $3) to ($4, $5), the grab cursor half way.
drag() {
  at "$2" "$3" && xdotool mousedown 1 && sleep 0.2
  at $((($2 + $4) / 2)) $((($3 + $5) / 2)) && cursor_is "$1" 10025 "15 15"
  at "$4" "$5" && xdotool mouseup 1 && await_still
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
open_file "$home/m.ziz" || fail "no open dialog"
await_still
tile_at_zoom_100
# View, Distance ruler.
xdotool key alt+v && await_input_handled && xdotool key d && await_still
shot ruler-on

# A line from (250, 300) to (350, 300): 100 file pixels, 10.00 mm at 0 degrees; the first
# release lets the end follow, a click at the end finishes it.
drag lay 250 300 350 300
xdotool click 1
shot laid
# Its end moved 60 down: 100 x 60 pixels.
drag end 350 300 350 360
shot end
# The whole line by its middle, 40 left and 30 up.
drag line 300 330 260 300
shot line
# A right double click clears the line and hides the ruler window.
at 500 400 && xdotool click --repeat 2 --delay 80 3 && await_still
shot cleared
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
