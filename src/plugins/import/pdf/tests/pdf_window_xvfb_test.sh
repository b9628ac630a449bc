#!/usr/bin/env bash
# A designer's File Open of PDF pages in the real program on a virtual X display, driven by
# keys and clicks: the page (process colours, a spot colour and a stroked line) becomes a design
# whose window shows the page's paths on their screens, against its reference; two pages Qt's
# PDF writer wrote (text over a gradient, a clipped disc; a star beside a picture on the second
# page) become one design of both pages, the first on top, the picture in the design's picture,
# against its reference; a page without paths is refused in a message naming the file and the
# cause, and the program goes on.
# Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the plug-in folder, the reference folder, the page, a folder for
# screenshots, the program that writes the Qt pages; with PDF_XVFB_RECORD=1 the screenshots
# become the references.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) references=$3 page=$4 out=$5 maker=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
if [ "${PDF_XVFB_RECORD:-0}" = 1 ]; then
  shot() {
    await_still
    import -window root "$out/$1-full.png"
    convert "$out/$1-full.png" -crop 920x505+0+50 +repage "$references/$1.png"
    echo "recorded $1"
  }
fi
for p in import tollimar pdfimport shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
pages="$home/pages" && mkdir -p "$pages"
cp "$page" "$pages/plates.pdf"
QT_QPA_PLATFORM=offscreen "$maker" "$pages" >/dev/null 2>&1 || fail "the Qt pages were not written"
printf '%s\n' '%PDF-1.4' '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj' \
  '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj' \
  '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj' \
  'trailer << /Root 1 0 R >>' '%%EOF' >"$pages/empty.pdf"

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
# File Open of the pages $1.pdf: their design $1_pdf.ziz is written and the dialog has gone.
open_pages() {
  open_file "$pages/$1.pdf" || fail "no open dialog for $1.pdf"
  for try in $(seq 1 60); do
    [ "$try" = 1 ] || sleep 0.5
    [ -f "$pages/$1_pdf.ziz" ] && [ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)" ] && break
  done
  [ -f "$pages/$1_pdf.ziz" ] || fail "no design after opening $1.pdf"
  await_still
}

open_pages plates
menu 178 h  # alone on the workspace, tiled; the zoom mode "Repeat" shows the whole page
await_still
shot pdf-page

open_pages sampler
# Tiled below the first, the design keeps the zoom its first size (the whole workspace) gave
# it. Once the view has taken its tiled size (a moment after the window: the zoom box then
# shows the repeats that fit), the bar's One repeat (35020) fits the whole page into it again.
zoom_box=$(in_frame 70x20+272+54) # a place of the main window
mark_screen "$zoom_box"
menu 178 h
await_change 30 "the zoom box did not follow the tiled window"
mark_screen "$zoom_box"
at 233 63 && xdotool click 1
await_change 30 "One repeat changed nothing in the zoom box"
settle
shot pdf-pages

open_file "$pages/empty.pdf" || fail "no open dialog for the empty page"
refusal=
for try in $(seq 1 40); do
  [ "$try" = 1 ] || sleep 0.5
  refusal=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
  [ -n "$refusal" ] && [ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)" ] && break
done
[ -n "$refusal" ] || fail "the page without paths was not refused in a message"
import -window root "$out/pdf-refused.png"
xdotool windowfocus --sync "$refusal" 2>/dev/null
xdotool key Return
# The status bar's busy sign still turns after the refusal, so the screen is not waited to rest.
await_input_handled
[ ! -f "$pages/empty_pdf.ziz" ] || fail "a design was left of the refused page"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended after the refusal"
grep -q "empty.pdf: its pages hold no vector path" "$XDG_CACHE_HOME"/*/*.log ||
  fail "the log does not name the refused file and the cause"
echo "ok"
