#!/usr/bin/env bash
# The controls gallery under the X pointer and keyboard (xdotool) on a virtual display: a thumb
# dragged in steps, clicks on the track and a description, a value typed into an edit, a
# number typed into the float field, a speed typed and its unit switched, a fraction typed into the unit edit and a preset picked, the graduation's two
# sliders dragged past their stops, the wheel over each
# control; the printed events and a screenshot of the window must equal their references (the
# screenshot within a small fuzz).
# Skips (exit 77) where no virtual display or xdotool is there.
# The colour fields: one dragged onto the other and onto the trash, a double click that makes
# a field the picker's target, the right button's menu (its screenshot against a reference)
# and the Delete key.
# Arguments: the gallery program, the reference events, the reference screenshot, a folder for
# the log and the screenshots, the reference screenshots of the turned dial's window, of a
# colour field's menu and of the screen displays' window.
# The screen displays: Shift+P, a drag across the protect row, M and C on one display; its
# protect strip dragged onto the other's mark strip and clipboard strip; its mark colour
# slider dragged; its button 116 clicked.
set -uo pipefail
program=$1 reference=$2 picture=$3 out=$4 dial_picture=$5 menu_picture=$6 displays_picture=$7
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$out/gallery.log"
"$program" 60000 >"$log" 2>&1 &
veyra_pid=$!
poll 15 grep -q '^shown' "$log" || { echo "the window was not shown:"; cat "$log"; exit 1; }
wid=$(window_named "^Controls gallery$") || { echo "no gallery window"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
answering=$wid
# The gallery has handled the input sent so far.
handled() { await_input_handled "$wid"; }
# The window drawn and at rest before the first step.
await_still

place() { awk -v n="$1" '$1 == "place" && $2 == n {print $3, $4}' "$log"; }
at() { xdotool mousemove --window "$wid" "$1" "$2"; handled; }

# drag the single thumb in steps
read -r x y <<<"$(place single.thumb)"
at "$x" "$y"
xdotool mousedown 1; handled
for step in 1 2 3 4 5; do at $(( x + step * 20 )) "$y"; done
xdotool mouseup 1; handled
# click the single track at its left end
read -r x y <<<"$(place single.trackleft)"
at "$x" "$y"; xdotool click 1; handled
# click the left description
read -r x y <<<"$(place single.leftdesc)"
at "$x" "$y"; xdotool click 1; handled
# type into the range's value edit
read -r x y <<<"$(place range.rightedit)"
at "$x" "$y"; xdotool click 1; handled
xdotool key ctrl+a BackSpace type --delay 50 "75"
xdotool key Return; handled
# type into the float field and leave it with Tab
read -r x y <<<"$(place float.edit)"
at "$x" "$y"; xdotool click 1; handled
xdotool key ctrl+a BackSpace type --delay 50 "42.5"
xdotool key Tab; handled
# type a speed and Return, then switch its unit with a click on the unit text
read -r x y <<<"$(place speed.edit)"
at "$x" "$y"; xdotool click 1; handled
xdotool key ctrl+a BackSpace type --delay 50 "7.5"
xdotool key Return; handled
read -r x y <<<"$(place speed.unit)"
at "$x" "$y"; xdotool click 1; handled
# type a fraction of the reference into the unit edit and Tab; the arrow three times (opens;
# closes and stays closed; opens), then the first preset by the keyboard
read -r x y <<<"$(place length.edit)"
at "$x" "$y"; xdotool click 1; handled
xdotool key ctrl+a BackSpace type --delay 50 "1/4"
xdotool key Tab; handled
read -r x y <<<"$(place length.arrow)"
for _ in 1 2 3; do at "$x" "$y"; xdotool click 1; handled; sleep 0.4; done  # no double click
xdotool key Down Return; handled
# drag the graduation's centre slider left past its border slider, then the border slider past
# the control's left end
read -r x y <<<"$(place graduation.centre)"
at "$x" "$y"
xdotool mousedown 1; handled
for step in 1 2 3 4 5; do at $(( x - step * 20 )) "$y"; done
xdotool mouseup 1; handled
read -r x y <<<"$(place graduation.border)"
at "$x" "$y"
xdotool mousedown 1; handled
for to in $(( x - 30 )) $(( x - 60 )) $(( x - 90 )) 0; do at "$to" "$y"; done
xdotool mouseup 1; handled
# the angle input's arrow opens the dial's window at the control's top right; a drag on the dial
# from its centre up and to the right; a click outside hides it; -30 typed and Return
read -r x y <<<"$(place angle.arrow)"
at "$x" "$y"; xdotool click 1; handled
dial=$(window_named "^Angle dial$") || { echo "the dial's window was not shown"; exit 1; }
read -r wx wy <<<"$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^[XY]=//p' | xargs)"
read -r x y <<<"$(place angle.topright)"
expected="X=$(( wx + x )) Y=$(( wy + y )) WIDTH=47 HEIGHT=47"
shown=$(xdotool getwindowgeometry --shell "$dial" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | xargs)
[ "$shown" = "$expected" ] || { echo "the dial's window is at $shown, not $expected"; exit 1; }
xdotool mousemove --window "$dial" 23 23; handled; xdotool mousedown 1; handled
xdotool mousemove --window "$dial" 23 8; handled; xdotool mousemove --window "$dial" 38 23; handled
xdotool mouseup 1; await_still
import -window "$dial" "$out/dial.png"
differing=$(compare -metric AE -fuzz 2% "$dial_picture" "$out/dial.png" null: 2>&1)
[ "$differing" = 0 ] || { echo "$differing pixels differ from $dial_picture (see $out/dial.png)"; exit 1; }
at 320 150; xdotool click 1; handled
await_no_window "^Angle dial$" "a click outside left the dial open"
read -r x y <<<"$(place angle.edit)"
at "$x" "$y"; xdotool click 1; handled
xdotool key ctrl+a BackSpace type --delay 50 -- "-30"
xdotool key Return; handled
# drag colour field a onto b, then b onto the trash (its colour goes back to the background)
drag_to() {
  read -r x y <<<"$(place "$1")"
  read -r tx ty <<<"$(place "$2")"
  at "$x" "$y"; xdotool mousedown 1; handled
  for step in 1 2 3 4 5 6; do at $(( x + (tx - x) * step / 6 )) $(( y + (ty - y) * step / 6 )); done
  xdotool mouseup 1; handled
}
drag_to colour.a.middle colour.b.middle
drag_to colour.b.middle trash.middle
# a double click makes field a the picker's target
read -r x y <<<"$(place colour.a.middle)"
at "$x" "$y"; xdotool click --repeat 2 --delay 80 1; handled
# the right button's menu on field b, its picture, then Escape
read -r x y <<<"$(place colour.b.middle)"
read -r wx wy <<<"$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^[XY]=//p' | xargs)"
at "$x" "$y"; xdotool click 3; await_still
import -window root -crop "220x28+$(( wx + x ))+$(( wy + y ))" +repage "$out/menu.png"
xdotool key Escape; handled
differing=$(compare -metric AE -fuzz 2% "$menu_picture" "$out/menu.png" null: 2>&1)
[ "$differing" = 0 ] || { echo "$differing pixels differ from $menu_picture (see $out/menu.png)"; exit 1; }
# Delete on field a brings its background back
read -r x y <<<"$(place colour.a.middle)"
at "$x" "$y"; xdotool click 1; handled; xdotool key Delete; handled
# the screen displays, in their own window
sd=$(window_named "^Screen displays$") || { echo "no screen displays window"; exit 1; }
sat() { xdotool mousemove --window "$sd" "$1" "$2"; handled; }
sdrag() {
  read -r x y <<<"$(place "$1")"
  read -r tx ty <<<"$(place "$2")"
  sat "$x" "$y"; xdotool mousedown 1; handled
  for step in 1 2 3 4 5 6; do sat $(( x + (tx - x) * step / 6 )) $(( y + (ty - y) * step / 6 )); done
  xdotool mouseup 1; handled
}
xdotool windowactivate --sync "$sd" 2>/dev/null || xdotool windowfocus --sync "$sd"
read -r x y <<<"$(place screen.a.bar)"
sat "$x" "$y"; sat $(( x + 1 )) "$y"; xdotool click 1; handled
xdotool key shift+p; handled
sdrag screen.a.protectleft screen.a.protectright
read -r x y <<<"$(place screen.a.bar)"
sat "$x" "$y"; sat $(( x + 1 )) "$y"; xdotool click 1; handled
xdotool key m; handled; xdotool key c; handled
sdrag screen.a.protectstrip screen.b.markstrip
sdrag screen.a.protectstrip screen.b.clipstrip
read -r x y <<<"$(place screen.a.thumb)"
sat "$x" "$y"; xdotool mousedown 1; handled
for step in 1 2 3; do sat $(( x - step * 10 )) "$y"; done
xdotool mouseup 1; handled
read -r x y <<<"$(place screen.a.invert)"
sat "$x" "$y"; xdotool click 1; handled
xdotool mousemove 1000 700; await_still
import -window "$sd" "$out/displays.png"
differing=$(compare -metric AE -fuzz 2% "$displays_picture" "$out/displays.png" null: 2>&1)
[ "$differing" = 0 ] || { echo "$differing pixels differ from $displays_picture (see $out/displays.png)"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
# wheel over each control
for s in single.track range.track vertical.track float.edit speed.edit graduation.ramp preview.middle length.edit angle.edit; do
  read -r x y <<<"$(place $s)"
  at "$x" "$y"; xdotool click 4; handled; xdotool click 5; handled
done
await_still
grep -v '^place \|^shown' "$log" >"$out/events.txt"
diff -u "$reference" "$out/events.txt" || { echo "the events differ from the reference"; exit 1; }
# The pointer off the window, so that nothing is hovered.
xdotool mousemove 1000 600; await_still
import -window "$wid" "$out/gallery.png"
differing=$(compare -metric AE -fuzz 2% "$picture" "$out/gallery.png" null: 2>&1)
[ "$differing" = 0 ] || { echo "$differing pixels differ from $picture (see $out/gallery.png)"; exit 1; }
echo "all events as expected"
