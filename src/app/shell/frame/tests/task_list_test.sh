#!/usr/bin/env bash
# The task list from the status bar during a print, in the real program on a virtual X display
# with a CUPS scheduler of the test's own: a large design printed with File > Print (the print
# job runs in the background); while it runs, pane 0 shows the task animation, and a click on it
# shows the task list window ("Tasks", 21021). Hidden with Escape, the next click shows it
# again, and there is one such window. Screenshots in $out.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or CUPS.
# Arguments: the program, the scheduler, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 scheduler=$2 plugins=$(cd "$3" && pwd) out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/virtual_display.sh"
begin_session import ppmpat pamtotiff
start_scheduler "$scheduler"
use_plugins "$plugins" import tollimar sorlett

fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  cp "$(program_log)" "$out/program.log" 2>/dev/null
  tail -20 "$out/program.out"
  exit 1
}
# A design large enough that its print runs for many seconds.
pictures="$home/pictures" && mkdir -p "$pictures"
(cd "$pictures" && ppmpat -randomseed=7 -madras 3200 2400 >p.ppm && pamtotiff -truecolor p.ppm >p.tif 2>/dev/null) ||
  fail "the picture could not be made"
"$program" -c "$pictures/p.tif" >"$out/convert.out" 2>&1 || fail "the design could not be made"
design="$pictures/p_tif.ziz"

"$program" "$design" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
await_still
eval "$(xdotool getwindowgeometry --shell "$frame")"
# Pane 0 is the status bar's first, at its left end.
click_pane0() { xdotool mousemove --window "$frame" 12 $((HEIGHT - 10)) sleep 0.1 click 1; }
shown_tasks() { xdotool search --onlyvisible --name "^Tasks$" 2>/dev/null | head -n 1; }
printed() { [ -s "$queue_out/page.pdf" ]; }

# File > Print in a design window prints at once, without the dialog.
rm -f "$queue_out"/page.pdf
started=$SECONDS
xdotool windowfocus --sync "$frame"
xdotool key alt+f
await_input_handled
xdotool key p
# Until the task list shows: the animation comes with the job's progress.
tasks=
for _ in $(seq 1 100); do
  click_pane0
  await_input_handled
  tasks=$(shown_tasks) && [ -n "$tasks" ] && break
  printed && fail "the print ended before the task list showed"
  sleep 0.2
done
[ -n "$tasks" ] || fail "a click on pane 0 showed no task list"
import -window root "$out/tasks.png" 2>/dev/null
printed && fail "the print ended before the task list could be hidden (make the design larger)"
# Hidden with Escape, it shows again at the next click, one window still (the toolkit may give
# it another native window).
xdotool windowfocus --sync "$tasks"
xdotool key Escape
await_input_handled
[ -z "$(shown_tasks)" ] || fail "Escape left the task list shown"
printed && fail "the print ended before the second click (make the design larger)"
click_pane0
await_input_handled
[ -n "$(shown_tasks)" ] || fail "the second click showed no task list"
[ "$(xdotool search --name "^Tasks$" 2>/dev/null | wc -l)" = 1 ] || fail "there is more than one task list"
import -window root "$out/tasks-again.png" 2>/dev/null
printed && echo "note: the print ended during the test"
poll 120 printed || fail "the queue got no PDF"
echo "the print took $((SECONDS - started)) s"
echo "done"
