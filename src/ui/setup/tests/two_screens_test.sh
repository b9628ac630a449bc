#!/usr/bin/env bash
# The setup tests' two-screen case on an Xvfb of two X screens (Qt lists each X screen as a
# screen of its own); the case must run, not skip. Arguments: the test program.
set -euo pipefail
program=$1
. "$(dirname "$0")/../../../testsupport/virtual_display.sh"
home=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
use_project_fonts "$home"
use_private_folders "$home"
Xvfb -displayfd 3 -screen 0 1024x640x24 -screen 1 800x600x24 -nolisten tcp -noreset 3>"$home/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$home/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$home/display" ] || { echo "skipped: no virtual display could be started"; exit 77; }
export DISPLAY=":$(head -n 1 "$home/display")"
out=$(QT_QPA_PLATFORM=xcb "$program" --gtest_filter='TwoScreens.*' 2>&1) || { echo "$out"; exit 1; }
echo "$out"
grep -q '^\[       OK \] TwoScreens\.' <<<"$out" || { echo "FAIL: the two-screen case did not run"; exit 1; }
