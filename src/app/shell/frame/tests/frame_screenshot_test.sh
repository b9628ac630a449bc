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
display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x640x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 0.5
  if kill -0 "$xvfb_pid" 2>/dev/null; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "skipped: no virtual display could be started"; exit 77; }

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
