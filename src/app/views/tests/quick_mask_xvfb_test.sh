#!/usr/bin/env bash
# The quick mask in the real program on a virtual X display, driven by xdotool as a user drives
# it, with the real colour-information command (its plug-in in the test's own plug-in folder):
# the quick mask switched on from the Edit menu, inverted (the mask covers the whole design and
# its display tints the view), shrunk by the selection options' distance, then the magic
# selection switched on (its selection options come up) and a colour clicked (the pixels near
# that colour masked, against its reference, undone and redone by key), clicked again with Contiguous ticked in the selection
# options (the connected area of near colours, against its reference, undone), Shift held
# while a triangle is drawn (the mask
# the command made, against its reference), and the quick mask cleared (Deselect), selected
# again and switched off. Each screenshot of the view is compared with its reference; switched
# off, the view equals the view before. Skips (77) without
# Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, the colour-information plug-in, the
# references, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 plugin=$4 references=$5 out=$6
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
# A link, not a copy: the plug-in finds the control libraries it needs beside its own folder.
ln -s "$(readlink -f "$plugin")" "$VEYRA_PLUGIN_DIR/"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
"$maker" "$home/a.ziz" 60 40 0 none || { echo "the design could not be made"; exit 1; }

differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# Screenshot $1 of the view against the picture $2, waiting for a background job to show.
expect() {
  local d=
  await_still
  for try in $(seq 1 20); do
    [ "$try" = 1 ] || sleep 0.4
    grab "$1"
    d=$(differing "$2" "$out/$1-view.png")
    [ "$d" = 0 ] && break
  done
  echo "$1: pixels differing from $(basename "$2"): $d (screenshot $out/$1-view.png)"
  [ "$d" = 0 ] || fail "$1 differs from $2"
}
reference() { expect "$1" "$references/quickmask-$1.png"; }
# The pointer over the view's client point ($1, $2).
at() { xdotool mousemove $((vx + $1)) $((vy + $2)); await_input_handled; }
away() { xdotool mousemove 1000 620; }
edit() { open_menu "$edit_x" "$1" || fail "the Edit menu did not open for $1"; away; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
decline_startup_questions
await_main_window || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
open_menu 178 h || fail "the window menu did not open"
await_still
for try in $(seq 1 50); do
  [ "$try" = 1 ] || sleep 0.3
  grab opened
  "$oracle" locate "$out/opened.png" 300 300 >"$out/view-rect" 2>/dev/null && break
done
read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design"
echo "the view is ${vw} x ${vh} at ${vx}, ${vy}"
edit_x=48
away
await_still
grab plain

edit q   # the quick mask on: nothing is masked yet
expect on "$out/plain-view.png"
edit i   # inverted: the whole design is selected, the mask shows no edge
# The view renders the design anew after the command; at this zoom the new rendering rounds
# rows as a first rendering after a resize does not, so the selected view is the baseline.
await_still
grab selected
edit i   # inverted again: nothing is selected, the mask's edge runs along the design's border
reference empty
edit h   # shrunk by the distance of 1: an empty mask stays empty
expect shrunk "$out/empty-view.png"
# The magic selection picks a colour: every pixel of a colour near the clicked one (the
# selection options' tolerance of 10) becomes the mask, its edges shown; undo gives back the
# empty mask exactly, redo the pick, and undo again leaves the mask empty for the triangle.
edit m
# Switched on, the magic selection shows its selection options: moved off the view until the
# Contiguous step below.
options=$(small_window) || fail "switching the magic selection on showed no selection options"
xdotool windowmove --sync "$options" 1100 700 && await_still
xdotool windowfocus --sync "$frame"
at 60 80 && xdotool click 1 && away
reference picked
xdotool key ctrl+z
expect unpicked "$out/empty-view.png"
xdotool key ctrl+y
expect repicked "$references/quickmask-picked.png"
xdotool key ctrl+z
expect picked-undone "$out/empty-view.png"
# Contiguous ticked in the selection options, the pick fills the area of near colours
# connected to the clicked pixel (tolerance 10) through the area filler.
focus_window "$options" || fail "the selection options took no keys"
xdotool key alt+c && await_still
# A tool window ignores Escape: it is closed by the window manager's close, as its close box does.
close_window "$options" || fail "the selection options could not be closed"
await_gone "$options" 30 "the window manager's close left the selection options shown"
await_still
[ "$(program_windows | wc -l)" -eq 1 ] || fail "the selection options stay shown"
away
xdotool windowfocus --sync "$frame"
at 60 80 && xdotool click 1 && away
reference contiguous
xdotool key ctrl+z
expect contiguous-undone "$out/empty-view.png"
# Shift held, a triangle is drawn: it becomes the mask, its edge shown, and no window comes up.
edit m
xdotool keydown shift
at 40 30 && xdotool click 1 && at 130 30 && xdotool click 1 && at 130 110 && xdotool click --repeat 2 1
xdotool keyup shift && away
reference drawn
[ "$(program_windows | wc -l)" -eq 1 ] || fail "a window came up beside the main window"
edit d   # Deselect clears the quick mask
expect deselected "$out/empty-view.png"
edit i   # all selected again
expect reselected "$out/selected-view.png"
edit q   # and it goes off
expect off "$out/selected-view.png"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
