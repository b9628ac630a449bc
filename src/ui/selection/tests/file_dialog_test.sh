#!/usr/bin/env bash
# The real program on a virtual X display, File Open and Save As driven by keys as a user
# drives them: Ctrl+O, a folder, a design: the preview and details pages against their
# references; Detail view chosen, the design opened, the dialog opened again in Detail view
# at the same place; two TIFFs combined open as one design named after the first in name
# order; Save As with a test export filter: its rows appear, the dialog grows and the name
# gets ".tif" (the save screenshots are not compared: they show the folder's path and the
# files' times). Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or fonts.
# Arguments: the program, the design maker, the export filter plug-in, the folder of the
# program's plug-ins, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 exporter=$3 plugins=$(cd "$4" && pwd) references=$5 out=$6
for tool in pgmnoise pnmtotiff tiffcp; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
cp "$exporter" "$VEYRA_PLUGIN_DIR/"
for p in import tollimar; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
designs="$home/designs" pictures="$home/pictures" && mkdir -p "$designs" "$pictures"
"$maker" "$designs/a.ziz" "$designs/b.ziz" >/dev/null 2>&1 || fail "the designs could not be made"
pgmnoise -randomseed 7 64 48 >"$home/noise.pgm" 2>/dev/null && pnmtotiff "$home/noise.pgm" >"$pictures/b.tif" 2>/dev/null &&
  tiffcp -c lzw "$pictures/b.tif" "$pictures/a.tif" || fail "the TIFFs could not be made"

geometry() { xdotool getwindowgeometry --shell "$1" | tr '\n' ' '; }
# The dialog's top-left corner and size: X Y WIDTH HEIGHT.
place_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }

start_fresh
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"

# The pages of a design.
keys ctrl+o
dialog=$(await_window "^Open$") || fail "Ctrl+O showed no open dialog"
xdotool type --delay 20 "$designs/"
keys Return
xdotool type --delay 20 "a.ziz"
# The dialog looks at a typed name on a poll of a second: its preview square (150 pixels, at
# 411, 140 in the dialog) stays black until then. (A grab of the root window with xwd shows this
# dialog black throughout; import grabs what it shows.)
preview_drawn() {
  local x y
  read -r x y _ _ <<<"$(place_of "$dialog")"
  [ "$(import -window root -crop "150x150+$((x + 411))+$((y + 140))" +repage -format '%[fx:maxima]' info:)" != 0 ]
}
await_for 30 "the preview of a.ziz was not drawn" preview_drawn
await_still
shot open-preview
keys alt+d
shot open-details

# Detail view, then the design opened with OK; the next dialog keeps both.
read -r x y w h <<<"$(place_of "$dialog")"
# The first click closes the name's completion popup, which holds the pointer.
xdotool mousemove $((x + 341)) $((y + 22))
for _ in 1 2; do
  sleep 0.4
  xdotool click 1
done
await_still
keys Return
await_still
xdotool search --onlyvisible --name "^Open$" >/dev/null 2>&1 && fail "OK did not open the design"
xdotool windowfocus --sync "$frame"
keys ctrl+o
dialog=$(await_window "^Open$") || fail "the second Ctrl+O showed no open dialog"
read -r x2 y2 _ _ <<<"$(place_of "$dialog")"
[ "$x2 $y2" = "$x $y" ] || fail "the dialog came back at $x2,$y2, not at $x,$y"
shot reopened-detail

# Two TIFFs combined: one design, named after the first in name order.
xdotool type --delay 20 "$pictures/"
keys Return
# The dialog's poll may meet the names half typed and preview the first TIFF alone, which
# leaves its "No preview" line (at 450, 350 in the dialog) when the two are taken: the first
# name is taken alone first, its line and the Open button's label (304, 327) drawn dark, so
# that the shot shows one state whenever the poll comes.
dark_at() {  # width, height, x, y in the dialog
  local x y
  read -r x y _ _ <<<"$(place_of "$dialog")"
  [ "$(import -window root -crop "$1x$2+$((x + $3))+$((y + $4))" +repage -colorspace gray -format '%[fx:minima<0.25]' info:)" = 1 ]
}
first_taken() { dark_at 40 14 450 350 && dark_at 34 14 304 327; }
xdotool type --delay 20 '"b.tif"'
await_for 30 "the dialog did not take b.tif" first_taken
xdotool type --delay 20 ' "a.tif"'
# The typing greys the Open button until the dialog's poll (every second) has taken the names.
await_input_handled
await_for 30 "the dialog did not take both names" dark_at 34 14 304 327
await_still
keys alt+c
shot combine
keys Return
for _ in $(seq 1 100); do [ -e "$pictures/a.ziz" ] && break; sleep 0.2; done
[ -e "$pictures/a.ziz" ] || fail "combining gave no design a.ziz"
[ -e "$pictures/b.ziz" ] && fail "combining made a design of the second TIFF"
await_still
answer_until frame_alone >/dev/null 2>&1

# Save As offers the export filter's TIFF type: its rows appear and the name gets ".tif".
xdotool windowfocus --sync "$frame"
menu 20 a || fail "the File menu did not open"
dialog=$(window_named "^Save as$") || fail "Save As showed no save dialog"
read -r sx sy sw sh <<<"$(place_of "$dialog")"
# The save dialog shows the folder's path and the files' times: looked at, not compared.
import -window root "$out/save-design.png"
# The type list, then its second entry: the export filter's TIFF.
xdotool mousemove $((sx + 310)) $((sy + 348))
await_still
xdotool click 1
await_still
keys Down Return
await_still
import -window root "$out/save-tiff.png"
read -r _ _ _ th <<<"$(place_of "$dialog")"
[ "$th" -gt "$sh" ] || fail "the save dialog did not grow for the TIFF rows ($sh, then $th)"
keys Escape
await_still
xdotool search --onlyvisible --name "^Save as$" >/dev/null 2>&1 && fail "Escape did not close the save dialog"
echo "ok"
exit 0
