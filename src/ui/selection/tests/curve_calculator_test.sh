#!/usr/bin/env bash
# The real program on a virtual X display: Functions > Curve calculator opens the calculator
# (B applied to A of two identities); the operation changed to the sum with the keys, curve A
# drawn on with the mouse, and the result following each change. Screenshots against their
# references. Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
start_fresh
menu 111 l || fail "the Functions menu did not open"
dialog=$(window_named "^Curve calculator$") || fail "the curve calculator was not shown"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
shot curve-opened
# The operation's list: opened with a click, the first entry (the sum) taken with the keys.
xdotool mousemove $((X + 300)) $((Y + 267)) click 1
await_still
keys Home Return
shot curve-sum
# A stroke across curve A at a quarter of its height: the sum follows.
xdotool mousemove $((X + 110)) $((Y + 155)) mousedown 1
for dx in 20 40 60 80 100 120; do xdotool mousemove $((X + 110 + dx)) $((Y + 155)); sleep 0.05; done
xdotool mouseup 1
await_still
shot curve-a-drawn
xdotool mousemove $((X + 576)) $((Y + 521)) click 1
await_still
xdotool search --onlyvisible --name "^Curve calculator$" >/dev/null 2>&1 && fail "Close did not close the calculator"
echo "ok"
