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
# Waits up to 5 s for the sheet to be hidden.
hidden() { for _ in $(seq 1 25); do [ "$(sheets)" -eq 0 ] && return 0; sleep 0.2; done; return 1; }
open_setup() {
  xdotool windowfocus --sync "$frame"
  keys alt+e Up Return
  for _ in $(seq 1 30); do [ "$(sheets)" -ge 1 ] && break; sleep 0.2; done
  [ "$(sheets)" -ge 1 ] || return 1
  sheet=$(xdotool search --onlyvisible --name "^Setup$" | head -n 1)
  xdotool windowactivate --sync "$sheet" 2>/dev/null || xdotool windowfocus --sync "$sheet"
  await_still
}
click() { xdotool mousemove "$1" "$2" click 1; await_input_handled; }
# Picks entry $3 (from 0) of the combo at ($1, $2) in its opened list.
choose() {
  with_popup click "$1" "$2"
  await_still
  xdotool key Home
  for _ in $(seq 1 "$3"); do xdotool key Down; done
  xdotool key Return
  await_still
}
apply() { click 726 446; await_input_handled; }
typed() { click "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 40 "$3"; xdotool key Tab; await_input_handled; }

open_setup || fail "Edit > Setup… showed no setup sheet"
choose 641 215 1          # line style: Stippled
choose 641 183 1          # cursor colour: White, and the line style falls back
choose 338 87 1           # units: Inch
choose 641 87 1           # unit: inch
typed 338 119 3           # decimals
import -window root "$out/general-edited.png"
apply
stored 'Cursor Color' 1 || fail "the white cursor was not stored ($(setting 'Cursor Color'))"
stored 'Line Style' 0 || fail "the line style did not fall back to Normal ($(setting 'Line Style'))"
stored 'After Comma' 3 || fail "3 decimals were not stored ($(setting 'After Comma'))"
stored 'Unit mode' 1 || fail "inch units were not stored ($(setting 'Unit mode'))"
# The line colour field takes colours while the cursor has a colour of its own.
choose 641 183 2
choose 338 247 3          # joining: its own colour, so that its field can be dragged from
xdotool mousemove 641 247 sleep 0.3 mousedown 1 sleep 0.1
for step in 1 2 3 4 5 6; do xdotool mousemove $((641 + (338 - 641) * step / 6)) $((247 + (215 - 247) * step / 6)) sleep 0.2; done
xdotool sleep 0.2 mouseup 1 sleep 0.6
import -window root "$out/general-line-colour.png"
apply
stored 'Cursor Color' 2 || fail "the cursor's own colour was not stored ($(setting 'Cursor Color'))"
stored 'Line Color' "$(setting 'Joining Color')" ||
  fail "the dragged joining colour $(setting 'Joining Color') is not the line colour $(setting 'Line Color')"
before=$(md5sum <"$ini")
typed 338 119 4
choose 641 183 0
click 640 446             # Cancel
hidden || fail "Cancel left the sheet open"
[ "$(md5sum <"$ini")" = "$before" ] || fail "Cancel after edits changed the settings"

open_setup || fail "the sheet did not open again"
click 308 51              # Colour
typed 525 164 3.5
click 554 446             # OK
hidden || fail "OK left the sheet open"
stored 'Delta E for display Gamut info' 3.5 ||
  fail "the colour page's tolerance was not stored ($(setting 'Delta E for display Gamut info'))"
open_setup || fail "the sheet did not open a third time"
click 308 51
import -window root "$out/colour-reopened.png"
click 390 51              # Confirmation
click 157 126             # the third row, "Preview"
apply
stored 'Configuration Status' '*0*' || fail "the unticked confirmation was not stored"
status=$(setting 'Configuration Status')
[ "$(tr -cd 0 <<<"$status" | wc -c)" = 1 ] || fail "one unticked confirmation is not stored alone ($status)"
click 481 51              # Directory
click 715 89              # the data folder's button
dialog=
for _ in $(seq 1 25); do
  dialog=$(program_windows | awk '{print $1}' | while read -r w; do
    name=$(xdotool getwindowname "$w" 2>/dev/null)
    [ "$name" != Setup ] && [ -n "$name" ] && [ "$w" != "$frame" ] && echo "$w"
  done | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ -n "$dialog" ] || fail "the folder button opened no folder dialog"
import -window root "$out/directory-dialog.png"
# Into the designs folder below the data folder, chosen: the field shows it with its "/".
xdotool mousemove 342 144 click --repeat 2 --delay 80 1
await_still
xdotool mousemove 762 432 click 1
for _ in $(seq 1 25); do
  xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dialog" || break
  sleep 0.2
done
await_still
apply
stored 'Data Dir' '*/Weftorane/Pattern/' || fail "the chosen folder was not stored with its / ($(setting 'Data Dir'))"
click 242 51              # System
# This computer's name and its first address as the resolver gives them.
import -window root "$out/system-page.png"
xdotool mousemove 311 241 sleep 0.2 mousedown 1 sleep 0.1
for x in 350 400 450 500; do xdotool mousemove "$x" 241 sleep 0.15; done
xdotool mouseup 1
await_still
apply
message=
for _ in $(seq 1 25); do
  message=$(program_windows | awk '$2 <= 800 {print $1}' | while read -r w; do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" != Setup ] && echo "$w"
  done | head -n 1)
  [ -n "$message" ] && break
  sleep 0.2
done
[ -n "$message" ] || fail "the moved memory slider's Apply told no message"
import -window root "$out/system-applied.png"  # information 29, looked at
xdotool windowfocus --sync "$message" 2>/dev/null
xdotool key Return
echo "ok"
