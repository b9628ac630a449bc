#!/usr/bin/env bash
# Where the main window opens, in the real program on a virtual display of one wide screen
# (2048 x 640, two monitors side by side as the settings count it): a first start opens on the
# left monitor alone, at most of its size; moved onto the right monitor and made smaller, the
# window reopens there at that size after File > Exit and a new start.
# Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
xvfb_screens="-screen 0 2048x640x24"
source "$(dirname "$0")/xvfb_session.sh"

geometry() { xdotool getwindowgeometry --shell "$frame" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'; }

start_fresh
await_still
read -r x y w h <<<"$(geometry)"
echo "first start: $w x $h at $x, $y"
import -window root "$out/first-start.png" 2>/dev/null
[ "$x" -ge 0 ] && [ $((x + w)) -le 1024 ] || fail "the first start spans the monitors: $w x $h at $x, $y"
[ "$w" -ge 900 ] && [ "$h" -ge 560 ] || fail "the first start is small: $w x $h"

# The window manager puts the frame where it was moved, and the window's inside within it.
xdotool windowmove "$frame" 1100 40 windowsize "$frame" 820 500
await_input_handled
await_still
closed=$(geometry)
read -r x y w h <<<"$closed"
echo "closed: $w x $h at $x, $y"
[ "$x" -ge 1024 ] && [ "$w $h" = "820 500" ] || fail "the window was not moved right and made 820 x 500: $closed"
menu 20 x || fail "the File menu did not open for Exit"
program_ended || fail "the program did not end"

"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown again"
await_still
read -r x y w h <<<"$(geometry)"
echo "second start: $w x $h at $x, $y"
import -window root "$out/second-start.png" 2>/dev/null
[ "$x $y $w $h " = "$closed" ] || fail "the main window reopened as $w x $h at $x, $y, not as it was closed"
echo "done"
