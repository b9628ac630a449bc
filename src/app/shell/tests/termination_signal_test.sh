#!/usr/bin/env bash
# SIGTERM to the real program on a virtual X display with its window manager after a change of
# each kind its windows hold, each case in a fresh start, $runs times (3 unless told): the first
# box drawn with the vector editing on a picture's design (the vector information bar docks only
# then), a box drawn on a design with vector objects (the bar docked at its opening), the same
# with the vector editing closed after the box, with the bar floated, beside the docked colour
# information and under a modal box (the open dialog); an annotation line clicked into the view, a paint stroke
# (the test kit's stroke command) in the picture, a package moved in the docked colour
# information, and a changed design (a design opens as changed until it has an overview) with a
# tool window shown. Each time the program ends within a minute with 0 as File Exit ends it,
# asking nothing, its log naming the design whose changes are lost and ending with its end line,
# the design's file as it was. Skips (77) without Xvfb, xdotool, ImageMagick, python3, libXfixes
# or fonts.
# Arguments: the program, the shell's design maker, the vector design maker, the colour
# information's design maker, the view's design maker, the paint stroke command's plug-in
# ("none" where the test kit has not built it), the plug-in folder, a folder for screenshots.
set -uo pipefail
program=$1 shell_maker=$2 vector_maker=$3 colour_maker=$4 view_maker=$5 stroke_plugin=$6 plugins=$(cd "$7" && pwd) out=$8
references=$out
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../testsupport/design_window_checks.sh"
source "$here/../../../plugins/edit/vector_tools/tests/vector_view_steps.sh"
: >"$out/program.out"

# The session's plug-in folder holding the plug-ins named alone (a name of the plug-in
# folder, or a path), and the settings of a user who never ran the program (the log of the run
# before kept in $out).
fresh_start() {
  local p file
  rm -f "$VEYRA_PLUGIN_DIR"/*.so
  for p in "$@"; do
    file=$p && [[ "$p" == */* ]] || file=$plugins/$p.so
    [ -f "$file" ] || { echo "the plug-in $p is not built"; exit 1; }
    ln -s "$file" "$VEYRA_PLUGIN_DIR/$(basename "$file")"
  done
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
}
made() { "$@" >/dev/null 2>&1 || fail "the design could not be made: $*"; }
launch() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  await_frame || await_main_window || fail "the main window was not shown"
}

