#!/usr/bin/env bash
# Two windows of the application's commands in the real program on a virtual X display:
# Help > Plug-ins lists the loaded test plug-in's modules with their kind and library, and
# File > Print setup... opens the printer's page set-up; each closed with Escape.
# Arguments: the program, a plug-in with menu commands, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 out=$3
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
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"; sleep 1

menu 273 p || fail "the Help menu did not open"
list=$(window_named "^Plug-ins$") || fail "Help > Plug-ins showed no list"
sleep 0.8
import -window root "$out/plugin-list.png"
xdotool windowfocus --sync "$list"; xdotool key Escape; sleep 0.8
xdotool search --onlyvisible --name "^Plug-ins$" >/dev/null 2>&1 && fail "the plug-in list stayed open"

menu 20 u || fail "the File menu did not open"
setup=$(window_named "Page Setup|Print setup|Page setup") || fail "File > Print setup... showed no page set-up"
sleep 0.8
import -window root "$out/page-setup.png"
xdotool windowfocus --sync "$setup"; xdotool key Escape; sleep 0.8

menu 20 x || fail "the File menu did not open"
program_ended || fail "the program did not end"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
echo ok
