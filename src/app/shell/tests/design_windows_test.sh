#!/usr/bin/env bash
# The real program on a virtual X display, driven by keys as a user drives it: Ctrl+O opens
# two saved designs, Window > Tile horizontally, then Window > Cascade, each screenshot
# compared with its reference; the quit with the designs open asks once per changed design,
# a Cancel keeps them all, No for each ends the program with 0, its log's end line and the
# files byte for byte as they were. Skips (77) without Xvfb, xdotool, ImageMagick or fonts.
# Arguments: the program, the design maker, the reference folder, a folder for screenshots.
set -uo pipefail
program=$1 maker=$2 references=$3 out=$4
source "$(dirname "$0")/xvfb_session.sh"
designs="$home/designs" && mkdir -p "$designs"
"$maker" "$designs/a.ziz" "$designs/b.ziz" >/dev/null 2>&1 || { echo "the designs could not be made"; exit 1; }
cp "$designs/a.ziz" "$home/a.before" && cp "$designs/b.ziz" "$home/b.before"

# One run of the program. A menu that a click did not open (seen now and then on the bare
# display) gives 2: the run is tried again with fresh copies of the designs.
attempt() {
  cp "$home/a.before" "$designs/a.ziz" && cp "$home/b.before" "$designs/b.ziz"
  fresh_settings
  "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  # A first start converts the new user's system database: Yes to its question.
  frame=
  answer_until frame_alone || fail "the main window was not shown"
  xdotool windowactivate --sync "$frame" 2>/dev/null; xdotool windowfocus --sync "$frame"
  keys ctrl+o
  dialog=$(await_window "^Open$") || fail "Ctrl+O showed no open dialog"
  xdotool type --delay 20 "\"$designs/a.ziz\" \"$designs/b.ziz\""
  keys Return
  await_still
  xdotool windowfocus --sync "$frame"
  menu 178 h || return 2
  shot tiled
  menu 178 c || return 2
  shot cascaded

  # Quit with both open: Cancel in the first question keeps everything.
  menu 20 x || return 2
  import -window root "$out/question.png"
  keys Escape
  kill -0 "$veyra_pid" 2>/dev/null || fail "the program ended after Cancel"
  import -window root "$out/after-cancel.png"
  # Again, No for each design: the program ends with 0 and leaves the files alone.
  menu 20 x || return 2
  keys alt+n
  await_still
  keys alt+n
  program_ended || fail "the program did not end after No for each design"
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
  tail -n 1 "$log" | grep -q -- "--- Weftorane terminated successfully" || fail "the log's end line is missing"
  cmp "$designs/a.ziz" "$home/a.before" && cmp "$designs/b.ziz" "$home/b.before" || fail "a design file changed after No"
  return 0
}
for try in 1 2 3; do
  attempt
  result=$?
  [ "$result" -eq 0 ] && { echo "ok"; exit 0; }
  [ -n "$veyra_pid" ] && { kill "$veyra_pid" 2>/dev/null; wait "$veyra_pid" 2>/dev/null; veyra_pid=; }
  echo "try $try: retrying"
done
fail "no run got through the menus"
