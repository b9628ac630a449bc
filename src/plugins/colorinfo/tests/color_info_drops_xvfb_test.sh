#!/usr/bin/env bash
# The colour-information window's colorway view in the real program on a virtual X display,
# driven by xdotool as a user drives it, on a design of one package and three colorways: the
# view switch (11116) shows the colorways; another colorway in the combo box (258), a copy of the
# first, shows the design view as it was to the pixel; the display mode "Overlay", the opacity
# slider, check box 202 and F8 each redraw the design view; the program started again opens the window in the colorway view; a right click on a colorway row
# brings its menu, Duplicate adds a row and Edit > Undo takes it away; the third row dragged
# onto the first moves its colorway; rows dragged onto the status bar's trash go after
# confirmation 7 until the last, which is refused; locking asks confirmation 10 and ends undo;
# Export into design copies the colorway into another file under the name typed after a clash;
# with two design windows side by side a colorway row dragged from one list onto the other is
# imported under the name typed after a clash.
# Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the colour-information plug-in, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 out=$4
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng compare convert import
use_plugin "$plugin"
"$maker" "$home/b.ziz" 96 64 single || { echo "the design could not be made"; exit 1; }
"$maker" "$home/c.ziz" 96 64 single || { echo "the design could not be made"; exit 1; }

shot() { import -window root "$out/$1.png" || fail "no screenshot $1"; }
# The colorway list of the docked window.
list() { settle; shot "$1"; crop "$1" 246 230 670 222; }
rest() { xdotool mousemove 300 300 click 1; await_input_handled; }

# start: the program on the design, its window maximised, Functions > Colour information.
start() {
  start_program_on "$home/b.ziz"
  open_colour_information
}
stop() {
  kill "$veyra_pid" 2>/dev/null
  for _ in $(seq 1 100); do
    kill -0 "$veyra_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
}
# view NAME: the design view after a control's change, waited for until it shows the change (the
# view redraws after the control's event, which may come after the screen first rests), for at
# most 10 s; the comparison below still fails a step that left the view as it was.
view() {
  settle; shot "$1"; crop "$1" 630 440 20 100
  [ -n "${last_view:-}" ] || { last_view=$1; return; }
  for _ in $(seq 1 50); do
    [ "$(differing "$out/$last_view-part.png" "$out/$1-part.png")" = 0 ] || break
    sleep 0.2; settle; shot "$1"; crop "$1" 630 440 20 100
  done
  last_view=$1
}
pane() { settle; shot "$1"; convert "$out/$1.png" -crop "$(main_window_part 250x260+666+190)" +repage "$out/$1-pane.png"; }
# pick X Y KEYS...: the combo box at X Y opened, KEYS pressed in its list.
pick() {
  xdotool mousemove "$1" "$2" click 1
  await_input_handled
  shift 2
  xdotool key "$@"
  await_input_handled
}

start
pane engraving
# The view switch (11116): the colorway list.
xdotool mousemove 830 539 click 1
pane colorway-view
[ "$(differing "$out/engraving-pane.png" "$out/colorway-view-pane.png")" != 0 ] || fail "the view switch showed no colorways"

# The view controls: colorway "Dusk" in the combo box (258), the display mode "Overlay", the
# slider, check box 202 off, F8; each but Dusk changes the design view.
view v-start
# "Dusk" was made as a copy of the first colorway: the view redrawn in its colours is the same,
# to the pixel (a view left a pixel off by the docking of the window would differ).
pick 823 327 Down Return
settle; shot v-dusk; crop v-dusk 630 440 20 100
d=$(differing "$out/v-start-part.png" "$out/v-dusk-part.png")
[ "$d" = 0 ] || fail "the view in Dusk, the first colorway's copy, differs from the first colorway's in $d pixels"
last_view=v-dusk
pick 793 468 Down Return
view v-overlay
xdotool mousemove 760 516 click 1
view v-slider
xdotool mousemove 676 503 click 1
view v-202
xdotool mousemove 300 300 click 1
xdotool key F8
view v-f8
previous=v-dusk
for step in v-overlay v-slider v-202 v-f8; do
  [ "$(differing "$out/$previous-part.png" "$out/$step-part.png")" != 0 ] || fail "$step left the design view as it was"
  previous=$step
done
# Back to the first colorway and the normal display.
pick 823 327 Up Return
pick 793 468 Up Return
settle

# The program closed and started again: the window opens in the colorway view it was left in.
stop
start
pane reopened
d=$(differing "$out/colorway-view-pane.png" "$out/reopened-pane.png")
echo "the window opened again: pixels differing from the colorway view: $d"
[ "$(differing "$out/engraving-pane.png" "$out/reopened-pane.png")" != 0 ] || fail "the window forgot the colorway view"

# The splitter between the page and the list raised, so that the three rows show.
xdotool mousemove 793 314 mousedown 1
for y in 300 280 260 240 220 200 190; do xdotool mousemove 793 $y; sleep 0.05; done
xdotool mouseup 1
list raised

