#!/usr/bin/env bash
# The colorway thumbnails of the colour-information window in the real program on a virtual X
# display, against the design view beside them: pictures made by netpbm and ImageMagick of a red
# square at the top left and a cyan one at the bottom right, imported as a PDF page (the red
# drawn in RGB, the cyan in CMYK ink), a CMYK TIFF (screens only) and a PNG (a picture only).
# The view switch shows the colorway rows: the one row's thumbnail holds both squares where
# the view holds them (the thumbnail stood upside down, and a picture-only design's was white).
# Skips (77) without Xvfb, xdotool, netpbm or ImageMagick.
# Arguments: the program, the colour-information plug-in, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 out=$3
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session import convert ppmmake pnmpaste pnmtopng
pictures="$home/pictures"
mkdir -p "$pictures"
(
  cd "$pictures" &&
    ppmmake red 30 20 >r.ppm && ppmmake cyan 30 20 >c.ppm &&
    ppmmake white 90 60 | pnmpaste r.ppm 0 0 | pnmpaste c.ppm 60 40 >s.ppm &&
    pnmtopng s.ppm >picture.png && convert s.ppm -colorspace CMYK -compress none screens.tif &&
    printf '%s\n' '%PDF-1.4' '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj' \
      '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj' \
      '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 90 60] /Contents 4 0 R >> endobj' \
      '4 0 obj << /Length 52 >> stream' '1 0 0 rg 0 40 30 20 re f 1 0 0 0 k 60 0 30 20 re f' \
      'endstream endobj' 'trailer << /Root 1 0 R >>' '%%EOF' >page.pdf
) || { echo "the pictures could not be made"; exit 1; }
for p in page.pdf screens.tif picture.png; do
  (use_private_folders "$home/importer" && QT_QPA_PLATFORM=offscreen "$program" -c "$pictures/$p") \
    >>"$out/import.out" 2>&1 || { echo "the import of $p failed"; exit 1; }
done
# The vector classes draw the PDF page's objects.
use_plugins "$(dirname "$(readlink -f "$plugin")")" tintwise shapewright

shot() { import -window root "$out/$1.png" || fail "no screenshot $1"; }
# box NAME CROP COLOUR: the bounds (WxH+X+Y) of the red or cyan pixels of that part of a
# screenshot; empty when it holds none.
box() {
  local tests
  [ "$3" = red ] && tests="r>60 g<40 b<40" || tests="r<40 g>50 b>50"
  pixel_tests $tests
  convert "$out/$1.png" -alpha off -crop "$2" +repage "${pixel_test_ops[@]}" -bordercolor black -border 1 \
    -format '%@' info: 2>/dev/null | grep -E '^[1-9][0-9]*x'
}
# centre BOX: "X Y" of a box's middle.
centre() { echo "$1" | awk -F'[x+]' '{print $3 + $1 / 2, $4 + $2 / 2}'; }
# The cyan square lies right of and below the red one.
arranged() {
  local r c
  r=$(centre "$1") c=$(centre "$2")
  awk -v r="$r" -v c="$c" 'BEGIN {split(r, a, " "); split(c, b, " "); exit !(b[1] > a[1] && b[2] > a[2])}'
}
stop() {
  kill "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

# thumbnail NAME: the part of the screenshot (the screen's places) the colorway thumbnail draws
# into, inside the frame of the selected row (the one row, of the Fusion style's highlight).
thumbnail() {
  local part
  part=$(in_frame 260x440+660+120)
  convert "$out/$1.png" -crop "$part" -fill black +opaque '#3399FF' -fill white -opaque '#3399FF' \
    -bordercolor black -border 1 -format '%@' info: 2>/dev/null |
    awk -F'[x+]' -v part="$part" 'BEGIN {split(part, p, "[x+]")} $1 > 100 {print "50x50+" p[3] + $3 + 4 "+" p[4] + $4 + 4}'
}
# switch_place NAME: "X Y" of the view switch on the screen, 150 pixels right of the add button's
# green cross in the colour information's button row (whose height follows the vector
# information a page of vectors docks below it); the window opens in the view it was left in.
switch_place() {
  local part
  part=$(in_frame 24x480+668+100)
  convert "$out/$1.png" -crop "$part" -fill black +opaque '#1E963C' -fill white -opaque '#1E963C' \
    -bordercolor black -border 1 -format '%@' info: 2>/dev/null |
    awk -F'[x+]' -v part="$part" 'BEGIN {split(part, p, "[x+]")} $1 > 4 && $1 < 20 {
      print p[3] + $3 - 1 + int($1 / 2) + 150, p[4] + $4 - 1 + int($2 / 2)}'
}
for design in page_pdf screens_tif picture_png; do
  file=$(find "$home/importer" "$pictures" -name "$design.ziz" | head -n 1)
  [ -n "$file" ] || fail "the import made no $design.ziz"
  start_program_on "$file"
  # The view's first repeat of the design, in the maximised design window (its view from 17,95 of
  # the main window), below the last rows of the repeat above it that a page's view shows: each
  # square once.
  view_crop=$(in_frame 598x392+18+101)
  # The design window takes the keys (a page's vector information window opens beside it).
  xdotool mousemove 400 110 click 1
  await_input_handled
  open_colour_information
  settle
  shot "$design"
  thumbnail_crop=$(thumbnail "$design")
  if [ -z "$thumbnail_crop" ]; then
    read -r x y < <(switch_place "$design") || fail "$design: no add button among the colour information's"
    screen_places= xdotool mousemove "$x" "$y" click 1
    settle
    shot "$design"
    thumbnail_crop=$(thumbnail "$design")
  fi
  [ -n "$thumbnail_crop" ] || fail "$design: the view switch showed no colorway row"
  convert "$out/$design.png" -crop "$thumbnail_crop" +repage "$out/$design-thumbnail.png"
  vr=$(box "$design" "$view_crop" red) vc=$(box "$design" "$view_crop" cyan)
  tr=$(box "$design" "$thumbnail_crop" red) tc=$(box "$design" "$thumbnail_crop" cyan)
  echo "$design: the view's red $vr, cyan $vc; the thumbnail's red $tr, cyan $tc"
  [ -n "$vr" ] && [ -n "$vc" ] && arranged "$vr" "$vc" || fail "$design: the view does not show the two squares"
  [ -n "$tr" ] && [ -n "$tc" ] || fail "$design: the colorway thumbnail does not show both squares"
  arranged "$tr" "$tc" || fail "$design: the colorway thumbnail shows the squares otherwise than the view"
  stop
done
echo "the colorway thumbnails of a PDF page, a CMYK TIFF and a PNG show the design as the view does"
