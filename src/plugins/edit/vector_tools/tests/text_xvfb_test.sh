#!/usr/bin/env bash
# The text tool in the real program on a virtual X display, driven by xdotool as a user drives
# it: the design of the vector editing test, Vector editing picked from the Functions menu, the
# text tool picked from its tool bar, a frame dragged in the view, "Veyra" typed into the tool's
# page, bold and centred, Edit > Undo and Redo, the design saved, the program ended and started
# again and the design opened: the text is there. Each screenshot of the design window against
# its reference. Skips (77) as the line tool's test does.
# Arguments: the program, the design maker, the plug-in folder, the reference folder, a folder
# for screenshots; with TEXT_XVFB_RECORD=1 the screenshots become the references.
set -uo pipefail
program=$1 maker=$2 plugins=$(cd "$3" && pwd) references=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../testsupport/design_window_checks.sh"
if [ "${TEXT_XVFB_RECORD:-0}" = 1 ]; then
  mkdir -p "$references"
  shot() {
    await_still
    import -window root "$out/$1-full.png"
    convert "$out/$1-full.png" -crop 920x505+0+50 +repage "$references/$1.png"
    cp "$references/$1.png" "$out/$1.png"
    echo "recorded $1"
  }
fi
for p in shapewright vectoredithost; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/v.ziz" "$plugins" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }

px() { echo $((view_x + $1 * 10)); }
py() { echo $((view_y - $1 * 10)); }
drag_mm() {
  at "$(px "$1")" "$(py "$2")" && xdotool mousedown 1 && await_input_handled
  at "$(px $((($1 + $3) / 2)))" "$(py $((($2 + $4) / 2)))"
  at "$(px "$3")" "$(py "$4")" && xdotool mouseup 1 && await_still
}
open_and_pan() {
  open_file "$home/v.ziz" || fail "no open dialog"
  await_still
  tile_at_zoom_100
  at 440 300 && xdotool click 1 && await_still
  # At 100 % the view keeps about the design's middle (its window opened over the work area,
  # the repeat fitted): one Ctrl drag brings the lower left corner to (88, 477); the pointer
  # then rests where the references show its marks on the rulers.
  at 300 300 && xdotool keydown ctrl && await_input_handled && xdotool mousedown 1 && await_input_handled
  at 400 250 && at 533 145 && xdotool mouseup 1 && xdotool keyup ctrl && await_still
  at 151 280 && await_still
  view_x=88 view_y=477
}

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || await_main_window || fail "the main window was not shown"
open_and_pan
menu 111 v
host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
xdotool windowmove "$host" 0 0 && await_still
xdotool windowsize "$host" 600 600 && await_still
import -window root "$out/host-toolbar.png"
# The text tool, by its place in the host's tool bar (TEXT_TOOL_X).
xdotool mousemove --window "$host" "${TEXT_TOOL_X:-357}" 28 click 1 && await_still
import -window root "$out/text-tool-full.png"
xdotool windowmove "$host" 700 110 && await_still
drag_mm 10 10 50 30
shot text-frame
# "Veyra" typed into the page's text, then bold and centred.
xdotool windowmove "$host" 0 0 && await_still
import -window root "$out/text-page.png"
xdotool mousemove --window "$host" "${TEXT_EDIT_X:-200}" "${TEXT_EDIT_Y:-110}" click 1 && await_still
xdotool type Veyra && await_still
xdotool mousemove --window "$host" "${TEXT_BOLD_X:-143}" "${TEXT_BUTTON_Y:-480}" click 1 && await_still
xdotool mousemove --window "$host" "${TEXT_CENTRE_X:-479}" "${TEXT_BUTTON_Y:-480}" click 1 && await_still
import -window root "$out/text-typed-page.png"
xdotool windowmove "$host" 930 60 && await_still
shot text-typed
# Edit > Undo takes the last change back, Edit > Redo brings it again.
menu 56 u
shot text-undone
menu 56 r
shot text-redone
xdotool windowfocus --sync "$frame" && save_by_keys "$home/v.ziz"
grep -i "error\|exception" "$out/program.out" && fail "the program reported a failure"
kill "$veyra_pid" && wait "$veyra_pid" 2>/dev/null
"$program" >"$out/program2.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown again"
open_and_pan
shot text-reopened
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
grep -i "error\|exception" "$out/program2.out" && fail "the program reported a failure"
echo "ok"
