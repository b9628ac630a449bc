#!/usr/bin/env bash
# Real drags with the X pointer (xdotool) in the drag window program on a virtual display:
# a button onto another, onto itself and with Control held, tree items onto the trash.
# Skips (exit 77) where no virtual display or xdotool is there.
# Arguments: the drag window program, a folder for its log and screenshots.
set -uo pipefail
program=$1 out=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/drag.log"
"$program" 60000 >"$log" 2>&1 &
veyra_pid=$!
for _ in $(seq 1 150); do grep -q '^shown' "$log" && break; sleep 0.1; done
grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }

item() { awk -v n="$1" '$1 == "item" && $2 == n {print $3, $4}' "$log"; }
# drag X Y TX TY [ctrl]: press, several moves, release.
drag() {
  [ "${5:-}" = ctrl ] && xdotool keydown ctrl
  xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $(( $1 + ($3 - $1) * step / 6 )) $(( $2 + ($4 - $2) * step / 6 )) sleep 0.1
  done
  xdotool mousemove "$3" "$4" sleep 0.2 mouseup 1 sleep 0.6
  [ "${5:-}" = ctrl ] && xdotool keyup ctrl
  sleep 0.2
}
expect() {
  grep -qxF "$1" "$log" || { echo "missing: $1"; cat "$log"; exit 1; }
}
count() { grep -cxF "$1" "$log"; }

drag 40 25 150 25
expect "dropped 101 102"
expect "ended 101 move"
drag 150 25 35 22 ctrl
expect "dropped 102 101"
expect "ended 102 copy"
drag 30 25 60 28
expect "dropped 101 101"

read -r x y <<<"$(item deep)"
drag "$x" "$y" 320 80
expect "trash 1"
[ "$(grep -c '^removed' "$log")" -eq 0 ] || { echo "an item three levels deep was removed"; cat "$log"; exit 1; }
read -r x y <<<"$(item green2)"
drag "$x" "$y" 320 80
expect "removed navy sky deep green2"
echo "all drags reported as expected"
