#!/usr/bin/env bash
# The note annotation in the real program on a virtual X display, driven by xdotool as a user
# drives it: a plain design at zoom 100 %, Vector editing from the Functions menu, the note tool
# picked in the host's bar, a rectangle dragged in the view (the pale yellow popup over it),
# two lines typed, accept (the note card in the view, see-through), the design saved and
# opened in a second process (the same view). Each state is told by the pixels of the face colour (255,
# 255, 200) in the screenshot. Skips (77) as the line's test does.
# Arguments: the program, the design maker, the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) out=$4
references=$out  # no reference pictures: the checks count colours
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
# The places and parts of the screen below are the main window's, taken with it at the screen's
# corner.
screen_places=main_window
for p in glossmark vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/a.ziz" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }
: >"$out/program.out"

snap() { await_still; import -window root "$out/$1.png" || fail "no screenshot $1"; }
# Pixels of colour $2 (r,g,b) in the screenshot $1 within the crop $3 (the whole screen without it).
count() {
  convert "$out/$1.png" ${3:+-crop "$(main_window_part "$3")"} +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
expect_range() {  # what, value, low, high
  echo "$1: $2"
  [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1: $2 is not within $3..$4"
}
view_area=895x430+22+120  # the design window's view

start_with_design() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_frame || await_main_window || fail "the main window was not shown"
  open_file "$home/a.ziz" || fail "no open dialog"
  await_still
  tile_at_zoom_100
  at 440 300 && xdotool click 1 && await_still
}

drag() {  # from x y to x y, in the frame's coordinates
  at "$1" "$2" && xdotool mousedown 1 && await_input_handled
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && xdotool mouseup 1 && await_still
}

start_with_design
menu 111 v
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
xdotool windowmove "$host" 930 60 && await_still
snap host
# The note tool: the first of the annotations' buttons, before the line's.
xdotool mousemove --window "$host" "${NOTE_BUTTON_X:-28}" 28 click 1 && await_still
drag 300 200 560 350
snap popup
popup=$(count popup 255,255,200)
expect_range "face pixels with the popup open" "$popup" 10000 1000000
xdotool type --delay 60 "Check the repeat" && xdotool key Return && xdotool type --delay 60 "at the left edge" && await_still
snap typed
# A button of the popup: $1 pixels left of its right edge, 15 below its top.
popup_click() {
  local id width
  id=$(xdotool search --onlyvisible --name "^Popup$" | head -n 1) || fail "no popup"
  width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
  xdotool mousemove --window "$id" $((width - $1)) 15 && await_input_handled && xdotool click 1 && await_still
}
popup_click 40  # accept
snap accepted
# The card lies over the design's middle, which the view shows at first, a white design: three
# quarters of the face over white is (255, 255, 214); an opaque card would show the face itself.
expect_range "see-through card pixels after accept" "$(count accepted 255,255,214 $view_area)" 20000 60000
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
# Saved, the program ended from File > Exit, and started again with the design: the same card.
xdotool windowfocus --sync "$frame" && save_by_keys "$home/a.ziz"
menu 20 x
for _ in $(seq 1 50); do kill -0 "$veyra_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$veyra_pid" 2>/dev/null && fail "the program did not end"
veyra_pid=
start_with_design
snap reopened
for s in accepted reopened; do convert "$out/$s.png" -crop "$(main_window_part "$view_area")" +repage "$out/$s-view.png"; done
differing=$(compare -metric AE -fuzz 12% "$out/accepted-view.png" "$out/reopened-view.png" null: 2>&1)
echo "reopened: pixels of the view differing from the accepted note: $differing"
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 10 ] || fail "the reopened design does not show the note"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
