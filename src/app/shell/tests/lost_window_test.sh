#!/usr/bin/env bash
# The shell's menus and windows in the real program on a virtual X display, driven by xdotool:
# a design opened and closed is the File menu's first recent file and opens again from there;
# the printer calibration's modal window destroyed under the program (as a forced close does)
# gives the menus and keys back: the File menu opens at once and Alt+F opens it, not the gone
# window's; File > Exit then asks about the changed new design, and the program ends with
# its last window. Screenshots of the File menu in $out.
# Arguments: the program, the design maker, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 out=$3
source "$(dirname "$0")/xvfb_session.sh"
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/a.ziz" >/dev/null 2>&1 || fail "the design could not be made"

start_fresh
# The design window is a window inside the main one: its title bar covers the MDI area's grey
# (9F9F9F) at (100, 91) of the main window's inside while it shows.
mdi_grey() {
  import -window root "$out/probe.png" 2>/dev/null || return 1
  [ "$(convert "$out/probe.png" -crop "$(in_frame 1x1+100+91)" -format '%[hex:u.p{0,0}]' info:- 2>/dev/null)" = 9F9F9F ]
}
design_window() { ! mdi_grey; }
await_true() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }

# Opened, then closed: the design is the first recent file, and its entry opens it again.
open_file "$designs/a.ziz" || fail "no open dialog"
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
await_true grep -q "Recent%20File%20List\\\\File1=$designs/a.ziz" "$ini" || { fail "the recent-file list in $ini does not hold a.ziz"; }
await_true design_window || fail "a.ziz did not open"
xdotool windowfocus --sync "$frame"
menu 20 c || fail "the File menu did not open for Close"
answer_until mdi_grey || fail "the design window did not close"
xdotool windowfocus --sync "$frame"
xdotool mousemove --window "$frame" 20 8 click 1
sleep 0.8
import -window root "$out/recent-file.png"
xdotool key 1
await_true design_window || fail "the recent-file entry did not open a.ziz"

# The printer calibration's window destroyed under its modal loop.
menu 20 b || fail "the File menu did not open for the printer calibration"
calibration=$(window_named "^Printer calibration") || fail "no printer calibration window"
xdotool windowclose "$calibration" 2>/dev/null
await_true grep -q "was destroyed outside the program" "$log" || fail "the lost window was not noticed"
# Closed as its close box closes it: an untouched new calibration has nothing to save, so it
# closes without a question.
calibration_gone() { ! xdotool search --onlyvisible --name "^Printer calibration" >/dev/null 2>&1; }
await_true calibration_gone || fail "the lost calibration window stayed"
small_window() { question=$(windows | awk '$2 <= 800 {print $1}' | head -n 1); [ -n "$question" ]; }
question_gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$question"; }
! small_window || fail "the untouched calibration's close asked a question"
xdotool windowfocus --sync "$frame"
menu 20 n || fail "the File menu did not open after the lost window"  # File > New
new_dialog=$(await_window "^New design$") || fail "File > New showed no dialog"
xdotool windowfocus --sync "$new_dialog"
xdotool key Return
new_gone() { ! xdotool search --onlyvisible --name "^New design$" >/dev/null 2>&1; }
await_true new_gone || fail "the new-file dialog stayed"
# Alt+F is the main window's File menu again.
xdotool windowfocus --sync "$frame"
menu_open() { [ "$(program_windows | wc -l)" -ge 2 ]; }
menu_closed() { [ "$(program_windows | wc -l)" -eq 1 ]; }
xdotool key alt+f
await_true menu_open || fail "Alt+F opened no menu"
import -window root "$out/file-menu-back.png"
xdotool key Escape
await_true menu_closed || fail "the File menu stayed open"

# Exit asks about each changed design (No: not saved), and the program ends with its window.
menu 20 x || fail "the File menu did not open for Exit"
asked=0
for _ in 1 2 3 4; do
  await_true small_window || break
  [ "$asked" -eq 0 ] && import -window root "$out/exit-question.png"
  asked=$((asked + 1))
  xdotool windowfocus --sync "$question" 2>/dev/null
  xdotool key alt+n
  await_true question_gone
  kill -0 "$veyra_pid" 2>/dev/null || break
done
[ "$asked" -ge 1 ] || fail "Exit did not ask about the changed designs"
[ -z "$veyra_pid" ] || program_ended || fail "the program did not end after its last window"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
echo ok
