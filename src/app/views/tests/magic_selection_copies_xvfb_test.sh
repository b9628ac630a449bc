#!/usr/bin/env bash
# The magic selection in every copy of the repeat, in the real program on a virtual X display
# driven by xdotool, with the real colour-information command: a design with a side drop and
# one with a head drop, each at zoom 100% (typed into the zoom box); the quick mask on and
# inverted twice (there and empty), the magic selection switched on (its selection options
# come up with it), then one design pixel
# clicked in several copies of the repeat, far from the first: each click masks what the first
# did (the same pixels, in every copy) and is undone by Ctrl+Z. Skips (77) without Xvfb,
# xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, the colour-information plug-in, a
# folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 plugin=$4 out=$5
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

differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# Waits until the view's screenshot $1 equals the picture $2.
expect() {
  local d=
  await_still
  for try in $(seq 1 20); do
    [ "$try" = 1 ] || sleep 0.4
    grab "$1"
    d=$(differing "$2" "$out/$1-view.png")
    [ "$d" = 0 ] && break
  done
  echo "$1: pixels differing from $(basename "$2"): $d"
  [ "$d" = 0 ] || fail "$1 differs from $2"
}
# Waits until the view's screenshot $1 shows something else than the picture $2.
expect_change() {
  local d=
  await_still
  for try in $(seq 1 20); do
    [ "$try" = 1 ] || sleep 0.4
    grab "$1"
    d=$(differing "$2" "$out/$1-view.png")
    [ "$d" != 0 ] && break
  done
  echo "$1: pixels differing from $(basename "$2"): $d"
  [ "$d" != 0 ] || fail "$1: the click changed nothing"
}
at() { xdotool mousemove $((vx + $1)) $((vy + $2)); await_input_handled; }
away() { xdotool mousemove 1000 620; }
edit() { open_menu 48 "$1" || fail "the Edit menu did not open for $1"; away; }
small_window() { program_windows | awk '$2 <= 800 {print $1}' | head -n 1; }

run_design() {
  local name=$1 width=60 height=40 drop_mm=$2 kind=$3
  local drop=$((drop_mm * 2))  # 2 pixels per millimetre
  "$maker" "$home/$name.ziz" "$width" "$height" "$drop_mm" "$kind" || fail "the design $name could not be made"
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  "$program" >"$out/$name-program.out" 2>&1 &
  veyra_pid=$!
  decline_startup_questions
  await_main_window || fail "the main window was not shown"
  open_file "$home/$name.ziz" || fail "no open dialog"
  await_still
  open_menu 178 h || fail "the window menu did not open"
  vw=
  await_still
  for try in $(seq 1 50); do
    [ "$try" = 1 ] || sleep 0.3
    grab opened
    "$oracle" locate "$out/opened.png" 300 300 >"$out/view-rect" 2>/dev/null && break
  done
  read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design"
  echo "$name: the view is ${vw} x ${vh} at ${vx}, ${vy}"
  # Zoom mode, 100%: one view pixel a design pixel.
  xdotool mousemove --window "$frame" 406 63 click 1 && await_input_handled && xdotool key Home Return && await_still
  xdotool mousemove --window "$frame" 300 63 click --repeat 3 1 && await_input_handled
  xdotool key ctrl+a && xdotool type --delay 20 100 && xdotool key Return
  away
  await_still
  grab "$name-100"
  local start
  start=$("$oracle" table "$out/$name-100-view.png" "$width" "$height" "$drop" "$kind" "$out/$name-table.png") ||
    fail "$name: the view does not show the design at 100%"
  read -r _ sx sy <<<"$start"

  edit q
  expect "$name-on" "$out/$name-100-view.png"
  # Inverted twice, the quick mask exists and is empty: what every undo below comes back to.
  edit i
  await_still
  edit i
  await_still
  grab "$name-empty"
  # The magic selection brings its options up; the tool window is unmapped (no window
  # manager closes it).
  edit m
  local options=
  for _ in $(seq 1 30); do
    options=$(small_window)
    [ -n "$options" ] && break
    sleep 0.2
  done
  [ -n "$options" ] || fail "$name: switching the magic selection on showed no selection options"
  xdotool windowunmap --sync "$options" && await_still
  xdotool windowfocus --sync "$frame"

  # Design pixel (23, 17) in the copies that show it away from the view's edges (a click near
  # one scrolls the view): the first, and three far from it.
  "$oracle" where "$width" "$height" "$drop" "$kind" "$sx" "$sy" "$vw" "$vh" 23 17 >"$out/$name-all-copies" ||
    fail "$name: no copies"
  awk -v w="$vw" -v h="$vh" '$1 >= 60 && $1 < w - 60 && $2 >= 60 && $2 < h - 60' "$out/$name-all-copies" >"$out/$name-copies"
  local copies
  copies=$(wc -l <"$out/$name-copies")
  [ "$copies" -ge 8 ] || fail "$name: only $copies copies of the pixel are in view"
  local picks=(1 $((copies / 3)) $((copies * 2 / 3)) "$copies") i=0
  for line in "${picks[@]}"; do
    read -r cx cy <<<"$(sed -n "${line}p" "$out/$name-copies")"
    echo "$name: the pixel at client $cx, $cy"
    at "$cx" "$cy" && xdotool click 1 && away
    if [ "$i" = 0 ]; then
      expect_change "$name-pick-0" "$out/$name-empty-view.png"
    else
      expect "$name-pick-$i" "$out/$name-pick-0-view.png"
    fi
    xdotool key ctrl+z
    expect "$name-undone-$i" "$out/$name-empty-view.png"
    i=$((i + 1))
  done
  kill -0 "$veyra_pid" 2>/dev/null || fail "$name: the program ended"
  kill -KILL "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

run_design side 5 side
run_design head 4 head
echo "ok"
