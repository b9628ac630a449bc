#!/usr/bin/env bash
# File properties in the real program on a virtual X display, driven by xdotool as a user
# drives it: a design opened, Functions > File properties, the dialog against its reference; the
# order and the remarks typed, the keywords dialog opened from its button, "red" and "blue" added
# and both chosen, the dialog left with Escape (the choice is taken over), the dialog against its
# reference; Apply (the dialog's OK) by the mouse. Ctrl+Z brings the dialog back to what it
# showed when it opened, and so does the dialog opened again after Cancel; Edit > Redo brings
# back what it showed after Apply. The file times the dialog shows change from run to run and
# are masked in the comparison with a reference. Skips (77) without Xvfb, xdotool or ImageMagick.
# Arguments: the program, the design maker, the plug-in, the reference folder, a folder for
# screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 references=$4 out=$5
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
cp "$plugin" "$VEYRA_PLUGIN_DIR/"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
"$maker" "$home/a.ziz" 60 50 0 side || { echo "the design could not be made"; exit 1; }

fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  exit 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1 && await_input_handled; }
# The dialog's window as $1.png (its own pixels: `import` shows Qt dialogs on this display),
# active, with the focus in the read-only count of screens, so that every shot is alike but for
# the values.
shot() {
  xdotool windowfocus --sync "$dialog"
  click "$dialog" 226 187
  await_still
  import -window root "$out/screen.png" 2>/dev/null || fail "no screenshot $1"
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  convert "$out/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"
}
# The shot $1 against its reference, the two file times blacked out in both.
# UPDATE_REFERENCES=1 writes the reference instead.
masked() {
  convert "$1" -fill black -draw "rectangle 400,35 612,59" -draw "rectangle 156,63 296,87" "$2"
}
against_reference() {
  local d
  masked "$out/$1.png" "$out/$1-masked.png"
  if [ -n "${UPDATE_REFERENCES:-}" ]; then cp "$out/$1-masked.png" "$references/$1.png"; return; fi
  d=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1-masked.png" "$out/$1-diff.png" 2>&1)
  echo "$1: pixels differing from the reference: $d"
  [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -le 10 ] || fail "$1 differs from its reference ($out/$1.png)"
}
same() {
  local d
  d=$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)
  echo "$1: pixels differing from $2: $d"
  [ "$d" = 0 ] || fail "$1 does not show what $2 showed ($out/$1.png)"
}
# The entry of the Edit menu with the mnemonic $1 (u: Undo, r: Redo).
edit_entry() {
  xdotool windowfocus --sync "$frame" && await_still
  xdotool key alt+e && await_input_handled && xdotool key "$1" && await_still
}

# Functions > File properties; the dialog's id in $dialog.
open_properties() {
  xdotool windowfocus --sync "$frame"
  xdotool key alt+u && await_input_handled && xdotool key p
  dialog=$(await_window "^File properties$") || fail "Functions > File properties showed no dialog"
  xdotool windowfocus --sync "$dialog"
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
open_properties
shot opened
against_reference opened
# In the dialog's layout on this display (619 x 413): the order, the remarks, the keywords
# button, Apply, Cancel.
click "$dialog" 226 19
xdotool type --delay 30 "A-17"
click "$dialog" 506 75
xdotool type --delay 30 "rush"
click "$dialog" 106 327
entries=$(await_window "^Keywords$") || fail "the keywords button showed no dialog"
xdotool windowfocus --sync "$entries" && await_still
xdotool type --delay 30 "red" && xdotool key Return && await_still
xdotool key ctrl+a BackSpace && xdotool type --delay 30 "blue" && xdotool key Return && await_still
xdotool key Tab ctrl+a && await_still
import -window root "$out/keywords.png"
xdotool key Escape && await_still
xdotool search --onlyvisible --name "^Keywords$" >/dev/null && fail "Escape left the keywords dialog open"
shot typed
against_reference typed
click "$dialog" 484 392
await_still
shot applied
same applied typed
# Ctrl+Z in the design window: a click on its title takes the keyboard from the zoom field.
xdotool windowfocus --sync "$frame" && xdotool mousemove 60 90 click 1 && await_still
xdotool key ctrl+z && await_still
shot undone
same undone opened
click "$dialog" 570 392
await_still
xdotool search --onlyvisible --name "^File properties$" >/dev/null && fail "Cancel left the dialog open"
open_properties
shot reopened
same reopened opened
edit_entry r
shot redone
same redone applied
kill "$veyra_pid" 2>/dev/null
echo "ok"
