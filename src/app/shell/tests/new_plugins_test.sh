#!/usr/bin/env bash
# The real program on a virtual X display meets a plug-in it has not seen before, as a new
# user does: after the start-up questions it asks whether to show the new plug-ins, Yes
# shows their list (screenshot against its reference); a right click on the bars opens the
# toolbar list with the plug-in toolbars (screenshot); File > Exit ends the program with 0
# while the list is open. The next start with the same settings asks nothing: the plug-in
# is known now. Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, a plug-in with menu commands, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 plugin=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
cp "$plugin" "$VEYRA_PLUGIN_DIR/" || fail "the plug-in could not be installed"

list_shown() { list=$(xdotool search --onlyvisible --name "^New plug-ins$" 2>/dev/null | tail -n 1) && [ -n "$list" ]; }
quit() {
  frame=$(windows | head -n 1) && frame=${frame% *}
  menu_base=$(windows | wc -l)
  menu 20 x || return 2
  program_ended || fail "the program did not end after File > Exit"
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
  tail -n 1 "$log" | grep -q -- "--- Weftorane terminated successfully" || fail "the log's end line is missing"
}

attempt() {
  fresh_settings
  "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  answer_until list_shown || fail "the new plug-ins were not shown"
  frame=$(windows | head -n 1) && frame=${frame% *}
  # The list shows without taking the keyboard; whether the window manager had given it to the
  # main window yet when the list came depends on the start's pace: the main window is given it,
  # as a person's first click there does (the list, the main window's own, stays over it).
  focus_window "$frame" || fail "the main window did not take the keyboard"
  shot new-plugins
  before=$(windows | wc -l)
  xdotool mousemove --window "$frame" 4 34 click 3
  for _ in $(seq 1 30); do [ "$(windows | wc -l)" -gt "$before" ] && break; sleep 0.1; done
  shot toolbar-list
  keys Escape
  quit || return 2

  # Started again: the start-up questions are answered for good, the plug-in is known.
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  frame=
  answer_until frame_alone || fail "the main window was not shown again"
  await_still
  frame_alone || { import -window root "$out/second-start.png"; fail "the second start showed more than the main window"; }
  list_shown && fail "the second start showed the plug-in as new"
  quit || return 2
  return 0
}
for try in 1 2 3; do
  attempt
  [ $? -eq 0 ] && { echo "ok"; exit 0; }
  [ -n "$veyra_pid" ] && { kill "$veyra_pid" 2>/dev/null; wait "$veyra_pid" 2>/dev/null; veyra_pid=; }
  echo "try $try: retrying"
done
fail "no run got through the menus"
