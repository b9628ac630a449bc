#!/usr/bin/env bash
# The real program on a virtual X display shows a saved design as the image view must: a
# design with a side drop and one with a head drop, each opened with Ctrl+O and shown in the
# zoom boxes' modes and zooms; the first also zoomed by the wheel about the mouse and by a
# zoom rectangle (Ctrl + right drag). Each screenshot (xwd) of the view is compared with the fold of the
# design (`compare -metric AE`): every client pixel is the design pixel its view position
# folds to. The design's colours come from the view at zoom 100% from the origin; that view
# itself must be the fold of them, repeats and drop included. Skips (77) without Xvfb,
# xdotool, xwd, netpbm or ImageMagick.
# Arguments: the program, the design maker, the oracle, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 oracle=$3 out=$4
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

mkdir -p "$out"
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion

# The view's client area of the screenshot $1 as $1-view.png.
cut_view() { convert "$out/$1.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/$1-view.png"; }

windows() { program_windows; }
# Starts the program on a fresh profile and waits for its main window (a first start asks to
# convert the new user's system database: Yes).
start_program() {
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_main_window || fail "the main window was not shown"
  xdotool windowactivate --sync "$frame" 2>/dev/null
  xdotool windowfocus --sync "$frame"
}
# The designs were only looked at: the program is ended without its questions.
stop_program() {
  kill -KILL "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}
open_design() {
  xdotool key ctrl+o
  type_to "^Open$" "$1"
  xdotool key Return
  # The design window is shown once the view shows the design.
  await_still
  for try in $(seq 1 50); do
    [ "$try" = 1 ] || sleep 0.3
    grab opened
    "$oracle" locate "$out/opened.png" "$seed_x" "$seed_y" >"$out/view-rect" 2>/dev/null && return 0
  done
  fail "no design window showed the design"
}

# The zoom boxes of the frame's toolbar: the mode (0 Zoom, 1 Repeat) and the zoom in percent.
mode_box=(406 63) zoom_box=(300 63)
set_mode() {
  xdotool mousemove --window "$frame" "${mode_box[@]}" click 1
  await_still
  xdotool key "$([ "$1" -eq 0 ] && echo Home || echo End)" Return
  await_still
}
type_zoom() {
  xdotool mousemove --window "$frame" "${zoom_box[@]}" click --repeat 3 1
  await_input_handled
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}
# The zoom the view takes for a factor: the design's larger side times the factor, truncated.
quantised() { awk -v z="$1" -v m="$big" 'BEGIN { t = int(m * z + 1e-9); if (t < 1) t = 1; printf "%.17g", t / m }'; }

# Waits until the view shows the fold of the design at zoom $2 from start $3 $4 ("?": the
# start the view shows), the screenshot named $1; extra arguments: a client point whose
# design pixel is printed. Leaves the oracle's answer in $answer.
expect_view() {
  local name=$1 zoom=$2 sx=$3 sy=$4
  shift 4
  await_still
  for try in $(seq 1 12); do
    [ "$try" = 1 ] || sleep 0.4
    grab "$name" && cut_view "$name"
    answer=$("$oracle" shot "$out/table.png" "$out/$name-view.png" "$drop" "$kind" "$zoom" "$sx" "$sy" \
      "$out/$name-oracle.png" "$@") || fail "no oracle for $name"
    differing=$(compare -metric AE -fuzz 1% "$out/$name-oracle.png" "$out/$name-view.png" "$out/$name-diff.png" 2>&1 >/dev/null)
    [ "$differing" = "0" ] && break
  done
  echo "$name: zoom $zoom, ${answer%%$'\n'*}; pixels differing from the oracle: $differing"
  [ "$differing" = "0" ] || fail "$name does not show the design as it folds ($out/$name-view.png)"
}
# The design pixel the oracle found under the client point, "x y".
pixel_at() { sed -n 's/^at //p' <<<"$answer"; }
# Whether two design pixels, "x y" each, are as near as zoom $3 (at least 1) allows: one view
# pixel and one design pixel of the pixel grid, across the repeat's edges.
near() {
  awk -v a="$1" -v b="$2" -v z="$3" -v w="$width" -v h="$height" 'BEGIN {
    split(a, p, " "); split(b, q, " "); d = 1 + int(1 / z + 0.999);
    dx = p[1] - q[1]; if (dx < 0) dx = -dx; if (w - dx < dx) dx = w - dx;
    dy = p[2] - q[2]; if (dy < 0) dy = -dy; if (h - dy < dy) dy = h - dy;
    exit !(dx <= d && dy <= d) }'
}

