#!/usr/bin/env bash
# A print started while the colour information's simulation parameter window is open hides that
# window whatever command runs on the design, in the real program on a virtual X display with a
# window manager and a CUPS scheduler of the test's own. For each case the program starts on a
# copy of the saved design, the case's command is set up, then Functions > Colour information,
# the package menu's "Simulation parameters..." on screen 2, and the tool bar's print button:
# the simulation window goes and the print dialog shows. The cases: no command; Vector editing
# with a box drawn; Vector editing's transformer with the box selected; the quick mask on; the
# magic selection clicked on the design; a rectangle selection drawn; the Drop dialog open.
# Skips (77) without Xvfb, xdotool, ImageMagick, netpbm or CUPS.
# Arguments: the program, the design maker, the design's filler, the colour-information plug-in,
# the scheduler, a folder for screenshots, the build's plug-in folder.
set -uo pipefail
program=$1 maker=$2 filler=$3 plugin=$4 scheduler=$5 out=$6 plugins=$(cd "$7" && pwd)
source "$(dirname "$0")/../../../../testsupport/virtual_display.sh"
screen_places=main_window # the places below are the main window's
begin_session xwd xwdtopnm pnmtopng convert import
start_scheduler "$scheduler"
use_plugin "$plugin"
for p in shapewright vectoredithost drop; do
  [ -f "$plugins/$p.so" ] || { echo "the plug-in $p is not built"; exit 1; }
  ln -s "$plugins/$p.so" "$VEYRA_PLUGIN_DIR/$p.so"
done
"$maker" "$home/a.ziz" 96 64 single && "$filler" "$home/a.ziz" || { echo "the design could not be made"; exit 1; }

log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"
add_exit_step 'cp "$log" "$out/program.log" 2>/dev/null'
fail() {
  echo "$*"
  import -window root "$out/failure.png" 2>/dev/null
  exit 1
}
at() { xdotool mousemove --window "$frame" "$1" "$2" && await_input_handled; }
drag() {  # from x y to x y, in the main window's coordinates
  at "$1" "$2" && xdotool mousedown 1
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)) && at "$3" "$4" && xdotool mouseup 1 && await_input_handled
}
menu() { open_menu "$@" || fail "the menu at $1 did not open"; }
# The Edit menu's entry of mnemonic $1, by the keyboard.
edit() {
  focus_window "$frame" || fail "the main window did not take the keyboard"
  with_popup xdotool key alt+e
  xdotool key "$1" && await_input_handled && await_still
}
# Vector editing from the Functions menu, its dialog moved below the colour information's rows;
# the host's tool at x $1 of its tool bar.
vector_editing() {
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove --sync "$host" 560 380 && await_still
}
tool() { xdotool mousemove --window "$host" "$1" 28 click 1 && await_input_handled; }
# The magic selection's options come up with it, a window the window manager places: moved to
# the screen's lower left, away from what the script clicks.
move_selection_options() {
  local options=
  for _ in $(seq 1 30); do
    options=$(program_windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$options" ] && break
    sleep 0.2
  done
  [ -n "$options" ] && xdotool windowmove --sync "$options" 0 420 && await_still
  focus_window "$frame" || fail "the main window did not take the keyboard"
}

case_none() { :; }
case_vector_box() {
  vector_editing
  tool 160
  drag 150 250 260 330
}
case_vector_transformer() {
  case_vector_box
  tool 28
  at 150 290 && xdotool click 1 && await_input_handled
}
case_quick_mask() { edit q; }
case_magic_selection() {
  edit q
  edit m
  move_selection_options
  at 200 300 && xdotool click 1 && await_input_handled
}
case_rectangle_selection() {
  edit s
  drag 150 250 260 330
}
case_drop_dialog() {
  xdotool key alt+r && await_input_handled && xdotool key d
  dialog=$(await_window "^Drop$") || fail "the Drop dialog was not shown"
  xdotool windowmove --sync "$dialog" 560 400 && await_still
  focus_window "$frame" || fail "the main window did not take the keyboard"
}

# One program start: the case's command on a copy of the design, then the simulation window and
# the print.
run_case() {
  local name=$1
  cp "$home/a.ziz" "$home/$name.ziz"
  "$program" >"$out/$name-program.out" 2>&1 &
  veyra_pid=$!
  decline_startup_questions
  await_main_window || fail "$name: the main window was not shown"
  open_file "$home/$name.ziz" || fail "$name: no open dialog"
  for _ in $(seq 1 100); do [[ "$(xdotool getwindowname "$frame" 2>/dev/null)" == *"$name.ziz"* ]] && break; sleep 0.1; done
  await_still
  # The design window maximised by a double click on its title (the main window is framed by
  # the window manager: its places are the main window's own).
  at 400 90 && xdotool click --repeat 2 --delay 60 1 && await_still
  "case_$name"
  await_still
  grab "$name-command"
  # Functions > Colour information docks its window; screen 2, then the package menu's last entry.
  focus_window "$frame" || fail "$name: the main window did not take the keyboard"
  menu 111 i && await_still
  at 815 258 && xdotool click 1
  await_still
  at 680 115 && with_popup xdotool click 3  # the package menu
  xdotool key Up Return
  sim=$(window_named "^Simulation parameters") || fail "$name: no simulation parameter window"
  xdotool windowmove --sync "$sim" 262 150 2>/dev/null
  await_still
  grab "$name-simulation-open"
  # The main tool bar's first printer button opens the print dialog.
  focus_window "$frame" || fail "$name: the main window did not take the keyboard"
  at 258 34 && xdotool click 1
  window_named "^Print$" >/dev/null || fail "$name: the print button showed no print dialog"
  await_no_window "^Simulation parameters" "$name: the simulation parameter window stayed open over the print" 10
  await_still
  grab "$name-printing"
  echo "$name: the print hid the simulation parameter window and showed the print dialog"
  kill -KILL "$veyra_pid" 2>/dev/null
  wait "$veyra_pid" 2>/dev/null
  veyra_pid=
}

for c in none vector_box vector_transformer quick_mask magic_selection rectangle_selection drop_dialog; do
  run_case "$c"
done
echo "ok"
