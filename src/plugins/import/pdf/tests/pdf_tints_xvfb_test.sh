#!/usr/bin/env bash
# A page of three boxes filled at 40 % with spot colours (a separation whose alternate is
# DeviceCMYK, one through Lab by a non-linear function, a DeviceN spot through DeviceCMYK by a
# PostScript function) opened in the real program on a virtual X display: the view shows each
# tint as pdftoppm draws it, through its alternate (the salmon of the red, not the pink of its
# full colour spread over paper), and again when the design it wrote is opened anew.
# Skips (77) without Xvfb, xdotool, ImageMagick, pdftoppm, python3, libXfixes or fonts.
# Arguments: the program, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3 references=$3
command -v pdftoppm >/dev/null || { echo "skipped: pdftoppm is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
screen_places=main_window
use_plugins "$plugins" import tollimar pdfimport shapewright vectoredithost
pages="$home/pages" && mkdir -p "$pages"
{
  printf '%s\n' '%PDF-1.4' '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj' \
    '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj' \
    '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R /Resources << /ColorSpace <<' \
    '  /CS1 [/Separation /Reflex#20Red /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0.8 0] /N 1 >>]' \
    '  /CS2 [/Separation /Lab#20Spot [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]' \
    '    << /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [35 55 -40] /N 2.5 >>]' \
    '  /CS3 [/DeviceN [/Cyan /Gold] /DeviceCMYK 5 0 R] >> >> >> endobj'
  content='/CS1 cs 0.4 scn 10 10 80 80 re f
/CS2 cs 0.4 scn 110 10 80 80 re f
/CS3 cs 0 0.4 scn 210 10 80 80 re f'
  printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "$((${#content} + 1))" "$content"
  printf '%s\n' '5 0 obj << /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Length 34 >> stream' \
    '{ dup 0.2 mul exch 0.9 mul 0 }' 'endstream endobj' 'trailer << /Root 1 0 R >>' '%%EOF'
} >"$pages/tints.pdf"
pdftoppm -r 72 -singlefile "$pages/tints.pdf" "$out/raster" 2>/dev/null || fail "pdftoppm failed"

# The pixels of picture $1 (any format ImageMagick reads) within 3 levels of each box's centre
# colour in pdftoppm's raster: "red lab gold", and the three colours.
tints() {
  convert "$1" -alpha off ppm:"$out/shown.ppm" || fail "no pixels of $1"
  "$py" -S - "$out/raster.ppm" "$out/shown.ppm" <<'PY'
import sys
def ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace(): at += 1
        end = at
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[at:end]); at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]
w, h, raster = ppm(sys.argv[1])
sw, sh, shown = ppm(sys.argv[2])
wanted = [tuple(raster[3 * (50 * w + x):3 * (50 * w + x) + 3]) for x in (50, 150, 250)]
counts = [0, 0, 0]
for i in range(0, 3 * sw * sh, 3):
    px = shown[i:i + 3]
    for k, c in enumerate(wanted):
        if max(abs(px[j] - c[j]) for j in range(3)) <= 3: counts[k] += 1
print(*counts, *("%02x%02x%02x" % c for c in wanted))
PY
}
# Each tint shown on at least the pixels of one box at 100 % (80 points: about 28 mm a side).
shows_tints() {
  local got
  read -r -a got <<<"$(tints "$out/$1.png")"
  echo "$1: pixels of pdftoppm's red, Lab and Gold tints (${got[3]} ${got[4]} ${got[5]}): ${got[0]} ${got[1]} ${got[2]}"
  for i in 0 1 2; do [ "${got[$i]}" -ge 5000 ] || fail "$1: the view does not show tint $i as pdftoppm does"; done
}
snap() { await_still && import -window root "$out/$1.png" || fail "no screenshot $1"; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
open_file "$pages/tints.pdf" || fail "no open dialog"
await_file "$pages/tints_pdf.ziz"
await_still
snap opened
shows_tints opened
# The design the page wrote, opened anew: its screens keep their tint curves.
xdotool windowfocus --sync "$frame"
menu 20 c
answer_question n
await_still
open_file "$pages/tints_pdf.ziz" || fail "no open dialog for the design"
await_still
snap reopened
shows_tints reopened
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
