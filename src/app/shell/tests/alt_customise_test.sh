#!/usr/bin/env bash
# The alternative customisation of the real program on a virtual X display with its window
# manager, with real X input: with Alt held, a button dragged onto each bar the frame has (the
# Repeat and Print bars of the drop and print-job plug-ins, Standard, extension toolbar 1, the
# zoom box of extension toolbar 0) and the ruler button off extension toolbar 0, all stored; a
# drag without Alt moves nothing; the program quit and started again shows every bar so and
# stores it so again; Customise's Reset of the bars gives them back as a first start shows them.
# Arguments: the program, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3
source "$(dirname "$0")/xvfb_session.sh"
for p in sorlett drop; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
settings_file="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
# The package's configuration of openbox moves a window with Alt and the left button, as several
# desktops do; this script's desktop is one that leaves Alt to the programs: the same
# configuration without its bindings of Alt and a mouse button, its window manager replaced by
# one that reads it. (Without the package's file the session's built-in rules bind no button.)
package_config=/etc/xdg/openbox/rc.xml
if [ -r "$package_config" ]; then
  mkdir -p "$home/wm-alt"
  perl -0pe 's{<mousebind button="(?:[A-Z]-)*A-[^"]*"[^>]*>.*?</mousebind>\s*}{}gs' "$package_config" >"$home/wm-alt/rc.xml"
  grep -q '<mousebind button="[^"]*A-' "$home/wm-alt/rc.xml" && fail "the Alt bindings could not be taken out"
  HOME="$home/wm-alt" XDG_CONFIG_HOME="$home/wm-alt" XDG_CACHE_HOME="$home/wm-alt" XDG_DATA_HOME="$home/wm-alt" \
    openbox --replace --config-file "$home/wm-alt/rc.xml" >"$home/wm-alt/openbox.out" 2>&1 &
  alt_wm_pid=$!
  add_exit_step "kill $alt_wm_pid 2>/dev/null"
  # The new one owns the screen once the first has left it (it stays a zombie until the end).
  first_wm_left() { ! ps -o stat= -p "${wm_pid:-0}" 2>/dev/null | grep -q '^[^Z]'; }
  poll 30 first_wm_left || fail "the window manager was not replaced"
fi

# Points are the main window's (its client area), wherever the window manager put it.
bars() { import -window "$frame" -crop 922x110+0+18 +repage "$out/$1.png" || fail "no screenshot $1"; }
# The plug-in bars' end of the second row.
plugin_bars() { import -window "$frame" -crop 192x28+730+50 +repage "$out/$1.png" || fail "no screenshot $1"; }
same() { compare -metric AE -fuzz 12% "$out/$1.png" "$out/$2.png" null: 2>&1; }
# The buttons stored for bar $1: its command ids joined with ",".
stored_buttons() { sed -n "s/^.*\\\\ToolBar-$1\\\\Buttons=//p" "$settings_file" | tr -d '"'; }
# The stored buttons of the plug-in bar titled $1.
stored_plugin_bar() {
  local id
  id=$(sed -n "s/^.*\\\\ToolBar-\\(586[0-9][0-9]\\)\\\\Title=\"\\?$1\"\\?\$/\\1/p" "$settings_file" | head -n 1)
  [ -n "$id" ] && stored_buttons "$id"
}
# drag X1 Y1 X2 Y2 [KEY]: a left drag in the main window with KEY held.
drag() {
  await_still
  [ -n "${5:-}" ] && xdotool keydown "$5"
  xdotool mousemove --window "$frame" "$1" "$2"; await_input_handled
  xdotool mousedown 1; await_input_handled
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$frame" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); await_input_handled
  done
  xdotool mouseup 1
  [ -n "${5:-}" ] && xdotool keyup "$5"
  await_still
}
# The main window at the screen's top left, so that all of its bars are on the screen.
place_frame() { xdotool windowmove "$frame" 0 0 && await_still; }
new_plugins_listed() { xdotool search --onlyvisible --name "^New plug-ins$" >/dev/null 2>&1; }

fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
# The first start lists the two plug-ins as new; the list stays open over the work area.
answer_until new_plugins_listed || fail "the new plug-ins were not listed"
poll 30 start_complete || fail "the start did not complete"
frame=$(windows | head -n 1) && frame=${frame% *}
focus_window "$frame" || fail "the main window did not take the keyboard"
place_frame
bars first-start
# A drag without Alt is a press that moves the pointer away: nothing moves, nothing is stored.
drag 50 34 300 300
bars plain-drag
[ "$(same first-start plain-drag)" -le 40 ] || fail "a drag without Alt changed the bars"
# Alt + drag onto each bar, each onto the right half of a button there (it goes after it): the
# fourth button of Standard onto the Repeat bar's one (the bar at the row's end grows right),
# Save onto the Print bar's, extension toolbar 1's last button onto Standard's last.
drag 100 34 800 63 alt
bars onto-repeat
[ "$(same plain-drag onto-repeat)" -ge 300 ] || fail "the button did not move onto the Repeat bar"
drag 75 34 760 63 alt
bars onto-print
[ "$(same onto-repeat onto-print)" -ge 300 ] || fail "Save did not move onto the Print bar"
drag 714 63 678 34 alt
bars onto-standard
[ "$(same onto-print onto-standard)" -ge 300 ] || fail "the button did not move onto Standard"
# New from Standard to the end of extension toolbar 1 (after its last button now).
drag 25 34 695 63 alt
bars new-moved
[ "$(same onto-standard new-moved)" -ge 300 ] || fail "the New button did not move"
# Dropped on the zoom box (its edit takes drops), Open goes before the box, not to the bar's end.
drag 25 34 300 63 alt
bars open-moved
[ "$(same new-moved open-moved)" -ge 300 ] || fail "the Open button did not move"
# Alt + drag off every bar: the ruler button of extension toolbar 0 is removed.
drag 22 63 300 300 alt
bars ruler-removed
plugin_bars plugin-bars-before
[ "$(same open-moved ruler-removed)" -ge 300 ] || fail "the ruler button stayed"

# What each bar stores, after File > Exit of the run that changed it and again after the next.
check_stored() {
  local main ext0 ext1 print repeat
  main=$(stored_buttons 59392) ext0=$(stored_buttons 58496) ext1=$(stored_buttons 58497)
  print=$(stored_plugin_bar Print) repeat=$(stored_plugin_bar Repeat)
  echo "$1: Standard $main; extension toolbar 0 $ext0; extension toolbar 1 $ext1; Print $print; Repeat $repeat"
  [ -n "$main" ] && [[ "$main" != 57600,* ]] || fail "$1: Standard still starts with New"
  [[ "$main" == *,35049 ]] || fail "$1: Standard does not end with the button dropped on it"
  [[ "$ext1" == *,57600 ]] || fail "$1: extension toolbar 1 does not end with New"
  [ -n "$ext0" ] && [[ ",$ext0," != *,32814,* ]] || fail "$1: extension toolbar 0 still holds the ruler button"
  [[ ",$ext0," == *,57601,107,* ]] || fail "$1: Open is not stored before the zoom box"
  [[ "$print" == *,57603 ]] || fail "$1: the Print bar does not end with Save"
  [[ "$repeat" == *,32911 ]] || fail "$1: the Repeat bar does not end with the button dropped on it"
}
quit
check_stored "stored"
restart
place_frame
bars started-again
plugin_bars plugin-bars-again
[ "$(same ruler-removed started-again)" -le 400 ] || fail "the bars were not kept across the restart"
[ "$(same plugin-bars-before plugin-bars-again)" -le 40 ] || fail "the Print and Repeat bars were not kept"
quit
check_stored "stored again"

restart
place_frame
# Customise's Reset gives each bar its buttons back: Standard, then the rows below it.
with_popup xdotool mousemove --window "$frame" 4 34 click 3  # the bars' menu
xdotool key c
dialog=$(await_window "^Customise$") || fail "Customise did not open"
xdotool windowmove "$dialog" 500 220; await_still
at() { xdotool mousemove --window "$dialog" "$1" "$2"; await_input_handled; }
for row in 0 1 2 3 4; do
  at 50 52 && xdotool click 1; await_input_handled
  for ((k = 0; k < row; k++)); do xdotool key Down; await_input_handled; done
  at 357 140 && xdotool click 1; await_still     # Reset
done
bars reset
at 368 337 && xdotool click 1; await_still       # Close
[ "$(same first-start reset)" -le 400 ] || fail "Reset did not give the bars back"
quit
echo ok
