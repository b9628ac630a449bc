#!/usr/bin/env bash
# A designer's File Open of a Ravelin ".c24" document or of an ".xpf" grey separation on a
# virtual X display, driven by keys and clicks: the file (made here from a ppmpat picture, for
# ".xpf" its grey version) becomes a design whose view at 100 % shows the picture through the
# monitor profile (the system's sRGB, so the picture itself).
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm, python3-numpy, colord's sRGB or fonts.
# Arguments: the program, the plug-in folder, a folder for screenshots, the kind (c24 or xpf).
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3 kind=${4:-c24}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/virtual_display.sh"
find_picture="$here/../../../../app/shell/tests/find_picture.py"
for tool in Xvfb xdotool import ppmpat; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -f /usr/share/color/icc/colord/sRGB.icc ] || { echo "skipped: colord's sRGB profile is not installed"; exit 77; }
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
"$py" -c 'import numpy' 2>/dev/null || { echo "skipped: python3-numpy is not installed"; exit 77; }

mkdir -p "$out"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
for p in import tollimar $([ "$kind" = xpf ] && echo kervask); do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion

# The file: its lines are the picture's columns, bottom row first; ".c24" 4 bytes a pixel,
# ".xpf" the ink (255 - grey) in grey run codes of one pixel each.
pictures="$home/pictures" && mkdir -p "$pictures"
ppmpat -randomseed=7 -madras 160 120 >"$pictures/colour.ppm" || { echo "no picture"; exit 1; }
if [ "$kind" = xpf ]; then
  ppmtopgm "$pictures/colour.ppm" | ppmtoppm >"$pictures/picture.ppm" || { echo "no grey picture"; exit 1; }
else
  mv "$pictures/colour.ppm" "$pictures/picture.ppm"
fi
"$py" - "$pictures/picture.ppm" "$pictures/picture.$kind" "$kind" <<'PY' || { echo "the file could not be made"; exit 1; }
import struct, sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
w, h = int(fields[1]), int(fields[2])
if sys.argv[3] == "xpf":
    codes = bytearray()
    for x in range(w):
        for y in range(h - 1, -1, -1):
            codes += struct.pack("<H", 255 - data[at + 3 * (y * w + x)])
    head = bytearray(77 + 1024)
    head[0:4] = b"PRRU"
    struct.pack_into("<ii", head, 16, h, w)
    struct.pack_into("<i", head, 72, 256)
    p = len(head) + len(codes)
    open(sys.argv[2], "wb").write(bytes(head) + bytes(codes) + struct.pack("<II", len(head), p) + bytes(16))
    sys.exit(0)
header = bytearray(256)
struct.pack_into("<6I", header, 0, 256 + 90000, w, h, 0, 10000, 10000)
lines = bytearray()
for x in range(w):
    for y in range(h - 1, -1, -1):
        p = at + 3 * (y * w + x)
        lines += data[p:p + 3] + b"\0"
open(sys.argv[2], "wb").write(bytes(header) + bytes(90000) + bytes(lines))
PY

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; exit 1; }
"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
open_file "$pictures/picture.$kind" || fail "no open dialog"
design="$pictures/picture_$kind.ziz"
for try in $(seq 1 60); do
  [ "$try" = 1 ] || sleep 0.5
  [ -f "$design" ] && [ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)" ] && break
done
[ -f "$design" ] || fail "no design $design after opening the document"
await_still
open_menu 178 h || fail "the window menu did not open"  # alone on the workspace, tiled
# The zoom mode "Zoom" and 100 %, typed into the bar's fields.
xdotool mousemove --window "$frame" 405 63 click 1
await_still
xdotool key Home Return
await_still
xdotool mousemove --window "$frame" 305 63 click --repeat 3 1
await_still
xdotool key ctrl+a
xdotool type 100
xdotool key Return
await_still
import -window root "$out/$kind-imported.png" || fail "no screenshot"
verdict=$("$py" "$find_picture" "$out/$kind-imported.png" "$pictures/picture.ppm" 2>&1)
echo "$kind-imported: $verdict (screenshot $out/$kind-imported.png)"
[[ "$verdict" == found* ]] || fail "the view does not show the file's picture"
echo "ok"
