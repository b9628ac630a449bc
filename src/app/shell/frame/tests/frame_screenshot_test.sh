#!/usr/bin/env bash
# Shows the main frame on a virtual X display and compares a screenshot of the screen with
# the reference picture. Skips (exit 77) where no virtual display or ImageMagick is there.
# Arguments: the frame program, the reference PNG, a folder for the screenshot.
set -uo pipefail
program=$1 reference=$2 out=$3
session_tools="Xvfb import compare" source "$(dirname "$0")/../../tests/xvfb_session.sh"
"$program" 20000 >"$out/frame.log" 2>&1 &
veyra_pid=$!
for _ in $(seq 1 100); do
  grep -q shown "$out/frame.log" && break
  kill -0 "$veyra_pid" 2>/dev/null || { echo "the frame program ended early:"; cat "$out/frame.log"; exit 1; }
  sleep 0.1
done
grep -q shown "$out/frame.log" || { echo "the frame was not shown in time"; exit 1; }
import -window root "$out/frame.png" || exit 1

# Pixels that differ by more than the fuzz from the reference; a few hundred allow for
# small differences of font rendering between machines.
differing=$(compare -metric AE -fuzz 12% "$reference" "$out/frame.png" "$out/frame-diff.png" 2>&1 >/dev/null)
echo "pixels differing from the reference: $differing (screenshot $out/frame.png)"
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 600 ]
