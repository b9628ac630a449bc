#!/usr/bin/env bash
# The help of the real program on a virtual X display: F1 in the main window and in the
# Customise tool window, Help > Help topics and Help > Index, Shift+F1 and a click on the
# status bar. The pages open through the desktop's opener, here an xdg-open of the test that
# writes down what it was given; the help page stands in the program's folder ("bin" holds no
# "Bin", so the help folder is the program's own) for the test's time.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/xvfb_session.sh"

page="$(dirname "$(readlink -f "$program")")/Weftorane.html"
made_page=
[ -e "$page" ] || { echo "<html><body>Help</body></html>" >"$page" && made_page=1; }
add_exit_step '[ -n "$made_page" ] && rm -f "$page"'

mkdir -p "$home/opener"
cat >"$home/opener/xdg-open" <<OPENER
#!/bin/sh
echo "\$@" >>"$out/opened"
OPENER
chmod +x "$home/opener/xdg-open"
export PATH="$home/opener:$PATH"
rm -f "$out/opened"
# Waits up to 5 s for line $1 of what opened to be $2.
opened() {
  for _ in $(seq 1 50); do
    [ "$(sed -n "$1p" "$out/opened" 2>/dev/null)" = "file://$page$2" ] && return 0
    sleep 0.1
  done
  echo "opened so far:"; cat "$out/opened" 2>/dev/null
  return 1
}

fresh_settings
"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
frame=
answer_until frame_alone || fail "the main window was not shown"
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
await_still

xdotool key F1
opened 1 "#1500" || fail "F1 in the main window opened no help of context 1500"
xdotool mousemove 4 34 click 3; await_still
xdotool key c; await_still
dialog=$(await_window "^Customise$") || fail "Customise did not open"
xdotool windowactivate --sync "$dialog" 2>/dev/null; xdotool windowfocus --sync "$dialog"; await_still
xdotool key F1
opened 2 "#1510" || fail "F1 in the Customise window opened no help of context 1510"
xdotool key Escape; await_still
xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"; await_still

menu 273 h || fail "the Help menu did not open"
opened 3 "" || fail "Help > Help topics opened not the help file"
xdotool mousemove --window "$frame" 273 8 click 1; await_still
import -window root "$out/help-menu.png"
xdotool key i; await_still
opened 4 "#index" || fail "Help > Index opened not the index"

xdotool key shift+F1; await_still
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove $((X + 300)) $((Y + HEIGHT - 8)) click 1; await_still
opened 5 "#1520" || fail "Shift+F1 and a click on the status bar opened no help of context 1520"
import -window root "$out/after-help.png"

menu 20 x || fail "the File menu did not open"
program_ended || fail "the program did not end"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
echo "help opened: $(tr '\n' ' ' <"$out/opened")"
