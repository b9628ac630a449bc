#!/usr/bin/env bash
# An abort as a designer meets it, on a virtual X display with a CUPS scheduler of the test's
# own: the print dialog maximised on a large design, Start to the PDF queue, and Abort in the
# progress row while the job runs. The bar stops, the row says "Printing aborted" once the
# job has ended (the real job's end begins a progress of its own, which took the abort back
# and ran the bar to 100 %), and the queue gets nothing. The row is compared with its reference.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or CUPS.
# Arguments: the program, the scheduler, the plug-in folder, the references, a folder for
# screenshots.
set -uo pipefail
program=$1 scheduler=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/virtual_display.sh"
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }
begin_session import compare convert ppmpat pamtotiff
start_scheduler "$scheduler"
use_plugins "$plugins" import tollimar sorlett

# A madras check of 3000 x 3000: its print at 1200 dpi runs for seconds.
make_madras_design 3000 3000

"$program" "$design" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
await_still
# The main tool bar's print button, then the dialog's Preview: the dialog maximised.
xdotool mousemove --window "$frame" 257 34 click 1
dialog=$(await_window "^Print$") || fail "the print dialog was not shown"
await_still
click_window "^Print$" 40 14
await_still
eval "$(xdotool getwindowgeometry --shell "$dialog")"
row="${WIDTH}x30+${X}+$((Y + HEIGHT - 30))"
rm -f "$queue_out/page.pdf"
# Start: the progress row comes up while the job runs; Abort in it.
mark_screen "$row"
click_window "^Print$" 382 14
await_for 30 "no progress row came up" screen_changed
# Abort once the bar has moved on (a job aborted between two updates of its bar).
mark_screen "$row"
await_for 30 "the bar did not move" screen_changed
xdotool mousemove --window "$dialog" 629 $((HEIGHT - 18)) click 1
await_input_handled "$dialog"
# The job ends at its next band: the bar and Abort go, and the row's text says the print was
# aborted (its reference); it stays so.
[ -f "$references/aborted-row.png" ] || fail "no reference aborted-row"
# The window manager lays the maximised dialog out a pixel to one side or the other, and up or
# down, from run to run (its border drawn or not): the row less a margin of two pixels is
# compared at its place and one pixel off it each way.
convert "$references/aborted-row.png" -crop "$((WIDTH - 4))x26+2+2" +repage "$out/aborted-row-reference.png"
differing=none
row_told() {
  local dx dy d
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/after.png" 2>/dev/null
  for dy in 0 -1 1; do
    for dx in 0 -1 1; do
      convert "$out/after.png" -crop "$((WIDTH - 4))x26+$((X + 2 + dx))+$((Y + HEIGHT - 28 + dy))" +repage \
        "$out/aborted-row.png"
      d=$(compare -metric AE -fuzz 12% "$out/aborted-row-reference.png" "$out/aborted-row.png" null: 2>&1)
      [ "$differing" = none ] || [ "${d%%.*}" -lt "${differing%%.*}" ] 2>/dev/null && differing=$d
      [ "${d%%.*}" -le 100 ] 2>/dev/null && return 0
    done
  done
  return 1
}
await_for 60 "the row did not say that the print was aborted" row_told
await_still
row_told || fail "the row after the abort differs from its reference in $differing pixels"
[ -e "$queue_out/page.pdf" ] && fail "the aborted print reached the queue"
echo "done"