# box_drawn [PLUG-IN...]: the vector test design opened, a box drawn with the vector editing;
# the vector information bar docks beside the view.
box_drawn() {
  fresh_start shapewright vectoredithost "$@"
  design=$home/v.ziz && made "$vector_maker" "$design" "$plugins"
  cp "$design" "$home/before"
  start_vector_editing
  tool 160
  drag_mm 10 10 40 30
  await_still
}
# A picture's design without vector objects: its vector information bar, made hidden with the
# window, docks once the first box is drawn.
first_box_drawn() {
  fresh_start shapewright vectoredithost
  design=$home/p.ziz && made "$view_maker" "$design" 600 400 0 none
  cp "$design" "$home/before"
  launch
  open_file "$design" || fail "no open dialog"
  await_still
  menu 111 v
  host=$(window_named "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove "$host" 700 110 && await_still
  tool 160
  at 150 250 && xdotool mousedown 1 && sleep 0.2
  at 250 300 && at 350 350 && sleep 0.2 && xdotool mouseup 1 && await_input_handled
  await_still
}
box_drawn_editing_closed() {
  box_drawn
  python3 "$here/../../../testsupport/x11_close.py" "$host" || fail "the close box could not be pressed"
  await_gone "$host" 30 "the vector editing stayed after its close"
  await_still
}
box_drawn_bar_floated() {
  box_drawn
  # The Vector editing window stays over the main window (it belongs to it): moved off the
  # docked bar's title, which a double click floats: a window of its own then.
  xdotool windowmove "$host" 100 420 && await_still
  xdotool mousemove 780 132 click --repeat 2 --delay 80 1 && await_still
  poll 10 window_named "^Vector information" >/dev/null || fail "the vector information bar did not float"
}
box_drawn_beside_colour_information() {
  box_drawn tintwise
  focus_window "$frame" || fail "the main window did not take the keyboard"
  open_colour_information
  settle
}
box_drawn_under_open_dialog() {
  box_drawn
  focus_window "$frame" || fail "the main window did not take the keyboard"
  xdotool key ctrl+o
  await_window "^Open$" >/dev/null || fail "no open dialog"
}
line_clicked() {
  fresh_start glossmark vectoredithost
  design=$home/v.ziz && made "$vector_maker" "$design" "$plugins"
  cp "$design" "$home/before"
  launch
  open_and_pan
  menu 111 v
  host=$(await_window "^Vector editing$") || fail "the vector editing dialog was not shown"
  xdotool windowmove "$host" 930 60 && await_still
  click_window "^Vector editing$" 62 28 && await_still
  for xy in "15 8" "35 30"; do
    read -r x y <<<"$xy" && at "$(px "$x")" "$(py "$y")" && xdotool click 1 && await_input_handled
  done
  at "$(px 55)" "$(py 10)" && xdotool click --repeat 2 --delay 80 1 && await_still
}
stroke_painted() {
  [ "$stroke_plugin" != none ] || { echo "stroke_painted: skipped, the test kit's stroke command is not built"; return 1; }
  fresh_start "$stroke_plugin"
  design=$home/p.ziz && made "$view_maker" "$design" 60 40 0 none
  cp "$design" "$home/before"
  launch
  open_file "$design" || fail "no open dialog"
  await_still
  # Test commands > the paint stroke, which paints at once.
  mark_screen
  focus_window "$frame" || fail "the main window did not take the keyboard"
  with_popup xdotool key alt+m
  xdotool key p
  await_change 60 "the stroke changed nothing on the screen"
}
package_moved() {
  fresh_start tintwise
  design=$home/a.ziz && made "$colour_maker" "$design" 96 64
  cp "$design" "$home/before"
  launch
  open_file "$design" || fail "no open dialog"
  await_still
  open_colour_information
  settle
  # The second tab of the row below the bar's title dragged before the first.
  xdotool mousemove 757 159 && await_input_handled && xdotool mousedown 1 && await_input_handled
  for x in 745 735 725 715 705 695 685 675; do xdotool mousemove $x 159 && await_input_handled; done
  xdotool mouseup 1
  await_still
}
tool_window_shown() {
  fresh_start
  design=$home/t.ziz && made "$shell_maker" "$design"
  cp "$design" "$home/before"
  launch
  open_file "$design" || fail "no open dialog"
  menu 178 s
  window_named "^Selection options$" >/dev/null || fail "no selection options were shown"
}

changes="first_box_drawn box_drawn box_drawn_editing_closed box_drawn_bar_floated box_drawn_beside_colour_information
  box_drawn_under_open_dialog line_clicked stroke_painted package_moved tool_window_shown"
for change in ${only:-$changes}; do
  for run in $(seq 1 "${runs:-3}"); do
    "$change" || continue
    import -window root "$out/$change-$run.png"
    kill -TERM "$veyra_pid"
    poll 60 program_gone || fail "$change, run $run: the program still runs a minute after SIGTERM"
    wait "$veyra_pid"
    rc=$? pid=$veyra_pid veyra_pid=
    cp "$(program_log)" "$out/$change.log"
    own() { grep "^[^ ]* [^ ]* $pid " "$out/$change.log"; }
    own | grep -q "Warning: Ended by signal 15: the unsaved changes of the design $design are lost" ||
      fail "$change, run $run: the log does not name the changed design: $(own | grep -i signal)"
    own | tail -n 1 | grep -q -- "--- Weftorane terminated successfully" ||
      fail "$change, run $run: the log does not end with its end line: $(own | tail -n 1)"
    [ "$rc" = 0 ] || fail "$change, run $run: the program ended with $rc"
    cmp -s "$design" "$home/before" || fail "$change, run $run: the design's file changed"
    echo "$change, run $run: ended with 0 within a minute, the changed design named in the log"
  done
done
