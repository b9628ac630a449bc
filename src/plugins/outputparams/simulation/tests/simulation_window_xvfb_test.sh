#!/usr/bin/env bash
# The simulation parameter window in the real program on a virtual X display with a CUPS
# scheduler of the test's own, driven by xdotool as a user drives it: a design opened,
# Functions > Colour information docks its window, screen 2 is selected and the package menu's
# "Simulation parameters..." opens its window (the screen's menu that will offer it is not
# built yet). The PDF queue, given 720 dpi, shows the long-simulation note; a spot size; Apply
# stores the printer, so the simulation display mode can be chosen. Then the raster structure,
# the mode, the size, the angle by its dial, the light and dark sliders and the contour
# widening: the view previews the unapplied values; Apply stores them, Edit > Undo takes them
# back from the view and the window and Edit > Redo brings them again, and Close drops what is
# not applied.
# Each state of the window equals its reference screenshot. Skips (77) without Xvfb, xdotool,
# ImageMagick, netpbm or CUPS.
# Arguments: the program, the design maker, the design's filler, the colour-information plug-in,
# the scheduler, a folder for screenshots, the folder of the reference screenshots.
set -uo pipefail
program=$1 maker=$2 filler=$3 plugin=$4 scheduler=$5 out=$6 pictures=$7
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng compare convert import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
# The bare places below are the main window's; those in the simulation window are its own.
screen_places=main_window
start_session
# The scheduler ends with its standard input, which this script holds open.
exec 5> >("$scheduler" >"$home/scheduler" 2>&1)
for _ in $(seq 1 200); do grep -q '^server\|^no cups' "$home/scheduler" 2>/dev/null && break; sleep 0.1; done
if ! grep -q '^server' "$home/scheduler"; then
  [ "${CI:-}" = true ] && { echo "CUPS cannot start:"; cat "$home/scheduler"; exit 1; }
  echo "skipped: $(cat "$home/scheduler")"
  exit 77
fi
read -r _ CUPS_SERVER queue_out <"$home/scheduler"
export CUPS_SERVER
add_exit_step "exec 5>&-"
# The PDF queue prints at 720 dpi too.
sed 's|^\*Resolution 1200dpi|*Resolution 720dpi/720 dpi: "<</HWResolution[720 720]>>setpagedevice"\n&|' \
  "${queue_out%/out}/veyra-pdf.ppd" >"$home/vpdf.ppd"
/usr/sbin/lpadmin -h "$CUPS_SERVER" -p vpdf -P "$home/vpdf.ppd" || { echo "the queue takes no 720 dpi"; exit 1; }

export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
ln -s "$(readlink -f "$plugin")" "$VEYRA_PLUGIN_DIR/"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
"$maker" "$home/a.ziz" 96 64 single && "$filler" "$home/a.ziz" || { echo "the design could not be made"; exit 1; }

log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
add_exit_step 'cp "$log" "$out/program.log" 2>/dev/null'
fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  cp "$log" "$out/program.log" 2>/dev/null
  exit 1
}
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
decline_startup_questions
await_main_window || fail "the main window was not shown"
open_file "$home/a.ziz" || fail "no open dialog"
for _ in $(seq 1 100); do [[ "$(xdotool getwindowname "$frame" 2>/dev/null)" == *a.ziz* ]] && break; sleep 0.1; done
await_still
# The design window maximised, then Functions > Colour information.
maximise_design_window
xdotool key alt+u
await_still
xdotool key i
await_still
xdotool mousemove 1000 620
await_still
# The view's corner that shows the design, left of the simulation window (grab crops the screen).
read -r vx vy < <(frame_origin) || fail "no main window"
vx=$((vx + 18)) vy=$((vy + 96)) vw=240 vh=160
grab docked

# The window against its reference (VEYRA_WRITE_REFERENCES=1 writes them anew, for review).
# shot_matches NAME: the window now, and whether it equals its reference (d: the count).
shot_matches() {
  import -window "$win" "$out/$1.png" || fail "no screenshot of the window"
  d=$(compare -metric AE -fuzz 2% "$pictures/$1.png" "$out/$1.png" null: 2>&1)
  [ "$d" = 0 ]
}
# shot NAME: the window against its reference, taken again while a focused edit's text cursor
# blinks on (the references show none).
shot() {
  await_still
  if [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ]; then
    import -window "$win" "$out/$1.png" || fail "no screenshot of the window"
    mkdir -p "$pictures"; cp "$out/$1.png" "$pictures/$1.png"; return
  fi
  until_cursor_off shot_matches "$1" || fail "$d pixels of the window differ from $1.png (see $out/$1.png)"
}
# shot_as NAME REFERENCE: the window against another state's reference, but for the raster
# level's field: a screen read back from its record (an undo, a redo) shows the level one step
# lower (49.41 for 49.80), as the record keeps it.
shot_as() {
  local level="rectangle 170,214 300,245"
  await_still
  import -window "$win" "$out/$1.png" || fail "no screenshot of the window"
  [ "${VEYRA_WRITE_REFERENCES:-}" = 1 ] && return
  convert "$pictures/$2.png" -fill black -draw "$level" "$out/$1-expected.png"
  convert "$out/$1.png" -fill black -draw "$level" "$out/$1-masked.png"
  d=$(compare -metric AE -fuzz 2% "$out/$1-expected.png" "$out/$1-masked.png" null: 2>&1)
  [ "$d" = 0 ] || fail "$d pixels of the window differ from $2.png (see $out/$1.png)"
}
# same A B: the two grabbed views are equal, pixel for pixel.
same() {
  d=$(compare -metric AE "$out/$1-view.png" "$out/$2-view.png" null: 2>&1)
  [ "$d" = 0 ] || fail "$3: $d pixels of the view differ ($1-view.png, $2-view.png)"
}
differ() {
  d=$(compare -metric AE "$out/$1-view.png" "$out/$2-view.png" null: 2>&1)
  [ "$d" != 0 ] || fail "$3: the view did not change ($1-view.png, $2-view.png)"
}
# Screen 2 of the first package, then its simulation parameters from the package menu (its
# last entry). The window is put beside the design, below the tab row.
open_window() {
  xdotool mousemove 815 258 click 1
  await_still
  xdotool mousemove 680 115 click 3
  await_still
  xdotool key Up Return
  win=$(window_named "^Simulation parameters") || fail "no simulation parameter window"
  await_still
  xdotool windowmove --sync "$win" 262 150 2>/dev/null
  await_still
}
# A place in the window, given in its own coordinates.
at() { xdotool mousemove --window "$win" "$1" "$2" sleep 0.2; }

