#!/usr/bin/env bash
# A user's changes in the setup sheet of the real program on a virtual X display, with the
# mouse and keys: on the general page Stippled lines, then a White cursor (the line style falls
# back to Normal), inch units with 3 decimals, Apply: the user's registry.ini holds them; the
# cursor's own colour and the joining colour dragged onto the line colour field, Apply; edits then Cancel leave the file as it was;
# the colour page's ΔE 3.5 typed, OK hides the sheet and a new opening shows 3.5; a confirmation
# unticked and applied; the directory page's folder button opens a folder dialog, a folder chosen
# there is stored with its "/"; the system page's slider moved and applied tells message 29.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/xvfb_session.sh"
py=python3 && [ -x /usr/bin/python3 ] && py=/usr/bin/python3
start_fresh
source "$(dirname "$0")/setup_settings.sh"
sheets() { xdotool search --onlyvisible --name "^Setup$" 2>/dev/null | wc -l; }
sheet_shown() { [ "$(sheets)" -ge 1 ]; }
sheet_hidden() { [ "$(sheets)" -eq 0 ]; }
# Waits for the sheet to be hidden.
hidden() { poll 30 sheet_hidden; }
open_setup() {
  xdotool windowfocus --sync "$frame"
  keys alt+e Up Return
  poll 30 sheet_shown || return 1
  sheet=$(xdotool search --onlyvisible --name "^Setup$" | head -n 1)
  focus_window "$sheet" || fail "the sheet did not take the keyboard"
  await_still
}
# Places are the sheet's (its inside), wherever the window manager put it; $2 of window $1.
at_in() { xdotool mousemove --window "$1" "$2" "$3"; await_input_handled; }
click() { at_in "$sheet" "$1" "$2" && xdotool click 1; await_input_handled; }
# drag_in WINDOW X1 Y1 X2 Y2: the left button pressed at X1 Y1 of WINDOW, moved there in steps
# the program handles one by one, and released.
drag_in() {
  await_still
  at_in "$1" "$2" "$3"
  xdotool mousedown 1; await_input_handled
  for step in 1 2 3 4 5 6; do at_in "$1" $(($2 + ($4 - $2) * step / 6)) $(($3 + ($5 - $3) * step / 6)); done
  xdotool mouseup 1
  await_still
}
# Picks entry $3 (from 0) of the combo at ($1, $2) in its opened list.
choose() {
  with_popup click "$1" "$2"
  await_still
  xdotool key Home
  for _ in $(seq 1 "$3"); do xdotool key Down; done
  xdotool key Return
  await_still
}
apply() { click 601 419; }
typed() { click "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 40 "$3"; xdotool key Tab; await_input_handled; }

open_setup || fail "Edit > Setup… showed no setup sheet"
choose 516 188 1          # line style: Stippled
choose 516 156 1          # cursor colour: White, and the line style falls back
choose 213 60 1           # units: Inch
choose 516 60 1           # unit: inch
typed 213 92 3            # decimals
import -window root "$out/general-edited.png"
apply
stored 'Cursor Color' 1 || fail "the white cursor was not stored ($(setting 'Cursor Color'))"
stored 'Line Style' 0 || fail "the line style did not fall back to Normal ($(setting 'Line Style'))"
stored 'After Comma' 3 || fail "3 decimals were not stored ($(setting 'After Comma'))"
stored 'Unit mode' 1 || fail "inch units were not stored ($(setting 'Unit mode'))"
# The line colour field takes colours while the cursor has a colour of its own.
choose 516 156 2
choose 213 220 3          # joining: its own colour, so that its field can be dragged from
drag_in "$sheet" 516 220 213 188
import -window root "$out/general-line-colour.png"
apply
stored 'Cursor Color' 2 || fail "the cursor's own colour was not stored ($(setting 'Cursor Color'))"
stored 'Line Color' "$(setting 'Joining Color')" ||
  fail "the dragged joining colour $(setting 'Joining Color') is not the line colour $(setting 'Line Color')"
before=$(md5sum <"$ini")
typed 213 92 4
choose 516 156 0
click 515 419             # Cancel
hidden || fail "Cancel left the sheet open"
[ "$(md5sum <"$ini")" = "$before" ] || fail "Cancel after edits changed the settings"

open_setup || fail "the sheet did not open again"
click 183 24              # Colour
typed 400 137 3.5
click 429 419             # OK
hidden || fail "OK left the sheet open"
stored 'Delta E for display Gamut info' 3.5 ||
  fail "the colour page's tolerance was not stored ($(setting 'Delta E for display Gamut info'))"
open_setup || fail "the sheet did not open a third time"
click 183 24
import -window root "$out/colour-reopened.png"
click 265 24              # Confirmation
click 32 99               # the third row, "Preview"
apply
stored 'Configuration Status' '*0*' || fail "the unticked confirmation was not stored"
status=$(setting 'Configuration Status')
[ "$(tr -cd 0 <<<"$status" | wc -c)" = 1 ] || fail "one unticked confirmation is not stored alone ($status)"
click 356 24              # Directory
before=$(program_window_ids)
click 590 62              # the data folder's button
dialog=$(focus_new "$before") || fail "the folder button opened no folder dialog"
await_still
import -window root "$out/directory-dialog.png"
# Into the designs folder below the data folder, chosen: the field shows it with its "/".
at_in "$dialog" 152 70 && xdotool click --repeat 2 --delay 80 1
await_still
at_in "$dialog" 572 358 && xdotool click 1
await_gone "$dialog"
await_still
apply
stored 'Data Dir' '*/Weftorane/Pattern/' || fail "the chosen folder was not stored with its / ($(setting 'Data Dir'))"
click 117 24              # System
# This computer's name and its first address as the resolver gives them.
await_still
import -window root "$out/system-page.png"
drag_in "$sheet" 186 214 375 214
before=$(program_window_ids)
apply
message=$(focus_new "$before") || fail "the moved memory slider's Apply told no message"
await_still
import -window root "$out/system-applied.png"  # information 29, looked at
answer_window "$message" Return || fail "the message was not answered"
echo "ok"
