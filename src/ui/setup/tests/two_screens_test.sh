#!/usr/bin/env bash
# The setup tests' two-screen case on an Xvfb of two X screens (Qt lists each X screen as a
# screen of its own); the case must run, not skip. Arguments: the test program.
set -euo pipefail
program=$1
. "$(dirname "$0")/../../../testsupport/virtual_display.sh"
home=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
use_private_folders "$home"
# The two screens' display with its window manager, as every other session (it manages the
# first screen).
xvfb_screens="-screen 0 1024x640x24 -screen 1 800x600x24" start_virtual_display "$home"
out=$(QT_QPA_PLATFORM=xcb "$program" --gtest_filter='TwoScreens.*' 2>&1) || { echo "$out"; exit 1; }
echo "$out"
grep -q '^\[       OK \] TwoScreens\.' <<<"$out" || { echo "FAIL: the two-screen case did not run"; exit 1; }
