#!/usr/bin/env bash
# The harmony wheel in the real program on a virtual X display, used as a user does: the setup
# sheet's quick-mask colour field takes the pick target through its focus mark, Functions >
# Colour harmony opens the wheel; three colours, marker 2 dragged round (the set turns with
# it), the brightness pointer dragged down, Apply: the field takes the wheel's colour under
# marker 1, within one level of the screenshot's pixel. Each screenshot against its reference
# (VEYRA_WRITE_REFERENCES=1 writes them anew).
# Arguments: the program, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
source "$(dirname "$0")/../../../../app/shell/tests/xvfb_session.sh"
[ "${VEYRA_WRITE_REFERENCES:-0}" = 1 ] && shot() { sleep 0.8; import -window root "$references/$1.png"; cp "$references/$1.png" "$out/$1.png"; }
start_fresh
xdotool windowfocus --sync "$frame"
keys alt+e Up Return
sheet=$(window_named "^Setup$") || fail "Edit > Setup… showed no setup sheet"
# Below the main window's menu bar with its title bar, the menu is clicked beside it.
xdotool windowmove "$sheet" 10 60 && await_still
xdotool mousemove --window "$sheet" 147 250 click 1 && await_still
open_menu 111 h || fail "the Functions menu did not open"
harmony=$(window_named "^Colour harmony$") || fail "Functions > Colour harmony showed no wheel"
xdotool windowmove "$harmony" 330 150 && await_still
# The wheel's centre and the radius of the markers' grip, on the screen.
cx=464 cy=288.5
on_wheel() { python3 -c "import math; a = math.radians($1); print(round($cx + math.cos(a) * $2), round($cy - math.sin(a) * $2))"; }
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.3 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) sleep 0.2 \
    mousemove "$3" "$4" sleep 0.3 mouseup 1
  await_still
}
# Three colours: markers at 0°, 240° and 120°, each row with its swatches.
xdotool mousemove 595 441 click 1 && await_still
keys Down Return
shot harmony-three
# Marker 2 from 240° to 300°: marker 1 goes to 60°, marker 3 to 180°.
read -r x y < <(on_wheel 240 106)
read -r x2 y2 < <(on_wheel 300 106)
drag "$x" "$y" "$x2" "$y2"
shot harmony-turned
# The brightness pointer down the bar: the wheel darkens.
drag 614 288 614 340
xdotool mousemove 375 469 click 1 && await_still
shot harmony-applied
pixel() { convert "$out/harmony-applied.png" -crop "1x1+$1+$2" -depth 8 txt: | tail -n 1 | grep -o '([0-9, ]*)' | head -n 1 | tr -d '() '; }
read -r x y < <(on_wheel 60 113)
wheel=$(pixel "$x" "$y") field=$(pixel 250 312)
echo "the wheel under marker 1: $wheel, the quick-mask colour field: $field"
python3 - "$wheel" "$field" <<'PY' || fail "the field did not take the wheel's colour under marker 1"
import sys
a, b = ([int(v) for v in s.split(',')[:3]] for s in sys.argv[1:3])
sys.exit(0 if max(abs(p - q) for p, q in zip(a, b)) <= 1 else 1)
PY
echo "ok"
