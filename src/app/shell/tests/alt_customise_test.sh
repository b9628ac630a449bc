#!/usr/bin/env bash
# The alternative customisation of the real program on a virtual X display, with real X input:
# with Alt held, the New button dragged from the main toolbar onto extension toolbar 1, the Open
# button onto the zoom box and the ruler button off extension toolbar 0, all stored; a drag
# without Alt moves nothing; the program quit and started again shows the bars so; Customise's
# Reset of the three bars gives them back as a first start shows them.
# Arguments: the program, a folder for screenshots.
set -uo pipefail
program=$1 out=$2
source "$(dirname "$0")/xvfb_session.sh"
settings_file="$XDG_CONFIG_HOME/TrevoZul/registry.ini"

bars() { import -window root -crop 922x110+0+18 +repage "$out/$1.png" || fail "no screenshot $1"; }
same() { compare -metric AE -fuzz 12% "$out/$1.png" "$out/$2.png" null: 2>&1; }
# The buttons stored for bar $1: its command ids joined with ",".
stored_buttons() { sed -n "s/^.*\\\\ToolBar-$1\\\\Buttons=//p" "$settings_file" | tr -d '"'; }

fresh_settings
restart
bars first-start
# A drag without Alt is a press that moves the pointer away: nothing moves, nothing is stored.
drag 50 34 300 300
bars plain-drag
[ "$(same first-start plain-drag)" -le 40 ] || fail "a drag without Alt changed the bars"
# Alt + drag: New from the main toolbar to the end of extension toolbar 1.
drag 25 34 732 63 alt
bars new-moved
[ "$(same first-start new-moved)" -ge 1000 ] || fail "the New button did not move"
# Dropped on the zoom box (its edit takes drops), Open goes before the box, not to the bar's end.
drag 25 34 300 63 alt
bars open-moved
[ "$(same new-moved open-moved)" -ge 1000 ] || fail "the Open button did not move"
# Alt + drag off every bar: the ruler button of extension toolbar 0 is removed.
drag 22 63 300 300 alt
bars ruler-removed
[ "$(same open-moved ruler-removed)" -ge 1000 ] || fail "the ruler button stayed"
quit
main=$(stored_buttons 59392) ext0=$(stored_buttons 58496) ext1=$(stored_buttons 58497)
echo "stored: main toolbar $main; extension toolbar 0 $ext0; extension toolbar 1 $ext1"
[ -n "$main" ] && [[ "$main" != 57600,* ]] || fail "the main toolbar still starts with New"
[[ "$ext1" == *,57600 ]] || fail "extension toolbar 1 does not end with New"
[ -n "$ext0" ] && [[ ",$ext0," != *,32814,* ]] || fail "extension toolbar 0 still holds the ruler button"
[[ ",$ext0," == *,57601,107,* ]] || fail "Open is not stored before the zoom box"

restart
bars started-again
[ "$(same ruler-removed started-again)" -le 400 ] || fail "the bars were not kept across the restart"
# Customise's Reset gives each bar its buttons back.
with_popup xdotool mousemove 4 34 click 3  # the bars' menu
xdotool key c
dialog=$(await_window "^Customise$") || fail "Customise did not open"
xdotool windowmove "$dialog" 500 220; await_still
at() { xdotool mousemove $((500 + $1)) $((220 + $2)); await_input_handled; }
for row in 0 1 2; do
  at 50 52 && xdotool click 1; await_input_handled  # Standard, then the rows below it
  for ((k = 0; k < row; k++)); do xdotool key Down; await_input_handled; done
  at 357 140 && xdotool click 1; await_still     # Reset
done
bars reset
at 368 337 && xdotool click 1; await_still       # Close
[ "$(same first-start reset)" -le 400 ] || fail "Reset did not give the bars back"
quit
echo ok
