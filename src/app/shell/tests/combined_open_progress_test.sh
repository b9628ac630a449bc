#!/usr/bin/env bash
# The real program on a virtual X display: File Open combining three large grey TIFFs shows
# the progress of an import while it writes: the Open dialog is gone from the screen, the
# status bar's progress bar fills and its percentage shows, then the design window comes.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or fonts.
# Arguments: the program, the folder of the program's plug-ins, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3
for tool in pgmnoise pnmtotiff; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/xvfb_session.sh"
for p in import tollimar; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
pictures="$home/pictures" && mkdir -p "$pictures"
for n in a b c; do
  pgmnoise -randomseed 7 8000 8000 2>/dev/null | pnmtotiff >"$pictures/$n.tif" 2>/dev/null ||
    fail "the TIFFs could not be made"
done

# The main window's status bar, as file $1.
status_bar() {
  local x y w h
  read -r x y w h <<<"$(place_of "$frame")"
  import -window root -crop "${w}x24+$x+$((y + h - 24))" +repage "$out/$1.png" 2>/dev/null
}
# The progress bar's filled part: pixels of Fusion's highlight blue in the status bar.
progress_shown() {
  status_bar progress
  [ "$(convert "$out/progress.png" -fx 'b > 0.55 && r < 0.4 ? 1 : 0' -format '%[fx:mean*w*h]' info:)" -gt 20 ]
}

start_fresh
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
keys ctrl+o
dialog=$(await_window "^Open$") || fail "Ctrl+O showed no open dialog"
xdotool type --delay 20 "$pictures/"
keys Return
xdotool type --delay 20 '"a.tif" "b.tif" "c.tif"'
await_input_handled
await_for 30 "the dialog did not take the names" dark_at 34 14 304 327
await_still
keys alt+c
await_still
keys Return
# While the combine writes: the dialog has gone and the progress fills the status bar.
await_for 60 "no progress was shown while the pictures were combined" progress_shown
import -window root "$out/combining.png"
xdotool search --onlyvisible --name "^Open$" >/dev/null 2>&1 && fail "the Open dialog stayed while combining"
await_for 120 "combining gave no design a.ziz" test -s "$pictures/a.ziz"
progress_gone() { ! progress_shown; }
await_for 120 "the progress stayed after the combine" progress_gone
await_still
import -window root "$out/combined.png"
echo "ok"
exit 0
