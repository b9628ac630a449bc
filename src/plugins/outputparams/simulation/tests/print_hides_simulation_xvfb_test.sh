#!/usr/bin/env bash
# A print started while the colour information's simulation parameter window is open hides that
# window, in the real program on a virtual X display with a CUPS scheduler of the test's own: a
# design opened, Functions > Colour information, the package menu's "Simulation parameters..."
# on screen 2, then the tool bar's print button: the simulation window goes and the print
# dialog shows. Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or CUPS.
# Arguments: the program, the design maker, the design's filler, the colour-information plug-in,
# the scheduler, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 filler=$3 plugin=$4 scheduler=$5 out=$6
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng convert import
start_scheduler "$scheduler"
use_plugin "$plugin"
"$maker" "$home/a.ziz" 96 64 single && "$filler" "$home/a.ziz" || { echo "the design could not be made"; exit 1; }

log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
add_exit_step 'cp "$log" "$out/program.log" 2>/dev/null'
fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  exit 1
}
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
decline_startup_questions
await_main_window || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
for _ in $(seq 1 100); do [[ "$(xdotool getwindowname "$frame" 2>/dev/null)" == *a.ziz* ]] && break; sleep 0.1; done
await_still
maximise_design_window
# Functions > Colour information docks its window; screen 2, then the package menu's last entry.
open_colour_information
xdotool mousemove 815 258 click 1
await_still
with_popup xdotool mousemove 680 115 click 3  # the package menu
xdotool key Up Return
sim=$(window_named "^Simulation parameters") || fail "no simulation parameter window"
xdotool windowmove --sync "$sim" 262 150 2>/dev/null
await_still
grab simulation_open
# The main tool bar's first printer button opens the print dialog.
focus_window "$frame" || fail "the main window did not take the keyboard"
xdotool mousemove 258 34 click 1
dialog=$(window_named "^Print$") || fail "the print button showed no print dialog"
await_no_window "^Simulation parameters" "the simulation parameter window stayed open over the print" 10
await_still
grab printing
echo "the print hid the simulation parameter window and showed the print dialog"