# drag X1 Y1 X2 Y2: a press, moves in steps, the release.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
    sleep 0.08
  done
  await_still
  xdotool mouseup 1
  await_still
}
# A small window of the program (a question or confirmation) answered with Return.
answer() {
  local w
  poll 10 small_window || return 1
  await_still
  shot "$1"
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key Return
  await_gone "$w"
  await_still
}
# Sets the caller's w to the window found, so that a window gone between two searches (the file
# dialog closing as the message opens) is never the one answered. The program's 1-pixel helper
# windows are no question.
small_window() {
  w=$(program_windows | awk '$2 > 20 && $2 <= 800 {print $1}' | head -n 1)
  [ -n "$w" ]
}

# The colorway menu of "Dusk", Duplicate: a fourth row; Edit > Undo takes it away.
xdotool mousemove 800 300 click 3
await_still
shot colorway-menu
xdotool key Down Down Down Return
list duplicated
rest
xdotool key ctrl+z
list undone
[ "$(differing "$out/raised-part.png" "$out/duplicated-part.png")" != 0 ] || fail "Duplicate added no row"
d=$(differing "$out/raised-part.png" "$out/undone-part.png")
echo "the list after undoing the duplicate: pixels differing from the first: $d"
[ "$d" = 0 ] || fail "Edit > Undo did not take the duplicate away"

# "Dawn" dragged onto "Colorway 1": the rows read Dawn, Colorway 1, Dusk.
drag 800 370 800 240
list moved
[ "$(differing "$out/undone-part.png" "$out/moved-part.png")" != 0 ] || fail "the drag moved no colorway"

# The second row ("Colorway 1") dragged onto the trash: confirmation 7, OK; then the second
# again (one left), and the last is refused: no confirmation, the list unchanged.
drag 800 300 889 565
answer trash-confirmation || fail "the trash asked no confirmation"
list trashed
[ "$(differing "$out/moved-part.png" "$out/trashed-part.png")" != 0 ] || fail "the trash removed no colorway"
drag 800 300 889 565
answer trash-again || fail "the trash asked no confirmation"
list one-left
drag 800 250 889 565
[ -z "$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)" ] || fail "the last colorway was offered for removal"
list last-refused
d=$(differing "$out/one-left-part.png" "$out/last-refused-part.png")
[ "$d" = 0 ] || fail "the last colorway went on the trash ($d pixels differ)"

# Lock colorway (above the properties and the export): confirmation 10, OK;
# the removals can no more be undone.
xdotool mousemove 800 250 click 3
await_still
shot lock-menu
xdotool key Up Up Up Return
answer lock-confirmation || fail "locking asked no confirmation"
list locked
rest
xdotool key ctrl+z
list after-lock-undo
d=$(differing "$out/locked-part.png" "$out/after-lock-undo-part.png")
[ "$d" = 0 ] || fail "Edit > Undo still acted after the lock ($d pixels differ)"

# Export into design: the file typed into the file dialog; its colorway of the same name makes
# information 30 and the name dialog, where "Sent" is typed.
xdotool mousemove 800 250 click 3
await_still
shot export-menu
xdotool key Up Return
dialog=$(window_named "^Export colorway into design$") || fail "Export into design showed no file dialog"
await_input_handled "$dialog"
before=$(file_time "$home/c.ziz")
type_file_name "^Export colorway into design$" "$home/c.ziz"
answer name-taken || fail "the clashing name gave no information"
name=$(await_window "^Name$") || fail "no name dialog"
xdotool windowfocus --sync "$name" 2>/dev/null
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "Sent"
shot name-dialog
xdotool key Return
await_newer "$home/c.ziz" "$before"
await_input_handled
stop
exported=$(timeout 60 "$maker" --screens "$home/c.ziz" 2>&1 | tail -n 1)
echo "the colorways of the other design: $exported"
echo "$exported" | grep -qP '(^|\t)Sent$' || fail "the other design holds no colorway Sent"

# Two design windows side by side (Window > Tile vertically), each with its window: a colorway
# of c.ziz dragged onto the list of b.ziz comes in, the second time under the name typed after
# information 30 ("Noon"); b.ziz saved holds both.
launch_program
open_file "$home/b.ziz" || fail "no open dialog"
open_file "$home/c.ziz" || fail "no open dialog"
open_menu 195 v || fail "the Window menu did not open"
await_still
for x in 150 600; do
  xdotool mousemove $x 300 click 1
  await_input_handled
  open_colour_information
done
# Both open in the colorway view, the one the program keeps from before.
settle
shot two-windows
# c.ziz's current colorway, "Sent" (the exported one), shows at the list's foot: dragged once it
# comes in under its name; dragged again its name is taken.
drag 800 415 330 415
settle
shot imported-once
[ -z "$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)" ] || fail "a free name asked something"
drag 800 415 330 415
answer import-name-taken || fail "the imported colorway's name clash gave no information"
name=$(await_window "^Name$") || fail "no name dialog for the import"
xdotool windowfocus --sync "$name" 2>/dev/null
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "Noon"
xdotool key Return
settle
shot imported
xdotool mousemove 150 300 click 1
await_input_handled
save_by_keys "$home/b.ziz"
await_input_handled
stop
imported=$(timeout 60 "$maker" --screens "$home/b.ziz" 2>&1 | tail -n 1)
echo "the colorways of b.ziz: $imported"
echo "$imported" | grep -qP '\tSent\tNoon$' || fail "the colorway dragged from the other window did not come in twice"
echo "the colorway list: the menu's Duplicate undone, a colorway moved by drag, two on the trash and the last refused, the lock ending undo, the export into another design, a colorway dragged in from another window"
