#!/usr/bin/env bash
# A designer's TIFF import on a virtual X display, driven by keys and clicks: File Open of an
# RGB and of a CMYK TIFF imports each into a new design window; the RGB one's view at 100 %
# shows the picture as tifftopnm gives it through the monitor profile, and at 200 % as
# pamenlarge 2 of it. The imports were saved as designs: quit, start again, open them, and
# the views show the same pixels, the CMYK one's through the CMYK profile to the monitor; the
# thumbnail each save stored is its picture upright. Skips (77) without Xvfb,
# xdotool, ImageMagick, netpbm, libtiff's tools, lcms2's tificc, ghostscript's CMYK profile,
# colord's sRGB or fonts.
# Arguments: the program, the thumbnailer, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 thumbnailer=$2 plugins=$(cd "$3" && pwd) out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/virtual_display.sh"
cmyk_profile=/usr/share/color/icc/ghostscript/default_cmyk.icc
monitor_profile=/usr/share/color/icc/colord/sRGB.icc
for tool in Xvfb xdotool import compare convert pamtotiff tifftopnm tificc pamgradient ppmpat pnmcat pamenlarge \
  pamscale pngtopam pamcut; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -f "$cmyk_profile" ] || { echo "skipped: ghostscript's CMYK profile is not installed"; exit 77; }
[ -f "$monitor_profile" ] || { echo "skipped: colord's sRGB profile is not installed"; exit 77; }
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }
# Debian's python with its numpy, before any other on the path.
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
"$py" -c 'import numpy' 2>/dev/null || { echo "skipped: python3-numpy is not installed"; exit 77; }

mkdir -p "$out"
start_session
# The import command and the raster reader only: other plug-ins would change the bars.
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
for p in import tollimar; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"

# The pictures: a gradient over a madras check, as RGB and, through the CMYK profile, as CMYK.
pictures="$home/pictures" && mkdir -p "$pictures"
(cd "$pictures" &&
  pamgradient rgb:ff/20/20 rgb:20/c0/40 rgb:30/30/ff rgb:ff/ff/f0 160 60 | pamtopnm >top.ppm &&
  ppmpat -randomseed=7 -madras 160 60 >bottom.ppm && pnmcat -tb top.ppm bottom.ppm >rgb.ppm &&
  pamtotiff -truecolor -lzw -predictor=2 rgb.ppm >rgb.tif 2>/dev/null &&
  tificc -o "$cmyk_profile" rgb.tif cmyk.tif >/dev/null 2>&1) || { echo "the pictures could not be made"; exit 1; }
# What the view must show of each: the samples through the monitor profile (the system's sRGB).
tifftopnm "$pictures/rgb.tif" >"$pictures/rgb.expected.ppm" 2>/dev/null
tificc -i "$cmyk_profile" -o "$monitor_profile" -t 1 "$pictures/cmyk.tif" "$pictures/cmyk-rgb.tif" >/dev/null 2>&1
tifftopnm "$pictures/cmyk-rgb.tif" >"$pictures/cmyk.expected.ppm" 2>/dev/null
# At 200 % the view holds no whole picture wherever the repeat falls: its middle two thirds.
for k in rgb cmyk; do
  pamenlarge 2 "$pictures/$k.expected.ppm" | pamcut -top 40 -height 160 >"$pictures/$k.expected2.ppm"
