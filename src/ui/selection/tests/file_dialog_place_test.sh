#!/usr/bin/env bash
# The real program on a virtual X display under a window manager that frames its windows
# (openbox): the Open dialog opened four times comes back where it was, not a title bar
# higher each time, and once moved it comes back where it was left. Skips (77) without
# Xvfb, xdotool, ImageMagick, openbox or fonts.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"

# The dialog's inside: X Y WIDTH HEIGHT.
place_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }
# Opens the dialog from the main window and echoes its place.
open_dialog() {
  xdotool windowactivate --sync "$frame" 2>/dev/null
  keys ctrl+o
  dialog=$(window_named "^Open$") || fail "Ctrl+O showed no open dialog"
  await_still
  place_of "$dialog"
}
close_dialog() {
  keys Escape
  await_no_window "^Open$" "Escape did not close the open dialog"
}

start_fresh
first=$(open_dialog) && close_dialog
for i in 2 3 4; do
  again=$(open_dialog) && close_dialog
  echo "opening $i: $again (first $first)"
  [ "$again" = "$first" ] || fail "opening $i placed the dialog at $again, not at $first"
done
# Moved, it comes back where it was left.
open_dialog >/dev/null
xdotool windowmove "$dialog" 300 200 && await_still
left=$(place_of "$dialog")
close_dialog
again=$(open_dialog)
import -window root "$out/reopened.png"
close_dialog
echo "moved to $left, opened again at $again"
[ "$again" = "$left" ] || fail "the moved dialog came back at $again, not at $left"
echo "ok"
exit 0
