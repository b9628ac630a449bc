#!/usr/bin/env bash
# Customising the bars of the real program on a virtual X display, with the mouse: Customise
# from the toolbars' context menu, a new user toolbar, the Save command dragged onto it, a
# pixel drawn into its button image, the dialog closed, the program quit and started again
# (the bar, its button and its image are back); the undo button dragged off the main toolbar
# and the main toolbar reset (undo, redo and the tool menus back); then the settings' language
# changed between two runs (no user toolbar, the bars where a first start puts them).
# Arguments: the program, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 references=$2 out=$3
source "$(dirname "$0")/xvfb_session.sh"
# Places are the main window's as it showed them at the screen's corner, wherever the window
# manager puts it (the Customise dialog is moved by as much).
screen_places=main_window

# Customise from the context menu of the main toolbar's handle; the dialog moved aside.
customise() {
  with_popup xdotool mousemove 4 34 click 3
  xdotool key c
  dialog=$(await_window "^Customise$") || fail "Customise did not open"
  xdotool windowmove "$dialog" 500 220; await_still
}
at() { xdotool mousemove $((500 + $1)) $((220 + $2)); await_input_handled; }
# The bars' rows of the main window.
bars() { import -window root -crop "$(main_window_part 922x110+0+18)" +repage "$out/$1.png" || fail "no screenshot $1"; }
same() { compare -metric AE -fuzz 12% "$out/$1.png" "$out/$2.png" null: 2>&1; }

fresh_settings
restart
bars bars-first-start
customise
before=$(program_window_ids)
at 357 56 && xdotool click 1  # New...
focus_new "$before" >/dev/null || fail "New... asked no name"
xdotool type --delay 30 "Mine"; xdotool key Return; await_still
at 130 24 && xdotool click 1; await_still  # the Commands page, File first
drag 830 350 30 94                      # Save onto the new bar
with_popup xdotool mousemove 25 94 click 3
xdotool key Down Return                   # Edit button image...
editor=$(await_window "^Button image$") || fail "the image editor did not open"
xdotool mousemove --window "$editor" 68 200 click 1; await_still  # dark red
for cell in 0 1 2; do xdotool mousemove --window "$editor" $((16 + cell * 12)) 14 click 1; await_input_handled; done
xdotool key Return; await_still             # OK
at 368 337 && xdotool click 1; await_still  # Close
quit
grep -q "ToolBar-58800" "$XDG_CONFIG_HOME/TrevoZul/registry.ini" || fail "the user toolbar was not stored"

restart
bars customised-again
shot_bars() {
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 150 ] || fail "$1 differs from its reference"
}
shot_bars customised-again
# The drawn pixels are dark red in the user image file (the button shows them greyed without a design).
images=$(find "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -name "UserImages*" | head -n 1)
[ -n "$images" ] || fail "no user image file"
pixel=$(convert "$images" -format "%[pixel:p{$(($(identify -format %w "$images") - 15)),0}]" info: 2>/dev/null)
[[ "$pixel" == *"128,0,0"* ]] || fail "the user image file holds no drawn pixel ($pixel)"
# The undo button dragged off the main toolbar, then the main toolbar reset.
customise
drag 339 34 300 300
bars undo-removed
[ "$(same customised-again undo-removed)" -ge 1000 ] || fail "the undo button stayed on the main toolbar"
at 48 24 && xdotool click 1; await_still   # the Toolbars page
at 50 52 && xdotool click 1; await_still   # Standard
at 357 140 && xdotool click 1; await_still   # Reset
bars main-reset
# Only the zoom box's focus frame may differ.
[ "$(same customised-again main-reset)" -le 400 ] || fail "the reset did not bring the main toolbar's buttons back"
at 368 337 && xdotool click 1; await_still
quit

# The language of the settings changed between two runs: the layout is thrown away.
settings_file="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
sed -i 's/^\(.*General%20Settings\\Language\)=dword:00000009$/\1=dword:00000007/' "$settings_file"
grep -q 'General%20Settings\\Language=dword:00000007$' "$settings_file" || fail "the language could not be changed"
restart
bars other-language
[ "$(same bars-first-start other-language)" -le 40 ] || fail "the bars kept the layout of the other language"
grep -q "deleted because language has been changed" "$log" || fail "no log line of the thrown-away layout"
quit
echo ok
