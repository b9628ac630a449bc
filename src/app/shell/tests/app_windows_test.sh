#!/usr/bin/env bash
# Two windows of the application's commands in the real program on a virtual X display:
# Help > Plug-ins lists the loaded test plug-in's modules with their kind and library, and
# File > Print setup... opens the printer's page set-up, each closed with Escape; the File menu
# greys the print entries of a program without printers. Each compared with its reference.
# Arguments: the program, a plug-in with menu commands, the references, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/" || fail "the plug-in could not be installed"

list_shown() { xdotool search --onlyvisible --name "^New plug-ins$" >/dev/null 2>&1; }
fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
answer_until list_shown || fail "the new plug-ins were not shown"
xdotool windowclose "$(xdotool search --onlyvisible --name "^New plug-ins$" | tail -n 1)" 2>/dev/null
frame=
answer_until frame_alone || fail "the main window was not alone"
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"; await_still

menu 273 p || fail "the Help menu did not open"
list=$(window_named "^Plug-ins$") || fail "Help > Plug-ins showed no list"
shot plugin-list
xdotool windowfocus --sync "$list"; xdotool key Escape; await_still
xdotool search --onlyvisible --name "^Plug-ins$" >/dev/null 2>&1 && fail "the plug-in list stayed open"

menu 20 u || fail "the File menu did not open"
setup=$(window_named "Page Setup|Print setup|Page setup") || fail "File > Print setup... showed no page set-up"
shot page-setup
xdotool windowfocus --sync "$setup"; xdotool key Escape; await_still

# Without printers and the print library: Print and Printer calibration greyed, Print setup not.
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
xdotool mousemove --window "$frame" 20 8 click 1
shot file-menu
xdotool key Escape; await_still

menu 20 x || fail "the File menu did not open"
program_ended || fail "the program did not end"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
echo ok
