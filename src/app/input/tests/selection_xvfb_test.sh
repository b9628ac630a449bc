#!/usr/bin/env bash
# The selection tools in the real program on a virtual X display, driven by xdotool as a user
# drives them: a design of 10 pixels per millimetre at zoom 100 %, the rectangle selection
# picked from the Edit menu and dragged, then dragged with Shift (a square), a polygon
# clicked and closed with a double click, a right double click that takes it away, and an
# ellipse; each screenshot of the design window against its reference. Skips (77) without
# Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/design_window_checks.sh"
"$maker" "$home/m.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

# A left drag from ($1, $2) to ($3, $4) in steps, with the keys $5 held.
drag() {
  at "$1" "$2"
  [ -n "${5:-}" ] && xdotool keydown "$5"
  xdotool mousedown 1 && sleep 0.2
  at $((($1 + $3) / 2)) $((($2 + $4) / 2))
  at "$3" "$4" && xdotool mouseup 1 && await_still
  [ -n "${5:-}" ] && xdotool keyup "$5"
  await_still
}
# Edit menu, entry by its mnemonic.
tool() { menu 48 "$1"; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
open_file "$home/m.ziz" || fail "no open dialog"
await_still
tile_at_zoom_100

# Rectangle selection: a drag from (250, 200) to (350, 280).
tool s
drag 250 200 350 280
shot rectangle
# Again with Shift: the longer side wins, a square.
tool s
drag 250 200 330 250 shift
shot square
# Polygon selection: three clicks and a double click at the fourth corner.
tool o
for p in "250 200" "350 200" "380 290"; do at $p && xdotool click 1 && sleep 0.3; done
at 260 300 && xdotool click --repeat 2 --delay 80 1 && await_still
shot polygon
# A right double click takes the selection away.
at 500 400 && xdotool click --repeat 2 --delay 80 3 && await_still
shot cleared
# Ellipse selection.
tool e
drag 250 200 400 300
shot ellipse
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