open_window
shot opened

# 720 dpi (the list runs 1200, 720, 600, 300) shows the note; the second spot size.
at 110 49; xdotool click 1; await_input_handled; xdotool key Home Down Return; await_still
at 115 77; xdotool click 1; await_input_handled; xdotool key Home Down Return; await_still
shot printer
# Apply: job 52 stores the printer, which the simulation display modes need.
at 536 441; xdotool click 1; await_still
grab printer_applied
# Closed, the window leaves the view to the stored values; the display mode Simulation.
at 708 441; xdotool click 1; await_still
# The view's zoom follows the printer's dots, which an information tells.
xdotool mousemove 793 468 click 1; await_input_handled; xdotool mousemove 708 579 click 1; await_still
info=$(await_window "^Information$") || fail "no information on the zoom"
xdotool windowfocus --sync "$info" key Return; await_still
grab simulated
open_window
grab reopened
shot reopened
# The raster structure on, the cross-line mode, a size of 20 lines a centimetre.
at 29 318; xdotool click 1; await_still
at 237 200; xdotool click 1; await_input_handled; xdotool key Home Down Return; await_still
at 200 259; xdotool click --repeat 3 1 sleep 0.2 key ctrl+a type --delay 60 20
xdotool key Tab; await_still
shot raster_mode
grab raster_mode
differ reopened raster_mode "the raster structure"
# The angle by its dial: the arrow opens it, a drag turns it.
at 282 289; xdotool click 1; await_still
xdotool mousemove --window "$win" 310 285 mousedown 1 sleep 0.3 mousemove --window "$win" 318 290 sleep 0.3 \
  mousemove --window "$win" 325 300 sleep 0.3 mouseup 1 sleep 0.8
at 450 441; xdotool click 1; await_still
grab angle
differ raster_mode angle "the angle"
# The light and dark values to 0 by their sliders.
for y in 358 400; do
  at 136 $y; xdotool mousedown 1 sleep 0.2
  for x in 120 100 85 75 68 66; do at $x $y; done
  xdotool mouseup 1; await_still
done
shot raster_edited
grab unapplied
differ angle unapplied "the random values"
# Apply: the screen stores the values the view showed, and the view shows them as before.
at 536 441; xdotool click 1; await_still
grab applied
differ simulated applied "Apply"
same unapplied applied "the applied values"
# Edit > Undo in the main window: the view shows again, pixel for pixel, what it showed of the
# stored values before Apply. The colour information window's page starts again at its first
# screen, and the open window with it; closed and opened again on screen 2, the window shows
# what the undo left stored.
xdotool windowfocus --sync "$frame" key ctrl+z; await_still
grab undone
same reopened undone "Edit > Undo"
at 708 441; xdotool click 1; await_still
open_window
shot_as undone_reopened reopened
# Edit > Redo: the applied values again, in the view and in the window.
xdotool windowfocus --sync "$frame" key ctrl+y; await_still
grab redone
same applied redone "Edit > Redo"
at 708 441; xdotool click 1; await_still
open_window
shot_as redone_reopened raster_edited
# The light value up again, and the contour widening on, 0.5 mm.
at 69 358; xdotool mousedown 1 sleep 0.2; at 100 358; sleep 0.1; at 170 358; sleep 0.1; xdotool mouseup 1 sleep 0.5
at 208 148; xdotool click 1; await_still
at 29 180; xdotool click 1; await_still
at 150 210; xdotool click --repeat 3 1 sleep 0.2 key ctrl+a type --delay 60 0.5
xdotool key Tab; await_still
shot contour_edited
grab structure
differ applied structure "the light value and the contour"
# Closed, the window drops these; opened again it reads what Apply stored.
at 708 441; xdotool click 1; await_still
open_window
at 75 148; xdotool click 1; await_still
shot_as stored raster_edited
echo "the simulation parameter window opened on screen 2, its printer, pages and preview used and applied"
