#!/usr/bin/env bash
# The feedback over the view in the real program on a virtual X display, driven by xdotool as
# a user drives it: a side-drop design, the joining command from its button (black joins on
# the repeat borders), the cross-hair cursor (End twice, as the view keeps the cursor type)
# and ten mouse moves across a repeat border. Each screenshot of the view is compared with
# its reference; after the moves, the view with the pointer parked equals the view before the
# moves with the cross hair at the same place (no trail). Skips (77) without Xvfb, xdotool,
# xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, the references, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 references=$4 out=$5
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
"$maker" "$home/a.ziz" 60 40 5 side || { echo "the design could not be made"; exit 1; }

differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# Screenshot $1 of the view, against its reference.
shot() {
  await_still
  grab "$1"
  d=$(differing "$references/feedback-$1.png" "$out/$1-view.png")
  echo "$1: pixels differing from the reference: $d (screenshot $out/$1-view.png)"
  [ "$d" = 0 ] || fail "$1 differs from its reference"
}
# The pointer over the view's client point ($1, $2).
at() { xdotool mousemove $((vx + $1)) $((vy + $2)); await_input_handled; }

"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
await_main_window || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
await_still
# Alone on the workspace, tiled it fills it.
open_menu 178 h || fail "the window menu did not open"
await_still
for try in $(seq 1 50); do
  [ "$try" = 1 ] || sleep 0.3
  grab opened
  "$oracle" locate "$out/opened.png" 300 300 >"$out/view-rect" 2>/dev/null && break
done
read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design"
echo "the view is ${vw} x ${vh} at ${vx}, ${vy}"
xdotool mousemove 1000 620
shot plain

# The joining command from its button on the second bar: black joins.
xdotool mousemove --window "$frame" 49 63 click 1 && xdotool mousemove 1000 620
shot joining
# The repeat border the moves cross: the first column from 50 on that is black from top to
# bottom (the zoom follows the design window's first size, so the border is found, not
# assumed; the view's left edge is one too).
border=$(convert "$out/joining-view.png" -colorspace gray -threshold 20% -negate -scale "${vw}x1!" -depth 8 txt:- |
  awk -F'[,:() ]+' '/^[0-9]/ && $1 >= 50 && $3 > 240 { print $1; exit }')
[ -n "$border" ] && [ "$border" -ge 50 ] && [ "$border" -lt $((vw - 50)) ] ||
  fail "no repeat border with room on both sides in the joining view (column ${border:-none})"
echo "the repeat border at client column $border"
# End twice in the view: arrow, cross, cross hair.
at 200 150 && xdotool click 1 && xdotool key End End
await_still
# Ten moves across the repeat border, up and down as a hand goes.
for i in $(seq 0 9); do at $((border - 50 + i * 11)) $((120 + (i % 3) * 17)); done
shot crosshair
# No trail: the view differs from the joining view only on the last cross hair's row and column.
last_x=$((border - 50 + 9 * 11)) last_y=$((120 + 0 * 17))
cross() {
  convert "$out/$1-view.png" -fill magenta -stroke magenta \
    -draw "line 0,$last_y $((vw - 1)),$last_y" -draw "line $last_x,0 $last_x,$((vh - 1))" "$out/$1-masked.png"
}
cross joining && cross crosshair
d=$(differing "$out/joining-masked.png" "$out/crosshair-masked.png")
echo "crosshair: pixels differing from the joining view off the cross hair: $d"
[ "$d" = 0 ] || fail "the cross hair left a trail ($out/crosshair-view.png)"
kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended"
echo "ok"