# The main window's layout is fixed on this display; the view of the first design window
# lies around this point.
seed_x=120 seed_y=200

run_design() {
  name=$1 width=$2 height=$3 drop_mm=$4 kind=$5 full=${6:-}
  drop=$(awk -v d="$drop_mm" 'BEGIN { printf "%d", d * 2 + 0.5 }')  # 2 pixels per millimetre
  big=$((width > height ? width : height))
  design="$home/$name.ziz"
  "$maker" "$design" "$width" "$height" "$drop_mm" "$kind" || fail "the design $name could not be made"
  start_program
  open_design "$design"
  read -r vx vy vw vh <"$out/view-rect"
  echo "$name: the view is ${vw} x ${vh} at ${vx}, ${vy}"
  [ "$vw" -ge "$width" ] && [ "$vh" -ge "$height" ] || fail "the view is smaller than the design"

  # The zoom boxes: the mode Zoom, then zooms typed in percent. The frame zooms about the
  # view's centre: the design pixel there stays within one view pixel (and the pixel grid).
  set_mode 0
  type_zoom 100
  await_still
  grab "$name-100" && cut_view "$name-100"
  "$oracle" table "$out/$name-100-view.png" "$width" "$height" "$drop" "$kind" "$out/table.png" || fail "no design colours"
  local cx=$((vw / 2)) cy=$((vh / 2)) before zoom
  expect_view "$name-100" 1 "?" "?" "$cx" "$cy"
  before=$(pixel_at)
  local previous=1
  for percent in 200 300 50 22 800 3200 100; do
    type_zoom "$percent"
    zoom=$(quantised "$(awk -v p="$percent" 'BEGIN { print p / 100 }')")
    expect_view "$name-$percent" "$zoom" "?" "?" "$cx" "$cy"
    # Below zoom 1 a repeat takes whole view pixels, fewer than its design pixels times the
    # zoom, and the anchor holds only in repeats: the pixel is checked between zooms of 1 up.
    if awk -v a="$previous" -v b="$zoom" 'BEGIN { exit !(a >= 1 && b >= 1) }'; then
      near "$before" "$(pixel_at)" 1 || fail "zooming to $percent% moved the design at the centre: $before, then $(pixel_at)"
    fi
    before=$(pixel_at) previous=$zoom
  done

  [ "$full" = "full" ] || { stop_program; return 0; }
  # The wheel about the mouse: two notches forward zoom by 1.25 twice, the design pixel under
  # the mouse stays within one view pixel.
  local mx=$((vw / 3)) my=$((vh / 2))
  expect_view "$name-back" 1 "?" "?" "$mx" "$my"
  before=$(pixel_at)
  xdotool mousemove $((vx + mx)) $((vy + my))
  await_still
  xdotool click --repeat 2 --delay 1 4  # both notches before the wheel timer (100 ms) ends
  expect_view "$name-wheel" "$(quantised 1.5625)" "?" "?" "$mx" "$my"
  near "$before" "$(pixel_at)" 1 || fail "the wheel moved the design under the mouse: $before, then $(pixel_at)"

  # A zoom rectangle of 40 x 30 at zoom 100% in the view zooms by min(view / rectangle) and
  # shows the rectangle's centre in the view's centre.
  type_zoom 100
  local ax=30 ay=40 bx=70 by=70
  expect_view "$name-rect0" 1 "?" "?" $(((ax + bx) / 2)) $(((ay + by) / 2))
  before=$(pixel_at)
  xdotool mousemove $((vx + ax)) $((vy + ay)) keydown ctrl mousedown 3
  xdotool mousemove $((vx + (ax + bx) / 2)) $((vy + (ay + by) / 2))
  xdotool mousemove $((vx + bx)) $((vy + by))
  await_still
  xdotool mouseup 3 keyup ctrl
  local s
  s=$(awk -v w="$vw" -v h="$vh" -v rw=$((bx - ax)) -v rh=$((by - ay)) 'BEGIN { a = w / rw; b = h / rh; print (a < b ? a : b) }')
  expect_view "$name-rect" "$(quantised "$s")" "?" "?" $((vw / 2)) $((vh / 2))
  near "$before" "$(pixel_at)" 1 || fail "the zoom rectangle's centre $before is not in the view's centre: $(pixel_at)"
  stop_program
}

run_design side 37 23 4.5 side full
run_design head 41 29 6.0 head full
echo "ok"
