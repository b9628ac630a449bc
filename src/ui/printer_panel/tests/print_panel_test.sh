#!/usr/bin/env bash
# The printer panel on a virtual display with a CUPS scheduler of its own, used with the X
# pointer and keyboard: the PDF queue turned to landscape with 3 copies; then "Print to Tiff
# RGB" chosen, its properties given a folder and a name, the paper size switched on and, in
# the paper list, "A4" added twice (A4, A4 1), and confirmed. The panel is compared with its references after each, and
# the settings file must hold what was confirmed. Skips (77) without Xvfb, xdotool,
# ImageMagick or CUPS.
# Arguments: the window program, the references, a folder for screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/panel.log"
"$program" 90000 >"$log" 2>&1 &
veyra_pid=$!
for _ in $(seq 1 200); do grep -q '^shown\|^no cups' "$log" && break; sleep 0.1; done
if grep -q '^no cups' "$log"; then
  [ "${CI:-}" = true ] && { echo "CUPS cannot start:"; cat "$log"; exit 1; }
  echo "skipped: $(grep '^no cups' "$log")"
  exit 77
fi
grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
window=$(awk '$1 == "shown" {print $2}' "$log")
program_class=$(basename "$program")

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; cat "$log"; exit 1; }
# The last told centre of control $1.
pos() { awk -v id="$1" '$1 == "control" && $2 == id {x = $3; y = $4} END {if (x != "") print x, y}' "$log"; }
click() {
  local at
  at=$(pos "$1")
  [ -n "$at" ] || fail "control $1 was not told"
  xdotool mousemove $at sleep 0.15 click 1 sleep 0.3
}
# Types $2 into the edit $1 in place of its text.
typein() { click "$1"; xdotool key ctrl+a type --delay 20 "$2"; await_input_handled; }
dialogs() { grep -c "^dialog $1\$" "$log"; }
wait_dialog() {
  local before=$2
  for _ in $(seq 1 100); do [ "$(dialogs "$1")" -gt "$before" ] && return 0; sleep 0.1; done
  fail "dialog $1 did not open"
}
shot() {
  await_still
  import -window "$window" "$out/$1.png" || fail "no screenshot $1"
  local differing
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  [ "${differing%%.*}" -le 150 ] 2>/dev/null || fail "$1 differs from its reference in $differing pixels"
}

click 5003
typein 21091 3
xdotool key Tab
shot panel-vpdf-landscape

# The printer list: the second entry.
with_popup click 5000
xdotool key Down Return
await_still
click 5001
wait_dialog 21130 0
# A folder of a fixed name, so that the panel's output path reads the same in every run.
prints=/tmp/veyra-panel-test/prints
rm -rf /tmp/veyra-panel-test
typein 21222 "$prints"
typein 21015 proof
click 21226   # use the paper size: its list opens
for n in 1 2; do
  click 21229
  wait_dialog 211 $((n - 1))
  click 316
  wait_dialog 212 $((n - 1))
  typein 321 A4
  typein 230 210
  typein 322 297
  click 323
  sleep 0.4
  click 320
  sleep 0.4
done
click 1
await_still
shot panel-tiff-rgb

xdotool key --window "$window" alt+F4 2>/dev/null
kill "$veyra_pid" 2>/dev/null
wait "$veyra_pid" 2>/dev/null
veyra_pid=
settings=$(grep -rl "proof.tif" "$XDG_CONFIG_HOME" 2>/dev/null | head -n 1)
[ -n "$settings" ] || fail "no settings file holds the paper list"
for text in "A4 1" "$prints/" "proof.tif"; do
  grep -qF "$text" "$settings" || fail "the settings do not hold $text: $(cat "$settings")"
done
[ -d "$prints" ] || fail "the output folder was not made"
rm -rf /tmp/veyra-panel-test
echo "the panel showed and stored what was chosen"