done

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; exit 1; }
windows() { program_windows; }
messages=0
# Dismisses the small messages a first start or an import shows (each told in the output).
dismiss() {
  for _ in $(seq 1 6); do
    # The open dialog itself is no message: it may still be taking its name.
    small=$(windows | awk '$2 <= 800 {print $1}' | while read -r id; do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = Open ] || { echo "$id"; break; }
    done)
    [ -z "$small" ] && return 0
    messages=$((messages + 1))
    import -window root "$out/message-$messages.png" 2>/dev/null
    echo "dismissed: $(xdotool getwindowname "$small" 2>/dev/null) (screenshot $out/message-$messages.png)"
    xdotool windowfocus --sync "$small" 2>/dev/null
    xdotool key Return
    sleep 0.8
  done
}
start() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_main_window || fail "the main window was not shown"
  xdotool windowfocus --sync "$frame"
}
# File Open of $1, which makes or is the design $2 (the design windows are drawn inside the
# frame, no windows of their own): waits for the design and the messages on the way, then a
# settled screen.
open_file() {
  xdotool windowfocus --sync "$frame"
  xdotool key ctrl+o
  await_window "^Open$" >/dev/null || fail "no open dialog"
  await_still
  type_file_name "^Open$" "$1"
  for _ in $(seq 1 60); do
    sleep 0.5
    dismiss
    [ -f "$2" ] && [ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)" ] && break
  done
  [ -f "$2" ] || fail "no design $2 after opening $1"
  await_still
  dismiss
  # Alone on the workspace, tiled it fills it.
  menu 178 h
}
# Clicks the menu title at x $1 of the menu bar (waiting for its popup), then picks entry
# $2 by its mnemonic.
menu() { open_menu "$@" || fail "the menu at $1 did not open"; }
# The zoom mode "Zoom" and a zoom of $1 percent, typed into the bar's fields.
zoom() {
  xdotool mousemove --window "$frame" 405 63 click 1
  await_still
  xdotool key Home Return
  await_still
  xdotool mousemove --window "$frame" 305 63 click --repeat 3 1
  await_still
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Return
  await_still
}
# Screenshot $1; the expected picture $2 must stand in it somewhere, pixel for pixel within a
# few levels.
shows() {
  import -window root "$out/$1.png" || fail "no screenshot $1"
  verdict=$("$py" "$here/find_picture.py" "$out/$1.png" "$2" 2>&1)
  echo "$1: $verdict (screenshot $out/$1.png)"
  [[ "$verdict" == found* ]] || fail "$1 does not show the picture"
}
quit() {
  menu 20 x
  for _ in 1 2 3; do
    program_gone && break
    xdotool key alt+n
    poll 1 program_gone
  done
  await_for 60 "the program did not end" program_gone
  wait "$veyra_pid"
  rc=$?
  veyra_pid=
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}

start
# The CMYK import converts through the data folder's default CMYK profile, which the first
# start copied from the program's own data folder; the design's pigment profile an
# installation brings.
[ -s "$XDG_DATA_HOME/Weftorane/CMYK Trevo Default 2.10.icm" ] || fail "the first start brought no default CMYK profile"
cp "$cmyk_profile" "$XDG_DATA_HOME/Weftorane/CMYK Trevo Pigment.icm"
open_file "$pictures/rgb.tif" "$pictures/rgb_tif.ziz"
# A fresh user's first start and the import of a small picture say nothing (no information 22:
# the picture is held whole).
[ "$messages" -eq 0 ] || fail "$messages messages were shown on the way to the imported design"
zoom 100
shows rgb-imported "$pictures/rgb.expected.ppm"
zoom 200
shows rgb-imported-200 "$pictures/rgb.expected2.ppm"
menu 20 c
# A new design with separations shows its background alone until its blend opacity is set
# (the colour information's pane does so); opened again it shows its screens.
open_file "$pictures/cmyk.tif" "$pictures/cmyk_tif.ziz"
zoom 100
import -window root "$out/cmyk-imported.png"
menu 20 c
quit
for k in rgb cmyk; do
  [ -f "$pictures/${k}_tif.ziz" ] || fail "the import of $k.tif was not saved as ${k}_tif.ziz"
  # The thumbnail the save stored: the picture upright (an upside-down one differs in most pixels).
  "$thumbnailer" -s 256 "$pictures/${k}_tif.ziz" "$out/$k-thumbnail.png" 2>/dev/null || fail "no thumbnail of $k"
  pngtopam "$out/$k-thumbnail.png" >"$home/thumb.ppm"
  size=$(pamfile -machine "$home/thumb.ppm" | cut -d' ' -f4,5)
  pamscale -filter=point -width "${size% *}" -height "${size#* }" "$pictures/$k.expected.ppm" >"$home/scaled.ppm"
  differing=$(compare -metric AE -fuzz 25% "$home/scaled.ppm" "$home/thumb.ppm" null: 2>&1)
  echo "$k thumbnail: $differing of ${size% *} x ${size#* } pixels differ from the picture"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le $((${size% *} * ${size#* } / 10)) ] ||
    fail "the thumbnail of $k is not the picture"
done
start
for k in rgb cmyk; do
  open_file "$pictures/${k}_tif.ziz" "$pictures/${k}_tif.ziz"
  zoom 100
  shows "$k-reopened" "$pictures/$k.expected.ppm"
  zoom 200
  shows "$k-reopened-200" "$pictures/$k.expected2.ppm"
  menu 20 c
done
quit
tail -n 1 "$log" | grep -q -- "--- Weftorane terminated successfully" || fail "the log's end line is missing"
echo "ok"
