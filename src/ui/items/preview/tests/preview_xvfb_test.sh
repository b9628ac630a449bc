#!/usr/bin/env bash
# The preview window in the real program on a virtual X display: the Drop command's dialog is
# opened on a design and its preview switched on; the window shows beside the dialog with the
# design and its result split at the slider. The slider is dragged to the middle, then the zoom
# list set to its first step by the mouse; the window's corner dragged (the result rendered
# again at the new size after the button is let go); the preview switched off ends the window.
# Each screenshot against its reference.
# Arguments: the program, the design maker, the drop plug-in, the reference folder, a folder
# for screenshots.
set -uo pipefail
program=$1 maker=$2 plugin=$3 references=$4 out=$5
source "$(dirname "$0")/../../../../app/shell/tests/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/" || fail "the drop plug-in could not be installed"
"$maker" "$home/a.ziz" 60 50 0 side >"$out/maker.out" 2>&1 || { echo "the design could not be made"; exit 1; }

fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_frame || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
xdotool windowfocus --sync "$frame"
xdotool key alt+r && await_input_handled && xdotool key d
dialog=$(window_named "^Drop$") || fail "the Drop dialog was not shown"
xdotool windowmove "$dialog" 20 120 && await_still
xdotool mousemove --window "$dialog" 15 155 click 1 && await_still  # the preview switch
preview=$(window_named "^Preview$") || fail "the preview window was not shown"
await_still
shot preview-shown
eval "$(xdotool getwindowgeometry --shell "$preview")"
# The slider area lies below the view area, above the bottom row.
slider_y=$((HEIGHT - 48))
xdotool mousemove --window "$preview" $((WIDTH - 10)) "$slider_y" mousedown 1 && sleep 0.2
xdotool mousemove --window "$preview" $((WIDTH / 2)) "$slider_y" && sleep 0.2 && xdotool mouseup 1
await_still
shot preview-slider-middle
# The zoom list at the right of the bottom row: its first step.
xdotool mousemove --window "$preview" $((WIDTH - 40)) $((HEIGHT - 18)) click 1 && await_still
xdotool key Home Return && await_still
shot preview-zoomed
# The window's corner dragged wider and higher: nothing is rendered while the button is held,
# the result is rendered again at the new size once it is let go.
eval "$(xdotool getwindowgeometry --shell "$preview")"
xdotool mousemove $((X + WIDTH - 3)) $((Y + HEIGHT - 3)) mousedown 1 && sleep 0.3
for step in 1 2 3 4; do
  xdotool mousemove $((X + WIDTH - 3 + step * 30)) $((Y + HEIGHT - 3 + step * 15)) && sleep 0.2
done
await_still
xdotool mouseup 1 && await_still
eval "$(xdotool getwindowgeometry --shell "$preview")"
[ "$WIDTH" -gt 400 ] || fail "the preview window was not widened by its corner ($WIDTH)"
xdotool mousemove 900 560 && await_still
shot preview-resized
xdotool mousemove --window "$dialog" 15 155 click 1 && await_still
await_no_window "^Preview$" "the preview window stayed after the preview was switched off"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo ok
