#!/usr/bin/env bash
# The display probe on a virtual X display of two screens (1024 x 640 and 800 x 600): the
# probe's test program reads the monitors and the profiles put on the root windows (and asks a
# colord of its own on a bus of the session's own); then the real program shows a design twice,
# first on a display without a profile (sRGB), then with colord's "SwappedRedAndGreen" profile on
# the first screen's root window: every pixel of the second view is the first one's through an
# lcms2 transform from sRGB into that profile (transicc), within 2 levels.
# Skips (77) without Xvfb, xdotool, xwd, netpbm, ImageMagick or transicc.
# Arguments: the program, the probe's test program, the profile setter, the design maker,
# the view oracle, a folder for screenshots.
set -uo pipefail
program=$1 probe_tests=$2 set_profile=$3 maker=$4 oracle=$5 out=$6
source "$(dirname "$0")/../../../testsupport/virtual_display.sh"
profile=/usr/share/color/icc/colord/SwappedRedAndGreen.icc srgb=/usr/share/color/icc/colord/sRGB.icc
[ -f "$profile" ] && [ -f "$srgb" ] || { echo "skipped: colord-data's profiles are not installed"; exit 77; }
xvfb_screens="-screen 0 1024x640x24 -screen 1 800x600x24"
begin_session xwd xwdtopnm pnmtopng convert transicc

# A message bus of the session's own stands in for the system bus on which colord runs.
command -v dbus-daemon >/dev/null || { echo "skipped: dbus-daemon is not installed"; exit 77; }
dbus-daemon --session --nofork --nopidfile --print-address=5 5>"$home/bus" >/dev/null 2>&1 &
bus_pid=$!
add_exit_step "kill $bus_pid 2>/dev/null"
for _ in $(seq 1 100); do [ -s "$home/bus" ] && break; sleep 0.1; done
[ -s "$home/bus" ] || fail "no message bus could be started"
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$home/bus") QT_QPA_PLATFORM=xcb "$probe_tests" >"$out/probe-tests.out" 2>&1 ||
  { cat "$out/probe-tests.out"; fail "the probe's tests failed"; }
grep -q "PASSED.* 4 tests" "$out/probe-tests.out" || { cat "$out/probe-tests.out"; fail "the probe's tests did not all run"; }
echo "the probe's tests passed on two screens"

# A design of the image view's shades of one colour.
design="$home/colour.ziz"
"$maker" "$design" 200 150 0 none || fail "the design could not be made"
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion

# show_design NAME: the program started on fresh folders, the design opened, the view's client
# area once it has settled (two equal grabs) as $out/NAME-view.png; the program ended.
show_design() {
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  "$program" >"$out/$1-program.out" 2>&1 &
  veyra_pid=$!
  await_main_window || fail "the main window was not shown ($1)"
  open_file "$design" || fail "no open dialog ($1)"
  # The design window is shown once the view shows the design (around the point 120, 200).
  vw=
  for _ in $(seq 1 50); do
    grab "$1-opened"
    "$oracle" locate "$out/$1-opened.png" 120 200 >"$out/view-rect" 2>/dev/null && break
    sleep 0.3
  done
  read -r vx vy vw vh <"$out/view-rect" || fail "no design window showed the design ($1)"
  # The design window covers the work area and the repeat fits its view: the whole design
  # shows, over the view's full height.
  [ "$vw" -ge 200 ] && [ "$vh" -ge 150 ] || fail "the view shows $vw x $vh, less than the design's 200 x 150 ($1)"
  [ -z "${view_size:-}" ] || [ "$view_size" = "$vw $vh" ] || fail "the view shows $vw x $vh, not $view_size as before ($1)"
  view_size="$vw $vh"
  local previous=
  for _ in $(seq 1 20); do
    grab "$1"
    [ -n "$previous" ] && [ "$(differing "$out/$1-view.png" "$previous")" = "0" ] && break
    cp "$out/$1-view.png" "$out/$1-before.png"
    previous="$out/$1-before.png"
    sleep 0.3
  done
  kill -KILL "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}
# The pixels of a picture, "r g b" a line, row by row (its bytes as numbers: ImageMagick's text
# listing and a parse of it took most of the script's time).
pixels() { convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3; }

show_design srgb
"$set_profile" 0 _ICC_PROFILE "$profile" || fail "the profile could not be put on the root window"
show_design profiled
grep -q "^Warning: .*display profile" "$out/profiled-program.out" && fail "the program fell back from the display's profile"

pixels "$out/srgb-view.png" >"$out/srgb.txt"
pixels "$out/profiled-view.png" >"$out/profiled.txt"
transicc -i "$srgb" -o "$profile" -t1 -n <"$out/srgb.txt" 2>/dev/null | grep -E '^ *[0-9.]+ +[0-9.]+ +[0-9.]+ *$' >"$out/oracle.txt"
read -r vw vh <<<"$view_size"
total=$((vw * vh))
[ "$(wc -l <"$out/oracle.txt")" = "$total" ] && [ "$(wc -l <"$out/profiled.txt")" = "$total" ] || fail "the views' pixels could not be read"
differing=$(paste -d' ' "$out/oracle.txt" "$out/profiled.txt" | awk '{
  for (i = 1; i <= 3; ++i) { d = $i - $(i + 3); if (d < -2 || d > 2) { ++n; break } } } END { print n + 0 }')
changed=$(paste -d' ' "$out/srgb.txt" "$out/profiled.txt" | awk '$1 != $4 || $2 != $5 || $3 != $6 { ++n } END { print n + 0 }')
echo "pixels of the view that the profile changed: $changed; differing from the oracle by more than 2: $differing"
[ $((changed * 3)) -gt $((total * 2)) ] || fail "the profile hardly changed the view ($out/profiled-view.png)"
[ "$differing" = 0 ] || fail "the view does not follow the monitor's profile ($out/profiled-view.png)"
echo "the view follows the monitor's profile"
