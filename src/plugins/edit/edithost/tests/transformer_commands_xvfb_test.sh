#!/usr/bin/env bash
# The transformer's page and commands in the real program on a virtual X display, driven by
# xdotool: two of the three boxes selected, scale proportionally with 50 typed into scale x
# (both halved), the grid on with 3 columns and 2 rows and their steps (the copies shown),
# the copies made objects (10 more in the list; made again, Edit > Undo takes them), Ctrl+G with a
# typed name, the design saved and read by a second process (the name in its group tree), and
# key 5 four times (the view as before). Each screenshot against its reference; the last also
# against the one before the mirror steps. Skips (77) as the other end-to-end scripts.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
for p in shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/v.ziz" "$plugins" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

view_x=72 view_y=477
px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
# A point ($1, $2) of the host's dialog; a field there selected and $3 typed, then key $4.
in_host() { xdotool mousemove --window "$host" "$1" "$2" && await_input_handled; }
# (Ctrl+A belongs to the tool: the field's text is selected from its end.)
type_into() {
  in_host "$1" "$2" && xdotool click 1 && await_input_handled && xdotool key End shift+Home && xdotool type "$3" && await_input_handled
  xdotool key "$4" && await_still
}
# What a second process reads from a copy of the saved design (the program holds the file).
report() {
  rm -rf "$home/copy" && mkdir -p "$home/copy" && cp "$home"/v.ziz* "$home/copy/"
  "$maker" --report "$home/copy/v.ziz" "$plugins" 2>&1
}
objects() { report | sed -n 's/^objects //p'; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
open_file "$home/v.ziz" || fail "no open dialog"
await_still
tile_at_zoom_100
# The view keeps about the design's middle (its window opened over the work area, the repeat
# fitted): a Ctrl+drag brings the design's own first repeat into it, its lower left corner
# near ($view_x, $view_y).
at 440 300 && xdotool click 1 && await_still
at 300 300 && xdotool keydown ctrl && await_input_handled && xdotool mousedown 1 && await_input_handled
at 400 250 && at 517 165 && xdotool mouseup 1 && xdotool keyup ctrl && await_still
menu 111 v
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
# Beside the view, at a place of the main window (the references were taken with it at the
# screen's corner).
screen_places=main_window
xdotool windowmove "$host" 524 100 && await_still
# The lowest box alone, then the topmost with Ctrl.
at "$(px 6)" "$(py 6)" && xdotool click 1 && await_still
at "$(px 29)" "$(py 20)" && xdotool keydown ctrl && xdotool click 1 && xdotool keyup ctrl && await_still
shot commands-two-selected
# Proportionally, 50 % in x: both boxes halved about the selection's centre.
in_host 26 353 && xdotool click 1 && await_still
type_into 254 326 50 Return
shot commands-halved
# The grid: 3 columns 10 mm apart, 2 rows 12 mm apart.
in_host 26 98 && xdotool click 1 && await_still
type_into 254 125 3 Return
type_into 407 125 2 Return
type_into 254 154 10 Return
type_into 407 183 12 Return
shot commands-grid
# The copies become objects: the saved design, read by a second process, holds 10 more. Made
# once more and taken back with Edit > Undo, they are gone again (saving ends the undo list).
in_host 254 212 && xdotool click 1 && await_still
shot commands-copies-made
save_by "$home/v.ziz" menu 20 s
made=$(objects)
echo "objects after the copies: $made"
[ "$made" = 13 ] || fail "the copies did not become 10 objects ($made)"
in_host 254 212 && xdotool click 1 && await_still
menu 56 u && await_still
save_by "$home/v.ziz" menu 20 s
made=$(objects)
echo "objects after more copies and Edit > Undo: $made"
[ "$made" = 13 ] || fail "the undo did not take the copies back ($made)"
in_host 26 98 && xdotool click 1 && await_still
# Ctrl+G asks for the name: "Roses" typed over the proposal.
in_host 120 420 && xdotool click 1 && await_input_handled && xdotool key ctrl+g && await_still
ask=$(await_window "^Group name$") || fail "the group name was not asked"
xdotool windowfocus "$ask" && await_input_handled "$ask" && xdotool type Roses && xdotool key Return && await_still
save_by "$home/v.ziz" menu 20 s
report >"$out/report.txt"
cat "$out/report.txt"
grep -q "^group 1 Roses$" "$out/report.txt" || fail "the second process does not find the group Roses"
shot commands-grouped
# Key 5 four times in the view (a click on an empty place of the design gives it the keys):
# mirrored horizontally, vertically, both, and back. Proportional scaling goes off first: with
# it the handler shows only the edge handles once the pointer has been over the frame.
in_host 26 353 && xdotool click 1 && await_still
at "$(px 42)" "$(py 28)" && xdotool click 1 && await_still
shot commands-before-mirror
xdotool key 5 && await_still
shot commands-mirrored-once
moved=$(compare -metric AE -fuzz 12% "$out/commands-before-mirror.png" "$out/commands-mirrored-once.png" null: 2>&1)
echo "pixels differing after one mirror step: $moved"
[ "$moved" -gt 100 ] 2>/dev/null || fail "key 5 did not mirror the selection"
for k in 2 3 4; do xdotool key 5 && await_still; done
shot commands-mirrored-four-times
# Below the title bar, whose mark now tells the design changed since its save.
for f in before-mirror mirrored-four-times; do
  convert "$out/commands-$f.png" -crop 920x455+0+50 +repage "$out/commands-$f-design.png"
done
same=$(compare -metric AE -fuzz 12% "$out/commands-before-mirror-design.png" "$out/commands-mirrored-four-times-design.png" null: 2>&1)
echo "pixels differing after four mirror steps: $same"
[ "$same" -le 10 ] 2>/dev/null || fail "four mirror steps do not bring the view back"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
echo "ok"
