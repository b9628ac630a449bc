#!/usr/bin/env bash
# The view under real input on a virtual X display, driven by xdotool as a user drives it:
# in the zoom mode "Zoom" at 100 %, three wheel notches at a point zoom in about it, a Ctrl +
# left drag pans under the hand, a Ctrl + right drag zooms to the rectangle; each screenshot of
# the bars and the design window (zoom field, rulers and view) compared with its reference,
# the cursor during each drag (read through XFixes) with the view's cursor image; no mouse
# move fails. Skips (77)
# without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/virtual_display.sh"
# Debian's python, whose ctypes reads the cursor through libXfixes.
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
for tool in Xvfb xdotool import compare convert identify "$py"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
"$py" -c 'import ctypes.util, sys; sys.exit(not ctypes.util.find_library("Xfixes"))' ||
  { echo "skipped: libXfixes is not installed"; exit 77; }
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }

mkdir -p "$out"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
"$maker" "$home/a.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; exit 1; }
# Screenshot $1 of the second bar and the design window, against its reference.
shot() {
  sleep 1
  import -window root "$out/$1-full.png" || fail "no screenshot $1"
  convert "$out/$1-full.png" -crop 920x505+0+50 +repage "$out/$1.png"
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing (screenshot $out/$1.png)"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ] || fail "$1 differs from its reference"
}
# Clicks the menu title at x $1 of the menu bar (waiting for its popup), then picks entry
# $2 by its mnemonic.
menu() { open_menu "$@" || fail "the menu at $1 did not open"; }
# The cursor the server shows now ($1) must be the view's cursor image $2 with its hotspot $3.
cursor_is() {
  sleep 0.3
  shown=$("$py" "$here/cursor_image.py" "$out/$1-cursor.ppm" 2>&1) || fail "no cursor image during $1: $shown"
  convert "$here/../cursors/cursor_$2.xpm" -background black -flatten "$out/$1-expected-cursor.ppm"
  expected="$(identify -format '%w %h' "$out/$1-expected-cursor.ppm") $3"
  differing=$(compare -metric AE -fuzz 5% "$out/$1-expected-cursor.ppm" "$out/$1-cursor.ppm" null: 2>&1)
  echo "$1: cursor $shown (expected $expected), pixels differing from cursor $2: $differing"
  [ "$shown" = "$expected" ] && [ "$differing" = 0 ] || fail "$1 does not show the cursor $2"
}
at() { xdotool mousemove --window "$frame" "$1" "$2"; sleep 0.2; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
# A first start converts the new user's system database: Yes to its question.
await_main_window || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
sleep 2
# Alone on the workspace, tiled it fills it; the zoom mode "Zoom" at 100 %, typed into the bar.
menu 178 h
at 405 63 && xdotool click 1 && sleep 0.6 && xdotool key Home Return && sleep 0.6
at 305 63 && xdotool click --repeat 3 1 && sleep 0.3
xdotool key ctrl+a && xdotool type 100 && xdotool key Return && sleep 1.5
# The design window's title takes the keyboard from the zoom field.
at 440 90 && xdotool click 1
shot start

# Three notches up at a point: 100 % / 0.8^3 = 195 %, the point kept.
at 300 250
for _ in 1 2 3; do xdotool click 4; sleep 0.05; done
shot wheel

# A drag $1 with Ctrl held, button $2 from ($3, $4) to ($5, $6): half way the cursor must be
# the view's image $7 with its hotspot $8; then screenshot $1.
ctrl_drag() {
  at "$3" "$4"
  xdotool keydown ctrl && sleep 0.2 && xdotool mousedown "$2" && sleep 0.2
  at $((($3 + $5) / 2)) $((($4 + $6) / 2)) && cursor_is "$1" "$7" "$8"
  at "$5" "$6"
  xdotool mouseup "$2" && sleep 0.2 && xdotool keyup ctrl
  shot "$1"
}
# Ctrl + left drag by (-100, -50) pans under the hand: the start moves by (100, 50).
ctrl_drag pan 1 500 300 400 250 10014 "16 18"
# Ctrl + right drag over 200 x 100 pixels zooms that rectangle into the view: 194 % * 4.3.
ctrl_drag rectangle 3 200 200 400 300 10016 "0 0"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
# Every move above went through the view's mouse move without a failure; the status bar shows
# the design pixel under the mouse (its picture kept for a look).
at 300 250
import -window root "$out/status-full.png" && convert "$out/status-full.png" -crop 922x22+0+554 +repage "$out/status.png"
log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
failed=$(grep -c "Exception during OnMouseMove" "$log")
[ "$failed" -eq 0 ] || fail "$failed mouse moves over the view failed (log $log)"
echo "ok"
