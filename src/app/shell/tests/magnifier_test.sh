#!/usr/bin/env bash
# The magnifier of the real program on a virtual X display: a design opened, Window >
# Magnifier, zoomed and panned with the mouse and keys, the follow mode switched on from the
# magnifier's toolbar, the pointer moved over the view: the magnifier shows the design around
# the pointer with its cross and circle.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
start_with_design m.ziz
open_file "$design" || fail "no open dialog"
await_still
menu_base=$(windows | wc -l)
menu 178 m || fail "the Window menu did not open"
magnifier=$(window_named "^Magnifier of") || fail "no magnifier was shown"
xdotool windowmove --sync "$magnifier" 600 250
await_still
shot magnifier-opened
eval "$(xdotool getwindowgeometry --shell "$magnifier")"
# Zoom in twice: two clicks, each handled before the next (two presses in one command line came
# within the double-click time, and a loaded machine lost one).
for _ in 1 2; do
  xdotool mousemove --sync $((X + 21)) $((Y + 15)) click 1
  await_input_handled "$magnifier"
done
await_still
xdotool mousemove --sync $((X + 153)) $((Y + 15)) click 1  # the follow button
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove --sync $((X + 120)) $((Y + 200))
await_still
xdotool mousemove --sync $((X + 130)) $((Y + 190))
shot magnifier-following
# Follow off; the overview steered by the mouse and keys: three wheel notches over a point, a
# Ctrl+left drag, a Ctrl+right rectangle, Ctrl+Up.
eval "$(xdotool getwindowgeometry --shell "$magnifier")"
xdotool mousemove --sync $((X + 153)) $((Y + 15)) click 1
# The overview gathers notches for 100 ms before it zooms: each notch zooms on its own, drawn
# before the next.
for notch in 1 2 3; do
  xdotool mousemove --sync $((X + 150)) $((Y + 140)) click 5
  await_still
done
xdotool keydown ctrl mousedown 1 mousemove --sync $((X + 110)) $((Y + 110)) mouseup 1 keyup ctrl
await_input_handled
xdotool mousemove --sync $((X + 100)) $((Y + 80)) keydown ctrl mousedown 3 \
  mousemove --sync $((X + 250)) $((Y + 200)) mouseup 3 keyup ctrl
await_still
xdotool key ctrl+Up
shot magnifier-steered
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
