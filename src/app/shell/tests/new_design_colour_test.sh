#!/usr/bin/env bash
# File New's colour in the real program on a virtual X display, driven by the mouse: the
# colour button of the new-file dialog opens the colour dialog, a red typed there comes back
# on the button, and the new picture design the dialog makes shows red in its view; a second
# new design with the colour and the name left alone shows white, under a name of its own
# while the first is not saved yet. Skips (77) without Xvfb, xdotool or
# ImageMagick. Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/xvfb_session.sh"

# The colour of the screen's pixel at $1, $2 of screenshot $3, as "#RRGGBB".
pixel() { convert "$out/$3.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6 | sed 's/^/#/'; }
# Opens File New and waits for its dialog; its id in $dialog, its place in $DX, $DY.
new_dialog() {
  xdotool windowfocus --sync "$frame" && xdotool key ctrl+n
  dialog=$(window_named "^New design$") || fail "File New showed no dialog"
  await_still
  eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
}
# Takes the dialog with OK (Return) and waits until the new design shows.
accept_dialog() {
  xdotool windowfocus --sync "$dialog" && xdotool key Return
  await_gone "$dialog" 30 "the new-file dialog stayed"
  await_still
}

start_fresh declined

new_dialog
import -window root "$out/dialog.png"
# The colour button closes the row of "With colour", at the dialog's right edge.
xdotool mousemove --sync $((DX + DWIDTH - 30)) $((DY + 220)) click 1
colours=$(window_named "^Colour of the new design$") || fail "the colour button opened no colour dialog"
await_still
xdotool windowfocus --sync "$colours" && xdotool key alt+h ctrl+a && xdotool type --delay 20 "#ff0000"
xdotool key Return
await_gone "$colours" 30 "the colour dialog stayed"
await_still
import -window root "$out/dialog-red.png"
[ "$(pixel $((DX + DWIDTH - 30)) $((DY + 220)) dialog-red)" = "#FF0000" ] ||
  fail "the colour button does not show the red chosen (see $out/dialog-red.png)"
accept_dialog
import -window root "$out/design-red.png"
[ "$(pixel 120 200 design-red)" = "#FF0000" ] || fail "the new design's view is not red (see $out/design-red.png)"

# The default name again: the first design, not saved yet, holds Design.ziz's work files, so
# the second is Design1 and opens without a message.
new_dialog
accept_dialog
work_file() { [ -n "$(find "$home" -name "$1" 2>/dev/null)" ]; }
work_file Design.ziz.tmp && work_file Design1.ziz.tmp || fail "the two new designs have no work files of their own"
message=$(windows | awk '$2 <= 800 {print $1}' | head -n 1)
[ -z "$message" ] || fail "the second new design of the default name showed a message (see $out/failure.png)"
import -window root "$out/design-white.png"
# The work area puts the second window beside the first.
[ "$(pixel 345 200 design-white)" = "#FFFFFF" ] || fail "the second new design's view is not white (see $out/design-white.png)"
echo ok
