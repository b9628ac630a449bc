#!/usr/bin/env bash
# Ctrl+A with every drawing tool in the real program on a virtual X display with its window
# manager, driven by xdotool: Vector editing picked from the Functions menu, a box drawn; then for
# each drawing tool of the host's tool bar, typed into the host's dialog and into the view (the
# pointer over it), Ctrl+A turns to the transformer, which selects the box: its frame shows, and
# picking the tool again takes it away. Skips (77) without Xvfb, xdotool, ImageMagick, python3,
# libXfixes or fonts.
# Arguments: the program, the design maker, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
source "$here/vector_view_steps.sh"
make_vector_design
start_vector_editing

# The view left of the host's dialog, below the rulers (which mark the pointer), as file $1.
view_picture() { await_still && import -window root -crop 600x380+40+140 +repage "$out/$1.png"; }
# A click in the view raises the main window over the host's dialog: raised again first.
pick() {
  command xdotool windowactivate --sync "$host" 2>/dev/null
  await_input_handled
  tool "$1"
}
# A box dragged from (10, 10) to (30, 25) mm; the box tool picked again leaves it unselected.
pick 160
drag_mm 10 10 30 25
pick 160
view_picture plain
# The drawing tools by their place in the host's tool bar (x), and where Ctrl+A is typed.
tools=("line 60" "B-spline 94" "spline 127" "box 160" "ellipse 193" "polygon 226" "regular-polygon 259"
  "star 292")
for entry in "${tools[@]}"; do
  read -r name x <<<"$entry"
  for into in dialog view; do
    case="$name-$into"
    pick "$x"
    view_picture "$case-before"
    [ "$(differing "$out/plain.png" "$out/$case-before.png")" = 0 ] || fail "$case: the box was selected already"
    if [ "$into" = view ]; then
      at 400 300 && at 420 320  # the view takes the keyboard as the pointer comes in
    else
      xdotool mousemove --window "$host" 200 200 && await_input_handled
    fi
    xdotool key ctrl+a && await_input_handled
    view_picture "$case-selected"
    moved=$(differing "$out/$case-before.png" "$out/$case-selected.png")
    echo "$case: Ctrl+A changed $moved pixels of the view"
    [ "$moved" != 0 ] || fail "$name: Ctrl+A typed into the $into selected nothing"
  done
done
echo ok
