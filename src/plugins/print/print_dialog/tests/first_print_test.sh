#!/usr/bin/env bash
# A new user's first print on a virtual X display: a fresh home and settings, no print server
# (CUPS_SERVER points at a closed port), a design opened and File > Print. The first printer,
# "Print to Tiff RGB", prints the page at once (it had no paper size, so the dialog opened in
# the design mode with Start greyed and nothing said why): an A4 page at 300 dpi as a TIFF in
# the file printers' folder, and no dialog left.
# Skips (77) without Xvfb, xdotool, ImageMagick or netpbm.
# Arguments: the program, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/virtual_display.sh"
begin_session import identify convert ppmpat pamtotiff
# No scheduler answers: libcups is refused at once, as on a machine without CUPS.
export CUPS_SERVER=127.0.0.1:9
use_plugins "$plugins" import tollimar sorlett
make_madras_design
touch "$home/before-print"

"$program" "$design" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
await_still
open_menu 15 p || fail "the File menu did not open"
# The page goes to the file printers' folder; the design's own picture is not it.
page() { find "$home" -name '*.tif' -newer "$home/before-print" -not -path "$home/pictures/*" | head -n 1 | grep .; }
await_for 120 "File > Print made no page" page
tiff=$(page)
await_for 30 "the page's TIFF was not finished" test ! -e "$tiff.part"
await_still
import -window root "$out/printed.png" 2>/dev/null
xdotool search --onlyvisible --name "^Print$" >/dev/null 2>&1 && fail "File > Print left the print dialog open"
# A4 at the settings' 300 dpi: 210 x 297 mm.
read -r width height <<<"$(identify -format '%w %h\n' "$tiff" 2>/dev/null | head -n 1)"
[ "${width:-0}" -eq 2480 ] && [ "${height:-0}" -ge 3507 ] && [ "${height:-0}" -le 3508 ] ||
  fail "the page is ${width:-?} x ${height:-?} pixels, not A4 at 300 dpi (2480 x 3507)"
convert "$tiff" -resize 20% "$out/page.png" 2>/dev/null
echo "done"
