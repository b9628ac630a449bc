#!/usr/bin/env bash
# The real program on a virtual X display with a calibration database of production
# calibrations: File Open of a grey Ravelin document (".grt", which needs a production
# calibration) asks for one in the import calibration dialog; a calibration chosen with the
# keys and OK opens the design, its greys mapped through the calibration (the view differs
# from the evenly stepped stripes an import without one shows). Screenshots against their
# references.
# Skips (77) without Xvfb, xdotool, ImageMagick, python3 or fonts.
# Arguments: the program, the database preparer, the plug-in folder, the reference folder, a
# folder for screenshots.
set -uo pipefail
program=$1 preparer=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
command -v "$py" >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
for p in import tollimar; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
db="$home/db" && mkdir -p "$db"
connection=$("$preparer" prepare "$db" 2>"$out/prepare.err" | tail -n 1)
[ -n "$connection" ] || fail "the database could not be prepared: $(tail -3 "$out/prepare.err")"
export VEYRA_DB_CONNECTION="$connection"

# A grey document of 64 x 48: the header, the overview, palette and remarks, a raster record
# whose graph rises evenly (the calibration maps the greys through it), then the lines.
pictures="$home/pictures" && mkdir -p "$pictures"
"$py" - "$pictures/stripes.grt" <<'PY' || fail "the document could not be made"
import struct, sys
w, h = 64, 48
head = bytearray(256 + 22500 + 768 + 1024)
struct.pack_into("<5I", head, 4, w, h, 0, 10000, 10000)
struct.pack_into("<HH", head, 30, 1, 0)  # flags: the second part of the header
struct.pack_into("<H", head, 34, 2)      # a raster record
raster = bytearray(256)
struct.pack_into("<ff", raster, 16, 27.0, 15.0)
for i in range(101):
    struct.pack_into("<H", raster, 32 + 2 * i, 40 * i)
struct.pack_into("<I", head, 108, len(head))
doc = head + raster
struct.pack_into("<I", doc, 0, len(doc))
lines = bytes((40 * (x // 16) + y) % 256 for x in range(w) for y in range(h))
open(sys.argv[1], "wb").write(bytes(doc) + lines)
PY

start_fresh
open_file "$pictures/stripes.grt" || fail "no open dialog"
dialog=$(await_window "^Production calibration of the file$") || fail "the file was opened without asking for a calibration"
xdotool windowfocus --sync "$dialog"
shot import-calibration
# The tree after the two name fields; its first customer opened, its first calibration.
keys Tab Tab Down Right Down
shot import-calibration-chosen
keys alt+o
design="$pictures/stripes_grt.ziz"
for _ in $(seq 1 60); do [ -f "$design" ] && break; sleep 0.5; done
[ -f "$design" ] || fail "OK opened no design $design"
xdotool search --onlyvisible --name "^Production calibration of the file$" >/dev/null 2>&1 &&
  fail "the calibration dialog is still shown"
# The file's own raster (27 degrees, 15 lines) differs from the calibration's: the first display
# offers the calibration's values; No keeps the file's.
key_to "^Warning$" alt+n  # the first display offers the calibration values
await_still
shot design-opened
echo "ok"
