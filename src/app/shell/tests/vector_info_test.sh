#!/usr/bin/env bash
# The vector information bar of the real program on a virtual X display: a design of two
# packages whose 30 vector objects begin with the group "Pair" opens with the bar at the right
# of its window; the package row and the group unfolded with the cells' fold triangles, an
# object's sphere and the group's clicked (the start of the vector editing host fails while it
# is not installed, and says so), a right click on a row, the groups folded again with the
# bar's button. Each screenshot against its reference.
# Arguments: the program, the design maker, the test vector objects' plug-in, the reference
# folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 references=$4 out=$5
source "$(dirname "$0")/xvfb_session.sh"
# Every place below is named at the main window.
screen_places=main_window
designs="$home/designs" && mkdir -p "$designs"
"$maker" --vectors "$designs/v.ziz" >"$out/maker.out" 2>&1 || { echo "the design could not be made"; exit 1; }
cp "$plugin" "$VEYRA_PLUGIN_DIR/" || fail "the vector objects' plug-in could not be installed"

click() { xdotool mousemove --sync "$1" "$2" click 1; await_input_handled; }

start_fresh
open_file "$designs/v.ziz" || fail "no open dialog"
await_still
maximise_design_window  # the bar then docks at the work area's right, below its top
# Rows of 30 pixels from y 137; the cells' triangles by their level, the spheres at the right.
click 730 153  # the first package's triangle
click 743 183  # the group "Pair"
shot vector-info-unfolded
click 883 212  # object 0's sphere
key_to "^Error$" Return  # the message that the host is not installed
await_still
shot vector-info-ticked
click 883 182  # the group's sphere: both objects
key_to "^Error$" Return
await_still
xdotool mousemove --sync 780 212 click 3  # a right click: no tool runs, no menu
await_still
click 755 118  # fold every group
shot vector-info-folded
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
