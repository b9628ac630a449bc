#!/usr/bin/env bash
# The context menu of a vector row in the real program on a virtual X display: with the vector
# editing host installed, a click on an object's sphere in the bar starts the host with the
# transformation tool; a click on a second object's sphere selects it in the tool, and a right
# click on its row then opens the tool's context menu at the cursor. The screenshot against its reference.
# Arguments: the program, the design maker of the vector editing tests, the plug-in folder,
# the reference folder, a folder for screenshots. The list of new plug-ins the first start
# shows is moved aside.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
source "$(dirname "$0")/xvfb_session.sh"
# Every place below is named at the main window, the host's window moved there too.
screen_places=main_window
for p in shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/v.ziz" "$plugins" >"$out/maker.out" 2>&1 || { echo "the design could not be made"; exit 1; }

click() { xdotool mousemove --sync "$1" "$2" click "${3:-1}"; await_input_handled; }

fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || fail "the main window was not shown"
open_file "$home/v.ziz" || fail "no open dialog"
await_still
maximise_design_window  # the bar then docks at the work area's right, below its top
click 730 153  # the package's triangle
click 883 182  # object 0's sphere: the host starts with the transformation tool
await_still
host=$(window_named "^Vector editing$") || fail "the vector editing host did not start"
xdotool windowmove "$host" 40 420 && await_still
click 883 212  # object 1's sphere: the running tool selects the object
click 800 212 3  # a right click on object 1's row
shot vector-row-menu
xdotool key Escape && await_still
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
