#!/usr/bin/env bash
# A page of coloured paths opened in the real program on a virtual X display shows them at
# once: its red box, blue curve and green disc go to the design's picture (DeviceRGB), its
# Helvetica text in DeviceGray to a screen; the view that opens, and the view after a save and a new opening,
# show the page as pdftoppm draws it (the view's whole repeats against pdftoppm's raster
# the view's scale: each colour's share of the page's coloured pixels). A page that mixes them
# with a cyan disc in DeviceCMYK (the design's four process screens) and an RGB shading shows
# them as whole.
# Skips (77) without Xvfb, xdotool, ImageMagick, pdftoppm, python3, libXfixes or fonts.
# Arguments: the program, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3 references=$3
command -v pdftoppm >/dev/null || { echo "skipped: pdftoppm is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
screen_places=main_window # the places below are the main window's
for p in import tollimar pdfimport shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
pages="$home/pages" && mkdir -p "$pages"
# 288 x 216 points: a red box, a blue Bezier 2 mm wide, a green disc and a black text (grey, so
# a screen: the design has screens besides the background and its picture holds the paths).
{
  printf '%s\n' '%PDF-1.4' '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj' \
    '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj' \
    '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 288 216] /Contents 4 0 R' \
    '  /Resources << /Font << /F1 5 0 R >> >> >> endobj'
  content='1 0 0 rg 24 120 80 60 re f
0 0 1 RG 5.67 w 130 150 m 170 210 210 90 260 160 c S
0 0.6 0 rg 64 40 m 64 62 46 80 24 80 c 2 80 -16 62 -16 40 c -16 18 2 0 24 0 c 46 0 64 18 64 40 c f
BT 0 g /F1 36 Tf 110 40 Td (Veyra) Tj ET'
  printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "$((${#content} + 1))" "$content"
  printf '%s\n' '5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj' \
    'trailer << /Root 1 0 R >>' '%%EOF'
} >"$pages/colours.pdf"
# The same kinds of paint with a disc in DeviceCMYK beside them, an axial RGB shading clipped to
# a rectangle and a blue line.
{
  printf '%s\n' '%PDF-1.4' '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj' \
    '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj' \
    '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 288 216] /Contents 4 0 R' \
    '  /Resources << /Font << /F1 5 0 R >> /Shading << /Sh1 6 0 R >> >> >> endobj'
  content='1 0 0 rg 24 120 80 60 re f
0 0 1 RG 4 w 130 200 m 270 120 l S
1 0 0 0 k 64 40 m 64 62 46 80 24 80 c 2 80 -16 62 -16 40 c -16 18 2 0 24 0 c 46 0 64 18 64 40 c f
q 180 20 90 70 re W n /Sh1 sh Q
BT 0 g /F1 30 Tf 80 100 Td (Veyra) Tj ET'
  printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "$((${#content} + 1))" "$content"
  printf '%s\n' '5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj' \
    '6 0 obj << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [180 0 270 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.6 0] /N 1 >> /Extend [true true] >> endobj' \
    'trailer << /Root 1 0 R >>' '%%EOF'
} >"$pages/mixed.pdf"

snap() { await_still && import -window root "$out/$1.png" || fail "no screenshot $1"; }  # the screen at rest
# Pixels of each colour in picture $1 ($2: a crop): "red green blue dark".
colours() {
  local c
  for c in "r>70 g<30 b<30" "g>45 r<30 b<30" "b>70 r<30 g<30" "r<25 g<25 b<25"; do
    # shellcheck disable=SC2086 # the tests are words of their own
    printf '%s ' "$(count_pixels "$1" "${2:-}" $c)"
  done
}
# The starts of the first two runs of red lines of screenshot $1's view along x ($2 = x) or y:
# the red box in two copies of the repeat, "first period".
red_runs() {
  local scale=640x1 field=1
  [ "$2" = y ] && scale=1x400 field=2
  pixel_tests "r>70" "g<30" "b<30"
  convert "$out/$1.png" -alpha off -crop "$(main_window_part "$view_area")" +repage "${pixel_test_ops[@]}" -scale "$scale!" -depth 8 txt:- | awk -F'[ ,:()]+' -v f="$field" 'NR > 1 { v = $(f) + 0; on = $4 > 0
      if (on && !was) { starts[n++] = v } was = on }
    END { if (n >= 2) print starts[0], starts[1] - starts[0]; else print 0, 0 }'
}
# The view of screenshot $1 against pdftoppm's raster ($2, raster.png unless given): two by two whole repeats of the view (any
# window of whole periods holds the page's paint as often) give each colour's share of the four
# colours' pixels within 4 points of the raster's.
matches_raster() {
  local want got i sw=0 sg=0 x0 px y0 py
  read -r x0 px <<<"$(red_runs "$1" x)"
  read -r y0 py <<<"$(red_runs "$1" y)"
  [ "$px" -gt 0 ] && [ "$py" -gt 0 ] || fail "$1: the view does not show the red box in two copies"
  echo "$1: the repeat is $px x $py view pixels"
  read -r -a want <<<"$(colours "$out/${2:-raster}.png")"
  read -r -a got <<<"$(colours "$out/$1.png" "$((2 * px))x$((2 * py))+$((22 + x0))+$((125 + y0))")"
  echo "$1: red green blue dark in the view: ${got[*]}; in pdftoppm's raster: ${want[*]}"
  for i in 0 1 2 3; do sw=$((sw + want[i])) && sg=$((sg + got[i])); done
  [ "$sg" -gt 0 ] || fail "$1: the view shows none of the page's colours"
  for i in 0 1 2 3; do
    local d=$((100 * got[i] / sg - 100 * want[i] / sw))
    [ "${d#-}" -le 4 ] || fail "$1: colour $i is ${got[i]} of $sg pixels in the view, ${want[i]} of $sw in the raster"
  done
}
view_area=640x400+22+125  # the design window's view, tiled alone on the workspace
# The design window alone on the workspace, tiled, once its view has taken the tiled size (the
# zoom box then shows the repeats that fit); then three repeats in the view's height, typed
# into the zoom box in the zoom mode "Repeat", so that two whole repeats lie in the view both
# ways (the first size, the whole workspace, fits one); the window's title takes the keyboard
# back from the box.
zoom_box=70x20+272+54
tile_three_repeats() {
  mark_screen "$zoom_box"
  menu 178 h
  await_change 30 "the zoom box did not follow the tiled window"
  at 305 63 && xdotool click --repeat 3 1 && await_still
  mark_screen "$zoom_box"
  xdotool key ctrl+a && xdotool type 300 && xdotool key Return
  await_change 30 "the typed repeats changed nothing in the zoom box"
  at 440 90 && xdotool click 1
  settle
}

