#!/usr/bin/env bash
# A designer's print on a virtual X display with a CUPS scheduler of the test's own, driven by
# clicks and keys: the main tool bar's print button opens the print dialog restored over the
# design window (on the PDF queue, fit to page); the dialog's Preview maximises it and its zoom
# combo takes a typed zoom; the design mode and a scale of 50; back to fit to page, the ICC
# profile off, and Start: the queue gets a PDF of one page that matches the preview's page.
# Escape closes the dialog, and the tool bar's button opens it again. Screenshots are compared
# with the references after each step.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm, poppler's tools, numpy or CUPS.
# Arguments: the program, the scheduler, the plug-in folder, the references, a folder for
# screenshots.
set -uo pipefail
program=$1 scheduler=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/virtual_display.sh"
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
"$py" -c 'import numpy' 2>/dev/null || { echo "skipped: python3-numpy is not installed"; exit 77; }
begin_session import compare convert ppmpat pamtotiff pngtopnm pdfinfo pdftoppm
start_scheduler "$scheduler"

use_plugins "$plugins" import tollimar sorlett
make_madras_design

log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  cp "$log" "$out/program.log" 2>/dev/null
  tail -20 "$out/program.out"
  exit 1
}
# shot NAME: the dialog's window as NAME.png, compared with its reference.
shot() {
  await_still
  import -window "$dialog" "$out/$1.png" 2>/dev/null || fail "no screenshot $1"
  [ -f "$references/$1.png" ] || { echo "no reference $1 (new: $out/$1.png)"; return 0; }
  local differing
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  # VEYRA_WRITE_REFERENCES=1 writes a differing reference anew, the old one kept for the review.
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && ! [ "${differing%%.*}" -le 600 ] 2>/dev/null; then
    cp "$references/$1.png" "$out/$1-old.png" && cp "$out/$1.png" "$references/$1.png"
    echo "$1: written anew ($differing pixels differed)"
    return 0
  fi
  [ "${differing%%.*}" -le 600 ] 2>/dev/null || fail "$1 differs from its reference in $differing pixels"
}
# at X Y: a click at (X, Y) of the dialog.
at() { xdotool mousemove --window "$dialog" "$1" "$2" sleep 0.2 click 1 sleep 0.5; }

"$program" "$design" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
await_still
# The main tool bar's first print button (32912): the dialog, restored.
xdotool mousemove --window "$frame" 257 34 sleep 0.2 click 1
dialog=$(window_named "^Print$") || fail "the print dialog was not shown"
shot restored
# The dialog's tool bar: Preview maximises it, and the zoom combo takes a typed zoom.
at 40 14
shot maximised
at 270 14
xdotool key ctrl+a type --delay 30 "6"
xdotool key Return
shot zoom-6
# The design mode (Up in the mode box), a scale of 50.
at 160 327
xdotool key Up Return
shot mode-design
at 240 414
xdotool key ctrl+a type --delay 30 "50"
xdotool key Return
shot scale-50
# Back to fit to page, and Start: the queue gets one page of the printout.
at 160 327
xdotool key Down Return
shot mode-fit
# Without the queue's ICC profile (the shipped CMYK one does not suit an RGB queue).
at 21 257
rm -f "$queue_out"/page.pdf
at 382 14
for _ in $(seq 1 300); do [ -s "$queue_out/page.pdf" ] && break; sleep 0.2; done
[ -s "$queue_out/page.pdf" ] || fail "the queue got no PDF"
await_still
pages=$(pdfinfo "$queue_out/page.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "the PDF has ${pages:-no} pages, not 1"
shot printed
# The paper against the preview's page at its zoom (6 % of 1200 dpi: 72 dpi): the best place
# of the page near the preview's first cell (right of the settings column), where the pixels differ by under 10 levels on
# average.
pdftoppm -r 72 "$queue_out/page.pdf" "$out/paper"
pngtopnm "$out/printed.png" >"$out/printed.ppm" 2>/dev/null
"$py" - "$out/printed.ppm" "$out/paper-1.ppm" <<'PY' || fail "the printed page does not match the preview"
import sys
import numpy as np
def ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    return np.frombuffer(data[pos + 1:pos + 1 + w * h * 3], dtype=np.uint8).reshape(h, w, 3).astype(np.int32)
shot = ppm(sys.argv[1])
paper = ppm(sys.argv[2])
best = None
for dy in range(30, 70):
    for dx in range(400, 560):
        h = min(paper.shape[0], shot.shape[0] - dy - 30)
        w = min(paper.shape[1], shot.shape[1] - dx - 30)
        if h < 200 or w < 200:
            continue
        d = np.abs(shot[dy:dy + h:3, dx:dx + w:3] - paper[0:h:3, 0:w:3]).mean()
        if best is None or d < best[0]:
            best = (d, dx, dy)
print("paper at", best[1], best[2], "differs by", round(best[0], 2))
sys.exit(0 if best[0] < 10 else 1)
PY
# Close hides the dialog.
xdotool key Escape
await_still
xdotool search --onlyvisible --name "^Print$" >/dev/null 2>&1 && fail "Close left the dialog shown"
# After the print and the close, the main tool bar's print button opens the dialog again (it
# stayed greyed until some other command ran).
xdotool mousemove --window "$frame" 257 34 sleep 0.2 click 1
dialog=$(await_window "^Print$") || fail "the main tool bar's print button did not open the dialog again"
xdotool key Escape
await_still
echo "done"
