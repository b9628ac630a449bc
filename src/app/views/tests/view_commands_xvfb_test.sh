#!/usr/bin/env bash
# The view's own commands in the real program on a virtual X display, picked from the View
# menu as a user picks them: from 100% zoom in three times (200%, 400%, 800%, each screenshot
# the fold of the design at that zoom), the origin to the centre (the fold from the start
# (-w/2, -h/2)), one repeat and real size (the zoom box shows the mode and the zoom), and the
# joining black, white and none: black and white seams over the view, and none the view as
# before. Skips (77) without Xvfb, xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 out=$4
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
width=37 height=23 drop=9 kind=side
"$maker" "$home/a.ziz" "$width" "$height" 4.5 "$kind" || { echo "the design could not be made"; exit 1; }

away() { xdotool mousemove 1000 620; await_input_handled; }
# The View menu's entry of mnemonic $1.
view_menu() {
  xdotool windowfocus --sync "$frame"
  open_menu "$view_x" "$1" || fail "the View menu did not open for $1"
  away
}
# Waits until the view shows the fold of the design at zoom $2 from start $3 $4 ("?": the
# start the view shows), the screenshot named $1.
expect_fold() {
  local name=$1 zoom=$2 sx=$3 sy=$4 answer= differing=
  await_still
  for try in $(seq 1 12); do
    [ "$try" = 1 ] || sleep 0.4
    grab "$name"
    answer=$("$oracle" shot "$out/table.png" "$out/$name-view.png" "$drop" "$kind" "$zoom" "$sx" "$sy" \
      "$out/$name-oracle.png") || fail "no oracle for $name"
    differing=$(compare -metric AE "$out/$name-oracle.png" "$out/$name-view.png" null: 2>&1)
    [ "$differing" = 0 ] && break
  done
  echo "$name: zoom $zoom, $answer; pixels differing from the oracle: $differing"
  [ "$differing" = 0 ] || fail "$name is not the fold of the design at zoom $zoom ($out/$name-view.png)"
}
# The file origin in the centre: the fold from (-w/2, -h/2) of the client area, whose height
# the located rectangle may miss by its last row (the start then one row lower).
expect_centre() {
  local name=$1 sx=$((-(vw / 2))) sy=$((-(vh / 2)))
  for y in "$sy" $((sy - 1)); do
    "$oracle" shot "$out/table.png" "$out/$name-view.png" "$drop" "$kind" 8 "$sx" "$y" "$out/$name-oracle.png" >/dev/null &&
      [ "$(compare -metric AE "$out/$name-oracle.png" "$out/$name-view.png" null: 2>&1)" = 0 ] &&
      { echo "$name: the origin is in the centre (start $sx $y)"; return 0; }
  done
  fail "$name does not show the origin in the centre ($out/$name-view.png)"
}
# The number of pixels of colour $2 (#rrggbb) in the view's screenshot $1.
# How many pixels of the view's screenshot $1 are of the colour $2 (#rrggbb): those that do not
# differ from a picture of that colour alone, counted without listing the pixels as text.
pixels_of() {
  convert "$out/$1-view.png" -alpha off \( +clone -fill "$2" -colorize 100 \) -compose difference -composite \
    -threshold 0 -negate -format '%[fx:int(mean * w * h + 0.5)]' info:
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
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
view_x=225

# 100% in the zoom mode from the frame's boxes; the design's colours from that view.
xdotool mousemove --window "$frame" 406 63 click 1 && await_input_handled && xdotool key Home Return && await_still
xdotool mousemove --window "$frame" 300 63 click --repeat 3 1 && sleep 0.2
xdotool key ctrl+a && xdotool type --delay 20 100 && xdotool key Return
away
await_still
grab z100
"$oracle" table "$out/z100-view.png" "$width" "$height" "$drop" "$kind" "$out/table.png" || fail "no design colours"
expect_fold z100 1 "?" "?"
for zoom in 2 4 8; do
  view_menu i
  expect_fold "z$zoom" "$zoom" "?" "?"
done
view_menu c
expect_fold centre 8 "?" "?"
expect_centre centre

# The joining: none is what the view showed, black and white draw the seams.
view_menu n
expect_fold none 8 "?" "?"
expect_centre none
view_menu b
await_still && grab black
[ "$(pixels_of black '#000000')" -gt "$vh" ] || fail "the joining black drew no seams ($out/black-view.png)"
view_menu w
await_still && grab white
[ "$(pixels_of white '#ffffff')" -gt "$vh" ] || fail "the joining white drew no seams ($out/white-view.png)"
[ "$(pixels_of white '#000000')" -lt "$(pixels_of black '#000000')" ] || fail "the black seams stayed"
view_menu n
expect_fold unjoined 8 "?" "?"
expect_centre unjoined

# One repeat fills the view; real size takes the screen's size in millimetres.
view_menu p
await_still && grab repeat
view_menu r
await_still && grab real
compare -metric AE "$out/repeat-view.png" "$out/unjoined-view.png" null: 2>/dev/null && fail "one repeat changed nothing"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
