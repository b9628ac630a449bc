# Sourced by the tests that drive the real program on a virtual X display: the display, the
# private home and XDG folders, a plug-in folder of the test's own, and the helpers that find
# the program's windows and press its keys. Skips (77) without Xvfb, xdotool, ImageMagick or
# the DejaVu fonts (a test that presses no keys may set session_tools without xdotool).
# Needs $out, the folder for screenshots; the program started goes into $veyra_pid.
for tool in ${session_tools:-Xvfb xdotool import compare}; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[[ "$(fc-list 2>/dev/null)" == *"DejaVu Sans"* ]] || { echo "skipped: DejaVu fonts are not installed"; exit 77; }

mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../../../testsupport/virtual_display.sh"
start_session
export VEYRA_PLUGIN_DIR="$home/plugins" && mkdir -p "$VEYRA_PLUGIN_DIR"
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion
log="$XDG_CACHE_HOME/Weftorane/WeftoraneLog.log"

fail() { echo "$*"; import -window root "$out/failure.png" 2>/dev/null; exit 1; }
# Settings, caches and data of a user who never ran the program.
fresh_settings() {
  rm -rf "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
}
# start_fresh [declined]: $program started with the settings of a user who never ran it (its
# output in $out/program.out), its start-up questions and messages answered with Return (with
# "declined", its start-up questions first declined with Escape) until its main window shows
# alone and its start is complete: sets $veyra_pid and $frame.
start_fresh() {
  fresh_settings
  "$program" >"$out/program.out" 2>&1 &
  veyra_pid=$!
  frame=
  [ "${1:-}" = declined ] && decline_startup_questions
  answer_until frame_alone || fail "the main window was not shown"
}
# The program started with fresh settings on a design $maker makes in the private home as
# $1, its main window waited for: sets $design, $veyra_pid and $frame.
start_with_design() {
  local designs="$home/designs" && mkdir -p "$designs"
  design="$designs/$1"
  "$maker" "$design" >/dev/null 2>&1 || { echo "the design could not be made"; exit 1; }
  start_fresh
}
# Screenshot $1 of the screen against its reference in $references; a few hundred pixels
# allow for small differences of font rendering between machines. VEYRA_WRITE_REFERENCES=1
# writes a reference that differs anew (the old one is kept as $out/$1-old.png for the review).
shot() {
  await_still
  import -window root "$out/$1.png" || fail "no screenshot $1"
  differing=$(compare -metric AE -fuzz 12% "$references/$1.png" "$out/$1.png" "$out/$1-diff.png" 2>&1 >/dev/null)
  echo "$1: pixels differing from the reference: $differing (screenshot $out/$1.png)"
  if [ "${VEYRA_WRITE_REFERENCES:-0}" = 1 ] && ! { [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ]; }; then
    cp "$references/$1.png" "$out/$1-old.png" 2>/dev/null
    cp "$out/$1.png" "$references/$1.png" && echo "$1: written anew" && return 0
  fi
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 800 ] || fail "$1 differs from its reference"
}
keys() {
  for k in "$@"; do
    xdotool key "$k"
    await_input_handled
  done
}
# The program's visible windows, widest first: "id width".
windows() { program_windows; }
# Answers the program's start-up questions and messages (its small windows) with Return
# until the function $1 says the program is where the test wants it; 1 after 30 s.
answer_until() {
  for _ in $(seq 1 150); do
    "$1" && return 0
    small=$(windows | awk '$2 <= 800 {print $1}' | head -n 1)
    [ -n "$small" ] && answer_window "$small" Return || sleep 0.2
  done
  return 1
}
# The main window alone is shown and the start is complete (started_up): its id in $frame.
frame_alone() {
  top=$(windows | head -n 1)
  [ -n "$top" ] && [ "${top#* }" -gt 800 ] && [ "$(windows | wc -l)" -eq 1 ] && start_complete && frame=${top% *}
}
# Clicks the menu title at x $1 of the main window's menu bar (waiting for its popup), then
# picks entry $2 by its mnemonic; 2 when the menu did not open.
menu() {
  open_menu "$@" && return 0
  import -window root "$out/menu.png"
  echo "the menu at $1 did not open"
  return 2
}
# Waits up to a minute for the program to end; its exit code in $rc, 1 when it still runs.
program_ended() {
  poll 60 program_gone || return 1
  wait "$veyra_pid"; rc=$?; veyra_pid=
  return 0
}
# restart: $program started again with the settings as they are (its output added to
# $out/program.out), its start-up questions answered until its main window shows alone, which
# then has the keyboard: sets $veyra_pid and $frame.
restart() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  frame=
  answer_until frame_alone || fail "the main window was not shown"
  focus_window "$frame" || fail "the main window did not take the keyboard"
  await_still
}
# quit: File > Exit, and the program ends with 0.
quit() {
  menu 20 x || fail "the File menu did not open"
  program_ended || fail "the program did not end"
  [ "$rc" -eq 0 ] || fail "the program ended with $rc"
}
# place_of WINDOW: its X Y WIDTH HEIGHT. dark_at W H X Y: whether the box of W x H at X, Y of
# the window $dialog holds a dark pixel (a name taken, a button's label drawn).
place_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }
dark_at() {
  local x y
  read -r x y _ _ <<<"$(place_of "$dialog")"
  [ "$(import -window root -crop "$1x$2+$((x + $3))+$((y + $4))" +repage -colorspace gray -format '%[fx:minima<0.25]' info:)" = 1 ]
}
# start_program: $program started with the settings as they are (its output added to
# $out/program.out), its start-up messages answered until its main window shows alone: sets
# $veyra_pid and $frame. end_by_signal: SIGTERM, and the program ends.
start_program() {
  "$program" >>"$out/program.out" 2>&1 &
  veyra_pid=$!
  answer_until frame_alone || fail "the main window was not shown"
}
end_by_signal() {
  kill -TERM "$veyra_pid" 2>/dev/null
  program_ended || fail "the program did not end"
}
# drag X1 Y1 X2 Y2 [KEY]: once the screen rests, the left button pressed at (X1, Y1), moved in
# eight steps to (X2, Y2) and released there (with KEY held throughout when given), each step
# handled by the program before the next (a drag that starts runs its own event loop, which
# answers too).
drag() {
  await_still
  [ -n "${5:-}" ] && xdotool keydown "$5"
  xdotool mousemove "$1" "$2"; await_input_handled
  xdotool mousedown 1; await_input_handled
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); await_input_handled
  done
  xdotool mouseup 1
  [ -n "${5:-}" ] && xdotool keyup "$5"
  await_still
}
