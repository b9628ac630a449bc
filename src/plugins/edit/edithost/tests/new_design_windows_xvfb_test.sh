#!/usr/bin/env bash
# The windows beside new designs in the real program on a virtual X display, driven by xdotool:
# 300 typed into the zoom box in the zoom mode "Repeat" stays 300 %; on a design "With colour"
# with one box (the vector information docks with it), the colour information opens below it
# high enough to show its screen's row, and its colorway view shows the colorway line whole; on
# a plain new design, a screen added, inverted with its empty pixels filled and applied shows in
# the view at once. Counts of pixels tell each state; the screenshots stay in the output folder.
# Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes or fonts.
# Arguments: the program, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 plugins=$(cd "$2" && pwd) out=$3 references=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
# The places and parts of the screen below are the main window's, taken with it at the screen's
# corner.
screen_places=main_window
for p in shapewright vectoredithost tintwise; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
: >"$out/program.out"

snap() { await_still && import -window root "$out/$1.png" || fail "no screenshot $1"; }
# Pixels of the screenshot $1 within the crop $2 that are dark (black), or not light (the grey
# of a new screen's full tone, where the view was white).
dark() { count_pixels "$out/$1.png" "$2" "r<25" "g<25" "b<25"; }
grey() { count_pixels "$out/$1.png" "$2" "r<60" "g<60" "b<60"; }
expect_range() {  # what, value, low, high
  echo "$1: $2"
  [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1: $2 is not within $3..$4"
}
drag() {  # from x y to x y, in the frame's coordinates
  at "$1" "$2" && xdotool mousedown 1
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && xdotool mouseup 1 && await_input_handled
}
tool() { xdotool mousemove --window "$host" "$1" 28 click 1 && await_input_handled; }
# A new design from File New (Ctrl+N), "With colour" ticked with $1 = 1.
new_design() {
  xdotool windowfocus --sync "$frame" && xdotool key ctrl+n
  dialog=$(await_window "^New design$") || fail "File New showed no dialog"
  await_still
  [ "${1:-0}" = 1 ] && { xdotool mousemove --window "$dialog" 18 219 click 1 && await_input_handled; }
  xdotool key Return && await_still
}
close_design() {
  menu 20 c
  answer_question n && await_still
}
# The row of the buttons at the colour information's foot, which follows its height: the first
# row below the screens' rows (y 225) where the lines of the ≡ button of the view switch at x 826
# show (dark grey in the engraving view, blue in the colorway view).
button_row() {
  convert "$out/$1.png" -crop "$(main_window_part 1x300+826+225)" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $3 < 60 && $4 < 120 { print 225 + $2 + 2; exit }'
}

"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"

# The zoom box: 300 typed in the zoom mode "Repeat" (a new window's) shows 300 % after Return,
# as it did while typed.
new_design 1
menu 178 h
at 305 63 && xdotool click --repeat 3 1 && await_still
xdotool key ctrl+a && xdotool type 300% && await_still
convert "$(xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/zoom-typed.png"; echo "$out/zoom-typed.png")" \
  -crop "$(main_window_part 22x14+277+57)" +repage "$out/zoom-typed-digits.png"
xdotool key Return && await_still
import -window root "$out/zoom-taken.png"
convert "$out/zoom-taken.png" -crop "$(main_window_part 22x14+277+57)" +repage "$out/zoom-taken-digits.png"
expect_range "pixels of the zoom box's digits changed by Return" \
  "$(differing "$out/zoom-typed-digits.png" "$out/zoom-taken-digits.png")" 0 0

# One box: the vector information docks at the right; the vector editing ended with Escape, the
# colour information opens below it, its screen's black row shown whole.
at 405 63 && xdotool click 1 && await_input_handled && xdotool key Home Return && await_still
at 440 90 && xdotool click 1
menu 111 v
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
xdotool windowmove --sync "$host" 700 330 && await_still
tool 160
drag 60 150 100 210
tool 28
xdotool key Escape && await_still
at 440 90 && xdotool click 1 && await_still
menu 111 i && await_still
xdotool mousemove 1000 620
snap docked
expect_range "dark pixels of the screen's row in the colour information" "$(dark docked 150x12+735+199)" 1500 1800
# The colorway view (≡): the colorway line, its label and box, above the item list.
y=$(button_row docked)
[ -n "$y" ] || fail "no view switch in the colour information's buttons"
xdotool mousemove 826 "$y" click 1 && xdotool mousemove 1000 620
snap colorway-view
# The label shows whole somewhere below the rows, as its reference shows it: the fewest pixels
# differing from it over the places from y 150 to 260.
best=999999
for ((y = 150; y <= 260; y++)); do
  convert "$out/colorway-view.png" -crop "$(main_window_part "60x16+662+$y")" +repage "$out/colorway-line.png"
  d=$(compare -metric AE -fuzz 12% "$here/references/colorway-line.png" "$out/colorway-line.png" null: 2>&1)
  [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -lt "$best" ] && best=$d
done
expect_range "pixels of the colorway line differing from its reference where it matches best" "$best" 0 10
# Back to the engraving view, which the next window opens in.
y=$(button_row colorway-view)
[ -n "$y" ] || fail "no view switch in the colorway view's buttons"
xdotool mousemove 826 "$y" click 1 && xdotool mousemove 1000 620 && await_still
close_design

# A plain new design: a screen added (its default grey), inverted with its empty pixels filled
# and applied: the view shows it at once.
new_design
maximise_design_window
menu 111 i && await_still
xdotool mousemove 680 539 click 1
add=$(await_window "^Add screen$") || fail "the add button opened no add dialog"
xdotool windowmove "$add" 100 120 && await_still
xdotool mousemove --window "$add" 185 56 click 1 && await_input_handled
xdotool key ctrl+a BackSpace && xdotool type --delay 40 "Blue" && xdotool key Tab && await_still
xdotool mousemove --window "$add" 97 276 click 1 && await_still
xdotool mousemove 813 215 click 1 && await_still
# Invert... of the screen's menu, at its place in the menu (taller than the room below the row,
# the menu lies where the screen leaves it room).
before=$(program_window_ids)
with_popup xdotool mousemove 813 215 click 3
screen_menu=$(new_window "$before") || fail "the screen's row opened no menu"
xdotool mousemove --window "$screen_menu" 50 146 click 1 && await_still
invert=$(window_named "^Invert$") || fail "Invert... showed no invert window"
xdotool windowmove "$invert" 300 250 && await_still
xdotool mousemove --window "$invert" 23 53 click 1 && await_still
eval "$(xdotool getwindowgeometry --shell "$invert")"
xdotool mousemove --window "$invert" $((WIDTH - 126)) $((HEIGHT - 18)) click 1 && await_still
xdotool mousemove 1000 620
snap inverted
expect_range "grey pixels of the view after the inversion" "$(grey inverted 200x100+20+120)" 19000 20000
close_design

kill "$veyra_pid" 2>/dev/null
wait "$veyra_pid" 2>/dev/null
veyra_pid=
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
