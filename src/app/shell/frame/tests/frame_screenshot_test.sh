#!/usr/bin/env bash
# Shows the main frame on a virtual X display and compares a screenshot of the screen with
# the reference picture. Skips (exit 77) where no virtual display or ImageMagick is there.
# Arguments: the frame program, the reference PNG, a folder for the screenshot.
set -uo pipefail
program=$1 reference=$2 out=$3
for tool in Xvfb import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }

mkdir -p "$out"
home=$(mktemp -d)
trap 'kill $frame_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
# The server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$home/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$home/display" ] || { echo "skipped: no virtual display could be started"; exit 77; }
display=":$(head -n 1 "$home/display")"

for var in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME; do
  mkdir -p "$home/${var,,}"
  export "$var=$home/${var,,}"
done
export XDG_RUNTIME_DIR="$home/runtime" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" 20000 >"$out/frame.log" 2>&1 &
frame_pid=$!
for _ in $(seq 1 100); do
  grep -q shown "$out/frame.log" && break
  kill -0 "$frame_pid" 2>/dev/null || { echo "the frame program ended early:"; cat "$out/frame.log"; exit 1; }
  sleep 0.1
done
grep -q shown "$out/frame.log" || { echo "the frame was not shown in time"; exit 1; }
DISPLAY=$display import -window root "$out/frame.png" || exit 1

# Pixels that differ by more than the fuzz from the reference; a few hundred allow for
# small differences of font rendering between machines.
differing=$(compare -metric AE -fuzz 12% "$reference" "$out/frame.png" "$out/frame-diff.png" 2>&1 >/dev/null)
echo "pixels differing from the reference: $differing (screenshot $out/frame.png)"
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 600 ]