pdftoppm -r 72 -aa no -aaVector no -png -singlefile "$pages/colours.pdf" "$out/raster" || fail "pdftoppm failed"
pdftoppm -r 72 -aa no -aaVector no -png -singlefile "$pages/mixed.pdf" "$out/mixed-raster" 2>/dev/null ||
  fail "pdftoppm failed on the mixed page"
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
# File Open of the page: its design colours_pdf.ziz is written and opened.
open_file "$pages/colours.pdf" || fail "no open dialog"
await_file "$pages/colours_pdf.ziz"
await_still
tile_three_repeats
snap opened
matches_raster opened
# Saved and opened again: the same view.
xdotool windowfocus --sync "$frame"
save_by_keys "$pages/colours_pdf.ziz"
menu 20 c
answer_question n
await_still
open_file "$pages/colours_pdf.ziz" || fail "no open dialog for the design"
await_still
tile_three_repeats
snap reopened
matches_raster reopened
# The page mixing RGB with CMYK and grey: its RGB paths and shading show beside the process
# screens' disc.
menu 20 c
answer_question n
await_still
open_file "$pages/mixed.pdf" || fail "no open dialog for the mixed page"
await_file "$pages/mixed_pdf.ziz"
await_still
tile_three_repeats
snap mixed
matches_raster mixed mixed-raster
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
