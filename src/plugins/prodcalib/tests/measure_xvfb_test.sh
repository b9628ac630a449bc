#!/usr/bin/env bash
# A measuring run in the real program on a virtual X display, with a simulated SpectroFlash
# 600 that answers each measurement with the reflectance this script queues on its FIFO (the
# instrument calibrated first, as a user does): Functions > Production calibration; a customer
# and a calibration named; a raster mode that measures; the measurement tab with ten patches
# at equal steps; Start; the paper field's pick button and the paper queued; the solid's and the
# solid; the pick button and ten patches. The window against its references after the paper,
# the solid, patch 5 and the end; the stored curve (sqlite3) against the
# program's own earlier run.
# Arguments: the program, the plug-in, the simulated instrument, the calibrating helper, the
# driver folder, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 peer=$3 calibrate=$4 drivers=$5 references=$6 out=$7
source "$(dirname "$0")/../../../app/shell/tests/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/"
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed"; exit 77; }
ini="$XDG_CONFIG_HOME/TrevoZul/registry.ini"
db() { sqlite3 "$XDG_DATA_HOME/Weftorane/Tallowmere.mdb" "$1"; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1"; await_input_handled; }
window_shot() {
  await_still
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" || fail "no screenshot $1"
  if [ -n "${UPDATE_REFERENCES:-}" ]; then cp "$out/$1.png" "$references/$1.png"; return; fi
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing"
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ] || fail "$1 differs from its reference ($out/$1.png)"
}
context() {
  xdotool mousemove --window "$dialog" "$1" "$2" click 3; await_still
  for _ in $(seq 1 "$3"); do xdotool key Down; sleep 0.1; done
  xdotool key Return; await_still
}
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; await_input_handled; }
name_label() { xdotool key ctrl+a; xdotool type --delay 40 "$1"; xdotool key Return; await_input_handled; }
# One measurement: the reflectance queued, then time for the program to take it.
queue() { echo "$1" >&3; sleep 1.2; }
quit() {
  kill -TERM "$veyra_pid" 2>/dev/null
  program_ended || fail "the program did not end"
}

fresh_settings
"$program" >"$out/program.out" 2>&1 &
veyra_pid=$!
frame=
await_frame || fail "the main window was not shown"
quit
"$calibrate" "$drivers" >"$out/calibrate.out" 2>&1 || fail "the instrument was not calibrated: $(cat "$out/calibrate.out")"
tiles="$XDG_DATA_HOME/veyra/spectro"
[ -s "$tiles/LumetraSF600.dat" ] || fail "the calibration left no data file in $tiles"
fifo="$out/queue" && rm -f "$fifo" "$out/port" && mkfifo "$fifo"
exec 3<>"$fifo"
"$peer" "$out/port" "$tiles" "$fifo" &
peer_pid=$!
add_exit_step 'kill -TERM $peer_pid 2>/dev/null'
# A FIFO left in the build folder blocks whatever later opens every file there to read it.
add_exit_step 'rm -f "$fifo"'
for _ in $(seq 1 50); do [ -s "$out/port" ] && break; sleep 0.1; done
port=$(cat "$out/port") || fail "the simulated instrument gave no port"
sed -i -e "s|Device%20Settings\\\\Lumetra%20Type=.*|Device%20Settings\\\\Lumetra%20Type=SF600|" \
  -e "s|Device%20Settings\\\\Lumetra%20Port=.*|Device%20Settings\\\\Lumetra%20Port=$port|" "$ini"
: >"$log"
"$program" >>"$out/program.out" 2>&1 &
veyra_pid=$!
frame=
answer_until frame_alone || fail "the main window was not shown again"
for _ in $(seq 1 100); do grep -q "Spectrophotometer SF600 on port .* ready !" "$log" && break; sleep 0.1; done
grep -q "ready !" "$log" || fail "the spectrophotometer was not started: $(grep -i spectro "$log" | head -n 3)"
focus "$frame"
open_menu 111 c || fail "the Functions menu did not open"
dialog=$(window_named "^Production calibration$") || fail "Functions > Production calibration showed no window"
xdotool windowmove "$dialog" 0 0; xdotool windowsize "$dialog" 1000 600; await_still
focus "$dialog"
context 60 500 1
name_label "Acme"
context 60 20 2
name_label "Cotton 80"
# The raster page: a raster mode that is measured (two level is not).
click 299 22
with_popup click 660 54
xdotool key Down Return; await_still
click 384 22
# Ten patches at equal steps.
click 893 170
click 830 170
xdotool key ctrl+a; xdotool type --delay 40 "10"; xdotool key Return; await_still
window_shot measure-start
click 722 198
click 968 111
queue 90
window_shot measure-paper
click 968 141
queue 4
window_shot measure-solid
click 897 198
for k in $(seq 0 9); do
  queue "$(echo "80 - 7.5 * $k" | bc -l)"
  [ "$k" = 4 ] && window_shot measure-patch5
done
window_shot measure-end
curve=$(db "SELECT group_concat(val, ' ') FROM (SELECT v.val FROM curve_values v JOIN prod_processes p \
            ON v.id = p.open_raster_to_density WHERE p.name = 'Cotton 80' ORDER BY v.\"key\")")
# The program converts the instrument's colours through its own display profile, the offscreen
# run through sRGB: the same samples give the same curve in each of them, run after run.
[ -n "${UPDATE_REFERENCES:-}" ] && echo "$curve" >"$references/measured_curve_program.txt"
[ "$curve" = "$(cat "$references/measured_curve_program.txt")" ] || fail "the stored curve changed: $curve"
quit
echo "ok"
