#!/usr/bin/env bash
# The view's border while a shape is placed by clicks, in the real program on a virtual X display
# with its window manager, driven by xdotool: Vector editing picked from the Functions menu, then
# for each tool that places points by clicks, and for the bottom and the left border, a first
# click inside the view and the pointer resting in that border with no button held: the rubber
# band follows it and the view scrolls. A right double click there takes the shape away and,
# resting on, the view stays. Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes
# or fonts.
# Arguments: the program, the design maker, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
source "$here/vector_view_steps.sh"
make_vector_design
start_vector_editing
shot_of() { import -window root "$out/$1.png" || fail "no screenshot $1"; }

# The view left of the host's dialog with its rulers (a scroll moves them), as file $1.
view_picture() { import -window root -crop 690x450+0+118 +repage "$out/$1.png"; }
# The tools by their place in the host's tool bar (x), and the borders by a point in each.
tools=("polygon 226" "line 60" "B-spline 94" "spline 127" "regular-polygon 259" "star 292" "box 160"
  "ellipse 193")
borders=("bottom 300 543" "left 31 330")
# A click in the view raises the main window over the host's dialog: raised again first.
pick() {
  command xdotool windowactivate --sync "$host" 2>/dev/null
  await_input_handled
  tool "$1"
}
for entry in "${tools[@]}"; do
  read -r name x <<<"$entry"
  pick "$x"
  shot_of "$name-picked"
  for b in "${borders[@]}"; do
    read -r side bx by <<<"$b"
    case="$name-$side"
    at 330 330 && xdotool click 1 && await_input_handled
    at "$bx" "$by" && view_picture "$case-before"
    sleep 1.5 && view_picture "$case-rest"
    moved=$(differing "$out/$case-before.png" "$out/$case-rest.png")
    echo "$case: resting in the border while placing, $moved pixels of the view changed"
    [ "$moved" != 0 ] || fail "$name: the $side border did not scroll while the shape was placed by clicks"
    xdotool click --repeat 2 --delay 80 3 && await_still && view_picture "$case-ended"
    sleep 1.5 && view_picture "$case-ended-rest"
    moved=$(differing "$out/$case-ended.png" "$out/$case-ended-rest.png")
    [ "$moved" = 0 ] || fail "$name: the view went on scrolling after the shape was taken away ($moved pixels)"
  done
done
echo ok
